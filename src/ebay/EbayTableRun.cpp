#include "ebay/EbayTableRun.h"

#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/WindowRows.h"
#include "ebay/EbayCatalogue.h"
#include "ebay/EbayLog.h"
#include "ebay/EbayTableFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/RunGuard.h"
#include "run/ExportError.h"
#include "run/FileOps.h"
#include "run/OutputFile.h"
#include "run/StopQuestion.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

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
    int files() const { return m_files; }
    qint64 lines() const { return m_lines; }

    // The held lines written, the file closed and put in place; throws ExportError when any of
    // it fails, and the earlier file of that name then stays.
    void close() {
        if (!m_file)
            return;
        try {
            flush();
            WriteResult r = m_file->close();
            m_file.reset();
            if (r.ok)
                r = m_whole.place();
            if (!r.ok)
                throw writeError(r);
        } catch (...) {
            discard();
            throw;
        }
        ++m_files;
        m_lines += m_fileLines;
        m_fileLines = 0;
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
            throw writeError(r);
        m_fileLines += m_heldLines;
        m_held.clear();
        m_heldLines = 0;
    }

    ExportError writeError(const WriteResult& r) const {
        return ExportError(QStringLiteral("EInOutError"),
                           (r.diskFull() ? QStringLiteral("The disk is full. ") : QString()) +
                               QStringLiteral("Cannot write file \"") + m_path + QStringLiteral("\". ") + r.text);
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
    int m_number = 0;       // the number of the last file opened
    int m_files = 0;        // files put in place
    qint64 m_lines = 0;     // data lines of the files put in place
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

// A brand's windows read ahead: each reading thread takes the next window of the brand's rows
// (one thread at a time on the rows' cursor), then reads the window's look-ups on a connection of
// its own; the window thread takes the windows in order. A failure, of the rows or of a window's
// look-ups, comes out where that window would have come.
class WindowPipeline {
public:
    struct Window {
        WindowRows rows;
        QList<qint64> ids;
        std::any read;
        std::exception_ptr failure;
    };
    using ReadRows = std::function<void(CatalogueCursor&, Window&)>;
    using ReadLookups = std::function<std::any(const QList<qint64>&, CatalogueCursor&, int)>;

    WindowPipeline(CatalogueCursor& rows, const std::vector<CatalogueCursor*>& readers, ReadRows readRows,
                   ReadLookups readLookups)
        : m_rows(rows), m_readRows(std::move(readRows)), m_readLookups(std::move(readLookups)),
          m_ahead(2 * int(readers.size())) {
        for (size_t i = 0; i < readers.size(); ++i)
            m_threads.emplace_back([this, c = readers[i], i] { work(*c, int(i)); });
    }
    ~WindowPipeline() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }
    WindowPipeline(const WindowPipeline&) = delete;
    WindowPipeline& operator=(const WindowPipeline&) = delete;

    // The next window in order; none after the last.
    std::optional<Window> next() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_done.count(m_taken) || (m_rowsEnd && m_taken >= m_end); });
        const auto it = m_done.find(m_taken);
        if (it == m_done.end())
            return std::nullopt;
        Window w = std::move(it->second);
        m_done.erase(it);
        ++m_taken;
        lock.unlock();
        m_changed.notify_all();
        if (w.failure)
            std::rethrow_exception(w.failure);
        return w;
    }

