#include "sqltools/CsvToSqlConverter.h"

#include "common/TextHelpers.h"
#include "platform/AnsiCodec.h"
#include "platform/CsvTableReader.h"
#include "platform/PartFiles.h"
#include "sqltools/CsvToolError.h"
#include "sqltools/SqlTableTemplates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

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

QByteArray escapeSqlValue(const QByteArray& text, CsvToSqlOptions::Escaping escaping, const QByteArray& valueQuote,
                          bool keepLineFeeds) {
    QByteArray out;
    out.reserve(text.size() + 8);
    if (escaping == CsvToSqlOptions::Escaping::MySql) {
        // MySQL reads backslash escapes inside its strings: a lone backslash or quote would end
        // the value early or swallow the quote after it. Line breaks go as escapes, which no
        // client rewrites on the way.
        for (char c : text) {
            if (c == '\\' || c == '\'' || c == '"' || c == '`') {
                out += '\\';
                out += c;
            } else if (c == '\r') {
                out += "\\r";
            } else if (c == '\n' && !keepLineFeeds) {
                out += "\\n";
            } else {
                out += c;
            }
        }
        return out;
    }
    // Inside a dollar quote every character stands for itself: nothing is doubled.
    if (isDollarQuote(valueQuote))
        return text;
    out = text;
    out.replace("'", "''");
    if (!valueQuote.isEmpty() && valueQuote != "'")
        out.replace(valueQuote, valueQuote + valueQuote);
    return out;
}

bool isDollarQuote(const QByteArray& quote) {
    if (quote.size() < 2 || !quote.startsWith('$') || !quote.endsWith('$'))
        return false;
    const QByteArray tag = quote.mid(1, quote.size() - 2);
    if (!tag.isEmpty() && tag[0] >= '0' && tag[0] <= '9')
        return false;
    for (char c : tag) {
        const auto u = static_cast<unsigned char>(c);
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || u >= 0x80))
            return false;
    }
    return true;
}

QByteArray quoteSqlValue(const QByteArray& text, CsvToSqlOptions::Escaping escaping, const QByteArray& valueQuote,
                         bool keepLineFeeds) {
    if (escaping == CsvToSqlOptions::Escaping::MsSql && isDollarQuote(valueQuote) &&
        (text + valueQuote).indexOf(valueQuote) != text.size()) {
        // The closing tag would come early (the value holds the quote, or ends with its start):
        // such a value goes in the standard quote instead.
        QByteArray inner = text;
        inner.replace("'", "''");
        return '\'' + inner + '\'';
    }
    return valueQuote + escapeSqlValue(text, escaping, valueQuote, keepLineFeeds) + valueQuote;
}

