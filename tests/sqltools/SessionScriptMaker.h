#pragma once

// Scripts made from a seed for the comparisons of the import with the target's own client, each
// on keys of its own of a table its file makes: statements that fail in mid-line, keys and texts
// that conflict (in SQLite under every conflict clause), the script's own transactions and
// savepoints, texts that run over a CR LF, statements over several lines. Wide, for isql, they
// also draw on what isql runs otherwise than the server: its own commands, definitions beside the
// open transaction, vertical tabs and form feeds, texts over the server's limit.
#include "SqlScriptClients.h"

#include <QRandomGenerator>

namespace script_clients {

class SessionScriptMaker {
public:
    SessionScriptMaker(Kind k, quint32 seed, bool wide = false)
        : m_k(k), m_random(seed), m_wide(wide && k == Kind::Firebird) {}

    // The table of the file's scripts.
    QByteArray table(const QString& name) {
        m_table = name;
        return (create() + QStringLiteral(";\n")).toUtf8();
    }
    // Script n on keys from 10 * n (its side tables, sequence and index named after n).
    QByteArray script(const QString& table, int n) {
        m_table = table;
        m_keys = 10 * n;
        m_n = n;
        m_pieces.clear();
        m_made[0] = m_made[1] = false;
        const int statements = 4 + pick(12);
        for (int i = 0; i < statements; ++i) {
            Piece p;
            p.text = statement();
            p.end = end();
            if (m_wide) {
                p.definition = m_definition;
                p.autoDdl = p.text.startsWith(QLatin1String("SET AUTO"));
                p.shortText = std::exchange(m_shortText, QString());
                p.text = spiced(p.text);
            }
            m_pieces << p;
        }
        return changed(None);
    }

    // The last script with kinds of what it draws on taken out (Change flags), to tell what makes
    // a run differ. DefinitionsAlone: AUTODDL stays on, and the open transaction is committed
    // before each definition, so that isql's transaction for definitions has none beside it.
    enum Change { None = 0, PageBreaksAsSpaces = 1, ShortTexts = 2, DefinitionsAlone = 4 };
    QByteArray changed(int changes) const {
        QString s;
        for (const Piece& p : m_pieces) {
            if (changes & DefinitionsAlone && p.autoDdl)
                continue;
            QString text = changes & ShortTexts && !p.shortText.isEmpty() ? p.shortText : p.text;
            QString end = p.end;
            if (changes & PageBreaksAsSpaces) {
                for (QString* t : {&text, &end})
                    t->replace(u'\v', u' ').replace(u'\f', u' ');
            }
            if (changes & DefinitionsAlone && p.definition)
                s += QStringLiteral("COMMIT;\n");
            s += text + end;
        }
        return s.toUtf8();
    }

private:
    struct Piece {
        QString text;
        QString end;
        bool definition = false;
        bool autoDdl = false; // SET AUTODDL
        QString shortText;    // a long text's statement with a short one
    };

    int pick(int n) { return int(m_random.bounded(n)); }
    bool chance(int percent) { return pick(100) < percent; }
    template <class T> T one(std::initializer_list<T> items) { return items.begin()[pick(int(items.size()))]; }
    bool lite() const { return m_k == Kind::Sqlite; }
    QLatin1StringView conflict() { return QLatin1StringView(one({"ROLLBACK", "ABORT", "FAIL", "IGNORE", "REPLACE"})); }

