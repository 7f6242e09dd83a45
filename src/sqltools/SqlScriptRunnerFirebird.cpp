#include "sqltools/SqlScriptRunnerFirebird.h"

#include "sqltools/SqlClient.h"
#include "sqltools/SqlLiteralInsert.h"
#include "sqltools/SqlNumberLiteral.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Firebird through Qt's driver. Firebird 3 reads one row an INSERT, a statement of at most 64 KB
// and a quoted text of at most 65,535 bytes, so a literal INSERT (the dump writes 100,000 rows in
// one) goes row by row into a prepared INSERT of one row with its values bound; one of many rows
// runs inside a savepoint and stays one statement: all its rows or none. Each value goes in the
// type the server gives its literal and the server converts it, as it converts the literal, to
// the column: a text from a UTF8 text (a blob when longer than a VARCHAR holds), a number from
// its digits, so that the same values arrive and a value the column refuses is refused alike.
class FirebirdRunner : public SqlScriptRunner {
public:
    explicit FirebirdRunner(QSqlDatabase db) : m_db(db), m_query(db) {}
    ~FirebirdRunner() override { forgetPrepared(); }

    // The driver's transaction stands for isql's: the script's statements run in it as isql runs
    // them, so the import opens none of its own (held() is never None). A prepared statement of
    // Qt's driver keeps the transaction it was prepared in: the prepared ones go with every
    // transaction's start and end.
    bool begin() override {
        forgetPrepared();
        m_open = m_db.transaction();
        return m_open;
    }
    Result commit() override {
        forgetPrepared();
        if (!m_open)
            return {};
        m_open = false;
        if (m_db.commit())
            return {};
        return failure(m_db.lastError());
    }
    void rollback() override {
        forgetPrepared();
        if (m_open)
            m_db.rollback();
        m_open = false;
    }
    Result exec(const QString& statement, bool) override {
        switch (m_isql.kindOf(statement)) {
        case IsqlTransactions::Kind::Commit:
            return commit();
        case IsqlTransactions::Kind::Rollback:
        case IsqlTransactions::Kind::Start: // the next statement begins the new one
            rollback();
            return {};
        case IsqlTransactions::Kind::Definition: {
            // What the open transaction holds is committed first, where isql leaves it open (a
            // script that rolls it back afterwards is refused before it runs).
            const Result r = commit();
            return r.ok ? execText(statement) : r;
        }
        case IsqlTransactions::Kind::Statement:
            break;
        }
        if (!m_open && !begin())
            return failure(m_db.lastError());
        SqlLiteralInsert insert;
        if (parseLiteralInsert(statement, SqlDialect::Firebird, SqlReading{}, &insert))
            return insertRows(insert);
        return execText(statement);
    }
    bool bindsInserts() const override { return true; }
    // An INSERT, which isql runs in its transaction.
    Result execInsert(const SqlLiteralInsert& insert, bool) override {
        if (!m_open && !begin())
            return failure(m_db.lastError());
        return insertRows(insert);
    }
    Held held() override { return m_open ? Held::Open : Held::Implicit; }
    bool commitsWhenLeaving() const override { return SqlClient::of(SqlDialect::Firebird).commitsWhenLeaving(); }
    void passedOver(const QString& text) override { m_isql.passedOver(text); }
    bool stopsAtError() const override { return m_isql.bails(); }
    // isql's transactions followed over the whole script before it runs.
    QString refusal(const SqlStatement& s) override {
        if (s.kind == SqlStatement::Kind::PassedOver) {
            m_check.passedOver(s.text);
            return {};
        }
        return m_check.refusal(s.text, s.line);
    }
    bool refuses() const override { return true; }
    bool connectionLost(const Result&) override {
        if (!m_db.isOpen())
            return true;
        QSqlQuery probe(m_db);
        return !probe.exec(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    }
    bool transactionLost(const Result&) override { return false; }
    bool rollsBackOnLoss() const override { return true; }
    bool takesBackquotes() const override { return false; }

private:
    // How a value is bound, one byte each in the prepared statement's key: n null, s text of at
    // most MaxShortText characters, t a longer text, b text longer than a VARCHAR of UTF8 holds, i
    // whole number, e number with an exponent, 'A' + s a number with s digits after its point, x a
    // number the server reads otherwise (too many digits for its literal, a scale beyond its
    // numbers'), which goes as written.
    enum : char {
        Null = 'n',
        ShortText = 's',
        Text = 't',
        LongText = 'b',
        Whole = 'i',
        Real = 'e',
        Decimal = 'A',
        AsWritten = 'x'
    };
    static constexpr int MaxVarchar = 8191; // characters of UTF8 in a VARCHAR
    // The client library builds the message of a row at its full declared size on every execute
    // (four bytes a character of UTF8): 32 KB for each text cast to the largest VARCHAR, where the
    // texts of most rows take a few hundred bytes. The value is the same whatever the length cast.
    static constexpr int MaxShortText = 255;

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
        case SqlLiteralInsert::Kind::Text:
            // Bytes of UTF-8 are at least as many as its characters, and at most four times as many.
            if (value.size() <= 4 * MaxShortText && characters(value) <= MaxShortText)
                return ShortText;
            return value.size() <= MaxVarchar || QString::fromUtf8(value).size() <= MaxVarchar ? Text : LongText;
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

    static QString placeholder(char c) {
        switch (c) {
        case Null:
            return QStringLiteral("NULL");
        case ShortText:
            return QStringLiteral("CAST(? AS VARCHAR(%1) CHARACTER SET UTF8)").arg(MaxShortText);
        case Text:
            return QStringLiteral("CAST(? AS VARCHAR(%1) CHARACTER SET UTF8)").arg(MaxVarchar);
        case LongText:
            return QStringLiteral("CAST(? AS BLOB SUB_TYPE TEXT CHARACTER SET UTF8)");
        case Whole:
            return QStringLiteral("CAST(? AS BIGINT)");
        case Real:
            return QStringLiteral("CAST(CAST(? AS VARCHAR(64) CHARACTER SET ASCII) AS DOUBLE PRECISION)");
        default:
            return QStringLiteral("CAST(CAST(? AS VARCHAR(64) CHARACTER SET ASCII) AS NUMERIC(18, %1))")
                .arg(int(c - Decimal));
        }
    }

    // Inside the open transaction.
    Result insertRows(const SqlLiteralInsert& insert) {
        const bool several = insert.rows > 1;
        if (several) {
            const Result r = execText(QStringLiteral("SAVEPOINT TARVELO_ROWS"));
            if (!r.ok)
                return r;
        }
        Result r;
        qsizetype from = 0;
        for (int row = 0; row < insert.rows && r.ok; ++row) {
            r = insertRow(insert, row, from);
            if (!r.ok && several)
                r.message += QStringLiteral(" (row %1 of the statement's %2)").arg(row + 1).arg(insert.rows);
        }
        if (several) {
            if (!r.ok)
                execText(QStringLiteral("ROLLBACK TO SAVEPOINT TARVELO_ROWS"));
            execText(QStringLiteral("RELEASE SAVEPOINT TARVELO_ROWS ONLY"));
        }
        return r;
    }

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
            const QString sql = rowAsWritten(insert, first, from);
            from = at;
            return execText(sql);
        }
        QSqlQuery* query = prepared(insert.head, codes);
        if (!query)
            return failure(m_prepareError);
        at = from;
        int bound = 0;
        for (int k = 0; k < columns; ++k) {
            const qsizetype i = first + k;
            const QByteArrayView value = QByteArrayView(insert.values).sliced(at, insert.ends[i] - at);
            at = insert.ends[i];
            switch (codes[k]) {
            case Null:
                break;
            case Whole: {
                const qint64 v = qint64(m_numbers[k].mantissa);
                query->bindValue(bound++, m_numbers[k].negative ? -v : v);
                break;
            }
            case ShortText:
            case Text:
            case LongText:
                query->bindValue(bound++, QString::fromUtf8(value));
                break;
            default:
                query->bindValue(bound++, QString::fromLatin1(value));
            }
        }
        from = at;
        if (!query->exec())
            return failure(query->lastError());
        return {};
    }

    // The row as a literal INSERT of its own, for the server's own reading of its numbers.
    static QString rowAsWritten(const SqlLiteralInsert& insert, qsizetype first, qsizetype from) {
        QString sql = insert.head.toString() + QStringLiteral(" VALUES (");
        for (int k = 0; k < insert.columns; ++k) {
            const qsizetype i = first + k;
            const QString value = QString::fromUtf8(QByteArrayView(insert.values).sliced(from, insert.ends[i] - from));
            from = insert.ends[i];
            if (k > 0)
                sql += QStringLiteral(", ");
            switch (insert.kinds[i]) {
            case SqlLiteralInsert::Kind::Null:
                sql += QStringLiteral("NULL");
                break;
            case SqlLiteralInsert::Kind::Number:
                sql += value;
                break;
            case SqlLiteralInsert::Kind::Text:
                sql += QLatin1Char('\'') + QString(value).replace(QLatin1Char('\''), QLatin1String("''")) +
                       QLatin1Char('\'');
            }
        }
        return sql + QLatin1Char(')');
    }

    QSqlQuery* prepared(QStringView head, const QByteArray& codes) {
        const QString key = head.toString() + QChar(0) + QLatin1String(codes);
        if (QSqlQuery* q = m_prepared.value(key))
            return q;
        if (m_prepared.size() >= 64)
            forgetPrepared();
        QStringList values;
        for (const char c : codes)
            values << placeholder(c);
        auto* q = new QSqlQuery(m_db);
        if (!q->prepare(head.toString() + QStringLiteral(" VALUES (") + values.join(QStringLiteral(", ")) +
                        QLatin1Char(')'))) {
            m_prepareError = q->lastError();
            delete q;
            return nullptr;
        }
        m_prepared.insert(key, q);
        return q;
    }

    void forgetPrepared() {
        qDeleteAll(m_prepared);
        m_prepared.clear();
    }

    Result execText(const QString& statement) {
        Result r;
        if (!m_query.exec(statement))
            r = failure(m_query.lastError());
        m_query.finish();
        return r;
    }

    static Result failure(const QSqlError& e) { return {false, sqlErrorMessage(e), e.nativeErrorCode().toInt()}; }

    QSqlDatabase m_db;
    QSqlQuery m_query;
    QHash<QString, QSqlQuery*> m_prepared;
    QSqlError m_prepareError;
    QByteArray m_codes;
    QList<SqlNumberLiteral> m_numbers;
    bool m_open = false; // the driver's transaction
    IsqlTransactions m_isql;  // as the script runs
    IsqlTransactions m_check; // over the whole script, before it runs
};

} // namespace

std::unique_ptr<SqlScriptRunner> firebirdScriptRunner(QSqlDatabase db) {
    return std::make_unique<FirebirdRunner>(db);
}
