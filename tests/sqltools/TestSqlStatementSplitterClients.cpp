// The splitter's statements beside those the targets' own clients send for the same scripts:
// the sqlite3 shell (its trace of what it runs, without a server), psql (its log of each query),
// the mariadb client (its echo of each statement) and isql (the server's trace of each statement
// it prepares), the servers those of scripts/test-servers.sh. The scripts are hand-written ones
// that hid statements from earlier splits, the clients' own dumps, and scripts made from a seed
// that mix what each reading must tell apart.
#include "sqltools/SqlStatementSplitter.h"

#include "TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace sql_statement_splitter_clients {

namespace {

enum class Client { Sqlite, Psql, MariaDb, Isql };

SqlDialect dialectOf(Client c) {
    switch (c) {
    case Client::Sqlite: return SqlDialect::Sqlite;
    case Client::Psql: return SqlDialect::PostgreSql;
    case Client::MariaDb: return SqlDialect::MySql;
    case Client::Isql: return SqlDialect::Firebird;
    }
    return SqlDialect::Standard;
}

// A statement as its tokens, blanks and comments left out, one space between: the clients keep
// comments the split drops, and psql keeps the ';'. isql's statements go as it read them, and
// are compared so.
QString normal(const QString& s, SqlDialect dialect) {
    if (dialect == SqlDialect::Firebird) {
        qsizetype from = 0;
        qsizetype to = s.size();
        auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
        while (from < to && blank(s[from]))
            ++from;
        while (to > from && blank(s[to - 1]))
            --to;
        return s.mid(from, to - from);
    }
    SqlLexer lexer(dialect, defaultReading(dialect));
    lexer.setTerminator(QStringLiteral("\x01"));
    QStringList tokens;
    for (qsizetype i = 0; i < s.size();) {
        const SqlToken t = lexer.next(s, i, true);
        if (t.kind != SqlToken::Kind::Blank && t.kind != SqlToken::Kind::LineComment &&
            t.kind != SqlToken::Kind::BlockComment)
            tokens << s.mid(i, t.end - i);
        i = t.end;
    }
    while (!tokens.isEmpty() && tokens.last() == u";")
        tokens.removeLast();
    return tokens.join(u' ');
}

struct Ours {
    QStringList statements;
    int failureLine = 0;
};

Ours splitterStatements(const QByteArray& script, SqlDialect dialect) {
    Ours out;
    const QList<SqlStatement> statements = SqlStatementSplitter::split(
        QString::fromUtf8(script), dialect, defaultReading(dialect), &out.failureLine);
    for (const SqlStatement& s : statements) {
        // isql ends a transaction through the client library: the server prepares no statement.
        if (s.kind != SqlStatement::Kind::Sql ||
            (dialect == SqlDialect::Firebird && (s.text.startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive) ||
                                                 s.text.startsWith(QLatin1String("ROLLBACK"), Qt::CaseInsensitive))))
            continue;
        out.statements << normal(s.text, dialect);
    }
    return out;
}

QByteArray seed(const char* name) {
    QFile f(QStringLiteral(TARVELO_TEST_DATA "/../fuzz/corpus/FuzzSqlStatementSplitter/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll().mid(3) : QByteArray(); // after the fuzz input's head
}

const char* const ScriptEnd = "tarvelo-script-end";

// Runs the client on a script that reads each script's file in turn, a marker statement after
// each; what it printed goes to output. Empty when it ran, else why not.
QString run(const QString& program, const QStringList& args, const QByteArray& input, QByteArray* output = nullptr,
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted())
        return program + QStringLiteral(" did not start");
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(600000))
        return program + QStringLiteral(" did not finish");
    if (output)
        *output = p.readAllStandardOutput();
    return {};
}

// The statements each script sent, from the client's own record: its statements up to each
// marker.
QList<QStringList> byMarker(const QStringList& sent, SqlDialect dialect) {
    QList<QStringList> out{{}};
    for (const QString& s : sent) {
        if (s.contains(QLatin1String(ScriptEnd)))
            out.append(QStringList());
        else if (const QString n = normal(s, dialect); !n.isEmpty()) // psql sends a comment alone
            out.last() << n;
    }
    out.removeLast(); // after the last marker
    return out;
}

class Clients {
public:
    explicit Clients(QTemporaryDir& dir) : m_dir(dir) {}

    // Why the client cannot run: it is not installed.
    QString missing(Client c) const {
        const char* program = c == Client::Sqlite ? "sqlite3" : c == Client::Psql ? "psql" : c == Client::MariaDb ? "mariadb" : "isql-fb";
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QLatin1String(program));
        return {};
    }
    static const char* variable(Client c) {
        return c == Client::Psql ? "TARVELO_TEST_PSQL" : c == Client::MariaDb ? "TARVELO_TEST_MYSQL" : "TARVELO_TEST_IBASE";
    }

    // What the client sent for each of the scripts, run one after the other in one of its
    // sessions; on a failure, why in *why.
    QList<QStringList> sent(Client c, const QList<QByteArray>& scripts, QString* why) {
        QStringList files;
        for (qsizetype i = 0; i < scripts.size(); ++i) {
            const QString path = m_dir.filePath(QStringLiteral("script%1.sql").arg(i));
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(scripts[i]) != scripts[i].size()) {
                *why = QStringLiteral("cannot write ") + path;
                return {};
            }
            files << path;
        }
        switch (c) {
        case Client::Sqlite: return sqlite(files, why);
        case Client::Psql: return psql(files, why);
        case Client::MariaDb: return mariadb(files, why);
        case Client::Isql: return isql(files, why);
        }
        return {};
    }

