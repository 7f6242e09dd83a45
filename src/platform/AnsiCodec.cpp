#include "platform/AnsiCodec.h"

#include "platform/CodePageBestFit.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace {

// Upper half of windows-1251; the unassigned 0x98 stands for U+0098, as in Windows' own table.
constexpr std::array<char16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

} // namespace

AnsiCodec& AnsiCodec::instance() {
    static AnsiCodec codec;
    return codec;
}

AnsiCodec::AnsiCodec() : m_name(DefaultCodePage) {
    buildTables(m_name);
}

bool AnsiCodec::buildTables(const QByteArray& name) {
    std::array<char16_t, 256> high{};
    if (name == DefaultCodePage) {
        for (int i = 0; i < 128; ++i)
            high[i] = char16_t(i);
        for (int i = 0; i < 128; ++i)
            high[128 + i] = kCp1251High[i];
    } else {
        for (int b = 0; b < 256; ++b) {
            QStringDecoder dec(name.constData(), QStringConverter::Flag::Stateless);
            const char byte = char(b);
            const QString one = dec.decode(QByteArrayView(&byte, 1));
            if (one.size() > 1 || (one.size() == 1 && one.at(0).isSurrogate()))
                return false;
            if (dec.hasError()) {
                // A byte the code page leaves unassigned fails alone and leaves the bytes after it
                // be; a lead byte of a multi-byte code page takes the next byte with it.
                const char probe[] = {byte, '\xA1', '\xA1'};
                QStringDecoder again(name.constData(), QStringConverter::Flag::Stateless);
                const QString three = again.decode(QByteArrayView(probe, 3));
                if (three.size() != 3 || three.at(1) != three.at(2) || three.at(1).isSurrogate())
                    return false;
                high[b] = char16_t(0xFFFD);
                continue;
            }
            high[b] = one.isEmpty() ? char16_t(0xFFFD) : one.at(0).unicode();
        }
    }
    // The IBM PC code pages of the converter swap three controls (0x1A, 0x1C, 0x7F); Windows keeps
    // every control of an ASCII-compatible code page at its own byte, and so do we.
    bool printableAscii = true;
    for (int b = 0x20; b < 0x7F; ++b)
        printableAscii = printableAscii && high[b] == b;
    const auto control = [](char16_t c) { return c < 0x20 || c == 0x7F; };
    if (printableAscii)
        for (int b = 0; b < 0x80; ++b)
            if (control(char16_t(b)) && control(high[b]))
                high[b] = char16_t(b);
    // A byte the code page leaves unassigned reads as the control character of its number, so
    // that every byte of an 8-bit file is written back as it was read.
    std::array<bool, 256> taken{};
    for (int b = 0; b < 256; ++b)
        if (high[b] < 256)
            taken[high[b]] = true;
    for (int b = 128; b < 256; ++b)
        if (high[b] == 0xFFFD && !taken[b]) {
            high[b] = char16_t(b);
            taken[b] = true;
        }
    m_toUnicode = high;
    m_asciiSame = true;
    for (int b = 0; b < 0x80; ++b)
        m_asciiSame = m_asciiSame && high[b] == b;
    m_fromUnicode.assign(0x10000, 0);
    // Lower bytes first, so that of two bytes for one character the lower one is written.
    for (int b = 255; b >= 1; --b)
        if (high[b] != 0xFFFD)
            m_fromUnicode[high[b]] = static_cast<unsigned char>(b);
    // Characters the code page lacks take the byte of their best fit, as Windows writes them.
    std::vector<unsigned char> fits(0x10000, 0);
    for (int u = 0x80; u < 0x10000; ++u)
        if (m_fromUnicode[u] == 0)
            if (const char16_t fit = bestFitCharacter(name, char16_t(u)))
                fits[u] = m_fromUnicode[fit];
    for (int u = 0x80; u < 0x10000; ++u)
        if (fits[u] != 0)
            m_fromUnicode[u] = fits[u];
    return true;
}

