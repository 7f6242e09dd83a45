#pragma once

#include "RecordingOpener.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"

#include "additional/ExportAdditionalPage.h"
#include "applicability/TableUsedPartsForCarsPage.h"
#include "ebay/EbayPage.h"
#include "export/pages/AdditionalFilterPage.h"
#include "main/FileChooser.h"
#include "common/ProcessState.h"
#include "main/Services.h"
#include "main/TForm7.h"
#include "site/SiteCreatorPage.h"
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

    MainWindowFixture() {
        ProcessState::reset();
        previousHandler() = qInstallMessageHandler(&quietMissingControls);
    }
    ~MainWindowFixture() { qInstallMessageHandler(previousHandler()); }

    // Keys of pages not built yet warn on every load and save; the rest goes to the test.
    static QtMessageHandler& previousHandler() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void quietMissingControls(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg && text.startsWith(QLatin1String("settings: no control")))
            return;
        if (previousHandler())
            previousHandler()(type, context, text);
    }
    Services services() { return Services{prompter, opener, chooser}; }
    QString settingsPath() const { return folder.file(QStringLiteral("SetAdminDorventa.ini")); }

    // A main window on a first start: the welcome is expected and answered.
    std::unique_ptr<TForm7> firstStart() {
        prompter.expect(QStringLiteral("With \"TARVELO\" you can :"));
        auto w = std::make_unique<TForm7>(services());
        prompter.clear();
        return w;
    }
};

// Pages that other parts of the program fill; while one of them is still empty, keys bound
// to its controls have nothing to bind to yet.
inline bool someNeighbourPageIsEmpty(const TForm7& w) {
    for (const QWidget* page :
         std::initializer_list<const QWidget*>{&w.usedPartsPage(), &w.additionalPage(), &w.additionalFilterPage(),
                                               &w.csvImportPage(), &w.siteCreatorPage(), &w.ebayPage()})
        if (page->findChildren<QWidget*>().isEmpty())
            return true;
    return false;
}

// The named control, or a stand-in of the given class when its page is not built yet.
// Stand-ins get a holder of their own (or the one given), so radio buttons of different pairs
// do not exclude each other.
template <class T> T* controlOrStandIn(TForm7& w, const char* name, QWidget* holder = nullptr) {
    const QList<T*> found = w.findChildren<T*>(QString::fromLatin1(name));
    if (!found.isEmpty())
        return found.first();
    T* t = new T(holder ? holder : new QWidget(&w));
    t->setObjectName(QString::fromLatin1(name));
    return t;
}