private:
    // The shell's trace of the statements it runs; a trigger's own statements come as comments.
    QList<QStringList> sqlite(const QStringList& files, QString* why) {
        const QString trace = m_dir.filePath(QStringLiteral("trace"));
        QFile::remove(trace);
        QByteArray master = "CREATE TABLE gen(a);\nSELECT '" + QByteArray(ScriptEnd) + "';\n";
        for (const QString& f : files)
            master += ".read " + f.toUtf8() + "\nSELECT '" + ScriptEnd + "';\n";
        *why = run(QStringLiteral("sqlite3"), {QStringLiteral("-cmd"), QStringLiteral(".trace ") + trace, QStringLiteral("-cmd"),
                                               QStringLiteral(".output /dev/null"), QStringLiteral(":memory:")},
                   master);
        QFile f(trace);
        if (!why->isEmpty() || !f.open(QIODevice::ReadOnly))
            return {};
        QStringList statements;
        QByteArray pending;
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (pending.isEmpty() && (line.startsWith("-- ") || line.trimmed().isEmpty()))
                continue;
            pending += line + '\n';
            // A traced statement prepared: a vertical tab in it stands inside a blank, which the
            // engine's end test knows nothing of.
            if (sqlite3_complete(QByteArray(pending).replace('\v', ' ').constData())) {
                statements << QString::fromUtf8(pending);
                pending.clear();
            }
        }
        QList<QStringList> out = byMarker(statements, SqlDialect::Sqlite);
        out.removeFirst(); // the table the triggers are on
        return out;
    }

    // psql's log of each query it sends.
    QList<QStringList> psql(const QStringList& files, QString* why) {
        const QStringList c = testServerConfig(QLatin1String(variable(Client::Psql)));
        const QString log = m_dir.filePath(QStringLiteral("psql.log"));
        QFile::remove(log);
        // What a script creates is the session's own, and rolled back unless the script ends the
        // transaction.
        QByteArray master = "SET search_path = pg_temp;\nBEGIN;\nSELECT '" + QByteArray(ScriptEnd) + "';\n";
        for (const QString& f : files)
            master += "\\i " + f.toUtf8() + "\nSELECT '" + ScriptEnd + "';\n";
        master += "ROLLBACK;\n";
        const QString path = m_dir.filePath(QStringLiteral("master.sql"));
        QFile m(path);
        if (!m.open(QIODevice::WriteOnly) || m.write(master) != master.size())
            return {};
        m.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), c[4]);
        *why = run(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), c[0], QStringLiteral("-p"), c[1],
                                            QStringLiteral("-U"), c[3], QStringLiteral("-d"), c[2], QStringLiteral("-o"),
                                            QStringLiteral("/dev/null"), QStringLiteral("-L"), log, QStringLiteral("-f"), path},
                   {}, nullptr, env);
        QFile f(log);
        if (!why->isEmpty() || !f.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(f.readAll());
        const QString head = QStringLiteral("********* QUERY **********\n");
        const QString tail = QStringLiteral("\n**************************\n\n");
        QStringList statements;
        for (qsizetype at = text.indexOf(head); at >= 0;) {
            const qsizetype end = text.indexOf(tail, at + head.size());
            if (end < 0)
                break;
            statements << text.mid(at + head.size(), end - at - head.size());
            at = text.indexOf(head, end + tail.size());
        }
        QList<QStringList> out = byMarker(statements, SqlDialect::PostgreSql);
        out.removeFirst(); // the search path and the transaction
        return out;
    }

    // The client's echo of each statement it sends (-vvv), between lines of dashes.
    QList<QStringList> mariadb(const QStringList& files, QString* why) {
        const QStringList c = testServerConfig(QLatin1String(variable(Client::MariaDb)));
        const QString db = QStringLiteral("tarvelo_cli_split_%1").arg(QCoreApplication::applicationPid());
        const QStringList login{QStringLiteral("--no-defaults"), QStringLiteral("-h"), c[0], QStringLiteral("-P"), c[1],
                                QStringLiteral("-u"), c[3], QStringLiteral("-p") + c[4]};
        // What the scripts create goes with a database of their own.
        *why = run(QStringLiteral("mariadb"), login + QStringList{QStringLiteral("-e"), QStringLiteral("CREATE DATABASE ") + db}, {});
        if (!why->isEmpty())
            return {};
        QByteArray master;
        for (const QString& f : files)
            master += "source " + f.toUtf8() + "\nDELIMITER ;\nSELECT '" + ScriptEnd + "';\n";
        QByteArray output;
        *why = run(QStringLiteral("mariadb"), login + QStringList{QStringLiteral("-vvv"), QStringLiteral("--force"), db}, master,
                   &output);
        run(QStringLiteral("mariadb"), login + QStringList{QStringLiteral("-e"), QStringLiteral("DROP DATABASE ") + db}, {});
        const QString out = QString::fromUtf8(output);
        const QString dashes = QStringLiteral("--------------\n");
        QStringList statements;
        for (qsizetype at = out.indexOf(dashes); at >= 0;) {
            const qsizetype end = out.indexOf(u'\n' + dashes, at + dashes.size());
            if (end < 0)
                break;
            statements << out.mid(at + dashes.size(), end - at - dashes.size());
            at = out.indexOf(dashes, end + 1 + dashes.size());
        }
        return byMarker(statements, SqlDialect::MySql);
    }

    // isql echoes lines, not statements: the server's trace of each statement the client prepares
    // tells them apart, those of isql's process picked out. Other attachments to the database (a
    // test beside this one) come and go in the trace too, each with a TRACE_INIT and a TRACE_FINI.
    // The server drops a trace's events while its log is full (10 MB) and says so; the scripts go
    // 250 to an isql, and one whose statements the trace may lack runs again.
    QList<QStringList> isql(const QStringList& files, QString* why) {
        const QStringList c = testServerConfig(QLatin1String(variable(Client::Isql)));
        const QString config = m_dir.filePath(QStringLiteral("trace.conf"));
        QFile conf(config);
        if (!conf.open(QIODevice::WriteOnly) ||
            conf.write("database = %" + QFileInfo(c[2]).fileName().toUtf8() +
                       "\n{\n\tenabled = true\n\tlog_statement_prepare = true\n\tmax_sql_length = 65000\n"
                       "\ttime_threshold = 0\n}\n") < 0)
            return {};
        conf.close();
        const QString service = c[0] + u'/' + c[1] + QStringLiteral(":service_mgr");
        QProcess tracer;
        QByteArray trace;
        // More of the trace, within ms; whether anything came.
        auto readMore = [&](int ms) {
            if (tracer.bytesAvailable() == 0)
                tracer.waitForReadyRead(ms);
            const QByteArray more = tracer.readAllStandardOutput();
            trace += more;
            return !more.isEmpty();
        };
        auto endTrace = [&] {
            tracer.kill();
            tracer.waitForFinished();
        };
        const auto stop = qScopeGuard(endTrace);
        auto startTrace = [&] {
            endTrace(); // one that ended early, if it has not quite
            trace.clear();
            tracer.start(QStringLiteral("fbtracemgr"),
                         {QStringLiteral("-se"), service, QStringLiteral("-user"), c[3], QStringLiteral("-password"),
                          c[4], QStringLiteral("-start"), QStringLiteral("-config"), config});
            QDeadlineTimer deadline(120000);
            while (tracer.waitForStarted() && !trace.contains("started") && !deadline.hasExpired() &&
                   tracer.state() == QProcess::Running)
                readMore(100);
            if (!trace.contains("started")) {
                *why = QStringLiteral("fbtracemgr did not start a trace: ") +
                       QString::fromUtf8(trace + tracer.readAllStandardError());
                return false;
            }
            trace.clear();
            return true;
        };
        const QByteArray full = "is suspended as its log is full";
        // Where the trace holds the process's statement with `what` in it, waiting while new
        // output comes at least every two minutes; -1 once the trace has ended or is full.
        auto readUntilTraced = [&](const QByteArray& what, qint64 pid) -> qsizetype {
            QDeadlineTimer quiet(120000);
            for (qsizetype from = 0;;) {
                const qsizetype at = trace.indexOf(what, from);
                if (at >= 0 && ofProcess(trace, at, pid))
                    return at;
                if (at >= 0) {
                    from = at + 1;
                    continue;
                }
                if (trace.contains(full) || quiet.hasExpired() || tracer.state() != QProcess::Running)
                    return -1;
                from = std::max<qsizetype>(0, trace.size() - what.size());
                if (readMore(100))
                    quiet.setRemainingTime(120000);
            }
        };
        if (!startTrace())
            return {};
        QList<QStringList> out;
        const QByteArray marker = "SELECT '" + QByteArray(ScriptEnd) + "' FROM RDB$DATABASE;\n";
        const QString output = m_dir.filePath(QStringLiteral("isql.out"));
        for (qsizetype first = 0; first < files.size(); first += 250) {
            // Nothing the scripts make is committed: isql rolls back as it quits.
            const QByteArray last = "tarvelo-trace-end-" + QByteArray::number(first) + '\'';
            const QStringList chunk = files.mid(first, 250);
            QByteArray master = "SET AUTODDL OFF;\n" + marker;
            for (const QString& f : chunk)
                master += "INPUT '" + f.toUtf8() + "';\n" + marker;
            master += "SELECT '" + last + " FROM RDB$DATABASE;\nQUIT;\n";
            QString cut;
            for (int attempt = 0; attempt < 3; ++attempt) {
                if (!cut.isEmpty()) { // what the server still holds of the last run, then a new run
                    for (QDeadlineTimer drain(30000); readMore(1000) && !drain.hasExpired();) {
                    }
                    trace.clear();
                }
                if (tracer.state() != QProcess::Running && !startTrace())
                    return {};
                QProcess isql;
                isql.setProcessChannelMode(QProcess::MergedChannels);
                isql.setStandardOutputFile(output);
                isql.start(QStringLiteral("isql-fb"),
                           {QStringLiteral("-q"), QStringLiteral("-user"), c[3], QStringLiteral("-password"), c[4],
                            c[0] + u'/' + c[1] + u':' + c[2]});
                if (!isql.waitForStarted()) {
                    *why = QStringLiteral("isql-fb did not start");
                    return {};
                }
                const qint64 pid = isql.processId();
                isql.write(master);
                isql.closeWriteChannel();
                while (!isql.waitForFinished(20))
                    readMore(100);
                // It ran its last statement, so the server traced every one before it, unless
                // the trace lost some: it ended or was full, or the process's markers are not all
                // there (it was full still as isql began; the comparison tells a script that ran
                // on over the next marker).
                QFile printed(output);
                if (!printed.open(QIODevice::ReadOnly) || !printed.readAll().contains(last.chopped(1))) {
                    *why = QStringLiteral("isql quit before its last statement");
                    return {};
                }
                const qsizetype end = readUntilTraced(last, pid);
                const QStringList statements = traced(trace.left(std::max<qsizetype>(end, 0)), pid);
                const qsizetype markers = std::count_if(statements.cbegin(), statements.cend(), [](const QString& s) {
                    return s.contains(QLatin1String(ScriptEnd));
                });
                if (end < 0)
                    cut =
                        trace.contains(full) ? QStringLiteral("the trace was full") : QStringLiteral("the trace ended");
                else if (trace.left(end).contains(full))
                    cut = QStringLiteral("the trace was full");
                else if (markers != chunk.size() + 1 && attempt < 2) // the same each time: a script ran on
                    cut = QStringLiteral("the trace holds %1 of isql's %2 markers").arg(markers).arg(chunk.size() + 1);
                else
                    cut.clear();
                if (!cut.isEmpty()) {
                    qWarning("isql's run of scripts %lld on: %s, run again", qlonglong(first), qPrintable(cut));
                    continue;
                }
                out += byMarker(statements, SqlDialect::Firebird).mid(1); // after isql's own queries at the start
                trace.remove(0, end);                                     // the rest goes with the next isql
                break;
            }
            if (!cut.isEmpty()) {
                *why = QStringLiteral("the trace lacks isql's statements three times: ") + cut;
                return {};
            }
        }
        return out;
    }

    // Whether the statement event around at is one of the process's.
    static bool ofProcess(const QByteArray& trace, qsizetype at, qint64 process) {
        const qsizetype head = trace.lastIndexOf("PREPARE_STATEMENT\n", at);
        const qsizetype rule = trace.indexOf(QByteArray(79, '-') + '\n', head);
        const qsizetype client = trace.indexOf(":" + QByteArray::number(process) + "\n", head);
        return head >= 0 && client >= 0 && client < rule && rule < at;
    }

    // The statements of the client's process in the trace. Each event: a head line, the
    // attachment, the client and its process id, ..., a line of dashes, the statement, its time.
    static QStringList traced(const QByteArray& trace, qint64 process) {
        const QByteArray pid = ":" + QByteArray::number(process) + "\n";
        QStringList statements;
        const QByteArray rule = QByteArray(79, '-') + '\n';
        for (qsizetype at = trace.indexOf("PREPARE_STATEMENT\n"); at >= 0; at = trace.indexOf("PREPARE_STATEMENT\n", at + 1)) {
            const qsizetype from = trace.indexOf(rule, at);
            const qsizetype client = trace.indexOf(pid, at);
            if (from < 0 || client < 0 || client > from)
                continue;
            qsizetype end = from + rule.size();
            for (;;) { // up to the line of its time: spaces, a number and " ms"
                const qsizetype next = trace.indexOf('\n', end);
                if (next < 0)
                    break;
                const QByteArray line = trace.mid(end, next - end).trimmed();
                bool number = false;
                if (line.endsWith(" ms"))
                    line.chopped(3).toLongLong(&number);
                if (number)
                    break;
                end = next + 1;
            }
            statements << QString::fromUtf8(trace.mid(from + rule.size(), end - from - rule.size()));
        }
        return statements;
    }

    QTemporaryDir& m_dir;
};

