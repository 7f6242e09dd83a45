/*
 * Turns a connection string into a list of key and value attributes and writes such lists back as
 * text, in two nested syntaxes. Reading goes through parse, with parseOuter choosing the syntax of
 * the top level. From there toOdbc and driverName flatten the list to ODBC attributes, while
 * withPassword and withoutPassword replace values and write the levels back. The writers enclose
 * and double exactly what parse undoes, so the two sides must change together.
 */
#include "catalogue/CatalogueConnectionString.h"

namespace CatalogueConnectionString {

namespace {

// Declared ahead because replacePasswords calls it before its definition further down.
QList<Attribute> parseOuter(const QString& text);

const QString ExtendedProperties = QStringLiteral("Extended Properties");

bool sameKey(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isPasswordKey(const QString& key) {
    return sameKey(key, QStringLiteral("PWD")) || sameKey(key, QStringLiteral("Password"));
}

// Keys are never enclosed, so only those that survive bare are written. An empty key fails too.
// Both writers drop an attribute whose key fails: "=x" parses to an attribute but is gone from the
// written text.
bool plainKey(const QString& key) {
    if (key.isEmpty())
        return false;
    for (QChar c : key) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('_') || c == QLatin1Char('-')))
            return false;
    }
    return true;
}

// An OLE DB level value: in double quotes (doubled inside) when it would not survive bare.
QString oledbValue(const QString& v) {
    // A leading '{' counts because parse would take it for an enclosed value, and blanks at the
    // ends because parse trims bare values. The value a"b becomes "a""b".
    const bool needs = v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\'')) ||
                       v.startsWith(QLatin1Char('{')) || v != v.trimmed();
    if (!needs)
        return v;
    QString q = v;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Encloses in every case, unlike odbcValue. A name A}B becomes {A}}B}, which parse reads back as
// A}B.
QString bracedDriver(const QString& driver) {
    QString d = driver;
    d.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + d + QLatin1Char('}');
}

QString writeOdbc(const QList<Attribute>& attributes) {
    QStringList parts;
    for (const Attribute& a : attributes) {
        if (!plainKey(a.key))
            continue;
        const QString v = sameKey(a.key, QStringLiteral("Driver")) ? bracedDriver(a.value) : odbcValue(a.value);
        parts << a.key + QLatin1Char('=') + v;
    }
    return parts.join(QLatin1Char(';'));
}

// Writes the settings form back from its outer attributes; Extended Properties holds ODBC text.
QString writeOuter(const QList<Attribute>& outer) {
    QStringList parts;
    for (const Attribute& a : outer) {
        if (!plainKey(a.key))
            continue;
        if (sameKey(a.key, ExtendedProperties)) {
            // The inner text is parsed and rewritten, so its values are enclosed afresh. Its
            // double quotes are then doubled for the outer level: {a"b} is written as {a""b}, and
            // the outer parse halves the quotes again before the inner one runs.
            QString inner = writeOdbc(parse(a.value, Syntax::Odbc));
            inner.replace(QLatin1String("\""), QLatin1String("\"\""));
            parts << a.key + QStringLiteral("=\"") + inner + QLatin1Char('"');
        } else {
            parts << a.key + QLatin1Char('=') + oledbValue(a.value);
        }
    }
    return parts.join(QLatin1Char(';'));
}

// Every password attribute, wherever it stands: Password and PWD outside and inside Extended
// Properties.
QString replacePasswords(const QString& connectionString, const QString& password) {
    QList<Attribute> outer = parseOuter(connectionString);
    bool found = false;
    // Only the flag matters here. Without Extended Properties there is a single level, and it is
    // written with ODBC enclosing even if the text names a provider.
    value(outer, ExtendedProperties, &found);
    if (!found) {
        for (Attribute& a : outer) {
            if (isPasswordKey(a.key))
                a.value = password;
        }
        return writeOdbc(outer);
    }
    for (Attribute& a : outer) {
        if (isPasswordKey(a.key)) {
            a.value = password;
        } else if (sameKey(a.key, ExtendedProperties)) {
            QList<Attribute> inner = parse(a.value, Syntax::Odbc);
            for (Attribute& i : inner) {
                if (isPasswordKey(i.key))
                    i.value = password;
            }
            a.value = writeOdbc(inner);
        }
    }
    return writeOuter(outer);
}

} // namespace