namespace {

bool isPlainName(const QByteArray& name) {
    if (name.isEmpty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Letters of the code page's upper half stand in names unquoted in every target.
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || u >= 0x80;
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

QByteArray quoteSqlName(const QByteArray& name, const QByteArray& quote, CsvToSqlOptions::Escaping escaping) {
    if (quote == "`" || quote == "\"" || quote == "'") {
        QByteArray inner = name;
        // Inside " and ' MySQL takes backslash escapes; doubling it and the quote reads the same
        // extent whether or not the target does.
        if (escaping == CsvToSqlOptions::Escaping::MySql && quote != "`")
            inner.replace("\\", "\\\\");
        inner.replace(quote, quote + quote);
        return quote + inner + quote;
    }
    if (!isPlainName(name))
        throw CsvToolError(quote.isEmpty() ? QStringLiteral("The name \"%1\" needs a name quote").arg(fromAnsi(name))
                                           : QStringLiteral("The name \"%1\" cannot stand between the name quotes %2")
                                                 .arg(fromAnsi(name), fromAnsi(quote)));
    return quote + name + quote;
}

namespace {

const QByteArray CrLf("\r\n");

[[noreturn]] void failFile(const QString& path, const QString& why) {
    throw CsvToolError(QDir::toNativeSeparators(path) + QStringLiteral(": ") + why);
}

// The script or its parts, each written under a temporary name beside its target and put in
// place by commit(); lines in the chosen encoding, the count line at the end of each. A part that
// reaches its number of statements is closed and the next one begun with the definition block at
// once, so an exact multiple ends with a part of the block and a count of 0.
class ScriptWriter {
public:
    ScriptWriter(const QString& outputPath, int statementsPerPart)
        : m_outputPath(outputPath), m_perPart(statementsPerPart) {}
    ~ScriptWriter() { closeCurrent(false); }

    // What killed conversions of this file left, in either form; other files' stay.
    QStringList removeLeftovers() const {
        return PartFiles::removeLeftovers(QFileInfo(m_outputPath).absolutePath(), false, ownNames());
    }

    // The line that opens the script and every part of it.
    void setFirstLine(const QByteArray& line) { m_firstLine = line; }
    void setHead(const QByteArray& block) { m_head = block; }
    void writeHead() { writeLine(m_head); }

    void writeStatement(const QByteArray& statement) {
        writeLine(statement);
        ++m_count;
        ++m_total;
        if (m_perPart >= 1 && m_count >= m_perPart) {
            finishPart();
            openPart();
            writeHead();
        }
    }

    void openPart() {
        const QString target = m_perPart >= 1 ? scriptPartPath(m_outputPath, int(m_parts.size()) + 1) : m_outputPath;
        // Under the program's hidden name with the mode a new file gets, held past its close up to
        // commit(), which puts all parts in place together: no clean-up takes it meanwhile.
        Part part{PartFiles::HeldFile(), target};
        if (!part.file.create(target))
            failFile(target, qt_error_string(errno));
        const int fd = part.file.openWriter();
        if (fd < 0)
            failFile(target, qt_error_string(errno));
        auto file = std::make_unique<QFile>();
        if (!file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            failFile(target, file->errorString());
        }
        m_parts.push_back(std::move(part));
        m_file = std::move(file);
        m_count = 0;
        writeLine(m_firstLine);
    }

    // Count line, flush and a checked close of the part under way.
    void finishPart() {
        writeLine("\r/* COUNT INSERT : " + QByteArray::number(m_count) + " */");
        closeCurrent(true);
    }

    // Puts the new files in place: this file's scripts of an earlier run (the other form, other
    // part numbers) go first, so that an import never takes old rows beside the new ones.
    void commit() {
        if (m_file)
            finishPart();
        const QFileInfo out(m_outputPath);
        const QRegularExpression own(QRegularExpression::anchoredPattern(ownNames().pattern()));
        QStringList targets;
        for (const Part& p : m_parts)
            targets << QFileInfo(p.target).absoluteFilePath();
        const QDir dir = out.absoluteDir();
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            const QString path = dir.absoluteFilePath(name);
            const bool earlier = own.match(name).hasMatch();
            if (earlier && !targets.contains(path) && !QFile::remove(path))
                failFile(path, QStringLiteral("cannot be removed"));
        }
        for (Part& p : m_parts) {
            if (!p.file.place())
                failFile(p.target, qt_error_string(errno));
        }
        m_committed = int(m_parts.size());
        m_parts.clear();
    }

    qint64 total() const { return m_total; }
    int parts() const { return m_committed; }

private:
    struct Part {
        PartFiles::HeldFile file;
        QString target;
    };

    // The script's name and its numbered parts' names.
    QRegularExpression ownNames() const {
        const QString name = QFileInfo(m_outputPath).fileName();
        const QString stem = name.endsWith(QLatin1String(".SQL")) ? name.chopped(4) : name;
        return QRegularExpression(QRegularExpression::escape(name) + u'|' + QRegularExpression::escape(stem) +
                                  QStringLiteral("\\.[0-9]+\\.SQL"));
    }

    static constexpr qsizetype Capacity = 1 << 20;

    void writeLine(const QByteArray& line) {
        if (line.size() >= Capacity / 4 || m_buffer.size() + line.size() + 2 > Capacity)
            flush();
        if (line.size() >= Capacity / 4) {
            // A long multi-row statement goes as it is, without a copy into the buffer, after the
            // lines the buffer holds.
            put(line);
            put(CrLf);
            return;
        }
        m_buffer += line;
        m_buffer += CrLf;
    }
    void flush() {
        if (m_buffer.isEmpty() || !m_file)
            return;
        put(m_buffer);
        m_buffer.resize(0); // keeps its room
    }
    void put(const QByteArray& bytes) {
        errno = 0;
        if (m_file->write(bytes) != bytes.size() || !m_file->flush())
            failWrite(errno);
    }
    // A write the disk takes only in part fails with no text of its own ("Unknown error"): the
    // system's reason is then the errno of the write that found the disk full.
    [[noreturn]] void failWrite(int sysErrno) {
        QString why = m_file->errorString();
        if (sysErrno != 0 && (m_file->error() == QFileDevice::NoError || why == QFile().errorString()))
            why = qt_error_string(sysErrno);
        failFile(m_parts.back().target, why);
    }
    void closeCurrent(bool check) {
        if (!m_file)
            return;
        if (check) {
            flush();
            // The data is on the disk before the new name points at it.
            if (!m_parts.back().file.sync())
                failFile(m_parts.back().target, qt_error_string(errno));
        }
        m_buffer.clear();
        m_file->close();
        const bool failed = m_file->error() != QFileDevice::NoError;
        const QString why = m_file->errorString();
        m_file.reset();
        if (check && failed)
            failFile(m_parts.back().target, why);
    }

    QString m_outputPath;
    int m_perPart;
    qint64 m_count = 0;
    qint64 m_total = 0;
    int m_committed = 0;
    std::unique_ptr<QFile> m_file;
    std::vector<Part> m_parts;
    QByteArray m_firstLine;
    QByteArray m_head;
    QByteArray m_buffer;
};

// Cell bytes as the script holds them: the reader gives the file's code page (ANSI, or UTF-8
// after a byte-order mark), the script is written in the chosen one.
class Transcoder {
public:
    Transcoder(bool inUtf8, bool outUtf8) : m_in(inUtf8), m_out(outUtf8) {}
    QByteArray operator()(const QByteArray& bytes) const {
        if (m_in == m_out || isAscii(bytes))
            return bytes;
        return m_out ? fromAnsi(bytes).toUtf8() : toAnsi(QString::fromUtf8(bytes));
    }
    QByteArray fromText(const QString& text) const { return m_out ? text.toUtf8() : toAnsi(text); }

private:
    static bool isAscii(const QByteArray& bytes) {
        for (char c : bytes)
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
        return true;
    }
    bool m_in;
    bool m_out;
};

} // namespace

SqlScriptHeader scriptHeader(const CsvToSqlOptions& options) {
    SqlScriptHeader header;
    header.codePage = options.utf8 ? QByteArray("UTF-8") : AnsiCodec::instance().codePage();
    header.backslashEscapes = options.escaping == CsvToSqlOptions::Escaping::MySql;
    if (options.nameQuote == QLatin1String("\""))
        header.ansiQuotes = true;
    else if (options.valueQuote == QLatin1String("\""))
        header.ansiQuotes = false;
    return header;
}

CsvToSqlResult ConvertCsvFileToSql(const CsvToSqlOptions& options, const QString& inputPath, const QString& outputPath,
                                   const QString& fileName, const CsvToSqlHooks& hooks) {
    const int rowsPerInsert = options.rowsPerInsert();
    const QString table = tableNameForFile(fileName);

    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly))
        failFile(inputPath, input.errorString());
    const qint64 size = input.size();
    CsvTableReader reader(input);
    auto readFailure = [&] { failFile(inputPath, reader.error()); };