// Scripts made from a seed: each mixes the tokens whose reading decides where a statement ends.
class ScriptMaker {
public:
    ScriptMaker(Client client, quint32 seed) : m_client(client), m_random(seed) {}

    QByteArray script() {
        m_terminator = QStringLiteral(";");
        m_trigger = 0;
        m_openTag.clear();
        m_unended = false;
        QString s;
        const int statements = 1 + pick(6);
        for (int k = 0; k < statements; ++k)
            s += statement();
        if (!m_openTag.isEmpty())
            s += u' ' + m_openTag + QStringLiteral(";\n");
        if (m_terminator != u";") // the next script starts as the client's session does
            s += m_client == Client::Isql ? QStringLiteral("SET TERM ;") + m_terminator + u'\n' : delimiter(QStringLiteral(";"));
        return s.toUtf8();
    }

private:
    int pick(int n) { return int(m_random.bounded(n)); }
    bool chance(int percent) { return pick(100) < percent; }
    template <class T> T one(std::initializer_list<T> items) { return items.begin()[pick(int(items.size()))]; }

    QString blank() {
        switch (pick(16)) {
        case 0: return QString();
        case 1: return QStringLiteral("\n");
        case 2: return QStringLiteral("\t");
        case 3: return chance(50) ? QStringLiteral("\r\n") : QStringLiteral("\r\r\n");
        case 4: return QStringLiteral(" /* c; */ ");
        case 5: return m_client == Client::Sqlite ? QStringLiteral(" -- c;\n") : QStringLiteral(" -- c; '\n");
        case 6: // a lone CR: psql ends the comment there, the others at the line feed
            return m_client == Client::Psql ? QStringLiteral(" -- a\rb; \n") : QStringLiteral(" -- a\rb; '\n");
        case 7: return m_client == Client::MariaDb ? QStringLiteral(" # c; \n") : QStringLiteral(" ");
        case 8: // a vertical tab and a form feed: blanks to some, characters to others
            switch (m_client) {
            case Client::Sqlite:
                // Inside a blank that began. The shell's end test takes it for a word, which in a
                // trigger's body, or before one, makes it run statements cut short: those fail
                // to prepare, and the trace shows none of what the shell ran with them.
                return m_inTrigger || m_afterStatement ? QStringLiteral(" ") : QStringLiteral(" \v\f");
            case Client::Isql: return QStringLiteral(" ");       // the server refuses both
            default: return QStringLiteral("\v\f");
            }
        case 9: // openers inside a comment: the mariadb client opens one again at "/*", psql nests
            switch (m_client) {
            case Client::MariaDb:
                return one<const char*>({" /* a /*/ b; */ ", " /* a /*!x */ b; */ ", " /* a /*!x\n */ "});
            case Client::Psql: return QStringLiteral(" /* a /*/ b; */ */ ");
            default: return QStringLiteral(" /*/ c; */ ");
            }
        case 10: // a NUL, which no client reads as written: the split refuses it. (The mariadb
                 // client stops reading the file there and runs on with a statement cut short;
                 // sqlite3 and isql join pieces of lines, which may open a text that runs on into
                 // the next file; psql alone keeps the files apart.)
            return chance(10) && m_client == Client::Psql ? QString(QChar(0)) : QStringLiteral(" ");
        default: return QStringLiteral(" ");
        }
    }