// Walks the text once, with i at the start of the next piece. A piece is skipped for want of '=',
// read as an enclosed value up to its closing mark, or read bare up to ';'. Keys are trimmed but
// not checked, and duplicates stay in text order.
QList<Attribute> parse(const QString& text, Syntax syntax) {
    QList<Attribute> out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && (text.at(i) == QLatin1Char(';') || text.at(i).isSpace()))
            ++i;
        if (i >= n)
            break;
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        // In "junk;UID=a" eq is 8 and semi is 4, so the first piece has no '=' of its own and
        // reading resumes at 5.
        const qsizetype semi = text.indexOf(QLatin1Char(';'), i);
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A piece without '=' is no attribute.
            i = semi < 0 ? n : semi + 1;
            continue;
        }
        Attribute a;
        a.key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && text.at(i) == QLatin1Char(' '))
            ++i;
        // At the end of the text the null character matches no opening mark, so a final "PWD="
        // takes the bare branch and gets an empty value.
        const QChar open = i < n ? text.at(i) : QChar();
        if (open == QLatin1Char('{') ||
            (syntax == Syntax::OleDb && (open == QLatin1Char('"') || open == QLatin1Char('\'')))) {
            const QChar close = open == QLatin1Char('{') ? QLatin1Char('}') : open;
            ++i;
            while (i < n) {
                // Two closing marks in a row stand for one, so {a}}b} yields a}b. A single one
                // ends the value; if none comes, the value runs to the end of the text, any ';'
                // included.
                if (text.at(i) == close) {
                    if (i + 1 < n && text.at(i + 1) == close) {
                        a.value += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                a.value += text.at(i++);
            }
            // Anything between the closing mark and the next ';' is not part of the value.
            const qsizetype next = text.indexOf(QLatin1Char(';'), i);
            i = next < 0 ? n : next + 1;
        } else {
            // semi was found before the value was read and lies after '=', so it ends a bare
            // value. Without one, i becomes n + 1, which ends the loop.
            const qsizetype end = semi < 0 ? n : semi;
            a.value = text.mid(i, end - i).trimmed();
            i = end + 1;
        }
        out << a;
    }
    return out;
}

namespace {
// The settings form (a provider or Extended Properties) follows OLE DB's rules, where quotes
// enclose values too; anything else is an ODBC string, where only braces do.
QList<Attribute> parseOuter(const QString& text) {
    // The OLE DB reading decides which syntax applies, and its result is kept only if one of the
    // two keys turns up. The choice matters for PWD='a;b': OLE DB gives a;b, while ODBC gives 'a
    // and drops the rest as a piece without '='.
    const QList<Attribute> oledb = parse(text, Syntax::OleDb);
    bool provider = false, extended = false;
    value(oledb, QStringLiteral("Provider"), &provider);
    value(oledb, ExtendedProperties, &extended);
    return provider || extended ? oledb : parse(text, Syntax::Odbc);
}
} // namespace

QList<Attribute> attributes(const QString& connectionString) {
    return parseOuter(connectionString);
}

// The first match wins when a key occurs twice. The flag is written on both outcomes, so a caller
// can reuse one flag for several lookups.
QString value(const QList<Attribute>& attributes, const QString& key, bool* found) {
    for (const Attribute& a : attributes) {
        if (sameKey(a.key, key)) {
            if (found)
                *found = true;
            return a.value;
        }
    }
    if (found)
        *found = false;
    return {};
}

QString odbcValue(const QString& v) {
    // A quote at either end would open or close a quoted value for a reader of the OLE DB form,
    // and blanks at the ends would be trimmed away.
    auto quoteOrBlank = [](QChar c) { return c == QLatin1Char('\'') || c == QLatin1Char('"') || c.isSpace(); };
    if (!(v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('{')) || v.contains(QLatin1Char('}')) ||
          v.contains(QLatin1Char('"')) || (!v.isEmpty() && (quoteOrBlank(v.front()) || quoteOrBlank(v.back())))))
        return v;
    // Only '}' needs doubling, as parse looks for nothing else inside braces. The value a;b}
    // becomes {a;b}}}.
    QString q = v;
    q.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + q + QLatin1Char('}');
}

