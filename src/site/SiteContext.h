#pragma once

#include "platform/WindowLanguage.h"
#include "run/ExportLog.h"
#include "run/IdRangeLoader.h"
#include "run/RunContext.h"
#include "run/RunStop.h"
#include "site/SiteLog.h"

#include <QString>

#include <stdexcept>

class CatalogueSession;
class Clock;
class FileOps;
class Opener;
class Prompter;
struct IdFilters;

// What a site build needs of the run window and the main window, which the window side gives.
class SiteRunHost : public RunStop {
public:
    // The run flag in the Tag of the run window's stop button: 1 while the brand loop runs
    // without a stop request, 0 otherwise; pressing the button takes it from 1 to 0.
    virtual int stopFlag() const = 0;
    virtual void setStopFlag(int flag) = 0;
    // A stop is asked for whenever the flag is not 1; taking it back sets 1 again.
    bool stopRequested() const final { return stopFlag() != 1; }
    void setStopRequested(bool stop) final { setStopFlag(stop ? 0 : 1); }
    virtual void showWorkingSet() = 0;                 // Label4
    virtual void showStep(const QString& text) = 0;    // Label2
    virtual void setProgressMaximum(int maximum) = 0;  // ProgressBar1
    virtual void setProgress(int position) = 0;
    // An id list that did not load is switched off on the main window (CheckBox131, CheckBox132).
    virtual void untickIdList(bool cars) = 0;
};

// The export country's id ranges, which a build loads at its start with the export run's loaders:
// their lines go to the export log of the main window, not to the run log.
struct SiteIdRanges {
    ExportLog& log;
    int exportCountryId = 0;
    FirstFieldQuery query;
};

// What every step of a site build works with, passed in.
struct SiteContext : RunContext {
    SiteContext(Prompter& prompter, SiteLog& log, SiteRunHost& host, CatalogueSession& catalogue, Opener& opener,
                FileOps& files, const Clock& clock, IdFilters& ids, SiteIdRanges ranges,
                WindowLanguage language = WindowLanguage::English, QString logFolder = {})
        : RunContext{prompter, log, host, clock, files}, siteLog(log), host(host), catalogue(catalogue), opener(opener),
          ids(ids), ranges(std::move(ranges)), language(language), logFolder(std::move(logFolder)) {}

    SiteLog& siteLog; // the log of RunContext, the run window's, with its rows
    SiteRunHost& host;
    CatalogueSession& catalogue;
    Opener& opener;
    IdFilters& ids;
    SiteIdRanges ranges;
    WindowLanguage language = WindowLanguage::English;
    QString logFolder; // where saved log parts go; the working directory when empty
    // The operator answered Yes to the full-disk question: the build asks it once and then logs
    // each copy that fails.
    bool goOnWhenDiskFull = false;
};

// A failure that ends the build (a page that cannot be written, a catalogue that cannot be read);
// the run window tells the operator its text.
class SiteError : public std::runtime_error {
public:
    explicit SiteError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