    QString statement() {
        switch (m_client) {
        case Client::Sqlite: return sqliteStatement();
        case Client::Psql: return psqlStatement();
        case Client::MariaDb: return mariadbStatement();
        case Client::Isql: return isqlStatement();
        }
        return {};
    }

    // Tokens any server may meet, glued or apart.
    QString common() {
        return one<const char*>({"1", "12.5", ".5", "1e5", "1e+5", "1e", "1.", "0x1F", "a", "a$b", "x$y$", "_z", "SELECT",
                                 "FROM", "BEGIN", "END", "CASE", "WHEN", "THEN", "(1)", ")", ",", "+", "-", "*", "/", "%",
                                 "<>", "=", ".", "'a;b'", "'it''s'", "'--'", "'/*'", "''", "'$a$'", "' -- '", "';'",
                                 "'x\r\ny'", "'x\r\r\ny'"});
    }

    QString psqlToken() {
        switch (pick(4)) {
        case 0:
            return chance(15) ? loneTag() : one<const char*>({"$1", "$2a", "$1e", "1$", "1a$b$", "1e$a$", "$1$a$ $a$", "1$$ $$"});
        case 1:
            return one<const char*>({"E'x\\';y'", "E'\\\\'", "e'a'", "U&'d\\0061t'", "U&\"a;\"", "B'101'", "X'1F'",
                                     "N'x;'", "\"a;b\"", "\"x\"\"y\"", "/* a /* b; */ c; */", "::", "||", "CREATE",
                                     "FUNCTION", "PROCEDURE", "OR", "REPLACE", "ATOMIC", "u&", "ATOMIC"});
        case 2:
            // a dollar-quoted text, a number glued before it at times
            return (chance(30) ? QStringLiteral("1") : QString()) + one<const char*>({"$a$ ; ' $a$", "$$;$b$;$$", "$q$ $a$ ; $q$"});
        default:
            return common();
        }
    }

