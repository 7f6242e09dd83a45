#pragma once

// The one driver of the eBay window's tables. A table declares what differs: its file, header,
// query and row builder on its options struct (read once from its page when the button is
// pressed); the driver owns every common step: the start checks, the run lock
// EbayExportRunning, the file naming and cutting, the header, the row loop with the progress
// label, the id filter, the stop question AskStopTableRun, write failures (a full disk among
// them), the closing steps and the summary message.
//
// Two shapes:
//   - one file (brands, shop categories, cars): one query on EbayRecordset1, one file, no line
//     limit, no stop;
//   - one query per part brand (spare parts, part images, use for cars, group data): files
//     "<stem>_<BRAND WORD>_<n>.csv" cut at the line limit (the header counts), n running on across
//     brands, or one sequence "<stem>_<n>.csv" over all brands; a stop button whose question comes
//     after each written article.
//
//   EbaySingleTable<BrandsOptions> t{.fileName = "TableBrands.csv", .header = brandsHeader,
//                                    .query = brandsQuery, .row = brandsRow};
//   runSingleTable(t, options, common, services);
//
//   EbayBrandTable<PartsOptions> p{.stem = "TableDataParts", .summaryStem = "TableDataParts_BRAND",
//       .checkBeforeFolder = templateOnlyForGroupData, .header = partsHeader, .lineLimit = edit49,
//       .prepare = logSelections, .brands = tickedPartBrands, .onStart = loadArtIdFilterAndPrices,
//       .query = partsQuery, .filter = {&EbayFilters::artId, "ARTID"}, .row = partsRow};
//   runBrandTable(p, options, common, services);
//
// Every file is written under a hidden name beside its final one and put in place when closed
// whole (WholeFile): a failed or killed run leaves each table file complete from this run or as it
// was before, and the start of a run removes what a killed one of the same table left.
//
// A row builder writes its line(s) through EbayTableLines and says whether the stop question
// follows; it reads further catalogue data on EbayRecordset2 to 4 (services().catalogue).

#include "ebay/EbayIdFilter.h"
#include "ebay/EbayLog.h"
#include "run/RunContext.h"
#include "run/RunStop.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <any>
#include <functional>
#include <memory>
#include <optional>

class CatalogueCursor;
class CatalogueRow;
class Clock;
class EbayArticleRecords;
class EbayCatalogue;
class EbayPrices;
class FileOps;
struct EbayReferenceData;
class OutputFile;
class Prompter;
class ReaderStep;

// EbayExportRunning: a table run is writing; one table run at a time.
class EbayExportRunning {
public:
    bool isSet() const { return m_set; }
    void set() { m_set = true; }
    void clear() { m_set = false; }

private:
    bool m_set = false;
};

// What the window shows of a run and the controls that drive it; the window side implements it.
// The stop request is kept in the Tag of the table's stop button.
class EbayRunDisplay : public RunStop {
public:
    // The table's counter label: shown with the count, hidden at the end.
    virtual void showProgress(int count) = 0;
    virtual void hideProgress() = 0;
    // The running mark in the Tag of the start button; the controls that reload what a run walks
    // (language, region, the selection lists and their loaders) are disabled while it is set.
    virtual void setRunning(bool running) = 0;
    // A part table that found no part brand ticked ticks them all, and they stay ticked.
    virtual void tickAllPartBrands() {}
};

// What a run works with besides its options. The table files come from files.newOutputFile(): the
// window's hand every write to the system at once, as the run gathers its lines itself (lineBuffer).
struct EbayRunServices : RunContext {
    EbayRunServices(EbayCatalogue& catalogue, EbayLog& log, EbayExportRunning& running, EbayFilters& filters,
                    Prompter& prompter, const Clock& clock, EbayRunDisplay& display, FileOps& files,
                    EbayReferenceData& reference, EbayPrices& prices, EbayArticleRecords& records,
                    std::function<bool(const QString&)> urlExists = {})
        : RunContext{prompter, log, display, clock, files}, catalogue(catalogue), running(running), filters(filters),
          display(display), reference(reference), prices(prices), records(records), urlExists(std::move(urlExists)) {}

    EbayCatalogue& catalogue;
    EbayExportRunning& running;
    EbayFilters& filters;
    EbayRunDisplay& display; // the stop of RunContext, with the window's counter and marks
    // The window's reference workbooks, price lists and article and vehicle records.
    EbayReferenceData& reference;
    EbayPrices& prices;
    EbayArticleRecords& records;
    // UrlExists; by default the real one.
    std::function<bool(const QString&)> urlExists = {};
    // The wait window while a price list loads (true shows it, false closes it).
    std::function<void(bool)> waiting = {};
    // Bytes of whole lines gathered before they go to the file in one write; 0 writes each line
    // at once, so a write that fails is the line that reports it.
    qsizetype lineBuffer = 256 * 1024;
};

// The options every table reads from the window's common controls.
struct EbayCommonOptions {
    QString exportFolder;   // Edit4, as typed
    int separatorIndex = 0; // ComboBox3
};