    QString create() {
        if (m_wide)
            return QStringLiteral("CREATE TABLE %1 (ID INT NOT NULL PRIMARY KEY, T VARCHAR(40), B BLOB SUB_TYPE TEXT)")
                .arg(m_table);
        if (!lite())
            return QStringLiteral("CREATE TABLE %1 (ID INT NOT NULL PRIMARY KEY, T VARCHAR(40))").arg(m_table);
        return QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, T TEXT UNIQUE ON CONFLICT %2)")
            .arg(m_table, conflict());
    }
    // Most statements end their line; some share it with the next, which a failure there drops
    // in sqlite3.
    QString end() {
        switch (pick(8)) {
        case 0:
        case 1: return QStringLiteral("; ");
        case 2: return QStringLiteral(";\r\n");
        case 3: return lite() && chance(30) ? QStringLiteral("\ngo\n") : QStringLiteral(";\n");
        default: return QStringLiteral(";\n");
        }
    }
    // Texts other scripts use too, or one of the script's own.
    QString text() {
        if (chance(50))
            return QStringLiteral("'t%1'").arg(key());
        return QLatin1String(one({"'a'", "'b'", "'it''s'", "'x\r\ny'", "'c;d'"}));
    }
    QString statement() {
        m_definition = false;
        if (m_wide && chance(50))
            return isqlStatement();
        const QString t = m_table;
        switch (pick(14)) {
        case 0:
            return QStringLiteral("INSERT INTO NOPE VALUES (1)");
        case 1:
            return QStringLiteral("UPDATE %1 SET T = %2 WHERE ID = %3").arg(t, text()).arg(key());
        case 2:
            return QStringLiteral("DELETE FROM %1 WHERE ID = %2").arg(t).arg(key());
        case 3:
            return m_k == Kind::MariaDb    ? QStringLiteral("START TRANSACTION")
                   : m_k == Kind::Firebird ? QStringLiteral("SET TRANSACTION")
                                           : QStringLiteral("BEGIN");
        case 4:
            return QStringLiteral("COMMIT");
        case 5:
            return QStringLiteral("ROLLBACK");
        case 6:
            return QStringLiteral("SAVEPOINT S%1").arg(pick(2));
        case 7:
            return (lite() ? QStringLiteral("ROLLBACK TO S%1") : QStringLiteral("ROLLBACK TO SAVEPOINT S%1")).arg(pick(2));
        case 8:
            return m_k == Kind::Firebird ? QStringLiteral("SELECT 1 FROM RDB$DATABASE") : QStringLiteral("SELECT 1");
        default: {
            const QString verb =
                lite() && chance(25) ? QStringLiteral("INSERT OR ") + conflict() : QStringLiteral("INSERT");
            return QStringLiteral("%1 INTO %2 (ID, T) VALUES (%3,%4%5)")
                .arg(verb, t)
                .arg(key())
                .arg(chance(20) ? QStringLiteral("\n") : QStringLiteral(" "), text());
        }
        }
    }

    // isql's own commands, its transactions' statements and definitions on the script's side
    // tables (made first, mostly, then used, dropped at times while the transaction holds them).
    QString isqlStatement() {
        const int side = pick(2);
        const QString u = QStringLiteral("U%1_%2").arg(m_n).arg(side);
        const QString q = QStringLiteral("Q%1").arg(m_n);
        switch (pick(12)) {
        case 0:
        case 1:
        case 2:
        case 3:
            return sideTable(side, u);
        case 4:
            m_definition = true;
            return one<QString>({QStringLiteral("CREATE SEQUENCE %1").arg(q),
                                 QStringLiteral("CREATE GENERATOR %1").arg(q),
                                 QStringLiteral("SET GENERATOR %1 TO %2").arg(q).arg(pick(9)),
                                 QStringLiteral("ALTER SEQUENCE %1 RESTART WITH %2").arg(q).arg(pick(9)),
                                 QStringLiteral("DROP SEQUENCE %1").arg(q)});
        case 5:
            return one<QString>(
                {QStringLiteral("SET TRANSACTION"), QStringLiteral("SET TRANSACTION READ COMMITTED"),
                 QStringLiteral("SET TRANSACTION NO WAIT"), QStringLiteral("SET TRANSACTION READ COMMITTED NO WAIT"),
                 chance(30) ? QStringLiteral("SET TRANSACTION READ ONLY") : QStringLiteral("SET TRANS")});
        case 6:
            return QLatin1String(
                one({"COMMIT RETAIN", "COMMIT WORK", "ROLLBACK WORK", "ROLLBACK RETAIN", "COMMIT", "ROLLBACK"}));
        case 7:
            return one<QString>({QStringLiteral("SAVEPOINT S%1").arg(pick(2)),
                                 QStringLiteral("RELEASE SAVEPOINT S%1").arg(pick(2)),
                                 QStringLiteral("ROLLBACK TO SAVEPOINT S%1").arg(pick(2)),
                                 QStringLiteral("ROLLBACK WORK TO S%1").arg(pick(2))});
        case 8:
            return QLatin1String(
                one({"SET AUTODDL ON", "SET AUTODDL OFF", "SET AUTODDL", "SET AUTO OFF", "SET AUTODDL OFF"}));
        case 9:
            if (chance(25))
                return QLatin1String(one({"SET BAIL ON", "SET BAIL"}));
            if (chance(25))
                return longText();
            [[fallthrough]];
        case 10:
            return QStringLiteral("INSERT INTO %1 (A) VALUES (NEXT VALUE FOR %2)").arg(u, q);
        default:
            return m_made[side] ? QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(u).arg(key())
                                : QStringLiteral("SELECT COUNT(*) FROM %1").arg(u);
        }
    }