    ScriptWriter script(outputPath, options.statementsPerScript());
    CsvToSqlResult result;
    result.removedLeftovers = script.removeLeftovers();
    script.setFirstLine(sqlScriptHeaderLine(scriptHeader(options)));
    script.openPart();
    if (options.valueQuote.isEmpty())
        throw CsvToolError(QStringLiteral("The text data quote is empty"));
    CsvRecord header;
    CsvRecord row;
    const bool hasHeader = reader.next(header);
    bool hasRow = hasHeader && reader.next(row);
    if (reader.failed())
        readFailure();
    // A NUL ends the statement where the servers' interfaces take it (SQLite, PostgreSQL,
    // Firebird): it is left out of every cell, as it shows nowhere in the cell's text.
    auto isNul = [](char c) { return c == '\0'; };
    for (CsvCell& cell : header)
        cell.text.removeIf(isNul);
    const Transcoder out(reader.utf8(), options.utf8);
    const QByteArray nameQuote = out.fromText(options.nameQuote);
    const QByteArray valueQuote = out.fromText(options.valueQuote);
    const QByteArray lineFeedText = out.fromText(options.lineFeedText);
    if (hasRow) {
        script.setHead(out(TableDdlBlock(table)));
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
            columnList += quoteSqlName(out(header[i].text), nameQuote, options.escaping);
        }
        if (used.isEmpty())
            failFile(inputPath, QStringLiteral("the header row names no column"));
        result.columns = int(header.size());
        const QByteArray head =
            "INSERT INTO " + quoteSqlName(out.fromText(table), nameQuote, options.escaping) + " (" + columnList + ")";
        const bool keepLineFeeds = options.replaceLineFeeds;

        auto values = [&](const CsvRecord& r) {
            QByteArray text;
            for (qsizetype k = 0; k < used.size(); ++k) {
                const qsizetype i = used[k];
                QByteArray cell = i < r.size() ? out(r[i].text) : QByteArray();
                cell.removeIf(isNul);
                if (k > 0)
                    text += ", ";
                const ValueClass c = classes[k];
                // Blank and bare numbers are judged on the cell itself: escaping never makes a
                // number, but it would make a line break look like text.
                if ((c == ValueClass::NumberZero || c == ValueClass::NumberNull) &&
                    (isBlankValue(cell) || isBareNumber(cell)))
                    text += FormatSqlValue(cell, c, valueQuote);
                else
                    text += quoteSqlValue(cell, options.escaping, valueQuote, keepLineFeeds);
            }
            if (options.replaceLineFeeds && text.contains('\n'))
                text = ReplaceAllText(text, QByteArray("\n"), lineFeedText);
            for (qsizetype i = header.size(); i < r.size(); ++i) {
                if (!r[i].text.isEmpty()) {
                    if (result.rowsWithExtraCells++ == 0)
                        result.firstExtraCellsLine = reader.recordLine();
                    break;
                }
            }
            return text;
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
                readFailure();
            script.writeStatement(statement);
            if (hooks.progress)
                hooks.progress(reader.position(), size);
            if (hooks.stopConfirmed && hooks.stopConfirmed()) {
                result.stopped = true;
                break;
            }
        }
    }
    script.commit();
    result.statements = script.total();
    result.parts = script.parts();
    return result;
}
