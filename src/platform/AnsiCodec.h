#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

// The one 8-bit "ANSI" code page of the program. Every file the program calls ANSI (CSV tables,
// list dumps, batch files, logs, the settings file) goes through it. Characters the code page
// lacks become their best fit as Windows writes them ("Ö" as "O"), '?' where there is none. A
// byte the code page leaves unassigned reads as the control character of its number and is
// written back as that byte, so an 8-bit file read and written again keeps every byte.
class AnsiCodec {
public:
    static AnsiCodec& instance();

    // Code page name as ICU/Qt know it ("windows-1251"); an unknown name keeps the current one
    // and returns false.
    bool setCodePage(const QByteArray& name);
    QByteArray codePage() const { return m_name; }

    QByteArray encode(const QString& text) const;
    // A text given as UTF-8 appended to out in the code page: the same bytes as
    // encode(QString::fromUtf8(utf8)), without the QString on the way for the default code page.
    void appendFromUtf8(QByteArray& out, QByteArrayView utf8) const;
    QString decode(const QByteArray& bytes) const;
    // A single-byte code page decodes each byte on its own: decodeTo() writes bytes.size()
    // characters to out (a multi-byte one goes through a QStringDecoder of its name).
    bool singleByte() const { return m_table; }
    void decodeTo(QChar* out, QByteArrayView bytes) const;

    static constexpr const char* DefaultCodePage = "windows-1251";

private:
    AnsiCodec();
    // Single-byte code pages go through two tables built once from the converter; others
    // through the converter, character by character.
    bool buildTables(const QByteArray& name);

    QByteArray m_name;
    bool m_table = true;
    bool m_asciiSame = true; // every byte below 0x80 is the character of its number
    std::array<char16_t, 256> m_toUnicode{};
    std::vector<unsigned char> m_fromUnicode; // 0x10000 entries; 0 = not mappable (NUL apart)
};

// Shorthands used all over the exporters.
inline QByteArray toAnsi(const QString& s) {
    return AnsiCodec::instance().encode(s);
}
inline QString fromAnsi(const QByteArray& b) {
    return AnsiCodec::instance().decode(b);
}
