// The import of an SQL script file of any bytes into SQLite, with errors passed over: the rows
// that arrive, the schema and the counts of statements kept, refused and passed over are those
// of running every statement of the script on its own, as the shell does (what it read at once
// with a statement that failed dropped, what the script leaves open rolled back at its end),
// although the import runs them in batches and sends
// literal INSERTs with bound values (a script the program wrote with backslash escapes: its
// INSERTs of literal values with their texts requoted); a script that cannot be split with
// certainty changes nothing.
#include "FuzzSupport.h"

#include "platform/AnsiCodec.h"
#include "sqltools/SqlLiteralInsert.h"
#include "sqltools/SqlScriptHeader.h"
#include "sqltools/SqlScriptRestore.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringDecoder>
#include <QStringList>

#include <sqlite3.h>

namespace {

// Statements that read the clock or chance, or reach files, give no comparable outcome.
bool comparable(const QByteArray& bytes) {
    const QByteArray lower = bytes.toLower();
    for (const char* word : {"random", "now", "changes", "last_insert", "date(", "time(", "julian", "epoch", "attach",
                             "vacuum", "load_ext", "current_", "sqlite_", "pragma", "recursive", "zeroblob"})
        if (lower.contains(word))
            return false;
    return true;
}

bool budgetSpent = false;
int steps = 0; // progress calls of the run under way

// Bounds a statement's work and size, so that no input runs for long or fills the memory.
void bound(sqlite3* db) {
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 20);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 1 << 20);
    sqlite3_progress_handler(
        db, 1000,
        [](void*) {
            if (++steps < 2000)
                return 0;
            budgetSpent = true;
            return 1;
        },
        nullptr);
    steps = 0;
}

sqlite3* handleOf(const QSqlDatabase& db) {
    const QVariant v = db.driver()->handle();
    if (qstrcmp(v.typeName(), "sqlite3*") != 0)
        fuzz::finding("the SQLite driver gives no handle");
    return *static_cast<sqlite3* const*>(v.constData());
}

// Every table's rows (sorted, each value with its type) and the schema.
QStringList dump(sqlite3* db) {
    QStringList out;
    QStringList tables;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name, type", -1, &st, nullptr) !=
        SQLITE_OK)
        return {QStringLiteral("no schema")};
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        out << type + u' ' + name + u' ' + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
        if (type == QLatin1String("table"))
            tables << name;
    }
    sqlite3_finalize(st);
    for (const QString& table : std::as_const(tables)) {
        QString quoted = table;
        quoted.replace(u'"', QLatin1String("\"\""));
        const QByteArray sql = "SELECT * FROM \"" + quoted.toUtf8() + '"';
        QStringList rows;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                QString row;
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    const int type = sqlite3_column_type(st, c);
                    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, c));
                    row += QString::number(type) + u':' +
                           QString::fromLatin1(QByteArray(bytes, sqlite3_column_bytes(st, c)).toHex()) + u'|';
                }
                rows << row;
            }
        }
        sqlite3_finalize(st);
        rows.sort();
        out << table + QStringLiteral(": ") + rows.join(u'\n');
    }
    return out;
}

// The script as the import reads it: in the code page its first line names, else UTF-8 when
// valid, else ANSI.
QString decodeScript(const QByteArray& bytes) {
    QString unreadable;
    const std::optional<SqlScriptHeader> header = readSqlScriptHeader(bytes, &unreadable);
    if (!header)
        return decodeUtf8OrAnsi(bytes);
    if (header->codePage == AnsiCodec::instance().codePage())
        return fromAnsi(bytes);
    QStringDecoder decoder(header->codePage.constData());
    return decoder(bytes);
}

// One statement prepared alone, refused when more follows.
bool runOnItsOwn(sqlite3* db, const QString& statement) {
    const QByteArray sql = statement.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, &tail) == SQLITE_OK;
    for (const char* p = tail; ok && st && p < sql.constData() + sql.size(); ++p)
        ok = *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n';
    if (ok && st) {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        ok = rc == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    return ok;
}

// A statement split as MySQL reads it with every text in the standard quote, its backslash
// escapes read as MySQL reads them; false for a text that holds a NUL, or a backslash or double
// quote under a reading not known.
bool withStandardTexts(const QString& statement, SqlReading reading, QString* out) {
    const bool known = reading.known;
    reading.backslashEscapes = reading.backslashEscapes || !known;
    SqlLexer lexer(SqlDialect::MySql, reading);
    out->clear();
    for (qsizetype i = 0; i < statement.size();) {
        const SqlToken t = lexer.next(statement, i, true);
        const QStringView piece = QStringView(statement).mid(i, t.end - i);
        i = t.end;
        if (t.kind != SqlToken::Kind::Text || (piece[0] != u'\'' && piece[0] != u'"')) {
            *out += piece;
            continue;
        }
        const QChar quote = piece[0];
        if (!known && (quote == u'"' || piece.contains(u'\\')))
            return false;
        QString value;
        for (qsizetype k = 1; k + 1 < piece.size(); ++k) {
            QChar c = piece[k];
            if (c == quote) {
                ++k; // doubled
            } else if (c == u'\\' && t.escapes) {
                c = piece[++k];
                static const QString from = QStringLiteral("bnrtZ");
                static const QString to = QStringLiteral("\b\n\r\t\x1A");
                if (c == u'0')
                    return false;
                if (from.contains(c))
                    c = to[from.indexOf(c)];
                else if (c == u'%' || c == u'_')
                    value += u'\\';
            }
            if (c.isNull())
                return false;
            value += c;
        }
        *out += u'\'' + value.replace(u'\'', QStringLiteral("''")) + u'\'';
    }
    return true;
}

