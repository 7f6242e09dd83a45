/*
 * Runs SQL through the Firebird client library on an attachment borrowed from an open Qt
 * connection. of() takes the attachment handle, start() opens a transaction on it, prepare()
 * describes a statement's parameters and columns, and run() binds values and executes it. Library
 * calls report into a Status, which resultOf() turns into a Result. Transaction handles stay with
 * the caller and go by pointer, because the library sets and clears them.
 */
#include "sqltools/FirebirdServer.h"

#include <QSqlDriver>
#include <QVariant>

#include <ibase.h>

#include <cstring>

// The header declares Handle without ibase.h, and pointers to it go straight to the library, so
// the sizes must agree.
static_assert(sizeof(FirebirdServer::Handle) == sizeof(FB_API_HANDLE));

namespace {

constexpr unsigned short Dialect = 3;

// The overloaded & gives the status vector itself, so &status fits the library's first argument.
struct Status {
    ISC_STATUS_ARRAY v{};
    ISC_STATUS* operator&() { return v; }
    // A leading 1 announces an error code in the next element; a 0 there means success.
    bool failed() const { return v[0] == 1 && v[1] != 0; }
};

FirebirdServer::Result resultOf(const Status& status) {
    if (!status.failed())
        return {};
    FirebirdServer::Result r;
    r.ok = false;
    r.code = int(isc_sqlcode(status.v));
    char line[512];
    const ISC_STATUS* p = status.v;
    QString message;
    while (fb_interpret(line, sizeof line, &p)) {
        if (!message.isEmpty())
            message += QStringLiteral(" - ");
        message += QString::fromUtf8(line);
    }
    r.message = message.trimmed();
    return r;
}

// An XSQLDA of room for n variables, in storage the caller keeps.
XSQLDA* descriptor(std::vector<char>& storage, int n) {
    // At least one variable, since the structure itself contains one. Assigning again may move the
    // storage, so callers go on with the returned pointer.
    storage.assign(XSQLDA_LENGTH(std::max(n, 1)), 0);
    auto* da = reinterpret_cast<XSQLDA*>(storage.data());
    da->version = SQLDA_VERSION1;
    da->sqln = short(std::max(n, 1));
    return da;
}

} // namespace

// What a prepared statement owns. The descriptors hold raw pointers into the vectors below, which
// therefore must not be resized between binding and the library call.
class FirebirdServer::Statement::Data {
public:
    isc_stmt_handle handle = 0;
    Type type = Type::Unknown;
    std::vector<char> in;  // the parameters' XSQLDA
    std::vector<char> out; // the columns'
    std::vector<std::vector<char>> columns; // a row's values, fetched and dropped
    std::vector<short> nulls;
    std::vector<std::vector<char>> texts; // a row's texts as VARCHAR: their length, then their bytes
    std::vector<ISC_QUAD> blobs;
    std::vector<ISC_INT64> integers;
    std::vector<short> inNulls;

    XSQLDA* inDa() { return reinterpret_cast<XSQLDA*>(in.data()); }
    XSQLDA* outDa() { return reinterpret_cast<XSQLDA*>(out.data()); }

    // Room for one row of the columns, whatever their types.
    void allocateColumns() {
        XSQLDA* da = outDa();
        columns.resize(size_t(da->sqld));
        nulls.assign(size_t(da->sqld), 0);
        for (int i = 0; i < da->sqld; ++i) {
            XSQLVAR& v = da->sqlvar[i];
            // The low bit of sqltype only says nullable. A VARCHAR has a 2-byte length before its
            // bytes, so sqllen 40 takes 42; other types get at least 8.
            const int size = (v.sqltype & ~1) == SQL_VARYING ? v.sqllen + 2 : std::max<int>(v.sqllen, 8);
            columns[size_t(i)].assign(size_t(size), 0);
            v.sqldata = columns[size_t(i)].data();
            v.sqlind = &nulls[size_t(i)];
        }
    }
};

FirebirdServer::Statement::Statement() : d(std::make_unique<Data>()) {}

FirebirdServer::Statement::~Statement() {
    if (d->handle) {
        Status status;
        isc_dsql_free_statement(&status, &d->handle, DSQL_drop);
    }
}

