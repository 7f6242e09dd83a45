#include "catalogue/CatalogueReader.h"

#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/OdbcConnection.h"
#include "catalogue/ReadStop.h"
#include "catalogue/ReadTick.h"

#include <QLocale>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <vector>

namespace {

// Bytes of bound buffers per row array; the row count follows from the row's width.
constexpr qsizetype RowArrayBudget = 1 << 20;
constexpr SQLULEN MinRowArray = 16, MaxRowArray = 1024;
// After a slow execution on a thread that ticks, this many of the next ones go aside.
constexpr int SlowExecutions = 16;
// First width of a text or binary buffer, and the most it grows to.
constexpr SQLLEN FirstWidthInArrays = 512, FirstWidthSingleRow = 4096, MaxWidth = 64 * 1024;

using Kind = CatalogueReader::Kind;

Kind kindOf(SQLSMALLINT sqlType) {
    switch (sqlType) {
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT:
    case SQL_BIT:
        return Kind::Integer;
    // Qt's plugin read these as doubles too; their text is the shortest that reads back the same.
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return Kind::Double;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return Kind::Binary;
    default:
        return Kind::Text;
    }
}

struct Column {
    QByteArray name;
    Kind kind = Kind::Text;
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLLEN width = 0;      // bytes per row in data
    SQLLEN terminator = 0; // bytes the driver adds after a text
    std::vector<char> data;
    std::vector<SQLLEN> ind;
    std::vector<QByteArray> whole; // completed values, by row, where hasWhole is set
    std::vector<char> hasWhole;
    bool anyWhole = false;
    SQLLEN longest = 0; // longest completed value of the last fetch

    bool variable() const { return kind == Kind::Text || kind == Kind::Binary; }
    // The driver had more than the buffer took.
    bool cut(SQLLEN indicator) const {
        return variable() && (indicator == SQL_NO_TOTAL || indicator > width - terminator);
    }
};

struct Param {
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    QByteArray data;
    SQLLEN ind = 0;
};

QByteArray utf8FromUtf16(const char* data, SQLLEN bytes) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(data), bytes / 2).toUtf8();
}

// A call into the driver that may take long, under the calling thread's stop. Once the reads are
// stopped its failure is the stop's: an interrupted call fails with the driver's own text.
template <class F> SQLRETURN driverCall(OdbcConnection& conn, const QString& sql, F call) {
    const ReadStop::Call inCall(conn, sql);
    const SQLRETURN rc = call();
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        if (const ReadStop* stop = ReadStop::current())
            stop->check(sql);
    return rc;
}

} // namespace

class ReaderRow;

struct CatalogueReader::Impl {
    explicit Impl(OdbcConnection& c);
    ~Impl();

    OdbcConnection& conn;
    const void* owner = nullptr; // the reader, as it claims the connection
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    QString sql;
    bool prepared = false;
    bool described = false;
    bool open = false;
    bool ahead = false; // the first rows were fetched with the execution; next() stands on them
    int slowLately = 0; // executions still to go aside: one of the last ones was slow
    std::vector<Column> cols;
    std::vector<Param> params;
    OdbcConnection::LongValues mode;
    SQLULEN rowArray = 1;
    SQLULEN fetched = 0;
    SQLULEN pos = 0;
    std::vector<SQLUSMALLINT> status;
    quint64 serial = 0; // rows moved to, for the per-row text caches
    std::unique_ptr<ReaderRow> row;

    [[noreturn]] void fail(const QString& what) const;
    void check(SQLRETURN rc, const char* what) const;
    void closeCursor();
    void allocate();
    void afterExecute(SQLRETURN rc);
    void describe();
    void bindColumn(int i);
    bool fetch();
    void complete(int c, SQLULEN r);
    QByteArray readWhole(int c);
    void readUnbound();
    void claim();
    void release();
    template <class F> void execute(F call);
    bool executeWatched(const std::function<void()>& run, bool alone);
};