    QString sideTable(int side, const QString& u) {
        m_definition = true;
        if (!m_made[side] && chance(70)) {
            m_made[side] = true;
            return QStringLiteral("%1 TABLE %2 (A INTEGER)").arg(QLatin1String(chance(75) ? "CREATE" : "RECREATE"), u);
        }
        switch (pick(8)) {
        case 0:
        case 1:
            m_definition = false;
            return QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(u).arg(key());
        case 2:
            m_definition = false;
            return QStringLiteral("DELETE FROM %1").arg(u);
        case 3:
            return QStringLiteral("ALTER TABLE %1 ADD C%2 INTEGER").arg(u).arg(pick(3));
        case 4:
            return QStringLiteral("CREATE INDEX X%1 ON %1 (A)").arg(u);
        case 5:
            return QStringLiteral("COMMENT ON TABLE %1 IS 'side %2'").arg(u).arg(pick(3));
        case 6:
            return QStringLiteral("RECREATE TABLE %1 (A INTEGER)").arg(u);
        default:
            m_made[side] = false;
            return QStringLiteral("DROP TABLE %1").arg(u);
        }
    }

    // A text for the BLOB column as the CSV converter writes it, a few over the server's limit
    // of a literal (65,535 bytes), in ASCII or in letters of two bytes.
    QString longText() {
        const int bytes = one({200, 32767, 65535, 65536, 80000});
        const bool twoBytes = chance(40);
        const QString value = twoBytes ? QString(bytes / 2, QChar(0x0416)) : QString(bytes, u'x');
        // A key of its own: no other statement's failure or success decides whether it fits.
        const int id = m_keys + 6 + pick(3);
        const QString head = QStringLiteral("INSERT INTO \"%1\" (\"ID\", \"B\") VALUES (%2, ").arg(m_table).arg(id);
        m_shortText = head + QStringLiteral("'short')");
        return head + u'\'' + value + QStringLiteral("')");
    }

    // A vertical tab or form feed before or after a statement or between its words: neither is a
    // blank to isql's reading of its own commands, nor to the server.
    QString spiced(QString s) {
        if (!chance(25))
            return s;
        const QChar page = one({u'\v', u'\f'});
        switch (pick(3)) {
        case 0:
            return page + s;
        case 1:
            return s + page;
        default: {
            QList<qsizetype> spaces;
            for (qsizetype i = 0; i < s.size() && s[i] != u'\''; ++i)
                if (s[i] == u' ')
                    spaces << i;
            if (spaces.isEmpty())
                return s + page;
            s[spaces[pick(int(spaces.size()))]] = page;
            return s;
        }
        }
    }

    int key() { return m_keys + 1 + pick(5); }

    Kind m_k;
    QRandomGenerator m_random;
    bool m_wide;
    QString m_table;
    int m_keys = 0;
    int m_n = 0;
    QList<Piece> m_pieces;
    bool m_definition = false;
    bool m_made[2] = {false, false};
    QString m_shortText;
};

} // namespace script_clients
