#include "ebay/EbayTableRun.h"

#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/IdWindowReader.h"
#include "catalogue/ReaderStep.h"
#include "catalogue/WindowRows.h"
#include "ebay/EbayCatalogue.h"
#include "ebay/EbayLog.h"
#include "ebay/EbayTableFile.h"
#include "platform/PartFiles.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/RunGuard.h"
#include "run/ExportError.h"
#include "run/FileOps.h"
#include "run/OutputFile.h"
#include "run/StopInReads.h"
#include "run/StopQuestion.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>
#include <optional>
#include <utility>

namespace {

const char* const RunName = "eBay tables";

QString busyText() {
    return QStringLiteral("Now there is an active process of export, need wait for it to end or stop");
}

// The files of one run: the one under way, its line count (the header counts) and the files put
// in place so far. Each file is written under a hidden name beside its final one and takes the
// place of an earlier file of that name only when it is closed whole, so a run that fails or is
// killed leaves every table file either complete from this run or as it was. Lines are gathered
// and handed to the file in pieces of whole lines (one system call per line cost more than the
// line); the lines counted as written are those of the files put in place.
class RunFiles : public EbayTableLines {
public:
    RunFiles(EbayRunServices& s, QString folder, QString separator, QString header)
        : m_s(s), m_folder(std::move(folder)), m_separator(std::move(separator)), m_header(std::move(header)),
          m_capacity(s.lineBuffer) {}
    ~RunFiles() override { discard(); }

    const QString& separator() const override { return m_separator; }
    EbayRunServices& services() override { return m_s; }
    const EbayBrand* currentBrand() const override { return m_brand; }
    void setBrand(const EbayBrand* brand) { m_brand = brand; }

    void write(const QString& line) override { put(EbayTableFile::encodeLine(line), true); }

    void startNextFileIfFull() override {
        if (m_limit > 0 && m_linesInFile >= m_limit)
            openNext();
    }

    // A file of one name (the single tables).
    void openNamed(const QString& name) {
        ++m_number;
        open(m_folder + name);
    }
    // Brand tables: the word of the brand the next files are named by; a run of one sequence
    // names them by their number alone.
    void setBrandWord(const std::optional<QString>& word) { m_word = word; }
    void setLimit(int limit) { m_limit = limit; }
    void setStem(const QString& stem) { m_stem = stem; }
    // The next file of the brand (or of the sequence), its header written.
    void openNext() {
        ++m_number;
        const QString n = QString::number(m_number);
        open(m_folder + m_stem + u'_' + (m_word ? *m_word + u'_' : QString()) + n + QStringLiteral(".csv"));
    }
    bool isOpen() const { return m_file && m_file->isOpen(); }
    int linesInFile() const { return m_linesInFile; }
    int files() const { return m_placed->files; }
    qint64 lines() const { return m_placed->lines; }

    // The held lines written, the file closed and handed over to be put in place, its bytes on the
    // disk first (beside the run); throws ExportError when any of it fails, or when an earlier
    // file failed to reach its name meanwhile, and the earlier file of that name then stays.
    void close() {
        if (!m_file)
            return;
        try {
            flush();
            const WriteResult r = m_file->close();
            m_file.reset();
            if (!r.ok)
                throw writeError(m_path, r);
        } catch (...) {
            discard();
            throw;
        }
        // Counted as written once in place.
        m_s.files.placeLater(
            std::move(m_whole),
            [placed = m_placed, lines = m_fileLines](const WriteResult& r) {
                if (r.ok) {
                    ++placed->files;
                    placed->lines += lines;
                }
            },
            [this] { m_s.display.processEvents(); });
        m_fileLines = 0;
        m_s.files.collect();
        if (std::optional<ExportError> failed = takeFailure())
            throw *failed;
    }
    // Waits for the files on their way to their names, the window's events handled meanwhile;
    // the first that failed to get there, not said before.
    std::optional<ExportError> settle() {
        m_s.files.settle([this] { m_s.display.processEvents(); });
        return takeFailure();
    }
    // After a failure: the file under way is given up and the earlier one stays.
    void discard() {
        if (m_file && m_file->isOpen())
            m_file->close();
        m_file.reset();
        m_whole.discard();
        m_held.clear();
        m_heldLines = 0;
        m_fileLines = 0;
    }

private:
    void open(const QString& path) {
        close();
        m_path = path;
        m_linesInFile = 0;
        m_file = m_s.files.newOutputFile();
        WriteResult r = m_whole.create(path);
        if (r.ok)
            r = m_file->open(m_whole.path());
        if (!r.ok) {
            discard();
            throw ExportError(QStringLiteral("EInOutError"),
                              QStringLiteral("Cannot create file \"") + path + QStringLiteral("\". ") + r.text);
        }
        put(EbayTableFile::encodeLine(m_header), false);
    }

