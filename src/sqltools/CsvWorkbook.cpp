/*
 * Copies a CSV file into a workbook by reading the source twice. The first reading counts records
 * and checks their widths, the second hands each filled cell to the writer as a number or a text.
 * save() comes last, so an error met while reading leaves the target path untouched.
 */
#include "sqltools/CsvWorkbook.h"

#include "platform/AnsiCodec.h"
#include "platform/CsvTableReader.h"
#include "platform/XlsWorkbookWriter.h"
#include "sqltools/SqlTableTemplates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Returns false in each case, so a caller can give the reason and leave in one statement; why may
// be null.
bool failWith(QString* why, const QString& text) {
    if (why)
        *why = text;
    return false;
}

} // namespace

bool SaveCsvAsWorkbook(const QString& sourcePath, const QString& targetPath, QString* why) {
    // First pass: the sheet's size, so that a file too large is refused before anything is written.
    qint64 rows = 0;
    {
        QFile input(sourcePath);
        if (!input.open(QIODevice::ReadOnly))
            return failWith(why, input.errorString());
        CsvTableReader reader(input);
        CsvRecord record;
        while (reader.next(record)) {
            ++rows;
            if (record.size() > WorkbookMaxColumns)
                return failWith(why, QStringLiteral("more than %1 columns").arg(WorkbookMaxColumns));
        }
        // next() returns false at the end and on an error alike; without this check a file read
        // halfway would pass as a short one.
        if (reader.failed())
            return failWith(why, reader.error());
    }
    if (rows < 2)
        return failWith(why, QStringLiteral("fewer than 2 rows"));
    if (rows > WorkbookMaxRows)
        return failWith(why, QStringLiteral("%1 rows, a worksheet holds %2").arg(rows).arg(WorkbookMaxRows));

    QFile input(sourcePath);
    if (!input.open(QIODevice::ReadOnly))
        return failWith(why, input.errorString());
    // The sheet is named after the file, as a worksheet program names a table file it opens.
    XlsWorkbookWriter book(QFileInfo(sourcePath).completeBaseName());
    CsvTableReader reader(input);
    CsvRecord record;
    int row = 0;
    while (reader.next(record)) {
        for (qsizetype c = 0; c < record.size(); ++c) {
            const CsvCell& cell = record[c];
            // The column index still advances: in a,,b the b lands in column 2, counted from 0.
            if (cell.text.isEmpty())
                continue;
            const int col = static_cast<int>(c);
            bool number = false;
            double value = 0;
            // Bare numbers as a spreadsheet would read them; long digit strings (codes) stay text.
            if (!cell.quoted && cell.text.size() <= 15 && SqlTableTemplates::isBareNumber(cell.text))
                value = cell.text.trimmed().toDouble(&number);
            if (number) {
                book.setNumber(row, col, value);
            } else if (!book.setText(row, col, fromAnsi(cell.text))) {
                return failWith(why, QStringLiteral("row %1: a cell longer than %2 characters")
                                         .arg(row + 1)
                                         .arg(XlsWorkbookWriter::MaxTextLength));
            }
        }
        ++row;
    }
    if (reader.failed())
        return failWith(why, reader.error());
    QString saveError;
    if (!book.save(targetPath, &saveError))
        return failWith(why, QDir::toNativeSeparators(targetPath) + QStringLiteral(": ") + saveError);
    return true;
}
