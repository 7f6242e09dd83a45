#include "sqltools/CsvToSqlConverter.h"

#include "common/TextHelpers.h"
#include "platform/AnsiCodec.h"
#include "sqltools/CsvTableReader.h"
#include "sqltools/CsvToolError.h"
#include "sqltools/SqlTableTemplates.h"

#include <QDir>
#include <QFile>

using namespace SqlTableTemplates;

int CsvToSqlOptions::rowsPerInsert() const {
    if (!multiRow)
        return 0;
    bool ok = false;
    const int n = rowsPerStatement.trimmed().toInt(&ok);
    return ok && n >= 1 ? n : 1000;
}

int CsvToSqlOptions::statementsPerScript() const {
    if (!split)
        return 0;
    bool ok = false;
    const int n = statementsPerPart.trimmed().toInt(&ok);
    return ok && n >= 1 ? n : 0;
}

QString scriptPartPath(const QString& outputPath, int part) {
    const QString suffix = QStringLiteral(".SQL");
    const QString stem = outputPath.endsWith(suffix) ? outputPath.chopped(suffix.size()) : outputPath;
    return stem + QLatin1Char('.') + QString::number(part) + suffix;
}

QByteArray escapeSqlValue(const QByteArray& text, CsvToSqlOptions::Escaping escaping, const QByteArray& valueQuote) {
    QByteArray out;
    out.reserve(text.size() + 8);
    if (escaping == CsvToSqlOptions::Escaping::MySql) {
        // MySQL reads backslash escapes inside its strings: a lone backslash or quote would end
        // the value early or swallow the quote after it.
        for (char c : text) {
            if (c == '\\' || c == '\'' || c == '"' || c == '`')
                out += '\\';
            out += c;
        }
        return out;
    }
    out = text;
    out.replace("'", "''");
    if (!valueQuote.isEmpty() && valueQuote != "'")
        out.replace(valueQuote, valueQuote + valueQuote);
    return out;
}