    void put(const QByteArray& bytes, bool counted) {
        m_held += bytes;
        if (counted)
            ++m_heldLines;
        ++m_linesInFile;
        if (m_held.size() >= m_capacity)
            flush();
    }

    void flush() {
        if (m_held.isEmpty())
            return;
        const WriteResult r = m_file->write(m_held);
        if (!r.ok)
            throw writeError(m_path, r);
        m_fileLines += m_heldLines;
        m_held.clear();
        m_heldLines = 0;
    }

    static ExportError writeError(const QString& path, const WriteResult& r) {
        return ExportError(QStringLiteral("EInOutError"),
                           (r.diskFull() ? QStringLiteral("The disk is full. ") : QString()) +
                               QStringLiteral("Cannot write file \"") + path + QStringLiteral("\". ") + r.text);
    }
    // A file that failed to reach its name fails the run: the files after it never reach theirs.
    std::optional<ExportError> takeFailure() {
        const std::optional<FileOps::Failure> failed = m_s.files.failure();
        if (!failed)
            return std::nullopt;
        m_s.files.answer(false);
        return writeError(failed->target, failed->result);
    }

    EbayRunServices& m_s;
    QString m_folder;
    QString m_separator;
    QString m_header;
    QString m_stem;
    std::optional<QString> m_word;
    QString m_path;
    WholeFile m_whole;
    std::unique_ptr<OutputFile> m_file;
    const EbayBrand* m_brand = nullptr;
    int m_limit = 0;
    int m_linesInFile = 0;
    int m_number = 0; // the number of the last file opened
    // The files put in place and their data lines: shared with the files on their way.
    struct Placed {
        int files = 0;
        qint64 lines = 0;
    };
    std::shared_ptr<Placed> m_placed = std::make_shared<Placed>();
    qint64 m_fileLines = 0; // data lines in the file under way
    qsizetype m_capacity = 0;
    QByteArray m_held;
    qint64 m_heldLines = 0; // data lines among the held bytes
};

struct Start {
    QString folder;
    QString separator;
};

// The checks every table makes before it builds anything; a text refuses the start.
std::optional<Start> startChecks(const EbayCommonOptions& common, EbayRunServices& s, EbayRunOutcome& out,
                                 const std::function<std::optional<QString>()>& beforeFolder,
                                 const std::function<std::optional<QString>()>& afterFolder) {
    auto refuse = [&](const QString& text) {
        s.prompter.message(text, Prompter::Kind::Warning);
        out.end = EbayRunOutcome::End::Refused;
        out.message = text;
        return std::nullopt;
    };
    if (s.running.isSet())
        return refuse(busyText());
    if (beforeFolder)
        if (std::optional<QString> text = beforeFolder())
            return refuse(*text);
    if (common.exportFolder.trimmed().isEmpty())
        return refuse(QStringLiteral("Not found folder for export [") + common.exportFolder + u']');
    const QString folder = withTrailingSeparator(common.exportFolder);
    if (!QFileInfo(folder).isDir())
        return refuse(QStringLiteral("Not found folder for export [") + folder + u']');
    if (afterFolder)
        if (std::optional<QString> text = afterFolder())
            return refuse(*text);
    const std::optional<QString> separator = EbayTableFile::listSeparator(common.separatorIndex);
    if (!separator)
        return refuse(QStringLiteral("Unknown list separator !"));
    return Start{folder, *separator};
}

bool passes(const EbayRowFilter& f, const CatalogueRow& row, EbayRunServices& s) {
    if (!f.filter)
        return true;
    const EbayIdFilter& filter = s.filters.*(f.filter);
    if (filter.high() <= 0)
        return true;
    return filter.passes(row.integer(row.column(f.field)));
}

// The summary: success, or what stopped or failed the run with the lines it wrote.
void finish(EbayRunOutcome& out, EbayRunServices& s, const QString& files, const QString& error) {
    const QString lines = QString::number(out.lines);
    switch (out.end) {
    case EbayRunOutcome::End::Stopped:
        out.message =
            files + QStringLiteral(" : the export was stopped, ") + lines + QStringLiteral(" lines written !");
        break;
    case EbayRunOutcome::End::Failed:
        out.message = files + QStringLiteral(" : the export failed, ") + lines + QStringLiteral(" lines written !");
        break;
    default:
        // A selection that matches no article writes no file; saying it was exported would mislead.
        out.message = out.files == 0 ? files + QStringLiteral(" : no file was written, no article matched the "
                                                             "selection !")
                                     : files + QStringLiteral(" successfully exported !");
        break;
    }
    s.prompter.message(out.message,
                       out.end == EbayRunOutcome::End::Failed ? Prompter::Kind::Warning : Prompter::Kind::Information);
    if (!error.isEmpty())
        s.prompter.message(error, Prompter::Kind::Error);
}

// Every file the run handed over in place (or failed) before its summary counts them; a failure
// not said yet fails the run.
void settleFiles(RunFiles& files, EbayRunOutcome& out, QString& error) {
    const std::optional<ExportError> failed = files.settle();
    if (failed && error.isEmpty()) {
        out.end = EbayRunOutcome::End::Failed;
        error = failureMessage(*failed);
    }
}

// The ids (of the field) of a window's rows that pass the filter.
QList<qint64> windowIds(const WindowRows& rows, const EbayRowFilter& filter, const QByteArray& idField,
                        EbayRunServices& s) {
    QList<qint64> ids;
    WindowRows::Row row(rows);
    int field = -1;
    for (int i = 0; i < rows.size(); ++i) {
        row.moveTo(i);
        if (passes(filter, row, s)) {
            if (field < 0)
                field = row.column(idField);
            ids.append(row.integer(field));
        }
    }
    return ids;
}

// What a reader hands over with a window it cut: the ids it found in it, and what the table's
// step work gave for them.
struct WindowWork {
    QList<qint64> ids;
    std::any work;
};

} // namespace

