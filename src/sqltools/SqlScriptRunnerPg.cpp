#include "sqltools/SqlScriptRunnerKinds.h"

#include <QHash>

#include <libpq-fe.h>

#include <algorithm>
#include <vector>

namespace {

// PostgreSQL through libpq on the connection Qt opened. The server aborts a transaction at its
// first error, so each statement of a batch runs inside a savepoint; literal INSERTs go in
// groups as prepared statements with bound values, which spares the server parsing every value.
class PgRunner : public SqlScriptRunner {
public:
    explicit PgRunner(PGconn* conn) : m_conn(conn) {
        m_utf8 = qstrcmp(pg_encoding_to_char(PQclientEncoding(conn)), "UTF8") == 0;
    }
    ~PgRunner() override { forgetTables(); }

    bool begin() override { return simple("BEGIN").ok; }
    Result commit() override {
        m_pending.clear(); // a commit releases every savepoint
        PGresult* res = PQexec(m_conn, "COMMIT");
        Result r = result(res);
        // COMMIT of a transaction that failed answers ROLLBACK without an error.
        if (r.ok && qstrcmp(PQcmdStatus(res), "ROLLBACK") == 0)
            r = {false, QStringLiteral("The transaction was rolled back"), 0};
        PQclear(res);
        return r;
    }
    void rollback() override {
        m_pending.clear();
        simple("ROLLBACK");
    }
    Result exec(const QString& statement, bool inTransaction) override {
        if (inTransaction) {
            const Result s = simple("SAVEPOINT tarvelo_s");
            if (!s.ok)
                return s;
        } else {
            // A statement on its own may change a table (its columns, triggers, rules): what
            // was learnt of the tables is learnt again.
            forgetTables();
        }
        const Result r = run(statement.toUtf8());
        if (inTransaction && PQstatus(m_conn) == CONNECTION_OK) {
            if (r.ok)
                m_pending = "RELEASE SAVEPOINT tarvelo_s";
            else
                simple("ROLLBACK TO SAVEPOINT tarvelo_s; RELEASE SAVEPOINT tarvelo_s");
        }
        return r;
    }
    bool connectionLost(const Result&) override { return PQstatus(m_conn) != CONNECTION_OK; }
    // libpq keeps the transaction's state as the server's last answer gave it.
    Held held() override {
        const PGTransactionStatusType status = PQtransactionStatus(m_conn);
        return status == PQTRANS_INTRANS || status == PQTRANS_INERROR ? Held::Open : Held::None;
    }
    bool transactionLost(const Result&) override { return false; }
    bool rollsBackOnLoss() const override { return true; }

    int maxGroupRows(int columns) const override { return m_utf8 && columns >= 1 ? 50000 : 0; }
    // The server reports the setting to libpq whenever it changes.
    std::optional<SqlReading> reading() override {
        SqlReading r;
        r.backslashEscapes = !standardStrings();
        return r;
    }
    bool readingIsAtHand() const override { return true; }
    bool setReading(const SqlReading& reading) override {
        return simple(reading.backslashEscapes ? "SET standard_conforming_strings = off"
                                               : "SET standard_conforming_strings = on")
                   .ok &&
               standardStrings() != reading.backslashEscapes;
    }
    bool takesBackquotes() const override { return false; }

    // Each group runs inside a savepoint, released together with the next command. A group
    // whose values COPY reads as the literals would be read streams its rows as they come, so
    // the server works on them while the next statements are read; any other group goes as
    // prepared statements with bound values at its end.
    bool groupAccepts(const SqlLiteralInsert& insert) override {
        if (m_mode == Mode::Failed)
            return true; // the group fails as one, and its statements run on their own
        return (m_mode == Mode::Copy) == copyable(*m_info, insert);
    }
    void groupAdd(const SqlLiteralInsert& insert) override {
        if (m_mode == Mode::None)
            startGroup(insert);
        if (m_mode == Mode::Copy)
            sendCopyRows(insert);
        else if (m_mode == Mode::Bind)
            m_group << &insert;
    }
    Result groupEnd() override {
        Result r = m_groupError;
        if (m_mode == Mode::Copy) {
            r = endCopy();
        } else if (m_mode == Mode::Bind) {
            r = simple("SAVEPOINT tarvelo_g");
            m_savepoint = r.ok;
            if (r.ok)
                r = bindRows(m_group);
        }
        if (m_savepoint && PQstatus(m_conn) == CONNECTION_OK) {
            if (r.ok)
                m_pending = "RELEASE SAVEPOINT tarvelo_g";
            else
                simple("ROLLBACK TO SAVEPOINT tarvelo_g; RELEASE SAVEPOINT tarvelo_g");
        }
        m_mode = Mode::None;
        m_savepoint = false;
        m_groupError = {};
        m_group.clear();
        m_copyData.clear();
        return r;
    }

private:
    enum class Mode { None, Copy, Bind, Failed };

