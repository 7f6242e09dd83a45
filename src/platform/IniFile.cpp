#include "platform/IniFile.h"

#include "platform/AnsiCodec.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {

// Longest text the reader hands out, as the profile functions' 2048-byte buffer allowed.
constexpr qsizetype kMaxValueLength = 2047;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

QByteArray trimBlanks(const QByteArray& b) {
    qsizetype from = 0, to = b.size();
    while (from < to && isBlank(b[from]))
        ++from;
    while (to > from && isBlank(b[to - 1]))
        --to;
    return b.mid(from, to - from);
}

// A value read back, encoded or plain, is cut alike; a cut never leaves half of a character
// outside the BMP.
QString cutValue(const QString& value) {
    if (value.size() <= kMaxValueLength)
        return value;
    const qsizetype end = value.at(kMaxValueLength - 1).isHighSurrogate() ? kMaxValueLength - 1 : kMaxValueLength;
    return value.left(end);
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value the code page cannot hold (a folder "Jürgen" under windows-1251) would come back with
// "?" in place of its letters. It is written instead as "UTF-8''" and its UTF-8 bytes with every
// byte outside a path's plain characters as %XX, the extended-value form of RFC 8187: plain ASCII
// that any reader of the file takes as ordinary text, and that this reader turns back into the
// value. A value that itself starts with the mark is written the same way, so that no plain value
// is ever taken for an encoded one.
const QByteArray EncodedMark = QByteArrayLiteral("UTF-8''");
const QByteArray PlainInEncoded = QByteArrayLiteral("/\\:.,;_-+=()[]!$&@#~");

bool needsEncoding(const QString& value, const QByteArray& ansi) {
    return value.startsWith(QLatin1String(EncodedMark)) || fromAnsi(ansi) != value;
}

// Values are written as they stand, but a line break would cut the value and start a line of
// its own (a key or even a section), so it is written as a blank.
QByteArray valueBytes(const QString& value) {
    QByteArray b = toAnsi(value);
    if (needsEncoding(value, b))
        return EncodedMark + value.toUtf8().toPercentEncoding(PlainInEncoded);
    b.replace('\r', ' ').replace('\n', ' ');
    return b;
}

// Decimal with optional sign, or hexadecimal after "$" or "0x"; anything else (trailing text,
// out of range) is no number.
bool parseInteger(const QString& text, int* out) {
    const QByteArray s = text.toLatin1();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size())
        return false;
    quint64 value = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * base + digit;
        if (value > 0xFFFFFFFFull)
            return false;
    }
    qint64 result;
    if (base == 16) {
        // Eight hex digits fill the 32 bits: "$FFFFFFFF" is -1.
        result = static_cast<qint32>(static_cast<quint32>(value));
    } else {
        result = static_cast<qint64>(value);
        if (negative ? result > qint64(std::numeric_limits<int>::max()) + 1 : result > std::numeric_limits<int>::max())
            return false;
    }
    *out = static_cast<int>(negative ? -result : result);
    return true;
}

} // namespace

IniFile::IniFile(const QString& path) : m_path(path) {}

bool IniFile::exists() const {
    return QFileInfo(m_path).isFile();
}

bool IniFile::load() {
    m_lines.clear();
    m_unreadable = false;
    QFile file(m_path);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly)) {
        m_unreadable = true;
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_unreadable = true;
        return false;
    }

    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        Line line;
        if (end < 0) {
            end = data.size();
            line.unterminated = true;
        }
        line.raw = data.mid(start, end - start);
        if (line.raw.endsWith('\r')) {
            line.raw.chop(1);
            // A last line ended by a lone CR keeps it while nothing changes that line.
            line.endsInCr = line.unterminated;
        }
        start = end + 1;

        const QByteArray t = trimBlanks(line.raw);
        if (t.isEmpty() || t.startsWith(';')) {
            // blank or comment line: kept as it is
        } else if (t.startsWith('[') && t.lastIndexOf(']') > 0) {
            line.isSection = true;
            line.section = fromAnsi(trimBlanks(t.mid(1, t.lastIndexOf(']') - 1)));
        } else if (const qsizetype eq = t.indexOf('='); eq > 0) {
            const QByteArray key = trimBlanks(t.left(eq));
            if (!key.isEmpty()) {
                line.isKey = true;
                line.key = fromAnsi(key);
            }
        }
        m_lines.append(line);
    }
    return true;
}

int IniFile::findSection(const QString& section) const {
    const QString name = section.trimmed();
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].isSection && sameName(m_lines[i].section, name))
            return i;
    return -1;
}

int IniFile::sectionEnd(int sectionLine) const {
    int i = sectionLine + 1;
    while (i < m_lines.size() && !m_lines[i].isSection)
        ++i;
    return i;
}