    // A dollar tag alone opens a text, and mostly the next one closes it: a script that ends
    // inside the text is refused, and compared only up to there.
    QString loneTag() {
        if (m_openTag.isEmpty())
            return m_openTag = one<const char*>({"$$", "$a$", "$b$"});
        return std::exchange(m_openTag, QString());
    }

    QString psqlStatement() {
        QString s;
        if (chance(15))
            s += one<const char*>({"CREATE FUNCTION f() RETURNS int LANGUAGE sql ", "CREATE OR REPLACE PROCEDURE p() ",
                                   "CREATE $1 FUNCTION g() "});
        if (chance(15))
            s += QStringLiteral("BEGIN ATOMIC SELECT 1; SELECT CASE WHEN 1 = 1 THEN 2 END; END ");
        const int n = 1 + pick(8);
        for (int k = 0; k < n; ++k)
            s += psqlToken() + blank();
        return s + (chance(90) ? QStringLiteral(";") : QString()) + blank();
    }

    QString mariadbStatement() {
        QString s;
        if (chance(10))
            s += delimiter(one<const char*>({"//", ";;", "$$", "@@"}));
        else if (chance(8) && m_terminator != u";")
            s += delimiter(QStringLiteral(";"));
        if (chance(10) && m_terminator != u";")
            s += QStringLiteral("CREATE PROCEDURE p() BEGIN SELECT 1; SELECT 'a;b'; END ");
        if (chance(5))
            s += QStringLiteral("--x; ");
        const int n = 1 + pick(8);
        for (int k = 0; k < n; ++k) {
            switch (pick(3)) {
            case 0:
                s += one<const char*>({"\"d;q\"", "'a\\';b'", "\"x\\\"y;\"", "_utf8'x;'", "x'41'", "b'01'", "`a;b`",
                                       "`x``y`", "/*!40000 SELECT ';' */", "/*M!100100 1 */", "--1", "-- -", "@a", "@@b",
                                       "'Тормоз;'", "$x", "1$", "\\N"});
                break;
            default:
                s += common();
                break;
            }
            s += blank();
        }
        m_unended = !chance(90);
        return s + (m_unended ? QString() : m_terminator) + blank();
    }

