#pragma once

#include "RecordingOpener.h"
#include "ScriptedPrompter.h"
#include "TestCatalogue.h"
#include "TestSupport.h"

#include "additional/ExportAdditionalPage.h"
#include "applicability/TableUsedPartsForCarsPage.h"
#include "common/ProcessState.h"
#include "ebay/ui/EbayPage.h"
#include "export/RunState.h"
#include "export/pages/AdditionalFilterPage.h"
#include "platform/FileChooser.h"
#include "platform/Services.h"
#include "main/TForm7.h"
#include "site/ui/SiteCreatorPage.h"
#include "sqltools/CsvImportPage.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>

#include <memory>

// Answers the file dialog with a prepared path and records where it started.
class FakeFileChooser : public FileChooser {
public:
    QString answer;
    QStringList asked;
    QString openFile(QWidget*, const QString& startFolder, const QString& filter) override {
        asked << startFolder + QLatin1Char('|') + filter;
        return answer;
    }
};

// A temporary program folder, scripted prompts and fakes for one main window.
struct MainWindowFixture {
    TempProgramFolder folder;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    FakeFileChooser chooser;
    RunState state; // the application's look and id filters
    TestCatalogue catalogue;

    MainWindowFixture() { ProcessState::reset(); }
    Services services() { return Services{prompter, opener, chooser}; }
    QString settingsPath() const { return folder.file(QStringLiteral("SetAdminDorventa.ini")); }

    // A main window on a first start: the welcome is expected and answered.
    std::unique_ptr<TForm7> firstStart() {
        prompter.expect(QStringLiteral("With \"TARVELO\" you can :"));
        auto w = std::make_unique<TForm7>(services(), state, catalogue);
        prompter.clear();
        return w;
    }
};