// Only the first section of a name counts, as with the profile functions.
int IniFile::findKey(const QString& section, const QString& key) const {
    const int s = findSection(section);
    if (s < 0)
        return -1;
    const QString name = key.trimmed();
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i)
        if (m_lines[i].isKey && sameName(m_lines[i].key, name))
            return i;
    return -1;
}

QString IniFile::rawValue(const QString& section, const QString& key, bool* found) const {
    const int i = findKey(section, key);
    *found = i >= 0;
    if (i < 0)
        return {};
    const QByteArray& raw = m_lines[i].raw;
    QByteArray value = trimBlanks(raw.mid(raw.indexOf('=') + 1));
    // One pair of enclosing quotes goes; a lone quote character stays.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    if (value.startsWith(EncodedMark))
        return cutValue(QString::fromUtf8(QByteArray::fromPercentEncoding(value.mid(EncodedMark.size()))));
    return cutValue(fromAnsi(value));
}

bool IniFile::hasSection(const QString& section) const {
    return findSection(section) >= 0;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return findKey(section, key) >= 0;
}

QStringList IniFile::sections() const {
    QStringList names;
    for (const Line& line : m_lines)
        if (line.isSection && !names.contains(line.section, Qt::CaseInsensitive))
            names.append(line.section);
    return names;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList names;
    const int s = findSection(section);
    if (s < 0)
        return names;
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i)
        if (m_lines[i].isKey && !names.contains(m_lines[i].key, Qt::CaseInsensitive))
            names.append(m_lines[i].key);
    return names;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    bool found = false;
    const QString value = rawValue(section, key, &found);
    return found ? value : def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    bool found = false;
    const QString text = rawValue(section, key, &found);
    int value = 0;
    return found && parseInteger(text, &value) ? value : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

int IniFile::readCount(const QString& section, const QString& key, int def) const {
    const int count = readInteger(section, key, def);
    if (count <= 0)
        return 0;
    int keys = 0;
    if (const int s = findSection(section); s >= 0)
        for (int i = s + 1, end = sectionEnd(s); i < end && keys < count; ++i)
            keys += m_lines[i].isKey ? 1 : 0;
    return keys;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const int k = findKey(section, key);
    if (k >= 0) {
        Line& line = m_lines[k];
        line.raw = trimBlanks(line.raw.left(line.raw.indexOf('='))) + '=' + valueBytes(value);
        line.unterminated = false;
        line.endsInCr = false;
        return;
    }
    Line line;
    line.isKey = true;
    line.key = key.trimmed();
    line.raw = toAnsi(line.key) + '=' + valueBytes(value);

    const int s = findSection(section);
    if (s >= 0) {
        // Behind the last non-blank line of the section, so blank lines before the next section stay there.
        int at = sectionEnd(s);
        while (at > s + 1 && trimBlanks(m_lines[at - 1].raw).isEmpty())
            --at;
        m_lines.insert(at, line);
        return;
    }
    if (!m_lines.isEmpty() && !trimBlanks(m_lines.last().raw).isEmpty())
        m_lines.append(Line{}); // a blank line before a new section
    Line header;
    header.isSection = true;
    header.section = section.trimmed();
    header.raw = '[' + toAnsi(header.section) + ']';
    m_lines.append(header);
    m_lines.append(line);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::eraseKey(const QString& section, const QString& key) {
    const int k = findKey(section, key);
    if (k >= 0)
        m_lines.removeAt(k);
}

// Every section of the name goes, so the section is gone afterwards even when the file held it twice.
void IniFile::eraseSection(const QString& section) {
    for (int s = findSection(section); s >= 0; s = findSection(section))
        m_lines.remove(s, sectionEnd(s) - s);
}

bool IniFile::save(QString* error) const {
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("Cannot write the file %1: %2").arg(m_path, why);
        return false;
    };
    if (m_unreadable)
        return fail(QStringLiteral("it could not be read, so it is not overwritten"));

    QByteArray data;
    for (int i = 0; i < m_lines.size(); ++i) {
        data += m_lines[i].raw;
        if (!(m_lines[i].unterminated && i == m_lines.size() - 1))
            data += "\r\n";
        else if (m_lines[i].endsInCr)
            data += '\r';
    }

    SaveFile file(m_path, m_ownerOnly ? SaveFile::Access::OwnerOnly : SaveFile::Access::Shared);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(data) != data.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool IniFile::writeValue(const QString& path, const QString& section, const QString& key, const QString& value,
                         QString* error) {
    IniFile ini(path);
    ini.load();
    ini.writeString(section, key, value);
    return ini.save(error);
}