// How a run ended.
struct EbayRunOutcome {
    enum class End { Refused, Empty, Finished, Stopped, Failed };
    End end = End::Refused;
    int files = 0;    // files put in place
    qint64 lines = 0; // data lines of the files put in place, headers not counted
    QString message;  // the refusal or summary shown
};

struct EbayBrand;

// Where row builders write their lines.
class EbayTableLines {
public:
    virtual ~EbayTableLines() = default;
    // The list separator of the run.
    virtual const QString& separator() const = 0;
    // Writes one line (CR LF added, ANSI code page) and counts it; throws ExportError when the
    // file refuses it.
    virtual void write(const QString& line) = 0;
    // Brand tables: when the current file has reached the line limit, the next one is opened with
    // its header at once (rows that must not be split from the row before them).
    virtual void startNextFileIfFull() = 0;
    virtual EbayRunServices& services() = 0;
    // Brand tables: the brand whose rows are being written; nullptr in a one-file table.
    virtual const EbayBrand* currentBrand() const { return nullptr; }
};

// Filters a table tests its rows against: the row's id field and the filter it must pass.
struct EbayRowFilter {
    EbayIdFilter EbayFilters::*filter = nullptr;
    QByteArray field;
};

// A table written into one file.
template <class O> struct EbaySingleTable {
    QString fileName; // "TableBrands.csv"
    std::function<QString(const O&, const QString& separator)> header;
    // Before the query: what the table logs about its selection.
    std::function<void(const O&, EbayRunServices&)> prepare = {};
    std::function<QString(const O&)> query;
    // After the file is made and the run marked, before the start line of the log.
    std::function<void(const O&, EbayRunServices&)> onStart = {};
    EbayRowFilter filter = {};
    // The lines of one catalogue row (none, one or several).
    std::function<void(const O&, const CatalogueRow&, EbayTableLines&)> row;
};

// An item of the part-brand list a brand table walks.
struct EbayBrand {
    qint64 id = 0;
    QString caption;
};

// What the driver does after a row builder returned.
enum class EbayAfterRow {
    AskStop, // the stop question comes (written rows, and articles passed over for want of data)
    GoOn,    // no question (rows written in groups that must not be cut off)
};

// Rows that read more of the catalogue: the driver cuts a brand's rows into windows and hands
// over the ids (of the field) of a window's rows that pass the filter before the first of them is
// written. Each hook is declared once here: a table's hooks take its options first
// (EbayStepWork<O>), the driver's have them bound in (EbayStepWork<>).
//
// The work of a window on the step reader that cut it, off the window thread, when there are
// several readers: its look-ups on step.cursor(), a connection of that reader's own
// (step.reader() tells the readers apart, from 0). It touches nothing of the run but what is its
// own; what it gives goes to the window's EbayWindowLoad, a throw fails the run at that window.
template <class... O>
using EbayStepWork = std::function<std::any(const O&..., const QList<qint64>& ids, ReaderStep& step)>;
// The window's look-ups on the window thread, before its first row: given what EbayStepWork gave,
// or nothing where no reader ran it (one reader, no further connection, no step work), and then
// it reads them itself.
template <class... O>
using EbayWindowLoad = std::function<void(const O&..., const QList<qint64>& ids, std::any& work, EbayRunServices&)>;

// A table written per part brand.
template <class O> struct EbayBrandTable {
    QString stem;        // "TableDataParts": files "<stem>_<word>_<n>.csv" or "<stem>_<n>.csv"
    QString summaryStem; // "TableDataParts_BRAND": the summary names "<summaryStem>[1]..[n].csv"
    // One file per brand (the default), or one sequence of files over all brands.
    std::function<bool(const O&)> filePerBrand = {};
    // Checks of the table before and after the folder check; a text refuses the start.
    std::function<std::optional<QString>(const O&)> checkBeforeFolder = {};
    std::function<std::optional<QString>(const O&)> checkAfterFolder = {};
    std::function<QString(const O&, const QString& separator)> header;
    // The raw text of the table's line-limit edit.
    std::function<QString(const O&)> lineLimit;
    // Before the run: what the table logs about its selections.
    std::function<void(const O&, EbayRunServices&)> prepare = {};
    // The ticked part brands, in list order.
    std::function<QList<EbayBrand>(const O&)> brands;
    // After the run is marked, before the start line: filters and price lists, and what the
    // options take from the catalogue; it may change the run's own copy of the options.
    std::function<void(O&, EbayRunServices&)> onStart = {};
    // Before a brand's query: its log line.
    std::function<void(const O&, const EbayBrand&, EbayRunServices&)> beforeBrand = {};
    std::function<QString(const O&, const EbayBrand&)> query;
    // Before the filter test of a row: false leaves the brand (its file stays as it is).
    std::function<bool(const O&, const CatalogueRow&, EbayTableLines&)> gate = {};
    EbayRowFilter filter = {};
    // Rows read a window at a time (window rows each). With a step work and further catalogue
    // connections, the brand's rows are read on one of them and cut into windows by the step
    // reader, a few windows ahead of the one being written.
    struct Prefetch {
        QByteArray field;
        int window = 500;
        EbayWindowLoad<O> load;
        EbayStepWork<O> stepWork = {};
    };
    Prefetch prefetch = {};
    std::function<EbayAfterRow(const O&, const CatalogueRow&, EbayTableLines&)> row;
};

