#pragma once

#include "catalogue/CatalogueCursor.h"
#include "catalogue/IdWindowWalk.h"
#include "catalogue/WindowRows.h"

#include <QString>

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class CatalogueConnection;
class CatalogueCursor;
class CatalogueQuery;
class CatalogueReader;

// The one ordered step reader: the steps of a walk (id windows, a list of query texts, the items
// of a series, or windows cut from one streaming result) read one query each (a cut window: the
// next rows of the one result) and handed over step by step in the walk's order. With
// one reader the steps are read one after the other on the given connection when they are asked
// for, as they always were. With more, each reader has a connection of its own and a thread, and
// takes the next step nobody has taken, at most `backlog` steps and about backlogBytes() of rows
// ahead of the one being handed over; the rows still come out in step order, so the output never
// depends on the number of readers. The calling thread keeps everything else: progress, the stop
// question and the writing. A step's work (look-ups, lines built) may run on the reader that read
// its rows, and is handed over with them.
class IdWindowReader {
public:
    // The exporter's text of a window; the catalogue's dialect rewrite is applied here. It is kept
    // (a copy) and called on the calling thread only, as each window comes within the readers' reach.
    using QueryText = std::function<QString(const IdWindowWalk::Window&)>;

    IdWindowReader(CatalogueConnection& connection, IdWindowWalk walk, const QueryText& query, int readers = 1,
                   int backlog = 0);
    // The same over a list of query texts given whole: window k is text k (lower = upper = k).
    IdWindowReader(CatalogueConnection& connection, std::vector<QString> texts, int readers = 1, int backlog = 0);
    // The items of a series to be read, in their order: step k is text k, run as it is written
    // (each item's text is its own query, not one statement with other numbers).
    struct Series {
        std::vector<QString> texts;
    };
    IdWindowReader(CatalogueConnection& connection, Series series, int readers = 1, int backlog = 0);
    // Windows cut in turn from one streaming result (a brand's rows): step k is the next
    // rowsPerStep rows of `rows`, which stands on the first row not cut yet, so how many steps
    // there are is known only at its end. Each reader takes the next window from it, one reader
    // at a time, and then does the step's work on its cursor in `cursors` (one per reader, the
    // caller's, left open between steps and not used after the reader). With one cursor or
    // none the caller cuts a window when it asks for it. A failure to read the rows is the failure
    // of the step being cut, and no step follows it.
    struct Cut {
        CatalogueCursor& rows;
        int rowsPerStep = 500;
        std::vector<CatalogueCursor*> cursors = {};
    };
    explicit IdWindowReader(Cut cut, int backlog = 0);
    ~IdWindowReader(); // stops the readers and waits for them: the steps under way end where they stand
    IdWindowReader(const IdWindowReader&) = delete;
    IdWindowReader& operator=(const IdWindowReader&) = delete;

    // The steps of the walk; -1 for windows cut from a streaming result (not known before its end).
    int windowCount() const { return m_cut ? -1 : int(m_windows.size()); }
    // With several readers, each runs f on the window's rows and a cursor of its own connection
    // right after reading a window that has rows, and hands the result over with them; set before
    // the first nextWindow(). False with one reader: the caller runs its look-ups itself. Work
    // that mayBeLeft is not done for a window the caller takes next (it gets no result); it may
    // also be set after startReading(), for the windows read from then on.
    bool setLookups(CatalogueCursor::WindowWork f, bool mayBeLeft = false);
    // With several readers, each runs f on the step it took, before or after reading its rows (the
    // work may read them another way, ReaderStep::setRows), and hands the result over with them;
    // set before the first nextWindow(). False with one reader. Work that mayBeLeft undone (it
    // gives nothing where ReaderStep::callerWaits()) may also be set after startReading(), for
    // the steps taken from then on.
    bool setStepWork(CatalogueCursor::StepWork f, bool mayBeLeft = false);
    // Rows held read ahead beyond the step handed over, at most about that many bytes (the step
    // the caller waits for is read whatever its size).
    void setBacklogBytes(qint64 bytes);
    qint64 backlogBytes() const;
    // The readers start now rather than at the first nextWindow().
    void startReading();
    // The look-ups of the current window (none for a window without rows); throws what they threw.
    std::any takeLookups();
    int readers() const { return m_readers; }

