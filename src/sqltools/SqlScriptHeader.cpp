/*
 * Builds the marked first line of a script from a header and turns such a line back into one. Both
 * directions share the constants below, so changing their wording would make scripts already
 * written unreadable. Reading ends in one of three ways: a header, nothing with an empty reason
 * when the mark is absent, or nothing with a reason, on which restoreSqlScript refuses the script
 * before any of it runs.
 */
#include "sqltools/SqlScriptHeader.h"

#include <QList>
#include <QStringDecoder>

namespace {

const QByteArray Mark = "-- TARVELO script:";
const QByteArray Version = "version ";
const QByteArray CodePage = "code page ";
const QByteArray Strings = "strings: ";
const QByteArray Standard = "standard";
const QByteArray Backslashes = "backslash escapes";
const QByteArray Quotes = "double quotes: ";
const QByteArray Names = "names";
const QByteArray Texts = "texts";
// A reader refuses a later version: a change of what the fields mean takes a new one.
constexpr int CurrentVersion = 1;
constexpr qsizetype MaxLine = 256;

} // namespace

QByteArray sqlScriptHeaderLine(const SqlScriptHeader& header) {
    QByteArray line = Mark + ' ' + Version + QByteArray::number(CurrentVersion) + ", " + CodePage + header.codePage +
                      ", " + Strings + (header.backslashEscapes ? Backslashes : Standard);
    // Tests whether the field is set, not its value: false is written as "texts", and only an
    // unset one is left out.
    if (header.ansiQuotes)
        line += ", " + Quotes + (*header.ansiQuotes ? Names : Texts);
    return line;
}

std::optional<SqlScriptHeader> readSqlScriptHeader(QByteArrayView start, QString* unreadable) {
    unreadable->clear();
    if (start.startsWith("\xEF\xBB\xBF"))
        start = start.sliced(3);
    if (!start.startsWith(Mark))
        return std::nullopt;
    auto refuse = [unreadable](const QString& why) -> std::optional<SqlScriptHeader> {
        *unreadable = why;
        return std::nullopt;
    };
    // The line ends within its first bytes, so that a reader of the file's start sees it whole.
    qsizetype end = 0;
    while (end < start.size() && end < MaxLine && start[end] != '\r' && start[end] != '\n')
        ++end;
    // The line end must be among the first 256 bytes, counted after a byte-order mark. A start
    // that stops without one is refused too, since the line may have been cut off.
    if (end == start.size() || end == MaxLine)
        return refuse(QStringLiteral("the line does not end within its first %1 bytes").arg(MaxLine));
    const QList<QByteArray> fields = start.sliced(Mark.size(), end - Mark.size()).toByteArray().split(',');
    SqlScriptHeader header;
    int version = 1;
    bool versionSaid = false;
    bool stringsSaid = false;
    std::optional<QByteArray> unknown;
    for (const QByteArray& field : fields) {
        const QByteArray f = field.trimmed();
        // Fields may come in any order, but each is taken once: a second one of the same kind
        // falls through to unknown, as does the empty field a stray comma leaves.
        if (f.startsWith(Version) && !versionSaid) {
            bool ok = false;
            version = f.sliced(Version.size()).toInt(&ok);
            if (!ok || version < 1)
                return refuse(QStringLiteral("the version \"%1\" is not known").arg(QString::fromLatin1(f)));
            versionSaid = true;
        } else if (f.startsWith(CodePage) && header.codePage.isEmpty()) {
            header.codePage = f.sliced(CodePage.size());
        } else if ((f == Strings + Standard || f == Strings + Backslashes) && !stringsSaid) {
            header.backslashEscapes = f.endsWith(Backslashes);
            stringsSaid = true;
        } else if ((f == Quotes + Names || f == Quotes + Texts) && !header.ansiQuotes) {
            header.ansiQuotes = f.endsWith(Names);
        } else if (!unknown) {
            unknown = f;
        }
    }
    // The version first: a later one may write fields this one does not know.
    if (version > CurrentVersion)
        return refuse(
            QStringLiteral("it was written by a later version of the program (script version %1)").arg(version));
    if (unknown)
        return refuse(QStringLiteral("\"%1\" is not known to this version").arg(QString::fromLatin1(*unknown)));
    if (header.codePage.isEmpty() || !stringsSaid)
        return refuse(QStringLiteral("the line does not say its code page and how its texts read"));
    // A code page that Qt has no decoder for is refused here, before the script's text has to be
    // decoded with it.
    if (!QStringDecoder(header.codePage.constData()).isValid())
        return refuse(
            QStringLiteral("the code page \"%1\" is not known here").arg(QString::fromLatin1(header.codePage)));
    return header;
}
