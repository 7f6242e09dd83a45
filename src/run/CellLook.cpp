/*
 * Turns cell texts into their written form and keeps the two sets of settings for it in an ini
 * file. The work is done on code page bytes: the cell is trimmed, then in the own look its markers
 * and line feeds are replaced and the start and end texts put around it. Reading and writing go
 * through one pair of section helpers, which must agree on the keys and on the inverted flag.
 */
#include "run/CellLook.h"

#include "common/TextHelpers.h"
#include "platform/AnsiCodec.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"

namespace {

// Blanks and control characters (every byte up to the blank) at both ends.
QByteArray trimControls(const QByteArray& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

// Leading blanks, an optional sign, decimal digits and nothing after them.
bool parseCode(const QString& text, int* out) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    if (i >= text.size())
        return false;
    qint64 value = 0;
    // The limit is tested after each digit, so the 64-bit value cannot overflow however long the
    // text is. isDigit() alone would also accept the digits of other scripts, hence the second
    // test. *out is set only on success.
    for (; i < text.size(); ++i) {
        if (!text[i].isDigit() || text[i].unicode() > '9')
            return false;
        value = value * 10 + (text[i].unicode() - '0');
        if (value > 0x7fffffff)
            return false;
    }
    *out = int(negative ? -value : value);
    return true;
}

CellLookSettings readSection(const IniFile& ini, const QString& section) {
    const CellLookSettings d;
    CellLookSettings s;
    // Check1 holds the opposite of ownLook; a missing key reads as true and so gives the plain
    // look, the same as the struct's default.
    s.ownLook = !ini.readBool(section, QStringLiteral("Check1"), true);
    s.nameValueText = ini.readString(section, QStringLiteral("Edit1"), d.nameValueText);
    s.lineFeedText = ini.readString(section, QStringLiteral("Edit2"), d.lineFeedText);
    s.lineFeedCode = ini.readString(section, QStringLiteral("Edit3"), d.lineFeedCode);
    s.startText = ini.readString(section, QStringLiteral("Edit4"), d.startText);
    s.endText = ini.readString(section, QStringLiteral("Edit5"), d.endText);
    return s;
}

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

void writeSection(IniFile& ini, const QString& section, const CellLookSettings& s) {
    ini.writeBool(section, QStringLiteral("Check1"), !s.ownLook);
    ini.writeString(section, QStringLiteral("Edit1"), quoted(s.nameValueText));
    ini.writeString(section, QStringLiteral("Edit2"), quoted(s.lineFeedText));
    ini.writeString(section, QStringLiteral("Edit3"), s.lineFeedCode);
    ini.writeString(section, QStringLiteral("Edit4"), quoted(s.startText));
    ini.writeString(section, QStringLiteral("Edit5"), quoted(s.endText));
}

} // namespace

QByteArray CellLookSettings::format(const QByteArray& ansiText) const {
    QByteArray result = trimControls(ansiText);
    if (!ownLook)
        return result;
    // The order matters: line feeds inside nameValueText are replaced by the next step along with
    // the cell's own, while those in the start and end texts, added last, stay as they are.
    result = ReplaceAllText(result, QByteArrayLiteral("[=>]"), toAnsi(nameValueText));
    const QByteArray lineFeed = toAnsi(lineFeedText);
    // A text of blanks or control characters alone counts as none, and the code is used instead:
    // with "59" the cell "a\nb" becomes "a;b". A carriage return before a line feed is left in
    // place either way.
    if (!trimControls(lineFeed).isEmpty()) {
        result.replace('\n', lineFeed);
    } else {
        // A code outside a byte counts as no code: the line feeds stay.
        int code = 0;
        if (parseCode(lineFeedCode, &code) && code >= 1 && code <= 255)
            result.replace('\n', QByteArray(1, char(code)));
    }
    return toAnsi(startText) + result + toAnsi(endText);
}

QString CellLookSettings::format(const QString& text) const {
    return fromAnsi(format(toAnsi(text)));
}

void CellLook::read(const IniFile& ini) {
    criteria = readSection(ini, QString::fromLatin1(CriteriaSection));
    cross = readSection(ini, QString::fromLatin1(CrossSection));
}

void CellLook::write(IniFile& ini) const {
    writeSection(ini, QString::fromLatin1(CriteriaSection), criteria);
    writeSection(ini, QString::fromLatin1(CrossSection), cross);
}

CellLook CellLook::load() {
    IniFile ini(ProgramFolder::file(QString::fromLatin1(SettingsFileName)));
    ini.load();
    CellLook look;
    look.read(ini);
    return look;
}

bool CellLook::save(QString* error) const {
    IniFile ini(ProgramFolder::file(QString::fromLatin1(SettingsFileName)));
    // Starts from what the file already holds, as write() sets only the keys of the two look
    // sections.
    ini.load();
    write(ini);
    return ini.save(error);
}
