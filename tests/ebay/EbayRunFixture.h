#pragma once

#include "ScriptedPrompter.h"
#include "TestSupport.h"

#include "catalogue/CatalogueSession.h"
#include "ebay/EbayArticleRecords.h"
#include "ebay/EbayCatalogue.h"
#include "ebay/EbayIdFilter.h"
#include "ebay/EbayLog.h"
#include "ebay/EbayPrices.h"
#include "ebay/EbayReferenceData.h"
#include "ebay/EbayTableRun.h"
#include "run/Clock.h"
#include "run/FileOps.h"
#include "run/OutputFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>

class FixedClock : public Clock {
public:
    QDateTime at{QDate(2026, 3, 1), QTime(10, 20, 30)};
    QDateTime now() const override { return at; }
};

// What a run shows, recorded; onEvents runs where the window would process its messages.
class RecordingDisplay : public EbayRunDisplay {
public:
    int progress = -1;
    bool progressVisible = false;
    int stopTag = 0;
    bool running = false;
    int runningMarks = 0; // how often the run was marked
    int partBrandsTicked = 0; // how often a part table ticked the whole brand list
    std::function<void()> onEvents;

    void showProgress(int count) override {
        progress = count;
        progressVisible = true;
    }
    void hideProgress() override { progressVisible = false; }
    void processEvents() override {
        if (onEvents)
            onEvents();
    }
    bool stopRequested() const override { return stopTag == -1; }
    void setStopRequested(bool stop) override { stopTag = stop ? -1 : 0; }
    void tickAllPartBrands() override { ++partBrandsTicked; }
    void setRunning(bool on) override {
        running = on;
        if (on)
            ++runningMarks;
    }
};

// The table files: newFile's when a test sets it, else the window's kind.
class FixtureFileOps : public SystemFileOps {
public:
    explicit FixtureFileOps(const std::function<std::unique_ptr<OutputFile>()>& make) : SystemFileOps(0), m_make(make) {}
    FixtureFileOps(const FixtureFileOps&) = delete; // it follows its owner's newFile
    std::unique_ptr<OutputFile> newOutputFile() override { return m_make ? m_make() : SystemFileOps::newOutputFile(); }

private:
    const std::function<std::unique_ptr<OutputFile>()>& m_make;
};

// The shared objects of a run on a catalogue given by a session factory, writing into a folder
// of its own.
struct EbayRunFixture {
    explicit EbayRunFixture(EbayCatalogue::SessionFactory factory, const QString& connectionString = {})
        : catalogue(std::move(factory)) {
        catalogue.open(connectionString);
    }

    EbayCatalogue catalogue;
    EbayLog log;
    EbayExportRunning running;
    EbayFilters filters;
    ScriptedPrompter prompter;
    FixedClock clock;
    RecordingDisplay display;
    QTemporaryDir out;
    std::function<std::unique_ptr<OutputFile>()> newFile;
    FixtureFileOps fileOps{newFile};

    EbayReferenceData reference;
    EbayPrices prices;
    EbayArticleRecords records{catalogue, reference, prices};
    std::function<bool(const QString&)> urlExists;

    // The window's events between rows only, unless a test sets a pace (StopInReads).
    int readPaceMs = -1;

    EbayRunServices services() {
        EbayRunServices s(catalogue, log, running, filters, prompter, clock, display, fileOps, reference, prices,
                          records, urlExists);
        s.readPaceMs = readPaceMs;
        return s;
    }
    QString folder() const { return QDir(out.path()).absolutePath() + u'/'; }
    EbayCommonOptions common(int separator = 0) const { return {out.path(), separator}; }
    QByteArray file(const QString& name) const { return readBytes(folder() + name); }
    bool exists(const QString& name) const { return QFileInfo::exists(folder() + name); }
    QStringList files() const {
        QStringList names = QDir(out.path()).entryList(QDir::Files);
        names.sort();
        return names;
    }
};
