#include "sqltools/SqlScriptRunnerFirebird.h"

#include "sqltools/FirebirdServer.h"
#include "sqltools/IsqlClient.h"
#include "sqltools/SqlLiteralInsert.h"
#include "sqltools/SqlNumberLiteral.h"

#include <map>
#include <vector>

namespace {

// Firebird through its client library, on the attachment Qt's driver opened: each statement as
// isql runs it (IsqlSession, its two transactions). Firebird 3 reads one row an INSERT and a
// quoted text of at most 16,383 characters (of UTF8), so a literal INSERT (the dump writes
// 100,000 rows in one) goes row by row into a prepared INSERT of one row with its values bound,
// prepared and run where isql would prepare and run the row's own INSERT; one of many rows runs
// inside a savepoint and stays one statement: all its rows or none. Each value goes in the type
// the server gives its literal and the server converts it, as it converts the literal, to the
// column: a text from a UTF8 text (a blob when longer than a VARCHAR holds), a number from its
// digits, so that the same values arrive and a value the column refuses is refused alike. A row
// whose literal the server refuses, or reads only as written, goes as its own INSERT as written.
class FirebirdRunner : public SqlScriptRunner {
public:
    explicit FirebirdRunner(std::unique_ptr<FirebirdServer> server)
        : m_server(std::move(server)), m_isql(*m_server) {}

    // isql's transactions stand for the import's: it opens none of its own (held() is never None).
    bool begin() override { return false; }
    Result commit() override { return result(m_isql.leave(true)); }
    void rollback() override { m_isql.leave(false); }
    Result exec(const QString& statement, bool) override {
        SqlLiteralInsert insert;
        if (parseLiteralInsert(statement, SqlDialect::Firebird, SqlReading{}, &insert))
            return insertRows(insert);
        // Any other statement may change a table whose prepared INSERT would hold it in use.
        m_prepared.clear();
        return result(m_isql.run(statement));
    }
    bool bindsInserts() const override { return true; }
    Result execInsert(const SqlLiteralInsert& insert, bool) override { return insertRows(insert); }
    Held held() override { return m_isql.open() ? Held::Open : Held::Implicit; }
    int begun() const override { return m_isql.begun(); }
    bool commitsWhenLeaving() const override { return SqlClient::of(SqlDialect::Firebird).commitsWhenLeaving(); }
    void passedOver(const QString& text) override { m_isql.passedOver(text); }
    bool stopsAtError() const override { return m_isql.bails(); }
    bool connectionLost(const Result&) override { return !m_server->alive(); }
    bool transactionLost(const Result&) override { return false; }
    bool rollsBackOnLoss() const override { return true; }
    bool takesBackquotes() const override { return false; }

private:
    // How a value is bound, one byte each in the prepared statement's key: n null, t text of at
    // most MaxVarchar characters, b a longer text, i whole number, e number with an exponent, 'A' +
    // s a number with s digits after its point, x a value the server reads only as written (more
    // digits than its literal takes, a scale beyond its numbers', a text longer than its literals
    // are), whose row goes as written.
    enum : char { Null = 'n', Text = 't', LongText = 'b', Whole = 'i', Real = 'e', Decimal = 'A', AsWritten = 'x' };
    static constexpr int MaxVarchar = 8191;  // characters of UTF8 in a VARCHAR
    static constexpr int MaxLiteral = 16383; // characters of a text literal in a UTF8 connection

    // Of UTF-8: the bytes that do not continue a character.
    static qsizetype characters(QByteArrayView utf8) {
        qsizetype n = 0;
        for (const char b : utf8)
            n += (b & 0xC0) != 0x80;
        return n;
    }

    static char code(SqlLiteralInsert::Kind kind, QByteArrayView value, SqlNumberLiteral* number) {
        switch (kind) {
        case SqlLiteralInsert::Kind::Null:
            return Null;
        case SqlLiteralInsert::Kind::Text: {
            // Bytes of UTF-8 are at least as many as its characters, and at most four times as many.
            if (value.size() <= MaxVarchar)
                return Text;
            const qsizetype n = characters(value);
            return n <= MaxVarchar ? Text : n <= MaxLiteral ? LongText : AsWritten;
        }
        case SqlLiteralInsert::Kind::Number:
            break;
        }
        if (!parseSqlNumberLiteral(QString::fromLatin1(value), number) || !number->mantissaFits)
            return AsWritten;
        if (number->exponent)
            return Real;
        if (number->scale == 0)
            return Whole;
        return number->scale <= 18 ? char(Decimal + number->scale) : char(AsWritten);
    }

    static QByteArray placeholder(char c) {
        switch (c) {
        case Null:
            return "NULL";
        case Text:
            return "CAST(? AS VARCHAR(" + QByteArray::number(MaxVarchar) + ") CHARACTER SET UTF8)";
        case LongText:
            return "CAST(? AS BLOB SUB_TYPE TEXT CHARACTER SET UTF8)";
        case Whole:
            return "CAST(? AS BIGINT)";
        case Real:
            return "CAST(CAST(? AS VARCHAR(64) CHARACTER SET ASCII) AS DOUBLE PRECISION)";
        default:
            return "CAST(CAST(? AS VARCHAR(64) CHARACTER SET ASCII) AS NUMERIC(18, " + QByteArray::number(c - Decimal) +
                   "))";
        }
    }