bool AnsiCodec::setCodePage(const QByteArray& name) {
    QByteArray lower = name.trimmed().toLower();
    if (lower == "cp1251")
        lower = DefaultCodePage;
    if (lower != DefaultCodePage) {
        QStringEncoder probe(lower.constData());
        if (!probe.isValid())
            return false;
    }
    m_name = lower;
    m_table = buildTables(lower);
    return true;
}

QByteArray AnsiCodec::encode(const QString& text) const {
    QByteArray out;
    out.reserve(text.size());
    if (m_table) {
        const unsigned char* r = m_fromUnicode.data();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = text.at(i).unicode();
            if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out.append('?'); // one character outside the code page, one '?'
                ++i;
                continue;
            }
            const unsigned char b = r[u];
            out.append(b != 0 || u == 0 ? char(b) : '?');
        }
        return out;
    }
    // Other code pages: encode one character at a time so an unmappable one becomes '?' rather
    // than the encoder's substitution byte.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype len =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QString one = text.mid(i, len);
        QStringEncoder enc(m_name.constData(), QStringConverter::Flag::Stateless);
        QByteArray b = enc.encode(one);
        if (enc.hasError() || b.isEmpty() || (b == "\x1a" && one != QStringLiteral("\x1a")))
            b = "?";
        out.append(b);
        i += len - 1;
    }
    return out;
}

namespace {

// Converts well-formed UTF-8 straight to the single-byte code page of map at d; false (nothing promised at d) on
// anything Qt's decoder would replace (bad or cut sequences, overlong forms, surrogates) or might
// treat specially (noncharacters, a byte-order mark), which then takes the QString way.
bool utf8ToSingleByte(const unsigned char* map, const unsigned char* s, qsizetype n, char* d, qsizetype* written) {
    char* const start = d;
    if (n >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF)
        return false;
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            *d++ = char(b);
            ++i;
            continue;
        }
        const auto cont = [&](qsizetype k) { return i + k < n && (s[i + k] & 0xC0) == 0x80; };
        if (b >= 0xC2 && b <= 0xDF) {
            if (!cont(1))
                return false;
            const char16_t u = char16_t(((b & 0x1F) << 6) | (s[i + 1] & 0x3F));
            const unsigned char m = map[u];
            *d++ = m ? char(m) : '?';
            i += 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            if (!cont(1) || !cont(2))
                return false;
            const char16_t u = char16_t(((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F));
            if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF) || (u >= 0xFDD0 && u <= 0xFDEF) || u >= 0xFFFE)
                return false;
            const unsigned char m = map[u];
            *d++ = m ? char(m) : '?';
            i += 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            if (!cont(1) || !cont(2) || !cont(3))
                return false;
            const char32_t u =
                char32_t(((b & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F));
            if (u < 0x10000 || u > 0x10FFFF || (u & 0xFFFE) == 0xFFFE)
                return false;
            *d++ = '?'; // one character outside the code page, one '?'
            i += 4;
        } else {
            return false;
        }
    }
    *written = d - start;
    return true;
}

} // namespace

void AnsiCodec::appendFromUtf8(QByteArray& out, QByteArrayView utf8) const {
    // The straight way writes an ASCII byte as itself.
    if (m_table && m_asciiSame) {
        // Never longer than its UTF-8: every character becomes one byte.
        const qsizetype at = out.size();
        out.resize(at + utf8.size());
        qsizetype written = 0;
        if (utf8ToSingleByte(m_fromUnicode.data(), reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(),
                             out.data() + at, &written)) {
            out.resize(at + written);
            return;
        }
        out.resize(at);
    }
    out.append(encode(QString::fromUtf8(utf8)));
}

void AnsiCodec::decodeTo(QChar* out, QByteArrayView bytes) const {
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(m_toUnicode[static_cast<unsigned char>(bytes[i])]);
}

QString AnsiCodec::decode(const QByteArray& bytes) const {
    if (m_table) {
        QString out;
        out.resize(bytes.size());
        decodeTo(out.data(), bytes);
        return out;
    }
    QStringDecoder dec(m_name.constData(), QStringConverter::Flag::Stateless);
    return dec.decode(bytes);
}