    void fail(const Result& r) {
        m_mode = Mode::Failed;
        m_groupError = r;
    }

    void startGroup(const SqlLiteralInsert& first) {
        const QString head = first.head.toString();
        auto known = m_tables.constFind(head);
        if (known == m_tables.constEnd()) {
            // The look-up runs in the group's savepoint: a table that is not there fails it.
            Result r = simple("SAVEPOINT tarvelo_g");
            if (!r.ok)
                return fail(r);
            TableInfo info;
            r = lookUp(first, &info);
            if (!r.ok) {
                m_savepoint = true;
                return fail(r);
            }
            known = m_tables.insert(head, info);
            m_pending = "RELEASE SAVEPOINT tarvelo_g";
        }
        if (!known->bindable)
            return fail({false, QStringLiteral("the table takes its statements one by one"), 0});
        m_info = &*known;
        if (!copyable(*known, first)) {
            m_mode = Mode::Bind;
            return;
        }
        // The group's savepoint and the COPY go in one message.
        const QByteArray sql =
            prefixed("SAVEPOINT tarvelo_g; COPY " + first.table.toUtf8() + ' ' + first.names.toUtf8() + " FROM STDIN");
        PGresult* res = PQexec(m_conn, sql.constData());
        if (PQresultStatus(res) != PGRES_COPY_IN) {
            const Result r = result(res);
            PQclear(res);
            m_savepoint = true;
            return fail(r.ok ? Result{false, QStringLiteral("COPY was refused"), 0} : r);
        }
        PQclear(res);
        m_savepoint = true;
        m_mode = Mode::Copy;
    }

private:
    // What the group's table allows. Grouping statements changes how often statement triggers
    // and rules run, so a table with them takes its statements one by one; COPY passes rules
    // by, writes identity columns that an INSERT may not, and takes row security and views
    // otherwise, so it goes only into plain tables without them.
    struct TableInfo {
        bool bindable = false;
        bool copyable = false;
        std::vector<Oid> types; // of the named columns, in their order
    };

    Result lookUp(const SqlLiteralInsert& insert, TableInfo* info) {
        const QByteArray name = insert.table.toUtf8();
        const char* params[] = {name.constData()};
        PGresult* res = PQexecParams(
            m_conn,
            "SELECT c.relkind IN ('r', 'p') AND NOT c.relrowsecurity AND NOT EXISTS (SELECT 1 FROM pg_attribute a "
            "WHERE a.attrelid = c.oid AND a.attidentity = 'a' AND NOT a.attisdropped), "
            "EXISTS (SELECT 1 FROM pg_rewrite w WHERE w.ev_class = c.oid AND w.ev_type = '3') OR "
            "EXISTS (SELECT 1 FROM pg_trigger t WHERE t.tgrelid = c.oid AND NOT t.tgisinternal AND (t.tgtype & 1) = 0 "
            "AND (t.tgtype & 4) <> 0) FROM pg_class c WHERE c.oid = $1::regclass",
            1, nullptr, params, nullptr, nullptr, 0);
        Result r = result(res);
        if (r.ok && PQntuples(res) == 1) {
            info->copyable = qstrcmp(PQgetvalue(res, 0, 0), "t") == 0;
            info->bindable = qstrcmp(PQgetvalue(res, 0, 1), "f") == 0;
        }
        PQclear(res);
        if (!r.ok || !info->bindable)
            return r;
        // The columns' types, as the server takes an untyped value for each of them.
        QByteArray sql = insert.head.toUtf8() + " VALUES (";
        for (int k = 0; k < insert.columns; ++k)
            sql += (k == 0 ? "$" : ", $") + QByteArray::number(k + 1);
        sql += ')';
        const QByteArray probe = "tarvelo_types";
        res = PQprepare(m_conn, probe.constData(), sql.constData(), insert.columns, nullptr);
        r = result(res);
        PQclear(res);
        if (!r.ok)
            return r;
        res = PQdescribePrepared(m_conn, probe.constData());
        r = result(res);
        if (r.ok)
            for (int k = 0; k < PQnparams(res); ++k)
                info->types.push_back(PQparamtype(res, k));
        PQclear(res);
        PQclear(PQexec(m_conn, "DEALLOCATE tarvelo_types"));
        if (int(info->types.size()) != insert.columns)
            info->copyable = false;
        return r;
    }