// The current row as row builders read it.
class ReaderRow : public CatalogueRow {
public:
    explicit ReaderRow(const CatalogueReader::Impl& d) : d(d) {}

    int fieldCount() const override { return int(d.cols.size()); }
    QByteArray fieldName(int index) const override { return col(index).name; }
    bool isNull(int index) const override { return col(index).ind[d.pos] == SQL_NULL_DATA; }

    QByteArrayView utf8(int index) const override {
        const Column& c = col(index);
        const SQLLEN n = c.ind[d.pos];
        if (n == SQL_NULL_DATA)
            return QByteArrayView("");
        const char* p = c.data.data() + d.pos * c.width;
        switch (c.kind) {
        case Kind::Integer:
            return cached(index, [&] { return QByteArray::number(*reinterpret_cast<const qint64*>(p)); });
        case Kind::Double:
            return cached(index, [&] {
                return QByteArray::number(*reinterpret_cast<const double*>(p), 'g', QLocale::FloatingPointShortest);
            });
        case Kind::Binary:
            return c.anyWhole && c.hasWhole[d.pos] ? QByteArrayView(c.whole[d.pos]) : QByteArrayView(p, n);
        case Kind::Text:
            break;
        }
        const bool whole = c.anyWhole && c.hasWhole[d.pos];
        if (c.cType == SQL_C_CHAR)
            return whole ? QByteArrayView(c.whole[d.pos]) : QByteArrayView(p, n);
        return cached(index, [&] {
            return whole ? utf8FromUtf16(c.whole[d.pos].constData(), c.whole[d.pos].size()) : utf8FromUtf16(p, n);
        });
    }

    qint64 integer(int index, bool* ok) const override {
        const Column& c = col(index);
        if (c.kind != Kind::Integer)
            return CatalogueRow::integer(index, ok);
        const bool good = c.ind[d.pos] != SQL_NULL_DATA;
        if (ok)
            *ok = good;
        return good ? *reinterpret_cast<const qint64*>(c.data.data() + d.pos * c.width) : 0;
    }

    bool heldInteger(int index, qint64& value) const override {
        const Column& c = col(index);
        if (c.kind != Kind::Integer || c.ind[d.pos] == SQL_NULL_DATA)
            return false;
        value = *reinterpret_cast<const qint64*>(c.data.data() + d.pos * c.width);
        return true;
    }

private:
    const Column& col(int index) const {
        if (index < 0 || index >= int(d.cols.size()))
            throw CatalogueError(QStringLiteral("No field %1 in the result").arg(index), d.sql);
        if (d.pos >= d.fetched)
            throw CatalogueError(QStringLiteral("No current row to read (end of the result)"), d.sql);
        return d.cols[size_t(index)];
    }
    template <typename F> QByteArrayView cached(int index, F make) const {
        if (m_serial.size() != d.cols.size()) {
            m_serial.assign(d.cols.size(), 0);
            m_text.assign(d.cols.size(), QByteArray());
        }
        if (m_serial[size_t(index)] != d.serial) {
            m_text[size_t(index)] = make();
            m_serial[size_t(index)] = d.serial;
        }
        return m_text[size_t(index)];
    }

    const CatalogueReader::Impl& d;
    mutable std::vector<quint64> m_serial;
    mutable std::vector<QByteArray> m_text;
};

CatalogueReader::Impl::Impl(OdbcConnection& c) : conn(c), mode(c.longValues()) {}

CatalogueReader::Impl::~Impl() {
    release();
    if (stmt != SQL_NULL_HSTMT)
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
}

void CatalogueReader::Impl::fail(const QString& what) const {
    const QString diag = stmt != SQL_NULL_HSTMT ? odbcDiagnostics(SQL_HANDLE_STMT, stmt) : QString();
    throw CatalogueError(conn.masked(diag.isEmpty() ? what : diag), sql);
}