    // Moves to the next window; false when the walk is over or stop() was called. Throws the
    // CatalogueError of that window's query (or of its reader's connection), or what the exporter's
    // function threw for its text.
    bool nextWindow();
    // A window cut from a streaming result is {k, k, k}, as a series item is.
    const IdWindowWalk::Window& window() const { return m_window; }
    // The query text of the current window, as the exporter gave it (none for a cut window).
    const QString& queryText() const { return m_cut ? m_cutText : m_sql.at(m_current); }
    int rowsInWindow() const { return m_rows ? m_rows->size() : 0; }
    // The rows of the current window, for a caller that goes over them more than once.
    const WindowRows& windowRows() const;
    // Moves to the next row of the current window; false at its end.
    bool nextRow();
    const CatalogueRow& row() const { return *m_row; }

    // No further window is handed over, and the readers take no new one; the steps they have
    // under way end at their next read, or their query is interrupted (ReadStop).
    void stop();

    // Readers for the big tables when the settings do not say: one per two cores, 2 to 4.
    static int defaultReaders();

private:
    struct Shared;
    // The windows' query as one statement with the bounds as parameters, where every window's
    // text is that statement with its own bounds written in.
    struct BoundQuery {
        QString sql;                // rewritten for the catalogue, with '?' for the bounds
        std::vector<bool> upper;    // per parameter: the window's upper bound (else its lower)
        std::vector<char> fits;     // per window: its text is the statement with its bounds
        std::vector<QString> pieces; // the exporter's text between the bounds, to tell fits by
        // A list of texts: per window the numbers written in its text, per parameter.
        std::vector<std::vector<qint64>> numbers;
    };
    void findBoundQuery(const QueryText& query);
    void findListBoundQuery();
    void fitBound(size_t k);
    // The texts of the windows before upTo, made where not yet; a text that cannot be made ends
    // the making, its window's turn throws.
    void makeTexts(size_t upTo);
    // A reader's use of the bound statement: not prepared yet, prepared, or not to be used.
    enum class Bound { NotPrepared, Prepared, Off };
    void readWindow(size_t k, CatalogueReader& reader, Bound& bound, bool mayBind, WindowRows& rows);
    class Step;
    bool runBound(size_t k, CatalogueReader& reader, Bound& bound);
    void start(int backlog);
    void startThreads();
    void work(size_t reader);
    bool allTaken() const;
    IdWindowWalk::Window windowAt(size_t k) const;

    CatalogueConnection* m_connection = nullptr; // none for a cut
    std::unique_ptr<Cut> m_cut;
    const QString m_cutText;
    IdWindowWalk::Window m_window;
    std::vector<IdWindowWalk::Window> m_windows;
    std::vector<QString> m_sql;
    QueryText m_textOf;      // a walk's: makes the texts
    size_t m_texts = 0;      // the texts made, from the first
    std::exception_ptr m_textError;
    int m_readers = 1;
    qint64 m_backlogBytes = DefaultBacklogBytes;
    static constexpr qint64 DefaultBacklogBytes = 64LL << 20;
    size_t m_current = 0;
    size_t m_next = 0; // the window nextWindow() hands over next
    int m_rowIndex = -1;
    bool m_stopped = false;
    std::unique_ptr<WindowRows> m_rows;
    std::unique_ptr<WindowRows::Row> m_row;
    std::unique_ptr<CatalogueQuery> m_query; // one reader: the windows' query on the given connection
    std::unique_ptr<BoundQuery> m_bound;     // several readers: the query prepared once per reader
    std::any m_currentLookups;
    std::exception_ptr m_lookupsError;
    std::shared_ptr<Shared> m_shared;
};

// A cursor over the windows of a walk read by `readers` readers: each open() moves to the next
// window, whose text must be the one given for it. count() is the window's row count. Owns the
// connection when given one.
std::unique_ptr<CatalogueCursor> idWindowCursor(CatalogueConnection& connection, IdWindowWalk walk,
                                                const IdWindowReader::QueryText& query, int readers);
std::unique_ptr<CatalogueCursor> idWindowCursor(std::unique_ptr<CatalogueConnection> connection, IdWindowWalk walk,
                                                const IdWindowReader::QueryText& query, int readers);
// A cursor over a list of query texts read ahead the same way: each open() runs the next text,
// which must be the one given for it.
std::unique_ptr<CatalogueCursor> queryListCursor(CatalogueConnection& connection, std::vector<QString> texts,
                                                 int readers);
// A cursor over the items of a series, each open() the next item's text as given, read at most
// `backlog` items ahead.
std::unique_ptr<CatalogueCursor> seriesCursor(CatalogueConnection& connection, std::vector<QString> texts, int readers,
                                              int backlog);
