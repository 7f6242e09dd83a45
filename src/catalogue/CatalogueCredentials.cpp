/*
 * Keeps catalogue passwords in a file of their own, puts them back into connection strings and
 * masks them in messages. load and store handle the file, and both stored values are always
 * written together, so a caller that changes one must load the other first. moveOutOfSettings does
 * so when it empties the settings file. masked combines the stored passwords with a process-wide
 * list that rememberPasswordsOf fills.
 */
#include "catalogue/CatalogueCredentials.h"

#include "catalogue/CatalogueConnectionString.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"

#include <QFile>

#include <algorithm>

namespace CatalogueCredentials {

namespace {

const QString Section = QStringLiteral("SET_QVR");
const QString PassKey = QStringLiteral("PASS");
const QString ConnectionKey = QStringLiteral("CONNECTIONSTRING_PASSWORD");
constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

QString filePath() {
    return ProgramFolder::file(QString::fromLatin1(FileName));
}

// A file that cannot be loaded is no error here: both values come back empty, as they do for a
// missing file.
Stored load() {
    IniFile ini(filePath());
    Stored s;
    if (!ini.load())
        return s;
    s.pass = ini.readString(Section, PassKey);
    s.connectionPassword = ini.readString(Section, ConnectionKey);
    return s;
}

bool store(const Stored& values, QString* error) {
    const QString path = filePath();
    // Owner-only before anything is written, and the settings layer writes its new file so.
    QFile f(path);
    // A missing file is created empty first, because permissions can only be set on a file that
    // exists.
    if (!f.exists()) {
        if (!f.open(QIODevice::WriteOnly)) {
            if (error)
                *error = f.errorString();
            return false;
        }
        f.close();
    }
    if (!f.setPermissions(OwnerOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    IniFile ini(path);
    ini.setOwnerOnly(true);
    ini.load();
    ini.writeString(Section, PassKey, values.pass);
    ini.writeString(Section, ConnectionKey, values.connectionPassword);
    if (!ini.save(error))
        return false;
    // Set again on the path because saving may have put a new file there.
    QFile::setPermissions(path, OwnerOnly);
    return true;
}

namespace {
// Every non-empty password attribute of the string, outside and inside Extended Properties.
QStringList passwordsOf(const QString& connectionString) {
    using namespace CatalogueConnectionString;
    // Without Extended Properties the inner text is empty and parses to no attributes, so only the
    // outer level counts.
    const QList<Attribute> outer = attributes(connectionString);
    const QList<Attribute> inner = parse(value(outer, QStringLiteral("Extended Properties")), Syntax::Odbc);
    QStringList found;
    for (const QList<Attribute>* level : {&outer, &inner})
        for (const Attribute& a : *level)
            if ((a.key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ||
                 a.key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0) &&
                !a.value.isEmpty())
                found << a.value;
    return found;
}
} // namespace

// The outer level is listed first and therefore wins; value(0) gives an empty string when the list
// is empty.
QString passwordOf(const QString& connectionString) {
    return passwordsOf(connectionString).value(0);
}

QString merged(const QString& connectionString) {
    if (connectionString.trimmed().isEmpty() || !passwordOf(connectionString).isEmpty())
        return connectionString;
    const QString stored = load().connectionPassword;
    if (stored.isEmpty())
        return connectionString;
    // The stored password goes into every password attribute the string has, at both levels.
    return CatalogueConnectionString::withPassword(connectionString, stored);
}

QString withoutPassword(const QString& connectionString) {
    // Returning early keeps a string without a password exactly as typed, since the call below
    // rewrites the text from its attributes.
    if (passwordOf(connectionString).isEmpty())
        return connectionString;
    return CatalogueConnectionString::withoutPassword(connectionString);
}

bool moveOutOfSettings(const QString& settingsPath, QString* error) {
    IniFile settings(settingsPath);
    // Settings that cannot be loaded count as having nothing to move, which is a success.
    if (!settings.load())
        return true;
    const QString connection = settings.readString(Section, QStringLiteral("CONNECTIONSTRING"));
    const QString inString = passwordOf(connection);
    const QString pass = settings.readString(Section, PassKey);
    if (inString.isEmpty() && pass.isEmpty())
        return true;
    // Starts from the stored values so that a password absent from the settings file is not
    // overwritten with an empty one.
    Stored stored = load();
    if (!inString.isEmpty())
        stored.connectionPassword = inString;
    if (!pass.isEmpty())
        stored.pass = pass;
    // Stored before the settings are touched. If the later save fails, the passwords are still in
    // both places, and the next call can repeat the move.
    if (!store(stored, error))
        return false;
    if (!inString.isEmpty())
        settings.writeString(Section, QStringLiteral("CONNECTIONSTRING"), withoutPassword(connection));
    if (!pass.isEmpty())
        settings.writeString(Section, PassKey, QString());
    return settings.save(error);
}

namespace {
QStringList& rememberedPasswords() {
    static QStringList passwords;
    return passwords;
}
} // namespace

void rememberPasswordsOf(const QString& connectionString) {
    for (const QString& p : passwordsOf(connectionString))
        if (!rememberedPasswords().contains(p))
            rememberedPasswords().append(p);
}

// Loads the credentials file on each call, so a password stored a moment ago is masked too.
QString masked(const QString& text, const QString& connectionString) {
    QString out = text;
    const Stored stored = load();
    QStringList known = passwordsOf(connectionString) + rememberedPasswords();
    known << stored.pass << stored.connectionPassword;
    // Longest first, so a password that holds another is masked whole.
    std::sort(known.begin(), known.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    // With abc and abcdef both known, replacing abc first would turn abcdef into ***def. Passwords
    // under three characters are left alone, as masking a single letter would star it throughout
    // the message.
    for (const QString& p : known)
        if (p.size() >= 3)
            out.replace(p, QStringLiteral("***"));
    return out;
}

} // namespace CatalogueCredentials