void CatalogueReader::Impl::check(SQLRETURN rc, const char* what) const {
    if (!SQL_SUCCEEDED(rc))
        fail(QString::fromLatin1(what));
}

void CatalogueReader::Impl::allocate() {
    if (stmt != SQL_NULL_HSTMT)
        return;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, conn.handle(), &stmt))) {
        stmt = SQL_NULL_HSTMT;
        throw CatalogueError(conn.masked(odbcDiagnostics(SQL_HANDLE_DBC, conn.handle())), sql);
    }
    SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
}

void CatalogueReader::Impl::claim() {
    if (conn.oneResultAtATime() && conn.resultOwner() != owner)
        conn.setResultOwner(owner);
}

void CatalogueReader::Impl::release() {
    if (conn.resultOwner() == owner)
        conn.setResultOwner(nullptr);
}

void CatalogueReader::Impl::closeCursor() {
    if (open && stmt != SQL_NULL_HSTMT)
        SQLFreeStmt(stmt, SQL_CLOSE);
    open = false;
    ahead = false;
    fetched = 0;
    pos = 0;
    release();
}

void CatalogueReader::Impl::afterExecute(SQLRETURN rc) {
    if (rc == SQL_NO_DATA) { // a statement without a result that touched no row
        if (!described)
            cols.clear();
        return;
    }
    check(rc, "The catalogue query failed");
    if (!described)
        describe();
    fetched = 0;
    pos = 0;
    if (cols.empty()) {
        SQLFreeStmt(stmt, SQL_CLOSE);
        return;
    }
    open = true;
    claim();
}

// Runs the statement. Where the thread reads with a callback (ReadTick), the execution and the
// first fetch, where a driver computes the result, must not keep the thread from ticking: they go
// aside, or are made here, watched, where the driver can be interrupted and this reader's
// executions went quick lately (a thread handed each one costs more than a quick one takes). The
// connection is claimed for the result before, so that what runs meanwhile reads elsewhere.
template <class F> void CatalogueReader::Impl::execute(F call) {
    if (!ReadTick::active()) {
        afterExecute(call());
        return;
    }
    // The interrupt stops every statement of the connection: only one with no other result open.
    const bool alone = !conn.oneResultAtATime() || !conn.resultOwner() || conn.resultOwner() == owner;
    claim();
    const auto run = [&] {
        afterExecute(call());
        if (open)
            ahead = fetch();
    };
    try {
        if (!executeWatched(run, alone)) {
            // Slow lately: those of the next ones go aside too, until some went quick. Timed where
            // it runs: the hand-over (the helper's start, a core for it) is not the query's.
            std::chrono::steady_clock::duration took{};
            ReadTick::aside([&] {
                const auto began = std::chrono::steady_clock::now();
                run();
                took = std::chrono::steady_clock::now() - began;
            });
            if (took >= ReadTick::WatchTime / 4)
                slowLately = SlowExecutions;
            else if (slowLately > 0)
                --slowLately;
        }
    } catch (...) {
        closeCursor();
        throw;
    }
    if (!open)
        release();
}

// The execution made here, watched; false when it is to be made aside: it was not made here, or
// it outlasted the watch and was interrupted, whatever it gave (its statement is closed again:
// the driver's interrupt may still be pending on it).
bool CatalogueReader::Impl::executeWatched(const std::function<void()>& run, bool alone) {
    if (slowLately > 0 || !alone || !conn.canInterrupt())
        return false;
    conn.readyInterrupt();
    ReadTick::Watch watch([this] { conn.interrupt(); });
    std::exception_ptr failed;
    try {
        run();
    } catch (...) {
        failed = std::current_exception();
    }
    if (!watch.end()) {
        if (failed)
            std::rethrow_exception(failed);
        return true;
    }
    closeCursor();
    claim();
    slowLately = SlowExecutions;
    return false;
}

