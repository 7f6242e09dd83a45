// The catalogue dump's statements from any field texts, in single-byte and multi-byte code pages:
// the line the script holds is one statement with nothing after it in every dialect, and the
// import's literal-INSERT parser reads it back, backslashes taken as escapes or not, with backquoted
// names or with the double-quoted ones PostgreSQL and Firebird get: as many rows and values as
// written, each text the field as the 8-bit script holds it less quotes, backslashes and NULs, each
// bare number that every target reads and null from an id or number field. Read byte by byte, as a server in another character set
// would, the line still holds the same values.
#include "CatalogueDumpForms.h"
#include "FuzzSupport.h"

#include "platform/AnsiCodec.h"
#include "sqltools/CatalogueSqlDump.h"
#include "sqltools/SqlLiteralInsert.h"
#include "sqltools/SqlScriptRestore.h"
#include "sqltools/SqlStatementSplitter.h"

#include <QRegularExpression>

#include <iterator>

namespace {

const char* const CodePages[] = {"windows-1251", "GBK", "Shift_JIS"};

using CatalogueDumpForms::Form;

// A field from the input: UTF-8, or UTF-16 code units (lone surrogates too).
QString field(fuzz::Input& in) {
    const bool units = in.flag();
    const QByteArray b = in.slice(64);
    if (!units)
        return QString::fromUtf8(b);
    QString s;
    for (qsizetype i = 0; i + 1 < b.size(); i += 2)
        s.append(QChar(char16_t(uchar(b[i]) | uchar(b[i + 1]) << 8)));
    return s;
}

// A bare number between blanks and tabs that every target reads as a number, the number alone;
// empty when it is none: its digits, the point left out and leading zeros too, at most the
// largest signed 64-bit integer, and with an exponent, ten to the power of its last digit between
// 10^-300 and 10^300.
QString bareNumber(const QString& v) {
    static const QRegularExpression number(
        QStringLiteral("^[ \\t]*([+-]?([0-9]*)(?:\\.([0-9]*))?(?:[eE]([+-]?[0-9]+))?)[ \\t]*\\z"));
    const QRegularExpressionMatch m = number.match(v);
    if (!m.hasMatch() || m.captured(2).size() + m.captured(3).size() == 0)
        return {};
    QString digits = m.captured(2) + m.captured(3);
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    const QString largest = QStringLiteral("9223372036854775807");
    if (digits.size() > largest.size() || (digits.size() == largest.size() && digits > largest))
        return {};
    if (m.hasCaptured(4)) {
        QString exponent = m.captured(4);
        const bool negative = exponent.startsWith(u'-');
        exponent.remove(u'+').remove(u'-');
        while (exponent.startsWith(u'0') && exponent.size() > 1)
            exponent.remove(0, 1);
        if (exponent.size() > 6)
            return {};
        const qint64 power = (negative ? -exponent.toLongLong() : exponent.toLongLong()) - m.captured(3).size();
        if (power < -300 || power + digits.size() > 300)
            return {};
    }
    return m.captured(1);
}

// The text a field gives: without its quotes, backslashes and NULs (so two halves of a surrogate
// pair they parted meet again), each character as the code page writes and reads it, unless its
// bytes hold a quote, a backslash or a NUL.
QString strippedAsWritten(const QString& field) {
    QString v = field;
    v.removeIf([](QChar c) { return c == u'"' || c == u'\'' || c == u'`' || c == u'\\' || c.unicode() == 0; });
    QString out;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const qsizetype n = v[i].isHighSurrogate() && i + 1 < v.size() && v[i + 1].isLowSurrogate() ? 2 : 1;
        const QByteArray bytes = toAnsi(v.mid(i, n));
        i += n - 1;
        bool unsafe = false;
        for (char b : bytes)
            unsafe = unsafe || b == '"' || b == '\'' || b == '`' || b == '\\' || b == '\0';
        if (!unsafe)
            out += fromAnsi(bytes);
    }
    return out;
}

struct Expected {
    SqlLiteralInsert::Kind kind;
    QByteArray value; // UTF-8, as the parser gives it
};

