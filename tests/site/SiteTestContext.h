#pragma once

#include "ExportFakes.h"
#include "FailingFile.h"
#include "RecordingOpener.h"
#include "ScriptedPrompter.h"
#include "TestCatalogue.h"

#include "catalogue/CatalogueCursor.h"
#include "run/IdFilter.h"
#include "site/SiteContext.h"
#include "site/SiteLog.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// The windows as a site build sees them, in plain members. onEvents runs where the windows would
// process their messages (a press of the stop button, a close request).
class FakeSiteHost : public SiteRunHost {
public:
    int flag = 0;
    int events = 0;
    int progress = -1;
    int progressMaximum = -1;
    QStringList steps;
    QList<bool> unticked; // true: the car list
    std::function<void(FakeSiteHost&)> onEvents;

    void processEvents() override {
        ++events;
        if (onEvents)
            onEvents(*this);
    }
    int stopFlag() const override { return flag; }
    void setStopFlag(int f) override { flag = f; }
    void showWorkingSet() override {}
    void showStep(const QString& text) override { steps << text; }
    void setProgressMaximum(int m) override { progressMaximum = m; }
    void setProgress(int p) override { progress = p; }
    void untickIdList(bool cars) override { unticked << cars; }
};

// A catalogue whose every query gives no row; records the texts sent.
class EmptyCursor : public CatalogueCursor {
public:
    explicit EmptyCursor(QStringList* sent) : m_sent(sent) {}
    void open(const QString& sql) override { *m_sent << sql; }
    bool atEnd() const override { return true; }
    void next() override {}
    const CatalogueRow& row() const override { std::abort(); }
    void close() override {}

private:
    QStringList* m_sent;
};

// A site build's context on fakes, a temporary folder for the site and for the saved logs.
struct SiteTestContext {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    MemorySiteLog log;
    FakeSiteHost host;
    TestCatalogue catalogue;
    RecordingOpener opener;
    FaultyFileOps files;
    FakeClock clock;
    IdFilters ids;
    RecordingLog exportLog; // the main window's, where the range loaders write
    // The ranges' queries, answered by rangeAnswers (none: no row); the catalogue is not asked.
    QStringList rangeQueries;
    std::function<QVariant(const QString&)> rangeAnswers;
    SiteContext ctx{prompter,
                    log,
                    host,
                    catalogue,
                    opener,
                    files,
                    clock,
                    ids,
                    {exportLog, 7,
                     [this](const QString& sql) {
                         rangeQueries << sql;
                         return rangeAnswers ? rangeAnswers(sql) : QVariant();
                     }},
                    WindowLanguage::English,
                    QString()};

    QStringList sent; // queries of the empty catalogue

    SiteTestContext() {
        ctx.logFolder = dir.path();
        catalogue.cursors = [this](CatalogueRoute) { return std::make_unique<EmptyCursor>(&sent); };
    }
    QString path(const QString& name = QString()) const { return dir.path() + QLatin1Char('/') + name; }
    // The export country's ranges as the catalogue gives them.
    void setRanges(int typMin, int typMax, int artMin = 0, int artMax = 0) {
        rangeAnswers = [=](const QString& sql) -> QVariant {
            const bool typ = sql.contains(QLatin1String("(TYP_ID)"));
            const bool min = sql.contains(QLatin1String("MIN("));
            return typ ? (min ? typMin : typMax) : (min ? artMin : artMax);
        };
    }
};