    // COPY reads a value with the column's input, as the server reads a quoted literal; a bare
    // number is read so only where that input gives the value the numeric literal gives (or
    // fails): integer, numeric and float columns, a negative zero (which a float keeps, the
    // literal not) left aside.
    static bool copyable(const TableInfo& info, const SqlLiteralInsert& insert) {
        if (!info.copyable || int(info.types.size()) != insert.columns)
            return false;
        qsizetype from = 0;
        for (qsizetype i = 0; i < insert.kinds.size(); ++i) {
            const qsizetype to = insert.ends[i];
            if (insert.kinds[i] == SqlLiteralInsert::Kind::Number) {
                const Oid type = info.types[size_t(i % insert.columns)];
                const bool number = type == 20 || type == 21 || type == 23 || type == 1700;
                const bool real = type == 700 || type == 701;
                if (!number && !real)
                    return false;
                if (real && isNegativeZero(QByteArrayView(insert.values.constData() + from, to - from)))
                    return false;
            }
            from = to;
        }
        return true;
    }
    static bool isNegativeZero(QByteArrayView v) {
        if (v.isEmpty() || v[0] != '-')
            return false;
        for (qsizetype k = 1; k < v.size(); ++k) {
            if (v[k] == 'e' || v[k] == 'E')
                break;
            if (v[k] >= '1' && v[k] <= '9')
                return false;
        }
        return true;
    }

    // COPY's text form: tabs between values, a line per row, \\N for null; a backslash, a tab
    // and the line breaks inside a value go as escapes.
    void sendCopyRows(const SqlLiteralInsert& insert) {
        QByteArray& data = m_copyData;
        qsizetype from = 0;
        for (qsizetype i = 0; i < insert.kinds.size(); ++i) {
            const qsizetype to = insert.ends[i];
            if (insert.kinds[i] == SqlLiteralInsert::Kind::Null) {
                data += "\\N";
            } else {
                const char* p = insert.values.constData() + from;
                const char* const end = insert.values.constData() + to;
                while (p < end) {
                    const char* q = p;
                    while (q < end && *q != '\\' && *q != '\t' && *q != '\n' && *q != '\r')
                        ++q;
                    data.append(p, q - p);
                    if (q == end)
                        break;
                    data += *q == '\\' ? "\\\\" : *q == '\t' ? "\\t" : *q == '\n' ? "\\n" : "\\r";
                    p = q + 1;
                }
            }
            data += (i + 1) % insert.columns == 0 ? '\n' : '\t';
            from = to;
        }
        if (data.size() >= (1 << 16))
            putCopyData();
    }
    void putCopyData() {
        if (m_copyData.isEmpty() || m_copyFailed)
            return;
        m_copyFailed = PQputCopyData(m_conn, m_copyData.constData(), int(m_copyData.size())) != 1;
        m_copyData.resize(0);
    }
    Result endCopy() {
        putCopyData();
        PQputCopyEnd(m_conn, m_copyFailed ? "the import could not send the rows" : nullptr);
        m_copyFailed = false;
        return remainingResults();
    }
    // The results still due on the connection, the first failure among them.
    Result remainingResults() {
        Result r;
        while (PGresult* next = PQgetResult(m_conn)) {
            const Result one = result(next);
            if (!one.ok && r.ok)
                r = one;
            PQclear(next);
        }
        return r;
    }

    Result bindRows(const QList<const SqlLiteralInsert*>& group) {
        Result r;
        const int columns = group.first()->columns;
        const int maxRows = std::min(1000, 65535 / columns); // at most 65535 parameters a statement
        // The rows of the group in chunks of at most maxRows, each one prepared statement.
        QByteArray kinds;
        QByteArray values;
        QList<qsizetype> starts;
        int rows = 0;
        auto flush = [&]() -> bool {
            if (rows == 0)
                return true;
            r = execRows(group.first()->head, columns, rows, kinds, values, starts);
            kinds.clear();
            values.clear();
            starts.clear();
            rows = 0;
            return r.ok;
        };
        for (const SqlLiteralInsert* insert : group) {
            qsizetype from = 0;
            for (int row = 0; row < insert->rows; ++row) {
                for (int k = 0; k < columns; ++k) {
                    const qsizetype i = qsizetype(row) * columns + k;
                    const SqlLiteralInsert::Kind kind = insert->kinds[i];
                    kinds += char(kind);
                    starts.append(kind == SqlLiteralInsert::Kind::Null ? -1 : values.size());
                    values += QByteArrayView(insert->values.constData() + from, insert->ends[i] - from);
                    values += '\0';
                    from = insert->ends[i];
                }
                if (++rows == maxRows && !flush())
                    break;
            }
            if (!r.ok)
                break;
        }
        if (r.ok)
            flush();
        return r;
    }