void checkParsed(const QString& statement, bool backslashIsPlain, bool backquotes, int columns,
                 const QList<Expected>& expected) {
    SqlLiteralInsert parsed;
    SqlReading reading;
    reading.backslashEscapes = !backslashIsPlain;
    if (!parseLiteralInsert(statement, backquotes ? SqlDialect::Sqlite : SqlDialect::PostgreSql, reading, &parsed))
        fuzz::finding("the import does not read the statement as literals");
    if (parsed.columns != columns || parsed.kinds.size() != expected.size())
        fuzz::finding("the statement holds another number of values");
    qsizetype from = 0;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QByteArray value = parsed.values.mid(from, parsed.ends[i] - from);
        from = parsed.ends[i];
        if (parsed.kinds[i] != expected[i].kind)
            fuzz::finding("a value is of another kind than its field gives");
        if (value != expected[i].value) {
            fprintf(stderr, "%s\nvalue %d: %s, expected %s\n", qPrintable(statement), int(i), value.toHex().constData(),
                    expected[i].value.toHex().constData());
            fuzz::finding("a value differs from its field");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    // A multi-byte code page for two inputs in 256: building the tables of windows-1251 again
    // takes as long as hundreds of runs.
    const uint8_t pageByte = in.byte();
    const int page = pageByte < 0xFE ? 0 : 1 + pageByte % (int(std::size(CodePages)) - 1);
    const int block = 1 + in.byte() % 6;
    const int rows = block == 6 ? 1 + in.byte() % 3 : 1;

    AnsiCodec& codec = AnsiCodec::instance();
    if (codec.codePage() != QByteArray(CodePages[page]).toLower() && !codec.setCodePage(CodePages[page]))
        fuzz::finding("a code page of the list is not taken");

    const QList<Form> forms = CatalogueDumpForms::ofBlock(block);
    QString line;
    QList<Expected> expected;
    for (int row = 0; row < rows; ++row) {
        QStringList fields;
        for (qsizetype k = 0; k < forms.size(); ++k) {
            const QString v = field(in);
            fields << v;
            const QString number = bareNumber(v);
            if (forms[k] != Form::Text && v.trimmed().isEmpty())
                expected.append({SqlLiteralInsert::Kind::Null, {}});
            else if (forms[k] != Form::Text && !number.isEmpty())
                expected.append({SqlLiteralInsert::Kind::Number, number.toUtf8()});
            else
                expected.append({SqlLiteralInsert::Kind::Text, strippedAsWritten(v).toUtf8()});
        }
        line +=
            block == 6 ? CatalogueSqlDump::linkRow(fields, row == 0) : CatalogueSqlDump::rowStatement(block, fields);
    }
    if (block == 6)
        line += u';';

    // The script's line as the import reads it back.
    const QByteArray bytes = toAnsi(line);
    const QString read = fromAnsi(bytes);
    QList<QString> readings{read};
    Utf8Validator utf8;
    if (utf8.feed(bytes) && utf8.complete())
        readings << QString::fromUtf8(bytes);
    // Byte by byte: a backslash or quote byte inside a character of a multi-byte code page would
    // count here.
    readings << QString::fromLatin1(bytes);

    for (qsizetype r = 0; r < readings.size(); ++r) {
        const QString& text = readings[r];
        for (const SqlDialect d : {SqlDialect::Standard, SqlDialect::MySql, SqlDialect::PostgreSql}) {
            // The dump's first line says the program wrote it: the import reads its line ends as
            // written, a text's CR LF too.
            SqlStatementSplitter splitter(d, defaultReading(d), true);
            splitter.feed(text);
            splitter.finish();
            QList<SqlStatement> split;
            while (splitter.hasStatement())
                split << splitter.take();
            if (split.size() != 1 || !text.trimmed().endsWith(u';') ||
                split[0].text != text.trimmed().chopped(1).trimmed())
                fuzz::finding("the line is not one statement with nothing after it");
        }
        const int columns = int(forms.size());
        if (r == 0) {
            const QString statement = text.trimmed().chopped(1);
            for (const bool plain : {true, false}) {
                checkParsed(statement, plain, true, columns, expected);
                SqlReading reading;
                reading.backslashEscapes = !plain;
                const QString sent = doubleQuoteBackquotedNames(statement, SqlDialect::PostgreSql, reading);
                checkParsed(sent, plain, false, columns, expected);
                checkParsed(doubleQuoteBackquotedNames(statement, SqlDialect::Standard, SqlReading{}), true, false, columns,
                            expected);
            }
        } else {
            // Other readings change the texts, not their number.
            SqlLiteralInsert parsed;
            SqlReading escapes;
            escapes.backslashEscapes = true;
            if (!parseLiteralInsert(text.trimmed().chopped(1), SqlDialect::MySql, escapes, &parsed) ||
                parsed.kinds.size() != expected.size())
                fuzz::finding("read otherwise, the line holds other values");
        }
    }
    return 0;
}