    Result insertRows(const SqlLiteralInsert& insert) {
        Result r = result(m_isql.begin());
        if (!r.ok)
            return r;
        const bool several = insert.rows > 1;
        if (several) {
            r = savepoint("SAVEPOINT TARVELO_ROWS");
            if (!r.ok)
                return r;
        }
        qsizetype from = 0;
        for (int row = 0; row < insert.rows && r.ok; ++row) {
            r = insertRow(insert, row, from);
            if (!r.ok && several)
                r.message += QStringLiteral(" (row %1 of the statement's %2)").arg(row + 1).arg(insert.rows);
        }
        if (several) {
            if (!r.ok)
                savepoint("ROLLBACK TO SAVEPOINT TARVELO_ROWS");
            savepoint("RELEASE SAVEPOINT TARVELO_ROWS ONLY");
        }
        return r;
    }

    Result savepoint(const QByteArray& sql) { return result(m_server->executeImmediate(m_isql.runsIn(), sql)); }

    // One row; from is where its first value starts in the values and moves past its last.
    Result insertRow(const SqlLiteralInsert& insert, int row, qsizetype& from) {
        const int columns = insert.columns;
        const qsizetype first = qsizetype(row) * columns;
        QByteArray& codes = m_codes;
        codes.resize(columns);
        m_numbers.resize(columns);
        qsizetype at = from;
        for (int k = 0; k < columns; ++k) {
            const qsizetype i = first + k;
            codes[k] =
                code(insert.kinds[i], QByteArrayView(insert.values).sliced(at, insert.ends[i] - at), &m_numbers[k]);
            at = insert.ends[i];
        }
        if (codes.contains(AsWritten)) {
            const QByteArray sql = rowAsWritten(insert, first, from);
            from = at;
            return result(m_isql.run(QString::fromUtf8(sql)));
        }
        Result r;
        FirebirdServer::Statement* statement = prepared(insert.head, codes, &r);
        if (!statement)
            return r;
        m_values.clear();
        at = from;
        for (int k = 0; k < columns; ++k) {
            const qsizetype i = first + k;
            const QByteArrayView value = QByteArrayView(insert.values).sliced(at, insert.ends[i] - at);
            at = insert.ends[i];
            switch (codes[k]) {
            case Null:
                break;
            case Whole: {
                const qint64 v = qint64(m_numbers[k].mantissa);
                m_values.push_back({FirebirdServer::Value::Kind::Integer, {}, m_numbers[k].negative ? -v : v});
                break;
            }
            default:
                m_values.push_back({FirebirdServer::Value::Kind::Text, value, 0});
            }
        }
        from = at;
        return result(m_server->run(*statement, m_isql.runsIn(), m_values));
    }

    // The row as a literal INSERT of its own, for the server's own reading of its values.
    static QByteArray rowAsWritten(const SqlLiteralInsert& insert, qsizetype first, qsizetype from) {
        QByteArray sql = insert.head.toUtf8() + " VALUES (";
        for (int k = 0; k < insert.columns; ++k) {
            const qsizetype i = first + k;
            const QByteArrayView value = QByteArrayView(insert.values).sliced(from, insert.ends[i] - from);
            from = insert.ends[i];
            if (k > 0)
                sql += ", ";
            switch (insert.kinds[i]) {
            case SqlLiteralInsert::Kind::Null:
                sql += "NULL";
                break;
            case SqlLiteralInsert::Kind::Number:
                sql += value;
                break;
            case SqlLiteralInsert::Kind::Text:
                sql += '\'' + value.toByteArray().replace('\'', "''") + '\'';
            }
        }
        return sql + ')';
    }

    // Prepared where isql prepares a statement, once for the rows of one head and value kinds.
    FirebirdServer::Statement* prepared(QStringView head, const QByteArray& codes, Result* r) {
        const QByteArray key = head.toUtf8() + '\0' + codes;
        if (auto it = m_prepared.find(key); it != m_prepared.end())
            return it->second.get();
        if (m_prepared.size() >= 64)
            m_prepared.clear();
        QByteArray sql = head.toUtf8() + " VALUES (";
        for (qsizetype k = 0; k < codes.size(); ++k)
            sql += (k > 0 ? ", " : "") + placeholder(codes[k]);
        sql += ')';
        FirebirdServer::Result prepared;
        std::unique_ptr<FirebirdServer::Statement> st = m_server->prepare(m_isql.preparesIn(), sql, &prepared);
        if (!st) {
            *r = result(prepared);
            return nullptr;
        }
        return m_prepared.emplace(key, std::move(st)).first->second.get();
    }

    static Result result(const FirebirdServer::Result& r) { return {r.ok, r.message, r.code}; }

    std::unique_ptr<FirebirdServer> m_server;
    IsqlSession m_isql; // its transactions end once the prepared statements below are freed
    std::map<QByteArray, std::unique_ptr<FirebirdServer::Statement>> m_prepared;
    QByteArray m_codes;
    QList<SqlNumberLiteral> m_numbers;
    std::vector<FirebirdServer::Value> m_values;
};

} // namespace

std::unique_ptr<SqlScriptRunner> firebirdScriptRunner(QSqlDatabase db) {
    std::unique_ptr<FirebirdServer> server = FirebirdServer::of(db);
    return server ? std::make_unique<FirebirdRunner>(std::move(server)) : nullptr;
}
