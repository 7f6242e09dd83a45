#pragma once

#include "RecordingOpener.h"
#include "ScriptedPrompter.h"
#include "TestCatalogue.h"
#include "TestSupport.h"

#include "additional/ui/ExportAdditionalPage.h"
#include "applicability/ui/TableUsedPartsForCarsPage.h"
#include "ebay/ui/EbayPage.h"
#include "export/ui/AdditionalFilterPage.h"
#include "main/ui/TForm7.h"
#include "platform/FileChooser.h"
#include "platform/Services.h"
#include "run/RunState.h"
#include "site/ui/SiteCreatorPage.h"
#include "sqltools/ui/CsvImportPage.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>

#include <memory>

// Answers the file and folder dialogs with prepared paths and records how they were asked.
class FakeFileChooser : public FileChooser {
public:
    QString answer;
    QStringList asked;
    QString folderAnswer;
    QStringList foldersAsked; // the titles
    QString openFile(QWidget*, const QString& startFolder, const QString& filter) override {
        asked << startFolder + QLatin1Char('|') + filter;
        return answer;
    }
    QString chooseFolder(QWidget*, const QString& title, const QString&) override {
        foldersAsked << title;
        return folderAnswer;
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
