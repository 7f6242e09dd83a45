/*
 * Works out from the tokens of one statement whether it changes how later texts and quoted names
 * are read, and to what. Both entry points start from the current reading and use a plain
 * substring search to turn most statements away before the lexer is run. What passes is cut into
 * tokens and matched against a few exact forms of SET; a form that is recognised as relevant but
 * cannot be evaluated comes back as touching the reading with an unknown result. The MySQL side
 * also reads and updates the caller's table of saved modes, so statements must be passed in script
 * order.
 */
#include "sqltools/SqlSessionReading.h"

#include <QList>

namespace {

using Kind = SqlToken::Kind;

// text is a view into the statement, so a token must not outlive the characters it was cut from.
struct Tok {
    Kind kind;
    QStringView text;
    bool escapes;
};

// The statement's tokens without blanks and comments; versioned comments a server may skip
// make uncertain true.
QList<Tok> tokensOf(QStringView s, SqlDialect dialect, const SqlReading& reading, bool* uncertain) {
    SqlLexer lexer(dialect, reading);
    QList<Tok> out;
    for (qsizetype i = 0; i < s.size();) {
        const SqlToken t = lexer.next(s, i, true);
        const QStringView text = s.mid(i, t.end - i);
        i = t.end;
        switch (t.kind) {
        case Kind::Blank:
        case Kind::LineComment:
        case Kind::BlockComment:
        case Kind::ConditionalClose:
            break;
        case Kind::ConditionalOpen: {
            // /*!NNNNN runs on MySQL from that version and on every MariaDB; /*M! only on MariaDB.
            const QStringView digits = text.mid(text.indexOf(u'!') + 1);
            if (text.contains(u'M') || (!digits.isEmpty() && digits.toInt() > 80000))
                *uncertain = true;
            break;
        }
        default:
            out.append({t.kind, text, t.escapes});
        }
    }
    return out;
}

// Matches bare words alone: the same letters inside a quoted text or a quoted name do not count.
bool is(const Tok& t, const char* word) {
    return t.kind == Kind::Word && t.text.compare(QLatin1StringView(word), Qt::CaseInsensitive) == 0;
}

bool isSymbol(const Tok& t, char16_t c) {
    return t.kind == Kind::Symbol && t.text.size() == 1 && t.text[0] == c;
}

// A quoted text's content, or nothing when it holds an escape.
bool textValue(const Tok& t, QString* out) {
    if (t.kind != Kind::Text || t.text.size() < 2 || (t.text[0] != u'\'' && t.text[0] != u'"'))
        return false;
    // Escapes are not decoded here; a backslash that would act as one makes the value unknown to
    // the caller.
    if (t.escapes && t.text.contains(u'\\'))
        return false;
    // A doubled quote stands for one: 'a''b' gives a'b.
    const QChar q = t.text[0];
    *out = t.text.mid(1, t.text.size() - 2).toString().replace(QString(2, q), QString(q));
    return true;
}

// PostgreSQL's reading of a boolean setting; 0: not one.
int pgBool(QString v) {
    v = v.toLower();
    // Every text starts with the empty one, so without this the prefix tests below would read an
    // empty value as on.
    if (v.isEmpty())
        return 0;
    // Any prefix of true or yes will do, such as t or ye. A lone o fits neither side and ends as
    // 0.
    if (v == u"on" || v == u"1" || QStringLiteral("true").startsWith(v) || QStringLiteral("yes").startsWith(v))
        return 1;
    if (v == u"of" || v == u"off" || v == u"0" || QStringLiteral("false").startsWith(v) ||
        QStringLiteral("no").startsWith(v))
        return -1;
    return 0;
}

SqlReadingChange postgresql(QStringView s, const SqlReading& current) {
    SqlReadingChange change;
    change.reading = current;
    const QStringView head = s.left(8);
    if (!head.startsWith(QLatin1StringView("RESET"), Qt::CaseInsensitive) &&
        !head.startsWith(QLatin1StringView("DISCARD"), Qt::CaseInsensitive) &&
        !s.contains(QLatin1StringView("standard_conforming_strings"), Qt::CaseInsensitive))
        return change;
    bool uncertain = false;
    const QList<Tok> t = tokensOf(s, SqlDialect::PostgreSql, current, &uncertain);
    if (t.isEmpty())
        return change;
    // RESET ALL and DISCARD ALL put every setting back to the session's own default.
    if ((is(t[0], "RESET") || is(t[0], "DISCARD")) && t.size() == 2 && is(t[1], "ALL")) {
        change.touches = true;
        change.known = false;
        return change;
    }
    if (!s.contains(QLatin1StringView("standard_conforming_strings"), Qt::CaseInsensitive) || is(t[0], "SHOW"))
        return change;
    // From here the answer is "set, value unknown" until the whole form has matched, so each early
    // return below leaves the caller warned.
    change.touches = true;
    change.known = false;
    qsizetype i = 1;
    if (!is(t[0], "SET"))
        return change;
    if (i < t.size() && is(t[i], "SESSION"))
        ++i;
    // The value must be the last token. In SET SESSION standard_conforming_strings = off, i is 2
    // and the value is token 4 of 0 to 4. SET LOCAL, or a list of values, does not fit and stays
    // unknown.
    if (i + 2 != t.size() - 1 || !is(t[i], "standard_conforming_strings") ||
        !(is(t[i + 1], "TO") || isSymbol(t[i + 1], u'=')))
        return change;
    const Tok& v = t[i + 2];
    QString value;
    if (v.kind == Kind::Word || v.kind == Kind::Number)
        value = v.text.toString();
    else if (!textValue(v, &value) || v.text[0] != u'\'')
        return change;
    if (is(v, "DEFAULT"))
        return change;
    const int b = pgBool(value);
    if (b == 0)
        return change;
    change.known = true;
    // The sense is reversed: with the setting off (b is -1) a backslash in an ordinary text is an
    // escape.
    change.reading.backslashEscapes = b < 0;
    return change;
}

// An assignment replaces the whole list of modes, so the reading is built afresh instead of from
// the current one. STRICT_TRANS_TABLES,ANSI_QUOTES gives backslash escapes and ANSI quotes both.
SqlReading mysqlModes(const QString& modes) {
    SqlReading r;
    r.backslashEscapes = true;
    for (QString m : modes.split(u',')) {
        m = m.trimmed().toUpper();
        if (m == u"NO_BACKSLASH_ESCAPES")
            r.backslashEscapes = false;
        else if (m == u"ANSI_QUOTES" || m == u"ANSI" || m == u"DB2" || m == u"MAXDB" || m == u"MSSQL" ||
                 m == u"ORACLE" || m == u"POSTGRESQL")
            r.ansiQuotes = true;
    }
    return r;
}

// A statement that runs a text as a statement (EXECUTE of a prepared one, EXECUTE IMMEDIATE) may
// set sql_mode without naming it. A definition only keeps it. (A routine, whose own SET comes
// with its definition, shows in the server's answer: the import stops there.)
bool executesText(QStringView s, const SqlReading& current) {
    if (!s.contains(QLatin1StringView("EXECUTE"), Qt::CaseInsensitive))
        return false;
    bool uncertain = false;
    const QList<Tok> t = tokensOf(s, SqlDialect::MySql, current, &uncertain);
    if (t.isEmpty() || is(t[0], "CREATE") || is(t[0], "ALTER") || is(t[0], "DROP"))
        return false;
    for (const Tok& k : t)
        if (is(k, "EXECUTE"))
            return true;
    return false;
}

SqlReadingChange mysql(QStringView s, const SqlReading& current, QHash<QString, SqlReading>* vars) {
    SqlReadingChange change;
    change.reading = current;
    if (executesText(s, current)) {
        change.touches = true;
        change.known = false;
        return change;
    }
    if (!s.contains(QLatin1StringView("sql_mode"), Qt::CaseInsensitive))
        return change;
    bool uncertain = false;
    const QList<Tok> t = tokensOf(s, SqlDialect::MySql, current, &uncertain);
    change.touches = true;
    change.known = false;
    if (t.isEmpty() || !is(t[0], "SET"))
        return change;
    // Follows the assignments from left to right. In SET @OLD=@@sql_mode, sql_mode='ANSI' the
    // variable old gets the reading from before, and ANSI quotes apply only after it.
    SqlReading reading = current;
    bool touched = false;
    qsizetype i = 1;
    while (i < t.size()) {
        // The target: @var, @@[scope.]name, [scope] name.
        QString userVar;
        QString scope;
        QStringView name;
        // The lexer's @@ is matched as two symbols. For @@SESSION.sql_mode the first step lands on
        // SESSION, the dot behind it makes that the scope, and the second lands on the name.
        if (isSymbol(t[i], u'@') && i + 1 < t.size() && isSymbol(t[i + 1], u'@')) {
            i += 2;
            if (i + 2 < t.size() && isSymbol(t[i + 1], u'.')) {
                scope = t[i].text.toString().toUpper();
                i += 2;
            }
            if (i >= t.size())
                return change;
            name = t[i++].text;
        } else if (isSymbol(t[i], u'@') && i + 1 < t.size()) {
            userVar = t[i + 1].text.toString().toLower();
            i += 2;
        } else {
            if (t[i].kind == Kind::Word && i + 1 < t.size() && t[i + 1].kind == Kind::Word &&
                (is(t[i], "GLOBAL") || is(t[i], "SESSION") || is(t[i], "LOCAL") || is(t[i], "PERSIST") ||
                 is(t[i], "PERSIST_ONLY")))
                scope = t[i++].text.toString().toUpper();
            name = t[i++].text;
        }
        // Accepts := as well as =.
        if (i < t.size() && isSymbol(t[i], u':'))
            ++i;
        if (i >= t.size() || !isSymbol(t[i], u'='))
            return change;
        ++i;
        // The value: up to a comma outside parentheses.
        const qsizetype from = i;
        // The comma in CONCAT(@@sql_mode, ',ANSI') is met at depth 1 and does not end the value.
        // The call is then too long for the known forms, and the mode becomes unknown.
        int depth = 0;
        while (i < t.size() && !(depth == 0 && isSymbol(t[i], u','))) {
            depth += isSymbol(t[i], u'(') ? 1 : isSymbol(t[i], u')') ? -1 : 0;
            ++i;
        }
        const QList<Tok> value = t.mid(from, i - from);
        ++i; // the comma
        // @@sql_mode, @@session.sql_mode: the session's own
        const bool sessionMode = (value.size() == 3 && isSymbol(value[0], u'@') && isSymbol(value[1], u'@') &&
                                  is(value[2], "sql_mode")) ||
                                 (value.size() == 5 && isSymbol(value[0], u'@') && isSymbol(value[1], u'@') &&
                                  (is(value[2], "SESSION") || is(value[2], "LOCAL")) && isSymbol(value[3], u'.') &&
                                  is(value[4], "sql_mode"));
        if (!userVar.isEmpty()) {
            // A variable given anything else, or given the mode where the assignment may be
            // skipped, is forgotten, so that restoring from it later counts as unknown instead of
            // yielding a stale reading.
            if (sessionMode && !uncertain)
                vars->insert(userVar, reading);
            else
                vars->remove(userVar);
            continue;
        }
        // These scopes leave the running session's own mode as it is.
        if (name.compare(QLatin1StringView("sql_mode"), Qt::CaseInsensitive) != 0 || scope == u"GLOBAL" ||
            scope == u"PERSIST" || scope == u"PERSIST_ONLY")
            continue;
        touched = true;
        if (uncertain)
            return change;
        QString modes;
        if (sessionMode) {
            continue;
        } else if (value.size() == 2 && isSymbol(value[0], u'@') && vars->contains(value[1].text.toString().toLower())) {
            // Restores a saved mode; a variable not in vars falls through to the unknown case.
            reading = vars->value(value[1].text.toString().toLower());
        } else if (value.size() == 1 && textValue(value[0], &modes)) {
            reading = mysqlModes(modes);
        } else if (value.size() == 1 && value[0].kind == Kind::Word && !is(value[0], "DEFAULT")) {
            reading = mysqlModes(value[0].text.toString());
        } else {
            return change;
        }
    }
    // A statement that only saved the mode into a variable ends with touches false, though vars
    // has changed.
    change.touches = touched;
    change.known = true;
    change.reading = reading;
    return change;
}

} // namespace

SqlReadingChange postgresReadingChange(QStringView statement, const SqlReading& current) {
    return postgresql(statement, current);
}

// vars is used without a null check, and must be the same table for the whole session for a saved
// mode to be found again.
SqlReadingChange mysqlReadingChange(QStringView statement, const SqlReading& current,
                                    QHash<QString, SqlReading>* vars) {
    return mysql(statement, current, vars);
}