void CatalogueReader::Impl::describe() {
    SQLFreeStmt(stmt, SQL_UNBIND);
    cols.clear();
    SQLSMALLINT n = 0;
    check(SQLNumResultCols(stmt, &n), "Cannot read the columns of the result");
    cols.resize(size_t(n));
    const bool wide = conn.textEncoding() == OdbcConnection::TextEncoding::Utf16;
    for (SQLSMALLINT i = 0; i < n; ++i) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        check(SQLDescribeColW(stmt, SQLUSMALLINT(i + 1), name, SQLSMALLINT(std::size(name)), &nameLength, &type, &size,
                              &digits, &nullable),
              "Cannot read the columns of the result");
        Column& c = cols[size_t(i)];
        c.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(name), std::clamp<qsizetype>(nameLength, 0, 255))
                     .toUtf8();
        c.kind = kindOf(type);
        switch (c.kind) {
        case Kind::Integer:
            c.cType = SQL_C_SBIGINT;
            c.width = sizeof(qint64);
            break;
        case Kind::Double:
            c.cType = SQL_C_DOUBLE;
            c.width = sizeof(double);
            break;
        case Kind::Binary:
            c.cType = SQL_C_BINARY;
            c.width = SQLLEN(size);
            break;
        case Kind::Text:
            c.cType = wide ? SQL_C_WCHAR : SQL_C_CHAR;
            c.terminator = wide ? 2 : 1;
            // Room for the declared characters in the encoding, when the driver declares few.
            c.width = SQLLEN(size) * (wide ? 2 : 4) + c.terminator;
            break;
        }
    }
    // One row per fetch where a long value could not be completed inside a row array.
    bool anyVariable = false;
    for (const Column& c : cols)
        anyVariable = anyVariable || c.variable();
    const bool single =
        mode == OdbcConnection::LongValues::Unbound || (mode == OdbcConnection::LongValues::SingleRows && anyVariable);
    const SQLLEN first = single ? FirstWidthSingleRow : FirstWidthInArrays;
    qsizetype rowBytes = 0;
    for (Column& c : cols) {
        if (c.variable()) {
            if (c.width <= 0 || c.width > first)
                c.width = first;
            c.width = qMax<SQLLEN>(c.width, 16) & ~SQLLEN(1); // even, for UTF-16
        }
        rowBytes += c.width + qsizetype(sizeof(SQLLEN));
    }
    rowArray =
        single ? 1
               : SQLULEN(qBound<qsizetype>(MinRowArray, RowArrayBudget / qMax<qsizetype>(rowBytes, 1), MaxRowArray));
    status.assign(rowArray, 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
    check(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rowArray), 0),
          "Cannot set the rows per fetch");
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0);
    for (int i = 0; i < int(cols.size()); ++i) {
        Column& c = cols[size_t(i)];
        c.data.assign(size_t(c.width) * rowArray, 0);
        c.ind.assign(rowArray, SQL_NULL_DATA);
        c.whole.assign(c.variable() ? rowArray : 0, QByteArray());
        c.hasWhole.assign(c.variable() ? rowArray : 0, 0);
        if (mode != OdbcConnection::LongValues::Unbound)
            bindColumn(i);
    }
    described = true;
}

void CatalogueReader::Impl::bindColumn(int i) {
    Column& c = cols[size_t(i)];
    check(SQLBindCol(stmt, SQLUSMALLINT(i + 1), c.cType, c.data.data(), c.width, c.ind.data()),
          "Cannot bind a column of the result");
}

