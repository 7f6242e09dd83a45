// A table file through the script converter and into SQLite: the script runs without an error and
// gives back every row, with the text of every text column unchanged. The converter may refuse a
// file (CsvToolError); what it writes must then not be run.
#include "FuzzSupport.h"

#include "platform/AnsiCodec.h"
#include "platform/CsvTableReader.h"
#include "sqltools/CsvToSqlConverter.h"
#include "sqltools/CsvToolError.h"
#include "sqltools/SqlTableTemplates.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace {
const QString Table = QStringLiteral("FUZZTABLE");

QByteArray quoted(const QByteArray& name) {
    QByteArray inner = name;
    inner.replace('"', "\"\"");
    return '"' + inner + '"';
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const uint8_t shape = in.byte();
    QByteArray csv = in.rest();

    CsvToSqlOptions o;
    o.nameQuote = QStringLiteral("\"");
    o.valueQuote = QStringLiteral("'");
    o.escaping = CsvToSqlOptions::Escaping::MsSql;
    o.utf8 = true;
    o.multiRow = shape & 1;
    o.rowsPerStatement = QString::number(1 + (shape >> 1) % 4);
    o.split = shape & 8;
    o.statementsPerPart = QString::number(1 + (shape >> 4) % 3);

    // What the script must give: the records of the file as the program reads them.
    QBuffer buffer(&csv);
    buffer.open(QIODevice::ReadOnly);
    CsvTableReader reader(buffer);
    QList<CsvRecord> records;
    CsvRecord r;
    // A NUL ends a statement on most servers: the converter leaves it out of every cell.
    while (reader.next(r)) {
        for (CsvCell& cell : r)
            cell.text.removeIf([](char c) { return c == '\0'; });
        records << r;
    }
    if (reader.failed() || records.size() < 2)
        return 0;
    // A cell in the script's UTF-8: after a byte-order mark the file's cells are UTF-8 already.
    const bool utf8File = reader.utf8();
    const auto inScript = [utf8File](const QByteArray& cell) { return utf8File ? cell : fromAnsi(cell).toUtf8(); };
    const CsvRecord header = records.takeFirst();
    QList<qsizetype> used;
    QByteArray columns;
    for (qsizetype i = 0; i < header.size(); ++i) {
        if (SqlTableTemplates::isBlankValue(header[i].text))
            continue;
        used << i;
        columns += (columns.isEmpty() ? "" : ", ") + quoted(inScript(header[i].text));
    }
    if (used.isEmpty())
        return 0;

    const QString input = fuzz::file(QStringLiteral("table.csv"), csv);
    const QString output = fuzz::scratch().filePath(QStringLiteral("script.SQL"));
    for (const QString& f : QDir(fuzz::scratch().path()).entryList({QStringLiteral("script*")}, QDir::Files))
        QFile::remove(fuzz::scratch().filePath(f));
    CsvToSqlResult result;
    try {
        result = ConvertCsvFileToSql(o, input, output, Table);
    } catch (const CsvToolError&) {
        return 0;
    }

    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK)
        std::abort();
    struct Closer {
        sqlite3* db;
        ~Closer() { sqlite3_close(db); }
    } closer{db};
    // Columns the table cannot have (two of one name) leave nothing to compare.
    if (sqlite3_exec(db, ("CREATE TABLE " + Table.toUtf8() + " (" + columns + ")").constData(), nullptr, nullptr,
                     nullptr) != SQLITE_OK)
        return 0;
    for (int part = 1; part <= result.parts; ++part) {
        QFile script(o.split ? scriptPartPath(output, part) : output);
        if (!script.open(QIODevice::ReadOnly))
            fuzz::finding("a script part is missing");
        char* error = nullptr;
        if (sqlite3_exec(db, script.readAll().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            fprintf(stderr, "%s\n", error);
            fuzz::finding("the script does not run");
        }
    }

    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, ("SELECT * FROM " + Table.toUtf8() + " ORDER BY rowid").constData(), -1, &select,
                           nullptr) != SQLITE_OK)
        fuzz::finding("the table cannot be read");
    qsizetype row = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
        if (row >= records.size())
            fuzz::finding("more rows than the file has");
        for (qsizetype k = 0; k < used.size(); ++k) {
            const qsizetype i = used[k];
            if (SqlTableTemplates::valueClass(header[i].text) != SqlTableTemplates::ValueClass::Text &&
                SqlTableTemplates::valueClass(header[i].text) != SqlTableTemplates::ValueClass::Unknown)
                continue; // numbers may be written bare: compared by the databases' own tests
            const QByteArray want = inScript(i < records[row].size() ? records[row][i].text : QByteArray());
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, int(k)));
            const QByteArray got(text ? text : "", sqlite3_column_bytes(select, int(k)));
            if (got != want)
                fuzz::finding("a text cell differs");
        }
        ++row;
    }
    sqlite3_finalize(select);
    if (row != records.size() && !result.stopped)
        fuzz::finding("fewer rows than the file has");
    return 0;
}