namespace EbayTableRun {

bool AskStopTableRun(EbayRunServices& s) {
    return AskStopRun(s, StopAsker::EbayTables, WindowLanguage::English);
}

EbayRunOutcome run(const SingleJob& job, const EbayCommonOptions& common, EbayRunServices& s) {
    EbayRunOutcome out;
    // One long run at a time across the program; a table of this window under way holds it too.
    ScopedRun guard(QString::fromLatin1(RunName));
    if (!guard.active()) {
        s.prompter.message(busyText(), Prompter::Kind::Warning);
        out.message = busyText();
        return out;
    }
    const std::optional<Start> start = startChecks(common, s, out, {}, {});
    if (!start)
        return out;
    // What killed runs of this table left half-written; other tables' stay.
    const QRegularExpression tableFile(QRegularExpression::escape(job.fileName));
    EbayLog::logRemoved(s.log, s.clock, PartFiles::removeLeftovers(start->folder, false, tableFile));
    if (job.prepare)
        job.prepare(s);
    const QString header = job.header(start->separator);

    // A query that fails or brings nothing back writes nothing, and the run never starts.
    CatalogueCursor& rs = s.catalogue.recordset(1);
    try {
        rs.open(job.query());
    } catch (const std::exception& e) {
        out.end = EbayRunOutcome::End::Failed;
        out.message = failureMessage(e);
        s.prompter.message(out.message, Prompter::Kind::Error);
        return out;
    }
    if (rs.atEnd()) {
        out.end = EbayRunOutcome::End::Empty;
        return out;
    }

    RunFiles files(s, start->folder, start->separator, header);
    QString error;
    int count = 0;
    try {
        files.openNamed(job.fileName);
        s.display.showProgress(0);
        s.running.set();
        s.display.setRunning(true);
        if (job.onStart)
            job.onStart(s);
        s.log.append(EbayLog::startLine(s.clock, job.fileName));
        for (; !rs.atEnd(); rs.next()) {
            const CatalogueRow& row = rs.row();
            if (passes(job.filter, row, s))
                job.row(row, files);
            s.display.showProgress(++count);
            s.display.processEvents();
        }
        // The file counts as written only once it is closed whole and in place.
        files.close();
        if (std::optional<ExportError> failed = files.settle())
            throw *failed;
        out.end = EbayRunOutcome::End::Finished;
    } catch (const std::exception& e) {
        out.end = EbayRunOutcome::End::Failed;
        error = failureMessage(e);
    }
    settleFiles(files, out, error);

    s.running.clear();
    s.display.setRunning(false);
    s.display.hideProgress();
    files.discard();
    out.files = files.files();
    out.lines = files.lines();
    finish(out, s, QStringLiteral("File [") + start->folder + job.fileName + u']', error);
    return out;
}

EbayRunOutcome run(const BrandJob& job, const EbayCommonOptions& common, EbayRunServices& s) {
    EbayRunOutcome out;
    // One long run at a time across the program; a table of this window under way holds it too.
    ScopedRun guard(QString::fromLatin1(RunName));
    if (!guard.active()) {
        s.prompter.message(busyText(), Prompter::Kind::Warning);
        out.message = busyText();
        return out;
    }
    const std::optional<Start> start = startChecks(common, s, out, job.checkBeforeFolder, job.checkAfterFolder);
    if (!start)
        return out;
    // What killed runs of this table left half-written; other tables' stay.
    const QRegularExpression tableFiles(QRegularExpression::escape(job.stem) + QStringLiteral("_.*\\.csv"));
    EbayLog::logRemoved(s.log, s.clock, PartFiles::removeLeftovers(start->folder, false, tableFiles));
    if (job.prepare)
        job.prepare(s);
    const int limit = EbayTableFile::lineLimit(job.lineLimit ? job.lineLimit() : QString());
    const QString header = job.header(start->separator);
    const QList<EbayBrand> brands = job.brands ? job.brands() : QList<EbayBrand>{};

    RunFiles files(s, start->folder, start->separator, header);
    files.setStem(job.stem);
    files.setLimit(limit);
    std::unique_ptr<CatalogueCursor> rs;
    // With a step work, the brands' rows come from a connection of their own and each reader has
    // one more; none when they do not all open (then all is read in turn).
    std::vector<std::unique_ptr<CatalogueCursor>> ahead;
    bool aheadTried = false;
    auto rowsAhead = [&]() -> CatalogueCursor* {
        if (!job.prefetch || !job.stepWork)
            return nullptr;
        if (!aheadTried) {
            aheadTried = true;
            const int readers = s.catalogue.readers();
            if (readers > 1)
                ahead = s.catalogue.readerCursors(readers + 1);
        }
        return ahead.empty() ? nullptr : ahead.front().get();
    };
    QString error;
    int count = 0;
    s.display.showProgress(0);
    s.running.set();
    s.display.setStopRequested(false);
    s.display.setRunning(true);
    // A press is asked while the run reads or waits for its readers too, between rows, and Yes
    // there ends it as Yes after a row does.
    std::optional<StopInReads> reads(std::in_place, s, [&s] { return AskStopTableRun(s); });
    try {
        rs = s.catalogue.newRecordset();
        if (job.onStart)
            job.onStart(s);
        s.log.append(EbayLog::startLine(s.clock, job.stem + QStringLiteral(".csv")));
        out.end = EbayRunOutcome::End::Finished;
        bool leave = false;
        for (const EbayBrand& brand : brands) {
            files.setBrand(&brand);
            if (job.beforeBrand)
                job.beforeBrand(brand, s);
            CatalogueCursor& rows = rowsAhead() ? *rowsAhead() : *rs;
            rows.open(job.query(brand));
            if (!rows.atEnd()) {
                if (job.filePerBrand) {
                    files.setBrandWord(EbayTableFile::BrandFileWord(brand.caption));
                    files.openNext();
                } else if (!files.isOpen()) {
                    files.openNext();
                }
            }
            // One row: the gate, the filter, the line limit, the row and the stop question.
            enum class Step { Next, LeaveBrand, Stop };
            auto handle = [&](const CatalogueRow& row) {
                if (StopInReads::stopped(s))
                    return Step::Stop;
                std::optional<EbayAfterRow> after;
                {
                    // A press while the row reads waits for its question: the row is written whole.
                    const StopInReads::Hold hold(s);
                    if (job.gate && !job.gate(row, files))
                        return Step::LeaveBrand;
                    if (passes(job.filter, row, s)) {
                        if (files.linesInFile() >= limit)
                            files.openNext();
                        after = job.row(row, files);
                    }
                }
                if (after == EbayAfterRow::AskStop && AskStopTableRun(s))
                    return Step::Stop;
                s.display.showProgress(++count);
                s.display.processEvents();
                return Step::Next;
            };
            Step step = Step::Next;
            if (!job.prefetch) {
                for (; !rs->atEnd() && step == Step::Next; rs->next())
                    step = handle(rs->row());
            } else {
                // A window of the brand's rows at a time, its articles read before its first row: the
                // step reader cuts the windows, and its readers read their look-ups where there are
                // any. Left with the brand: the readers end after their windows.
                CatalogueCursor* own = rowsAhead();
                std::vector<CatalogueCursor*> readers;
                for (size_t i = 1; own && i < ahead.size(); ++i)
                    readers.push_back(ahead[i].get());
                IdWindowReader windows(IdWindowReader::Cut{own ? *own : *rs, job.prefetchWindow, readers},
                                       2 * int(readers.size()));
                const bool readersWork =
                    job.stepWork && windows.setStepWork([&job, &s](ReaderStep& taken) {
                        WindowWork w{windowIds(taken.rows(), job.filter, job.prefetchField, s), {}};
                        w.work = job.stepWork(w.ids, taken);
                        return std::any(std::move(w));
                    });
                while (step == Step::Next && windows.nextWindow()) {
                    const WindowRows& rows = windows.windowRows();
                    std::any taken = readersWork ? windows.takeLookups() : std::any();
                    WindowWork* w = std::any_cast<WindowWork>(&taken);
                    if (!w) // no reader worked on it: its ids found here
                        w = &taken.emplace<WindowWork>(WindowWork{windowIds(rows, job.filter, job.prefetchField, s), {}});
                    job.prefetch(w->ids, w->work, s);
                    WindowRows::Row view(rows);
                    for (int i = 0; i < rows.size() && step == Step::Next; ++i) {
                        view.moveTo(i);
                        step = handle(view);
                    }
                }
            }
            if (step == Step::Stop)
                leave = true;
            if (leave || s.display.stopRequested()) {
                out.end = EbayRunOutcome::End::Stopped;
                break;
            }
        }
        // The last file counts as written only once it is closed whole and in place.
        files.close();
        if (std::optional<ExportError> failed = files.settle())
            throw *failed;
    } catch (const std::exception& e) {
        out.end = EbayRunOutcome::End::Failed;
        error = failureMessage(e);
        // Yes answered in a read: what failed failed by the stop, and the rows written so far
        // stay, in whole files.
        if (StopInReads::stopped(s)) {
            out.end = EbayRunOutcome::End::Stopped;
            error.clear();
            try {
                files.close();
            } catch (const std::exception& closing) {
                out.end = EbayRunOutcome::End::Failed;
                error = failureMessage(closing);
            }
        }
    }
    settleFiles(files, out, error);
    reads.reset();

    try {
        if (rs)
            rs->close();
    } catch (...) {
    }
    rs.reset();
    ahead.clear();
    s.display.setRunning(false);
    s.display.setStopRequested(false);
    s.running.clear();
    s.display.hideProgress();
    files.discard();
    out.files = files.files();
    out.lines = files.lines();
    finish(out, s,
           QStringLiteral("Files [") + start->folder + job.summaryStem + QStringLiteral("[1]..[") +
               QString::number(files.files()) + QStringLiteral("].csv]"),
           error);
    return out;
}

} // namespace EbayTableRun