private:
    void work(CatalogueCursor& cursor, int reader) {
        for (;;) {
            Window w;
            int index = 0;
            {
                std::lock_guard<std::mutex> rows(m_rowsMutex);
                {
                    std::unique_lock<std::mutex> lock(m_mutex);
                    m_changed.wait(lock, [this] { return m_stopping || m_rowsEnd || m_read - m_taken < m_ahead; });
                    if (m_stopping || m_rowsEnd)
                        return;
                    index = m_read++;
                }
                bool end = false;
                try {
                    m_readRows(m_rows, w);
                    end = m_rows.atEnd();
                } catch (...) {
                    w.failure = std::current_exception();
                    end = true;
                }
                if (end) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_rowsEnd = true;
                    m_end = index + 1;
                }
            }
            if (!w.failure) {
                try {
                    w.read = m_readLookups(w.ids, cursor, reader);
                } catch (...) {
                    w.failure = std::current_exception();
                }
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_done.emplace(index, std::move(w));
            }
            m_changed.notify_all();
        }
    }

    CatalogueCursor& m_rows;
    ReadRows m_readRows;
    ReadLookups m_readLookups;
    const int m_ahead; // windows begun and not yet taken, at most
    std::mutex m_rowsMutex;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping = false;
    bool m_rowsEnd = false;
    int m_end = 0;   // windows in all, once the rows ended
    int m_read = 0;  // windows begun
    int m_taken = 0; // windows handed over
    std::map<int, Window> m_done;
    std::vector<std::thread> m_threads;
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
    // What a killed run of this table left half-written.
    removeCopyLeftovers(start->folder, QRegularExpression(QRegularExpression::escape(job.fileName)));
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
        // The file counts as written only once it is closed whole.
        files.close();
        out.end = EbayRunOutcome::End::Finished;
    } catch (const std::exception& e) {
        out.end = EbayRunOutcome::End::Failed;
        error = failureMessage(e);
    }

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
    // What a killed run of this table left half-written.
    removeCopyLeftovers(start->folder,
                        QRegularExpression(QRegularExpression::escape(job.stem) + QStringLiteral("_.*\\.csv")));
    if (job.prepare)
        job.prepare(s);
    const int limit = EbayTableFile::lineLimit(job.lineLimit ? job.lineLimit() : QString());
    const QString header = job.header(start->separator);
    const QList<EbayBrand> brands = job.brands ? job.brands() : QList<EbayBrand>{};

    RunFiles files(s, start->folder, start->separator, header);
    files.setStem(job.stem);
    files.setLimit(limit);
    std::unique_ptr<CatalogueCursor> rs;
    // With look-ups read ahead, the brands' rows come from a connection of their own and each
    // reading thread has one more; none when they do not all open (then all is read in turn).
    std::vector<std::unique_ptr<CatalogueCursor>> ahead;
    bool aheadTried = false;
    auto rowsAhead = [&]() -> CatalogueCursor* {
        if (!job.prefetch || !job.prefetchRead || !job.prefetchInstall)
            return nullptr;
        if (!aheadTried) {
            aheadTried = true;
            const int readers = s.catalogue.readers();
            if (readers > 1) {
                // Opened side by side: each takes a while to set up.
                std::vector<std::future<std::unique_ptr<CatalogueCursor>>> opening;
                for (int i = 0; i <= readers; ++i)
                    opening.push_back(std::async(std::launch::async, [&s] { return s.catalogue.readerCursor(); }));
                for (auto& f : opening)
                    if (std::unique_ptr<CatalogueCursor> c = f.get())
                        ahead.push_back(std::move(c));
                if (int(ahead.size()) <= readers)
                    ahead.clear();
            }
        }
        return ahead.empty() ? nullptr : ahead.front().get();
    };
    QString error;
    int count = 0;
    s.display.showProgress(0);
    s.running.set();
    s.display.setStopRequested(false);
    s.display.setRunning(true);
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
                if (job.gate && !job.gate(row, files))
                    return Step::LeaveBrand;
                if (passes(job.filter, row, s)) {
                    if (files.linesInFile() >= limit)
                        files.openNext();
                    if (job.row(row, files) == EbayAfterRow::AskStop && AskStopTableRun(s))
                        return Step::Stop;
                }
                s.display.showProgress(++count);
                s.display.processEvents();
                return Step::Next;
            };
            Step step = Step::Next;
            if (!job.prefetch) {
                for (; !rs->atEnd() && step == Step::Next; rs->next())
                    step = handle(rs->row());
            } else {
                // A window of the brand's rows at a time, its articles read before its first row.
                using Window = WindowPipeline::Window;
                auto read = [&](CatalogueCursor& c, Window& w) {
                    int field = -1;
                    for (int k = 0; k < job.prefetchWindow && !c.atEnd(); ++k, c.next()) {
                        const CatalogueRow& row = c.row();
                        w.rows.append(row);
                        if (passes(job.filter, row, s)) {
                            if (field < 0)
                                field = row.column(job.prefetchField);
                            w.ids.append(row.integer(field));
                        }
                    }
                };
                auto handleWindow = [&](const Window& w) {
                    WindowRows::Row view(w.rows);
                    for (int i = 0; i < w.rows.size() && step == Step::Next; ++i) {
                        view.moveTo(i);
                        step = handle(view);
                    }
                };
                if (CatalogueCursor* rows = rowsAhead()) {
                    if (!rows->atEnd()) {
                        std::vector<CatalogueCursor*> readers;
                        for (size_t i = 1; i < ahead.size(); ++i)
                            readers.push_back(ahead[i].get());
                        // Left with the brand: the reading threads end after their windows.
                        WindowPipeline pipeline(*rows, readers, read, job.prefetchRead);
                        while (step == Step::Next) {
                            std::optional<Window> w = pipeline.next();
                            if (!w)
                                break;
                            job.prefetchInstall(w->ids, w->read, s);
                            handleWindow(*w);
                        }
                    }
                } else {
                    while (!rs->atEnd() && step == Step::Next) {
                        Window w;
                        read(*rs, w);
                        job.prefetch(w.ids, s);
                        handleWindow(w);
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
        // The last file counts as written only once it is closed whole.
        files.close();
    } catch (const std::exception& e) {
        out.end = EbayRunOutcome::End::Failed;
        error = failureMessage(e);
    }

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