namespace EbayTableRun {

// AskStopTableRun: false at once without a stop request; else the question, Yes keeps the
// request and answers true, No clears it.
bool AskStopTableRun(EbayRunServices& s);

// The form of a declaration that the driver runs, options bound in.
struct SingleJob {
    QString fileName;
    std::function<QString(const QString&)> header;
    std::function<void(EbayRunServices&)> prepare;
    std::function<QString()> query;
    std::function<void(EbayRunServices&)> onStart;
    EbayRowFilter filter;
    std::function<void(const CatalogueRow&, EbayTableLines&)> row;
};
struct BrandJob {
    QString stem;
    QString summaryStem;
    bool filePerBrand = true;
    std::function<std::optional<QString>()> checkBeforeFolder;
    std::function<std::optional<QString>()> checkAfterFolder;
    std::function<QString(const QString&)> header;
    std::function<QString()> lineLimit;
    std::function<void(EbayRunServices&)> prepare;
    std::function<QList<EbayBrand>()> brands;
    std::function<void(EbayRunServices&)> onStart;
    std::function<void(const EbayBrand&, EbayRunServices&)> beforeBrand;
    std::function<QString(const EbayBrand&)> query;
    std::function<bool(const CatalogueRow&, EbayTableLines&)> gate;
    EbayRowFilter filter;
    QByteArray prefetchField;
    int prefetchWindow = 0;
    EbayWindowLoad<> prefetch;
    EbayStepWork<> stepWork;
    std::function<EbayAfterRow(const CatalogueRow&, EbayTableLines&)> row;
};
EbayRunOutcome run(const SingleJob& job, const EbayCommonOptions& common, EbayRunServices& s);
EbayRunOutcome run(const BrandJob& job, const EbayCommonOptions& common, EbayRunServices& s);

} // namespace EbayTableRun

template <class O>
EbayRunOutcome runSingleTable(const EbaySingleTable<O>& t, const O& o, const EbayCommonOptions& common,
                              EbayRunServices& s) {
    EbayTableRun::SingleJob job;
    job.fileName = t.fileName;
    job.header = [&](const QString& sep) { return t.header(o, sep); };
    if (t.prepare)
        job.prepare = [&](EbayRunServices& rs) { t.prepare(o, rs); };
    job.query = [&] { return t.query(o); };
    if (t.onStart)
        job.onStart = [&](EbayRunServices& rs) { t.onStart(o, rs); };
    job.filter = t.filter;
    job.row = [&](const CatalogueRow& r, EbayTableLines& l) { t.row(o, r, l); };
    return EbayTableRun::run(job, common, s);
}

template <class O>
EbayRunOutcome runBrandTable(const EbayBrandTable<O>& t, const O& options, const EbayCommonOptions& common,
                             EbayRunServices& s) {
    O o = options; // the run's own copy, which onStart may complete
    EbayTableRun::BrandJob job;
    job.stem = t.stem;
    job.summaryStem = t.summaryStem;
    job.filePerBrand = t.filePerBrand ? t.filePerBrand(o) : true;
    if (t.checkBeforeFolder)
        job.checkBeforeFolder = [&] { return t.checkBeforeFolder(o); };
    if (t.checkAfterFolder)
        job.checkAfterFolder = [&] { return t.checkAfterFolder(o); };
    job.header = [&](const QString& sep) { return t.header(o, sep); };
    job.lineLimit = [&] { return t.lineLimit(o); };
    if (t.prepare)
        job.prepare = [&](EbayRunServices& rs) { t.prepare(o, rs); };
    job.brands = [&] { return t.brands(o); };
    if (t.onStart)
        job.onStart = [&](EbayRunServices& rs) { t.onStart(o, rs); };
    if (t.beforeBrand)
        job.beforeBrand = [&](const EbayBrand& b, EbayRunServices& rs) { t.beforeBrand(o, b, rs); };
    job.query = [&](const EbayBrand& b) { return t.query(o, b); };
    if (t.gate)
        job.gate = [&](const CatalogueRow& r, EbayTableLines& l) { return t.gate(o, r, l); };
    job.filter = t.filter;
    if (t.prefetch.load) {
        job.prefetchField = t.prefetch.field;
        job.prefetchWindow = t.prefetch.window;
        job.prefetch = [&](const QList<qint64>& ids, std::any& work, EbayRunServices& rs) {
            t.prefetch.load(o, ids, work, rs);
        };
        if (t.prefetch.stepWork)
            job.stepWork = [&](const QList<qint64>& ids, ReaderStep& step) { return t.prefetch.stepWork(o, ids, step); };
    }
    job.row = [&](const CatalogueRow& r, EbayTableLines& l) { return t.row(o, r, l); };
    return EbayTableRun::run(job, common, s);
}