    // A DELIMITER line, mostly after an ended statement: the split refuses one inside a statement.
    QString delimiter(const QString& to) {
        QString s = m_unended && chance(80) ? m_terminator : QString();
        m_unended = false;
        m_terminator = to;
        return s + QStringLiteral("\nDELIMITER ") + to + u'\n';
    }

    QString isqlStatement() {
        QString s;
        if (chance(10)) {
            const QString term = m_terminator == u";" ? QStringLiteral("^") : QStringLiteral(";");
            s += QStringLiteral("SET TERM ") + term + u' ' + m_terminator + blank();
            m_terminator = term;
        }
        const bool block = chance(10) && m_terminator != u";";
        if (block)
            s += QStringLiteral("EXECUTE BLOCK AS DECLARE x INT; BEGIN x = 1; END ");
        const int n = 1 + pick(8);
        for (int k = 0; k < n; ++k) {
            // isql carries a comment left open at the end of one INPUT file on into the next
            // file: no '/' and '*' glued into one by chance.
            if (s.endsWith(u'/'))
                s += u' ';
            QString t = chance(35) ? one<const char*>({"q'{a;'b}'", "q'!;'!'", "Q'(x;)'", "xq'{';}'", "1q'<;>'",
                                                       "\"a;b\"", "\"x\"\"y\"", "n'x;'", "X'3B'", ":a", "?", "RDB$DATABASE"})
                                   : common();
            if (k == 0 && !block && t == u"?" && chance(80)) // isql's HELP, refused
                t = QStringLiteral(":a");
            s += t;
            s += blank();
        }
        return s + m_terminator + blank();
    }

    // SQLite's statements must prepare, or the shell runs nothing more of their line.
    QString sqliteValue(int depth = 0) {
        switch (depth < 2 ? pick(3) : 0) {
        case 0:
            if (!m_inTrigger && chance(30)) // a trigger takes no variables
                return one<const char*>({"?", "?3", ":a", "@b", "$c", "$d::e(x)", chance(10) ? "$g(y;z)" : "#f"});
            return one<const char*>({"1", "12.5", ".5", "1e5", "1e+5", "1.", "0x1F", "'a;b'", "'it''s'", "'--'", "'/*'",
                                     "'a\rb;'", "\"dq;\"", "x'3b'", "'Тормоз'"});
        case 1:
            return QStringLiteral("CASE WHEN 1 THEN ") + sqliteValue(depth + 1) + QStringLiteral(" ELSE ") +
                   sqliteValue(depth + 1) + QStringLiteral(" END");
        default:
            return u'(' + sqliteValue(depth + 1) + QStringLiteral(" + ") + sqliteValue(depth + 1) + u')';
        }
    }