// Reads a value from its start with SQLGetData, in chunks, until the driver has no more.
QByteArray CatalogueReader::Impl::readWhole(int i) {
    Column& c = cols[size_t(i)];
    QByteArray out;
    SQLLEN chunk = qMax<SQLLEN>(c.width, 4096);
    for (;;) {
        const qsizetype old = out.size();
        out.resize(old + chunk);
        SQLLEN ind = 0;
        const SQLRETURN rc = SQLGetData(stmt, SQLUSMALLINT(i + 1), c.cType, out.data() + old, chunk, &ind);
        if (rc == SQL_NO_DATA) {
            out.resize(old);
            break;
        }
        check(rc, "Cannot read a long value of the result");
        if (ind == SQL_NULL_DATA) {
            out.resize(old);
            break;
        }
        const bool more = ind == SQL_NO_TOTAL || ind > chunk - c.terminator;
        out.resize(old + (more ? chunk - c.terminator : ind));
        if (!more)
            break;
        if (ind != SQL_NO_TOTAL)
            chunk = ind - (chunk - c.terminator) + c.terminator;
        chunk = qMax<SQLLEN>(chunk, 4096);
    }
    return out;
}

void CatalogueReader::Impl::complete(int i, SQLULEN r) {
    Column& c = cols[size_t(i)];
    if (mode == OdbcConnection::LongValues::InRowArrays && rowArray > 1)
        check(SQLSetPos(stmt, SQLSETPOSIROW(r + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE),
              "Cannot move to a row of the result");
    c.whole[r] = readWhole(i);
    c.hasWhole[r] = 1;
    c.anyWhole = true;
    c.ind[r] = SQLLEN(c.whole[r].size());
    c.longest = qMax(c.longest, c.ind[r]);
}

// Without bound columns: every field by SQLGetData, in column order, one row per fetch.
void CatalogueReader::Impl::readUnbound() {
    for (int i = 0; i < int(cols.size()); ++i) {
        Column& c = cols[size_t(i)];
        const SQLRETURN rc = SQLGetData(stmt, SQLUSMALLINT(i + 1), c.cType, c.data.data(), c.width, &c.ind[0]);
        if (rc == SQL_NO_DATA) {
            c.ind[0] = 0;
            continue;
        }
        check(rc, "Cannot read a field of the result");
        if (!c.cut(c.ind[0]))
            continue;
        // The first piece is in the buffer; the rest follows from where it stopped.
        QByteArray value(c.data.data(), c.width - c.terminator);
        const QByteArray rest = readWhole(i);
        value += rest;
        c.whole[0] = value;
        c.hasWhole[0] = 1;
        c.anyWhole = true;
        c.ind[0] = SQLLEN(value.size());
        c.longest = qMax(c.longest, c.ind[0]);
    }
}

bool CatalogueReader::Impl::fetch() {
    // A column whose values did not fit gets a wider buffer for the rows to come.
    const SQLLEN maxWidth =
        rowArray > 1 ? qBound<SQLLEN>(FirstWidthInArrays, SQLLEN(4 * RowArrayBudget / rowArray), MaxWidth) : MaxWidth;
    for (int i = 0; i < int(cols.size()); ++i) {
        Column& c = cols[size_t(i)];
        if (c.anyWhole) {
            std::fill(c.hasWhole.begin(), c.hasWhole.end(), 0);
            for (QByteArray& w : c.whole)
                w.clear();
            c.anyWhole = false;
        }
        if (c.longest > 0 && c.width < maxWidth) {
            SQLLEN w = c.width;
            while (w < c.longest + c.terminator && w < maxWidth)
                w *= 2;
            c.width = qMin(w, maxWidth) & ~SQLLEN(1);
            c.data.assign(size_t(c.width) * rowArray, 0);
            if (mode != OdbcConnection::LongValues::Unbound)
                bindColumn(i);
        }
        c.longest = 0;
    }
    fetched = 0;
    pos = 0;
    const SQLRETURN rc = driverCall(conn, sql, [this] { return SQLFetch(stmt); });
    if (rc == SQL_NO_DATA) {
        closeCursor();
        return false;
    }
    check(rc, "Cannot read the next rows of the result");
    if (mode == OdbcConnection::LongValues::Unbound) {
        fetched = 1;
        readUnbound();
        return true;
    }
    if (fetched == 0) {
        closeCursor();
        return false;
    }
    for (int i = 0; i < int(cols.size()); ++i) {
        Column& c = cols[size_t(i)];
        if (!c.variable())
            continue;
        for (SQLULEN r = 0; r < fetched; ++r) {
            if (c.cut(c.ind[r]))
                complete(i, r);
        }
    }
    return true;
}

CatalogueReader::CatalogueReader(OdbcConnection& connection) : d(std::make_unique<Impl>(connection)) {
    d->owner = this;
    d->row = std::make_unique<ReaderRow>(*d);
}

CatalogueReader::~CatalogueReader() = default;

OdbcConnection& CatalogueReader::connection() const {
    return d->conn;
}

void CatalogueReader::exec(const QString& sql) {
    close();
    d->sql = sql;
    d->prepared = false;
    d->described = false;
    d->params.clear();
    d->allocate();
    SQLFreeStmt(d->stmt, SQL_RESET_PARAMS);
    std::u16string text(sql.utf16(), sql.utf16() + sql.size());
    ++d->serial;
    d->execute([&] {
        return driverCall(d->conn, sql, [&] {
            return SQLExecDirectW(d->stmt, reinterpret_cast<SQLWCHAR*>(text.data()), SQLINTEGER(text.size()));
        });
    });
}

void CatalogueReader::prepare(const QString& sql) {
    close();
    d->sql = sql;
    d->described = false;
    d->params.clear();
    d->allocate();
    SQLFreeStmt(d->stmt, SQL_RESET_PARAMS);
    std::u16string text(sql.utf16(), sql.utf16() + sql.size());
    d->check(SQLPrepareW(d->stmt, reinterpret_cast<SQLWCHAR*>(text.data()), SQLINTEGER(text.size())),
             "The catalogue query cannot be prepared");
    d->prepared = true;
}

void CatalogueReader::bindValue(int index, const QVariant& value) {
    if (!d->prepared)
        throw CatalogueError(QStringLiteral("No statement to bind a value to"), d->sql);
    if (index < 0)
        throw CatalogueError(QStringLiteral("No parameter %1").arg(index), d->sql);
    if (index >= int(d->params.size()))
        d->params.resize(size_t(index) + 1);
    Param& p = d->params[size_t(index)];
    p = Param();
    if (value.isNull()) {
        p.ind = SQL_NULL_DATA;
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Bool: {
        const qint64 v = value.toLongLong();
        p.cType = SQL_C_SBIGINT;
        p.sqlType = SQL_BIGINT;
        p.data = QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
        p.ind = sizeof v;
        return;
    }
    case QMetaType::Double: {
        const double v = value.toDouble();
        p.cType = SQL_C_DOUBLE;
        p.sqlType = SQL_DOUBLE;
        p.data = QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
        p.ind = sizeof v;
        return;
    }
    case QMetaType::QByteArray:
        p.cType = SQL_C_BINARY;
        p.sqlType = SQL_VARBINARY;
        p.data = value.toByteArray();
        p.ind = p.data.size();
        return;
    default:
        break;
    }
    const QString text = value.toString();
    if (d->conn.textEncoding() == OdbcConnection::TextEncoding::Utf8) {
        p.cType = SQL_C_CHAR;
        p.sqlType = SQL_VARCHAR;
        p.data = text.toUtf8();
    } else {
        p.cType = SQL_C_WCHAR;
        p.sqlType = SQL_WVARCHAR;
        p.data = QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
    p.ind = p.data.size();
}

void CatalogueReader::execute() {
    if (!d->prepared)
        throw CatalogueError(QStringLiteral("No statement to run"), d->sql);
    d->closeCursor();
    // The columns are read anew as for a text run directly: a driver may type a computed column
    // after the values of the result.
    d->described = false;
    for (size_t i = 0; i < d->params.size(); ++i) {
        Param& p = d->params[i];
        // The buffer must be writable for the call and outlive the execution: the Param holds it.
        d->check(SQLBindParameter(d->stmt, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, p.cType, p.sqlType,
                                  SQLULEN(qMax<qsizetype>(p.data.size(), 1)), 0, p.data.data(), p.data.size(), &p.ind),
                 "Cannot bind a parameter");
    }
    ++d->serial;
    d->execute([&] { return driverCall(d->conn, d->sql, [&] { return SQLExecute(d->stmt); }); });
}

std::vector<CatalogueReader::Kind> CatalogueReader::preparedKinds() {
    if (!d->prepared)
        throw CatalogueError(QStringLiteral("No statement to describe"), d->sql);
    d->describe();
    std::vector<Kind> kinds;
    for (const Column& c : d->cols)
        kinds.push_back(c.kind);
    return kinds;
}

bool CatalogueReader::next() {
    if (!d->open)
        return false;
    ++d->serial;
    for (;;) {
        if (d->ahead) {
            d->ahead = false;
        } else if (d->fetched > 0 && d->pos + 1 < d->fetched) {
            ++d->pos;
        } else {
            // A run's thread lets its window see its events between fetches.
            ReadTick::tick();
            if (!d->fetch())
                return false;
        }
        const SQLUSMALLINT s = d->rowArray > 1 ? d->status[d->pos] : SQL_ROW_SUCCESS;
        if (s == SQL_ROW_ERROR)
            d->fail(QStringLiteral("A row of the result could not be read"));
        if (s != SQL_ROW_NOROW && s != SQL_ROW_DELETED)
            return true;
    }
}

void CatalogueReader::close() {
    d->closeCursor();
}

bool CatalogueReader::isOpen() const {
    return d->open;
}

int CatalogueReader::fieldCount() const {
    return int(d->cols.size());
}

QByteArray CatalogueReader::fieldName(int index) const {
    return index >= 0 && index < int(d->cols.size()) ? d->cols[size_t(index)].name : QByteArray();
}

const CatalogueRow& CatalogueReader::row() const {
    return *d->row;
}

QString CatalogueReader::sql() const {
    return d->sql;
}

CatalogueReader::Kind CatalogueReader::kind(int index) const {
    return index >= 0 && index < int(d->cols.size()) ? d->cols[size_t(index)].kind : Kind::Text;
}

int CatalogueReader::rowArraySize() const {
    return int(d->rowArray);
}

namespace {

class ReaderCursor : public CatalogueCursor {
public:
    ReaderCursor(OdbcConnection& connection, SqlRewrite sqlFor, std::unique_ptr<OdbcConnection> owned = nullptr)
        : m_owned(std::move(owned)), m_reader(connection), m_sqlFor(std::move(sqlFor)) {}
    void open(const QString& sql) override {
        m_atEnd = true;
        m_reader.exec(m_sqlFor ? m_sqlFor(sql) : sql);
        m_atEnd = !m_reader.next();
    }
    bool atEnd() const override { return m_atEnd; }
    void next() override { m_atEnd = !m_reader.next(); }
    const CatalogueRow& row() const override {
        if (m_atEnd)
            throw CatalogueError(QStringLiteral("No current row to read (end of the result)"));
        return m_reader.row();
    }
    void close() override {
        m_atEnd = true;
        m_reader.close();
    }

private:
    std::unique_ptr<OdbcConnection> m_owned; // first: it goes after the reader
    CatalogueReader m_reader;
    SqlRewrite m_sqlFor;
    bool m_atEnd = true;
};

} // namespace

std::unique_ptr<CatalogueCursor> readerCursor(OdbcConnection& connection, SqlRewrite sqlFor) {
    return std::make_unique<ReaderCursor>(connection, std::move(sqlFor));
}

std::unique_ptr<CatalogueCursor> readerCursor(std::unique_ptr<OdbcConnection> connection, SqlRewrite sqlFor) {
    OdbcConnection& c = *connection;
    return std::make_unique<ReaderCursor>(c, std::move(sqlFor), std::move(connection));
}