std::unique_ptr<FirebirdServer> FirebirdServer::of(const QSqlDatabase& db) {
    if (db.driverName() != QLatin1String("QIBASE") || !db.isOpen() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (v.metaType() != QMetaType::fromType<FB_API_HANDLE>())
        return nullptr;
    const auto handle = *static_cast<const FB_API_HANDLE*>(v.constData());
    if (!handle)
        return nullptr;
    return std::unique_ptr<FirebirdServer>(new FirebirdServer(handle));
}

// The attachment is not detached here: it is Qt's, whose connection must stay open while this
// object is used.
FirebirdServer::~FirebirdServer() = default;

FirebirdServer::Result FirebirdServer::start(Handle* transaction, bool readCommitted) {
    // With no record versions, a read that meets another transaction's uncommitted change waits
    // for it instead of taking the older version. Without readCommitted, a length of 0 and a null
    // block ask for the server's defaults.
    static const char readCommittedTpb[] = {isc_tpb_version1, isc_tpb_write, isc_tpb_read_committed, isc_tpb_wait,
                                            isc_tpb_no_rec_version};
    Status status;
    isc_start_transaction(&status, transaction, 1, &m_db, readCommitted ? short(sizeof readCommittedTpb) : short(0),
                          readCommitted ? readCommittedTpb : nullptr);
    return resultOf(status);
}

FirebirdServer::Result FirebirdServer::commit(Handle* transaction) {
    Status status;
    isc_commit_transaction(&status, transaction);
    return resultOf(status);
}

FirebirdServer::Result FirebirdServer::rollback(Handle* transaction) {
    Status status;
    isc_rollback_transaction(&status, transaction);
    return resultOf(status);
}

FirebirdServer::Result FirebirdServer::executeImmediate(Handle* transaction, const QByteArray& sql) {
    Status status;
    isc_dsql_execute_immediate(&status, &m_db, transaction, 0, sql.constData(), Dialect, nullptr);
    return resultOf(status);
}

std::unique_ptr<FirebirdServer::Statement> FirebirdServer::prepare(Handle* transaction, const QByteArray& sql,
                                                                 Result* r) {
    // The constructor is private, out of make_unique's reach. The early returns below destroy st,
    // which drops the library's handle.
    auto st = std::unique_ptr<Statement>(new Statement);
    Statement::Data& d = *st->d;
    Status status;
    *r = {};
    if (isc_dsql_allocate_statement(&status, &m_db, &d.handle)) {
        *r = resultOf(status);
        return nullptr;
    }
    // Length 0: up to the text's NUL, however long the text.
    XSQLDA* out = descriptor(d.out, 1);
    if (isc_dsql_prepare(&status, transaction, &d.handle, 0, sql.constData(), Dialect, out)) {
        *r = resultOf(status);
        return nullptr;
    }
    // The first descriptor has room for one column. A query of five reports sqld 5 against sqln 1,
    // so it is described again with room for five.
    if (out->sqld > out->sqln) {
        out = descriptor(d.out, out->sqld);
        if (isc_dsql_describe(&status, &d.handle, SQLDA_VERSION1, out)) {
            *r = resultOf(status);
            return nullptr;
        }
    }
    // Only now, as a new descriptor would lose the buffer pointers set here.
    d.allocateColumns();
    XSQLDA* in = descriptor(d.in, 1);
    if (isc_dsql_describe_bind(&status, &d.handle, SQLDA_VERSION1, in)) {
        *r = resultOf(status);
        return nullptr;
    }
    if (in->sqld > in->sqln) {
        in = descriptor(d.in, in->sqld);
        if (isc_dsql_describe_bind(&status, &d.handle, SQLDA_VERSION1, in)) {
            *r = resultOf(status);
            return nullptr;
        }
    }
    const char item = isc_info_sql_stmt_type;
    char info[16] = {};
    if (isc_dsql_sql_info(&status, &d.handle, 1, &item, sizeof info, info)) {
        *r = resultOf(status);
        return nullptr;
    }
    // The answer is the item's byte, a 2-byte length and the value: with length 4 the value is
    // bytes 3 to 6. Otherwise the type stays Unknown, which run() executes like a plain statement.
    if (info[0] == isc_info_sql_stmt_type) {
        const short length = short(isc_vax_integer(info + 1, 2));
        d.type = Type(isc_vax_integer(info + 3, length));
    }
    return st;
}

FirebirdServer::Type FirebirdServer::typeOf(const Statement& statement) {
    return statement.d->type;
}

int FirebirdServer::parameters(const Statement& statement) {
    return reinterpret_cast<const XSQLDA*>(statement.d->in.data())->sqld;
}

FirebirdServer::Result FirebirdServer::run(Statement& statement, Handle* transaction,
                                           const std::vector<Value>& values) {
    Statement::Data& d = *statement.d;
    Status status;
    XSQLDA* in = nullptr;
    if (d.inDa()->sqld > 0) {
        in = d.inDa();
        const auto n = size_t(in->sqld);
        // Sized before the loop, because the descriptor keeps addresses of their elements.
        d.texts.resize(n);
        d.blobs.resize(n);
        d.integers.resize(n);
        d.inNulls.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            XSQLVAR& v = in->sqlvar[i];
            // Parameters beyond the given values become null; surplus values are ignored.
            const Value value = i < values.size() ? values[i] : Value{};
            v.sqlind = &d.inNulls[i];
            // Marks the parameter nullable, so that the indicator is heeded.
            v.sqltype |= 1;
            if (value.kind == Value::Kind::Null) {
                d.inNulls[i] = -1;
                continue;
            }
            const int base = v.sqltype & ~1;
            if (value.kind == Value::Kind::Integer) {
                d.integers[i] = value.integer;
                v.sqltype = SQL_INT64 | 1;
                v.sqllen = sizeof(ISC_INT64);
                // A NUMERIC parameter may be described with scale -2, which would make 500 mean
                // 5.00.
                v.sqlscale = 0;
                v.sqldata = reinterpret_cast<char*>(&d.integers[i]);
            } else if (base == SQL_BLOB) {
                // Written into a blob of the transaction the statement runs in.
                isc_blob_handle blob = 0;
                if (isc_create_blob2(&status, &m_db, transaction, &blob, &d.blobs[i], 0, nullptr))
                    return resultOf(status);
                // In segments, whose length is an unsigned short: 70000 bytes go as 32768, 32768
                // and 4464. An empty text writes none and leaves an empty blob.
                for (qsizetype at = 0; at < value.text.size(); at += 32768) {
                    const auto size = std::min<qsizetype>(32768, value.text.size() - at);
                    if (isc_put_segment(&status, &blob, static_cast<unsigned short>(size), value.text.data() + at)) {
                        const Result r = resultOf(status);
                        Status ignored;
                        isc_cancel_blob(&ignored, &blob);
                        return r;
                    }
                }
                if (isc_close_blob(&status, &blob))
                    return resultOf(status);
                v.sqldata = reinterpret_cast<char*>(&d.blobs[i]);
            } else {
                // As VARCHAR of the text's own length: the message is the text's size, not the
                // parameter's declared one; the server converts it to the parameter's type.
                std::vector<char>& t = d.texts[i];
                t.resize(2 + size_t(value.text.size()));
                const auto length = static_cast<unsigned short>(value.text.size());
                std::memcpy(t.data(), &length, 2);
                std::memcpy(t.data() + 2, value.text.data(), size_t(value.text.size()));
                v.sqltype = SQL_VARYING | 1;
                v.sqllen = short(value.text.size());
                v.sqldata = t.data();
            }
        }
    }
    switch (d.type) {
    case Type::Select:
    case Type::SelectForUpdate: {
        if (isc_dsql_execute(&status, transaction, &d.handle, SQLDA_VERSION1, in))
            return resultOf(status);
        Result r;
        for (;;) {
            const ISC_STATUS fetched = isc_dsql_fetch(&status, &d.handle, SQLDA_VERSION1, d.outDa());
            // 100 is the end of the rows, 0 a row, anything else an error. Each row overwrites the
            // one before in the same buffers.
            if (fetched == 100)
                break;
            if (fetched) {
                r = resultOf(status);
                break;
            }
        }
        Status closing;
        // Closes the cursor only; the statement stays prepared and can be run again.
        isc_dsql_free_statement(&closing, &d.handle, DSQL_close);
        return r;
    }
    case Type::ExecProcedure:
        // A procedure's single row comes back with the call itself, so there is no cursor to fetch
        // from or close.
        isc_dsql_execute2(&status, transaction, &d.handle, SQLDA_VERSION1, in,
                          d.outDa()->sqld > 0 ? d.outDa() : nullptr);
        return resultOf(status);
    default:
        isc_dsql_execute(&status, transaction, &d.handle, SQLDA_VERSION1, in);
        return resultOf(status);
    }
}

bool FirebirdServer::alive() {
    const char items[] = {isc_info_ods_version, isc_info_end};
    char answer[32];
    Status status;
    // Only the call's success counts; the answer is not read.
    return !isc_database_info(&status, &m_db, sizeof items, items, sizeof answer, answer);
}