    QString sqliteSelect() {
        QString s = QStringLiteral("SELECT") + blank() + u' ' + sqliteValue();
        const int n = pick(4);
        for (int k = 0; k < n; ++k) {
            s += blank() + u',' + blank() + sqliteValue();
            if (chance(30))
                s += QStringLiteral(" AS ") + one<const char*>({"[a;b]", "`c;d`", "\"e;f\"", "g$h"});
        }
        return s;
    }

    QString sqliteStatement() {
        QString s;
        if (chance(10)) // the shell's comment line
            s += QStringLiteral("\n#x; '\n");
        if (chance(15)) {
            s += QStringLiteral("CREATE TRIGGER IF NOT EXISTS t%1 AFTER INSERT ON gen BEGIN\n").arg(m_trigger++);
            m_inTrigger = true;
            const int n = 1 + pick(3);
            for (int k = 0; k < n; ++k)
                s += sqliteSelect() + u';' + blank();
            s += QStringLiteral("END");
        } else {
            s += sqliteSelect();
        }
        // The shell takes a line of "go" or "/" alone for ';' where the statement is complete.
        if (chance(10)) {
            m_inTrigger = false;
            return s + QStringLiteral("\n") + one<const char*>({"go", "GO", " / ", "go -- c;"}) + QStringLiteral("\n");
        }
        s += blank() + u';';
        m_inTrigger = false;
        m_afterStatement = true;
        s += chance(50) ? QStringLiteral("\n") : blank();
        m_afterStatement = false;
        return s;
    }

    Client m_client;
    QRandomGenerator m_random;
    QString m_terminator = QStringLiteral(";");
    QString m_openTag;     // psql: the dollar tag of the text a lone one opened
    bool m_unended = false; // mariadb: the last statement went without its terminator
    int m_trigger = 0;
    bool m_inTrigger = false;
    bool m_afterStatement = false;
};

} // namespace

