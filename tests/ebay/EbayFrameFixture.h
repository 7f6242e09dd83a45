#pragma once

#include "RecordingOpener.h"
#include "ScriptedPrompter.h"
#include "TestCatalogue.h"
#include "TestSupport.h"

#include "common/ui/MainWindowFrame.h"
#include "ebay/ui/EbayPage.h"
#include "platform/FileChooser.h"
#include "platform/Services.h"
#include "run/RunState.h"

#include <QFile>
#include <QVBoxLayout>

// Answers the file and folder pickers with prepared paths.
class AnsweringChooser : public FileChooser {
public:
    QString file;
    QString folder;
    QStringList asked;
    QString openFile(QWidget*, const QString& startFolder, const QString& filter) override {
        asked << startFolder + u'|' + filter;
        return file;
    }
    QString chooseFolder(QWidget*, const QString&, const QString& startFolder) override {
        asked << startFolder;
        return folder;
    }
};

// A main window reduced to what the eBay window uses of it: its eBay page, the services, the
// catalogue session and the page switch.
class EbayFrameFixture : public MainWindowFrame {
public:
    TempProgramFolder programFolder;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    AnsweringChooser chooser;
    Services servicesValue{prompter, opener, chooser};
    RunState state;
    TestCatalogue session;
    QWidget window;
    EbayPage* page = new EbayPage;
    int shownPage = -1;
    WindowLanguage language = WindowLanguage::English;

    EbayFrameFixture() {
        auto* box = new QVBoxLayout(&window);
        box->addWidget(page);
        // The window loads the category workbook when it opens; a missing one would be logged.
        QFile::copy(QStringLiteral(TARVELO_TEST_DATA "/ebay/categories7.xls"),
                    programFolder.file(QStringLiteral("CategoriesEbay.xls")));
    }

    QWidget& frameWidget() const override { return const_cast<QWidget&>(window); }
    Services& services() override { return servicesValue; }
    RunState& runState() override { return state; }
    CatalogueSession& catalogue() const override { return const_cast<TestCatalogue&>(session); }
    WindowLanguage windowLanguage() const override { return language; }
    QString settingsFilePath() const override { return programFolder.file(QStringLiteral("SetAdminDorventa.ini")); }
    void showPage(int index) override { shownPage = index; }
    void setPageVisible(int, bool) override {}
    void setShowHook(std::function<void()>) override {}
};