// The script's statements each on its own: prepared alone, refused when more follows; a text
// passed over is not run, nor is the rest of what the shell read at once with a statement that
// failed. A script written with backslash escapes (escapes) goes as the import takes it into
// SQLite: split as MySQL reads it, an INSERT of literal values with its texts read and requoted,
// any other statement refused unrun. A script the program wrote (asWritten) keeps its line ends.
// False when the script cannot be split with certainty.
bool runEachOnItsOwn(sqlite3* db, const QString& script, const std::optional<SqlReading>& escapes, bool asWritten,
                     int* done, int* failed, int* passedOver) {
    SqlStatementSplitter splitter(escapes ? SqlDialect::MySql : SqlDialect::Sqlite,
                                  escapes ? *escapes : defaultReading(SqlDialect::Sqlite), asWritten);
    splitter.feed(script);
    splitter.finish();
    if (splitter.failed())
        return false;
    int failedUnit = -1;
    while (splitter.hasStatement()) {
        const SqlStatement s = splitter.take();
        if (s.kind == SqlStatement::Kind::PassedOver || (!escapes && s.unit == failedUnit)) {
            ++*passedOver;
            continue;
        }
        QString statement = s.text;
        if (escapes) {
            SqlLiteralInsert literal;
            if (!withStandardTexts(s.text, s.reading, &statement) ||
                !parseLiteralInsert(statement, SqlDialect::Sqlite, SqlReading{}, &literal)) {
                ++*failed;
                continue;
            }
        }
        if (runOnItsOwn(db, statement)) {
            ++*done;
        } else {
            ++*failed;
            failedUnit = s.unit;
        }
    }
    // What the script left open ends as the shell ends it when it leaves.
    if (!sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return true;
}

QCoreApplication* app = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    app = new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::bytes(data, size);
    if (!comparable(bytes))
        return 0;
    const QString path = fuzz::file(QStringLiteral("script.sql"), bytes);
    budgetSpent = false;
    // A script written with backslash escapes runs nothing but INSERTs of literal values in
    // SQLite: both databases hold a table of untyped columns for them.
    QString unreadable;
    const std::optional<SqlScriptHeader> header = readSqlScriptHeader(bytes, &unreadable);
    std::optional<SqlReading> escapes;
    if (header && header->backslashEscapes) {
        escapes = SqlReading{};
        escapes->backslashEscapes = true;
        escapes->ansiQuotes = header->ansiQuotes.value_or(false);
    }
    auto prepare = [&](sqlite3* db) {
        if (escapes)
            sqlite3_exec(db, "CREATE TABLE T (A, B, C)", nullptr, nullptr, nullptr);
        bound(db);
    };

    QStringList imported;
    SqlRestoreResult result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open())
            fuzz::finding("no SQLite database in memory");
        prepare(handleOf(db));
        SqlRestoreCallbacks callbacks;
        callbacks.error = [](const SqlStatementFailure&) { return SqlErrorAction::Continue; };
        result = restoreSqlScript(db, path, callbacks);
        imported = dump(handleOf(db));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fuzz"));

    sqlite3* own = nullptr;
    if (sqlite3_open(":memory:", &own) != SQLITE_OK)
        fuzz::finding("no SQLite database in memory");
    prepare(own);
    const QStringList empty = dump(own);
    int done = 0;
    int failed = 0;
    int passedOver = 0;
    // One whose marked first line cannot be read is refused whole.
    const bool splits =
        unreadable.isEmpty() &&
        runEachOnItsOwn(own, decodeScript(bytes), escapes, header.has_value(), &done, &failed, &passedOver);
    const QStringList alone = dump(own);
    sqlite3_close(own);

    if (budgetSpent)
        return 0; // a statement cut short may end at another point of its work in each run
    if (!splits) {
        if (result.outcome != SqlRestoreResult::Outcome::Refused || result.done != 0 || result.failed != 0)
            fuzz::finding("a script that cannot be split or read is not refused whole");
        if (imported != empty)
            fuzz::finding("a refused script changed the database");
        return 0;
    }
    if (result.outcome != SqlRestoreResult::Outcome::Restored)
        fuzz::finding("a script with errors passed over is not restored");
    if (result.passedOver != passedOver)
        fuzz::finding("the texts passed over differ");
    if (result.done != done || result.failed != failed) {
        fprintf(stderr, "kept %d refused %d, each on its own %d and %d\n", result.done, result.failed, done, failed);
        fuzz::finding("the counts differ from running each statement on its own");
    }
    if (imported != alone) {
        fprintf(stderr, "imported:\n%s\nalone:\n%s\n", qPrintable(imported.join(u'\n')), qPrintable(alone.join(u'\n')));
        fuzz::finding("the rows differ from running each statement on its own");
    }
    return 0;
}