class TestSqlStatementSplitterClients : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void sqliteShell_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addRow("trigger with ';' in its body, # line, bracketed name")
            << QByteArray("CREATE TABLE NOTES(A); CREATE TABLE LOG(A);\nCREATE TABLE KEEPME(A);\n"
                          "CREATE TRIGGER T AFTER INSERT ON NOTES BEGIN\n  INSERT INTO LOG VALUES (';');\n"
                          "  DELETE FROM KEEPME;\nEND;\n# x; DROP TABLE KEEPME;\nINSERT INTO NOTES VALUES (1);\n"
                          "SELECT [a;b] FROM (SELECT 1 AS [a;b]);\nSELECT 'it''s; --', \"x;\" FROM NOTES;\n");
        QTest::addRow("a lone CR in a comment, a Tcl variable, a # line")
            << QByteArray("SELECT 1;\r\n-- a note\rSELECT 2;\r\nSELECT $a(x), 3;\n#x\rSELECT 4;\nSELECT 5;\n");
        QTest::addRow("the shell's own dump") << seed("sqlite3-dump");
    }
    void sqliteShell() { sameAsTheClient(Client::Sqlite); }

    void psqlClient_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addRow("a number before a dollar quote, names glued to numbers, a lone CR")
            << QByteArray("SELECT 1$a$; DROP TABLE keepme; $a$, $a$x$a$;\nSELECT 1 -- x\r, 2;\n"
                          "SELECT $1e'\\'; SELECT 1e$a$; SELECT $1a$b$ ; $b$ $b$;\n");
        QTest::addRow("E-strings, U&, nested comments, BEGIN ATOMIC, a vertical tab")
            << QByteArray("SELECT E'a\\';b', U&'d\\0061t;' /* x /* y; */ z; */;\n"
                          "CREATE FUNCTION tsc_f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; "
                          "SELECT CASE WHEN 1 = 1 THEN 2 END; END;\nSELECT 2;\nSELECT 1;\vSELECT 3;\n");
        QTest::addRow("pg_dump's INSERTs") << seed("pg_dump-inserts");
    }
    void psqlClient() { sameAsTheClient(Client::Psql); }

    void mariadbClient_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addRow("DELIMITER around a procedure, conditional comments, NO_BACKSLASH_ESCAPES")
            << QByteArray("DROP PROCEDURE IF EXISTS TSC_P;\nDELIMITER //\nCREATE PROCEDURE TSC_P() BEGIN\n"
                          "  SELECT 1; SELECT 'a;b';\nEND //\ndelimiter ;\nCALL TSC_P();\n/*!40000 SELECT 4 */;\n"
                          "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_BACKSLASH_ESCAPES' */;\n"
                          "SELECT 'a\\'; SELECT 'b\\', \"c\\\";\n/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n"
                          "SELECT 'd\\';e'; # f; \nSELECT 5 -- g;\n, 6;\nDROP PROCEDURE TSC_P;\n");
        QTest::addRow("comments the client reads its own way")
            << QByteArray("SELECT 1;\r\n-- a note\rSELECT 2;\r\nSELECT 3;\n--x; SELECT 4;\nSELECT 5 --\x01; SELECT 6;\n"
                          "DELIMITER ;; \rSELECT 7;;\nSELECT 8;;\nDELIMITER ;\n");
        QTest::addRow("a comment that opens at a conditional comment's end")
            << QByteArray("SELECT /*!40000 1 */* 2;\nSELECT 3; */ 4;\nSELECT 5;\n");
        QTest::addRow("the client's own dump") << seed("mariadb-dump");
    }
    void mariadbClient() { sameAsTheClient(Client::MariaDb); }

    void isqlClient_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addRow("q-strings, SET TERM, a block")
            << QByteArray("SELECT q'{a;'b}' FROM RDB$DATABASE;\nSELECT xq'{';}' FROM RDB$DATABASE;\n"
                          "SELECT 1 -- a\r, 2 FROM RDB$DATABASE;\n, 3 FROM RDB$DATABASE;\nSET TERM ^ ;\n"
                          "EXECUTE BLOCK AS DECLARE x INT; BEGIN x = 1; END^\nSET TERM ; ^\n"
                          "SELECT 3 FROM RDB$DATABASE /* a /* b */ ;\n");
    }
    void isqlClient() { sameAsTheClient(Client::Isql); }

    void generatedScripts_data() {
        QTest::addColumn<int>("client");
        QTest::addRow("sqlite3") << int(Client::Sqlite);
        QTest::addRow("psql") << int(Client::Psql);
        QTest::addRow("mariadb") << int(Client::MariaDb);
        QTest::addRow("isql") << int(Client::Isql);
    }
    // Scripts from a seed, each split beside what the client sent for it (TARVELO_SPLIT_SCRIPTS
    // sets how many per client).
    void generatedScripts() {
        QFETCH(int, client);
        const Client c = Client(client);
        if (!needs(c))
            return;
        const int count = qEnvironmentVariableIsSet("TARVELO_SPLIT_SCRIPTS") ? qEnvironmentVariableIntValue("TARVELO_SPLIT_SCRIPTS") : 2000;
        QList<QByteArray> scripts;
        for (int i = 0; i < count; ++i)
            scripts << ScriptMaker(c, quint32(i)).script();
        QString why;
        const QList<QStringList> sent = m_clients.sent(c, scripts, &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(sent.size(), scripts.size());
        int differing = 0;
        int refused = 0;
        int statements = 0;
        for (qsizetype i = 0; i < scripts.size(); ++i) {
            const Ours ours = splitterStatements(scripts[i], dialectOf(c));
            statements += int(sent[i].size());
            // A script the split refuses: what it gave before is what the client sent first.
            const bool same = ours.failureLine ? sent[i].mid(0, ours.statements.size()) == ours.statements
                                               : sent[i] == ours.statements;
            refused += ours.failureLine ? 1 : 0;
            if (!same && differing++ < 3)
                qWarning("script %lld differs:\n%s\nclient: %s\nsplit:  %s", qlonglong(i), scripts[i].constData(),
                         qPrintable(sent[i].join(QStringLiteral(" | "))), qPrintable(ours.statements.join(QStringLiteral(" | "))));
        }
        qInfo("%s: %lld scripts, %d statements sent, %d refused by the split, %d differing",
              QTest::currentDataTag(), qlonglong(scripts.size()), statements, refused, differing);
        QCOMPARE(differing, 0);
    }

private:
    // The statements the client sends, in order.
    void sameAsTheClient(Client c) {
        QFETCH(QByteArray, script);
        QVERIFY(!script.isEmpty());
        if (!needs(c))
            return;
        QString why;
        const QList<QStringList> sent = m_clients.sent(c, {script}, &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(sent.size(), 1);
        const Ours ours = splitterStatements(script, dialectOf(c));
        if (ours.statements != sent[0])
            qWarning("client: %s\nsplit:  %s", qPrintable(sent[0].join(QStringLiteral(" | "))),
                     qPrintable(ours.statements.join(QStringLiteral(" | "))));
        QCOMPARE(ours.statements, sent[0]);
        QCOMPARE(ours.failureLine, 0);
    }

    // A run without its servers fails, unless it asked to go without them.
    bool needs(Client c) {
        if (c != Client::Sqlite && testServerConfig(QLatin1String(Clients::variable(c))).isEmpty()) {
            const QString text = noTestServerText(QLatin1String(Clients::variable(c)));
            if (testServersWaived())
                QTest::qSkip(qPrintable(text), __FILE__, __LINE__);
            else
                QTest::qFail(qPrintable(text), __FILE__, __LINE__);
            return false;
        }
        const QString why = m_clients.missing(c);
        if (!why.isEmpty()) {
            QTest::qSkip(qPrintable(why), __FILE__, __LINE__);
            return false;
        }
        return true;
    }

    QTemporaryDir m_dir;
    Clients m_clients{m_dir};
};

TARVELO_TEST_GUILESS_MAIN(TestSqlStatementSplitterClients)
} // namespace sql_statement_splitter_clients
#include "TestSqlStatementSplitterClients.moc"