    Result execRows(QStringView head, int columns, int rows, const QByteArray& kinds, const QByteArray& values,
                    const QList<qsizetype>& starts) {
        const QByteArray key = head.toUtf8() + '\0' + QByteArray::number(rows) + '\0' + kinds;
        QByteArray name = m_prepared.value(key);
        if (name.isEmpty()) {
            if (m_prepared.size() >= 64) {
                for (const QByteArray& old : std::as_const(m_prepared))
                    PQclear(PQexec(m_conn, "DEALLOCATE " + old));
                m_prepared.clear();
            }
            name = "tarvelo_insert_" + QByteArray::number(++m_names);
            QByteArray sql = head.toUtf8() + " VALUES ";
            std::vector<Oid> types(size_t(rows) * columns);
            int n = 0;
            for (int row = 0; row < rows; ++row) {
                sql += row == 0 ? "(" : ", (";
                for (int k = 0; k < columns; ++k, ++n) {
                    sql += (k == 0 ? "$" : ", $") + QByteArray::number(n + 1);
                    // A bare number is a numeric constant to the server; the column's type
                    // comes from the table for texts and nulls, as for an untyped literal.
                    types[n] = SqlLiteralInsert::Kind(kinds[n]) == SqlLiteralInsert::Kind::Number ? 1700 : 0;
                }
                sql += ')';
            }
            PGresult* res = PQprepare(m_conn, name.constData(), sql.constData(), n, types.data());
            const Result prepared = result(res);
            PQclear(res);
            if (!prepared.ok)
                return prepared;
            m_prepared.insert(key, name);
        }
        std::vector<const char*> params(starts.size());
        for (qsizetype i = 0; i < starts.size(); ++i)
            params[i] = starts[i] < 0 ? nullptr : values.constData() + starts[i];
        PGresult* res =
            PQexecPrepared(m_conn, name.constData(), int(params.size()), params.data(), nullptr, nullptr, 0);
        const Result r = result(res);
        PQclear(res);
        return r;
    }

    void forgetTables() {
        m_tables.clear();
        for (const QByteArray& name : std::as_const(m_prepared))
            PQclear(PQexec(m_conn, "DEALLOCATE " + name));
        m_prepared.clear();
    }

    // A command with the release of the last savepoint before it, when one is due.
    QByteArray prefixed(const QByteArray& sql) {
        if (m_pending.isEmpty())
            return sql;
        const QByteArray both = m_pending + "; " + sql;
        m_pending.clear();
        return both;
    }

    Result simple(const char* sql) {
        const QByteArray text = prefixed(sql);
        PGresult* res = PQexec(m_conn, text.constData());
        const Result r = result(res);
        PQclear(res);
        return r;
    }

    Result run(const QByteArray& sql) {
        if (!m_pending.isEmpty())
            simple(""); // the statement's own text goes alone, for the server's positions in it
        // The extended protocol takes one statement per text: one split wrongly fails whole
        // instead of running what follows its first statement.
        PGresult* res = PQexecParams(m_conn, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(res);
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT) {
            // A COPY has no data here; it ends with the server's answer.
            PQclear(res);
            if (status == PGRES_COPY_IN) {
                PQputCopyEnd(m_conn, "COPY from the client is not supported by the import");
            } else {
                char* row = nullptr;
                while (PQgetCopyData(m_conn, &row, 0) > 0)
                    PQfreemem(row);
            }
            return remainingResults();
        }
        const Result r = result(res);
        PQclear(res);
        return r;
    }

    bool standardStrings() const {
        const char* value = PQparameterStatus(m_conn, "standard_conforming_strings");
        return value && qstrcmp(value, "on") == 0;
    }

    // The message as Qt's driver gives it: the server's text and the SQLSTATE in brackets.
    Result result(PGresult* res) const {
        const ExecStatusType status = PQresultStatus(res);
        if (res && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY))
            return {};
        QString message = QString::fromUtf8(res ? PQresultErrorMessage(res) : PQerrorMessage(m_conn));
        const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
        if (state && *state)
            message += QLatin1Char('(') + QLatin1String(state) + QLatin1Char(')');
        return {false, message.trimmed(), 0};
    }

    PGconn* m_conn;
    bool m_utf8 = false;
    int m_names = 0;
    QHash<QByteArray, QByteArray> m_prepared;
    QHash<QString, TableInfo> m_tables;
    QByteArray m_pending; // a savepoint's release, sent with the next command
    Mode m_mode = Mode::None;
    const TableInfo* m_info = nullptr; // of the group's table
    bool m_savepoint = false;          // the group's savepoint stands
    Result m_groupError;
    QByteArray m_copyData;
    bool m_copyFailed = false;
};

} // namespace

std::unique_ptr<SqlScriptRunner> postgreSqlRunner(QSqlDatabase db) {
    if (PGconn* conn = handleOf<PGconn>(db, {"pg_conn*", "PGconn*"}))
        return std::make_unique<PgRunner>(conn);
    return nullptr;
}