// Extended Properties, when present, supplies the ODBC part, and the outer level only fills in a
// missing user or password. Otherwise the outer attributes are used themselves, with their OLE DB
// names changed to ODBC ones.
static QList<Attribute> odbcAttributes(const QString& connectionString) {
    const QList<Attribute> outer = parseOuter(connectionString);
    bool hasExtended = false;
    const QString extended = value(outer, ExtendedProperties, &hasExtended);
    QList<Attribute> attrs;
    if (hasExtended) {
        attrs = parse(extended, Syntax::Odbc);
        bool has = false;
        // A key that is present but empty counts as present: with PWD= inside and Password=x
        // outside, the password stays empty.
        value(attrs, QStringLiteral("UID"), &has);
        const QString user = value(outer, QStringLiteral("User ID"));
        if (!has && !user.isEmpty())
            attrs << Attribute{QStringLiteral("UID"), user};
        value(attrs, QStringLiteral("PWD"), &has);
        const QString password = value(outer, QStringLiteral("Password"));
        if (!has && !password.isEmpty())
            attrs << Attribute{QStringLiteral("PWD"), password};
        return attrs;
    }
    for (const Attribute& a : outer) {
        if (sameKey(a.key, QStringLiteral("Provider")) || sameKey(a.key, QStringLiteral("Persist Security Info")))
            continue;
        // For example, "Provider=P;Data Source=S;User ID=u" comes out as DSN=S and UID=u, in the
        // order of the text.
        if (sameKey(a.key, QStringLiteral("User ID")))
            attrs << Attribute{QStringLiteral("UID"), a.value};
        else if (sameKey(a.key, QStringLiteral("Password")))
            attrs << Attribute{QStringLiteral("PWD"), a.value};
        else if (sameKey(a.key, QStringLiteral("Data Source")))
            attrs << Attribute{QStringLiteral("DSN"), a.value};
        else
            attrs << a;
    }
    return attrs;
}

QString toOdbc(const QString& connectionString) {
    return writeOdbc(odbcAttributes(connectionString));
}

QString driverName(const QString& connectionString) {
    return value(odbcAttributes(connectionString), QStringLiteral("Driver")).trimmed();
}

// A string that names just a data source has no Driver attribute, so this is false for it;
// CatalogueConnection asks the open connection for its driver name as well.
bool isSqliteDriver(const QString& connectionString) {
    return driverName(connectionString).startsWith(QLatin1String("SQLite"), Qt::CaseInsensitive);
}

QString build(const QString& driver, const QString& database, const QString& login, const QString& password,
              const QString& provider) {
    const QString d = driver.trimmed(), db = database.trimmed(), l = login.trimmed(), p = password.trimmed();
    // The values are enclosed for the ODBC level first, and the quotes of the whole inner text are
    // doubled afterwards for the outer level; the other order would leave quotes added later
    // undoubled.
    QString inner = QStringLiteral("Driver=") + bracedDriver(d) + QStringLiteral(";Database=") + odbcValue(db) +
                    QStringLiteral(";UID=") + odbcValue(l) + QStringLiteral(";PWD=") + odbcValue(p);
    inner.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QStringLiteral("Provider=") + oledbValue(provider.trimmed()) + QStringLiteral(";Password=") + oledbValue(p) +
           QStringLiteral(";User ID=") + oledbValue(l) + QStringLiteral(";Extended Properties=\"") + inner +
           QLatin1Char('"');
}

// The attribute itself stays, as "PWD=", which gives withPassword a place to put the password
// back. The text is rewritten from its attributes, so pieces without '=' and spare blanks
// disappear.
QString withoutPassword(const QString& connectionString) {
    return replacePasswords(connectionString, QString());
}

// Fills password attributes that already exist and adds none, so a string without Password or PWD
// gains no password here.
QString withPassword(const QString& connectionString, const QString& password) {
    return replacePasswords(connectionString, password);
}

} // namespace CatalogueConnectionString