namespace {

const QByteArray CrLf("\r\n");

bool isPlainName(const QByteArray& name) {
    if (name.isEmpty())
        return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '$' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

// A name between name quotes; a quote inside it is doubled. Without a quote only plain names
// pass, since a header cell must not be able to add SQL.
QByteArray quoteName(const QByteArray& name, const QByteArray& quote) {
    if (quote.isEmpty()) {
        if (!isPlainName(name))
            throw CsvToolError(QStringLiteral("The name \"%1\" needs a name quote").arg(fromAnsi(name)));
        return name;
    }
    QByteArray inner = name;
    inner.replace(quote, quote + quote);
    return quote + inner + quote;
}

// The script file or its current part: lines in the chosen encoding, the count line at the end.
class ScriptWriter {
public:
    ScriptWriter(const QString& outputPath, int statementsPerPart, bool utf8)
        : m_outputPath(outputPath), m_perPart(statementsPerPart), m_utf8(utf8) {}
    ~ScriptWriter() {
        if (m_file.isOpen())
            m_file.close();
    }

    void open() {
        m_file.setFileName(m_perPart >= 1 ? scriptPartPath(m_outputPath, m_part) : m_outputPath);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw CsvToolError(QDir::toNativeSeparators(m_file.fileName()) + QStringLiteral(": ") +
                               m_file.errorString());
        m_count = 0;
    }

    void setHead(const QByteArray& block) { m_head = block; }
    void writeHead() { writeLine(m_head); }

    void writeStatement(const QByteArray& statement) {
        writeLine(statement);
        ++m_count;
        ++m_total;
        if (m_perPart >= 1 && m_count >= m_perPart) {
            finish();
            ++m_part;
            open();
            writeHead();
        }
    }

    // Count line, flush, close; safe to call again after a failure.
    void finish() {
        if (!m_file.isOpen())
            return;
        try {
            writeLine("\r/* COUNT INSERT : " + QByteArray::number(m_count) + " */");
            flush();
        } catch (...) {
            m_file.close();
            throw;
        }
        m_file.close();
    }

    qint64 total() const { return m_total; }
    int parts() const { return m_part; }

private:
    void writeLine(const QByteArray& line) {
        m_buffer += m_utf8 ? fromAnsi(line).toUtf8() : line;
        m_buffer += CrLf;
        if (m_buffer.size() >= (1 << 20))
            flush();
    }
    void flush() {
        if (m_buffer.isEmpty())
            return;
        const qint64 n = m_file.write(m_buffer);
        const bool ok = n == m_buffer.size() && m_file.flush();
        m_buffer.clear();
        if (!ok)
            throw CsvToolError(QDir::toNativeSeparators(m_file.fileName()) + QStringLiteral(": ") +
                               m_file.errorString());
    }

    QString m_outputPath;
    int m_perPart;
    bool m_utf8;
    int m_part = 1;
    qint64 m_count = 0;
    qint64 m_total = 0;
    QFile m_file;
    QByteArray m_head;
    QByteArray m_buffer;
};

} // namespace

CsvToSqlResult ConvertCsvFileToSql(const CsvToSqlOptions& options, const QString& inputPath, const QString& outputPath,
                                   const QString& fileName, const CsvToSqlHooks& hooks) {
    const int rowsPerInsert = options.rowsPerInsert();
    const QByteArray nameQuote = toAnsi(options.nameQuote);
    const QByteArray valueQuote = toAnsi(options.valueQuote);
    const QByteArray lineFeedText = toAnsi(options.lineFeedText);
    const QString table = tableNameForFile(fileName);

    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly))
        throw CsvToolError(QDir::toNativeSeparators(inputPath) + QStringLiteral(": ") + input.errorString());
    const qint64 size = input.size();
    CsvTableReader reader(input);

    ScriptWriter script(outputPath, options.statementsPerScript(), options.utf8);
    script.open();
    CsvToSqlResult result;
    try {
        if (valueQuote.isEmpty())
            throw CsvToolError(QStringLiteral("The text data quote is empty"));
        CsvRecord header;
        CsvRecord row;
        const bool hasHeader = reader.next(header);
        bool hasRow = hasHeader && reader.next(row);
        if (reader.failed())
            throw CsvToolError(QDir::toNativeSeparators(inputPath) + QStringLiteral(": ") + reader.error());
        if (hasRow) {
            script.setHead(TableDdlBlock(table));
            script.writeHead();

            // Columns with a blank header take no part in the statement, nor do their values.
            QList<qsizetype> used;
            QList<ValueClass> classes;
            QByteArray columnList;
            for (qsizetype i = 0; i < header.size(); ++i) {
                if (isBlankValue(header[i].text))
                    continue;
                used << i;
                classes << valueClass(header[i].text);
                if (!columnList.isEmpty())
                    columnList += ", ";
                columnList += quoteName(header[i].text, nameQuote);
            }
            const QByteArray head = "INSERT INTO " + quoteName(toAnsi(table), nameQuote) + " (" + columnList + ")";

            auto values = [&](const CsvRecord& r) {
                QByteArray out;
                for (qsizetype k = 0; k < used.size(); ++k) {
                    const qsizetype i = used[k];
                    const QByteArray cell = i < r.size() ? r[i].text : QByteArray();
                    if (k > 0)
                        out += ", ";
                    out += FormatSqlValue(escapeSqlValue(cell, options.escaping, valueQuote), classes[k], valueQuote);
                }
                if (options.replaceLineFeeds && out.contains('\n'))
                    out = ReplaceAllText(out, QByteArray("\n"), lineFeedText);
                return out;
            };

            while (hasRow) {
                QByteArray statement = head;
                if (rowsPerInsert == 0) {
                    statement += " VALUES (" + values(row) + ");";
                    hasRow = reader.next(row);
                } else {
                    statement += " VALUES ";
                    for (int n = 0; n < rowsPerInsert && hasRow; ++n) {
                        if (n > 0)
                            statement += ", ";
                        statement += "(" + values(row) + ")";
                        hasRow = reader.next(row);
                    }
                    statement += ';';
                }
                if (reader.failed())
                    throw CsvToolError(QDir::toNativeSeparators(inputPath) + QStringLiteral(": ") + reader.error());
                script.writeStatement(statement);
                if (hooks.progress)
                    hooks.progress(reader.position(), size);
                if (hooks.stopConfirmed && hooks.stopConfirmed()) {
                    result.stopped = true;
                    break;
                }
            }
        }
    } catch (...) {
        try {
            script.finish();
        } catch (...) {
        }
        throw;
    }
    script.finish();
    result.statements = script.total();
    result.parts = script.parts();
    return result;
}
