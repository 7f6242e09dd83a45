#include "sqltools/CsvWorkbook.h"

#include "platform/AnsiCodec.h"
#include "sqltools/CsvTableReader.h"
#include "sqltools/SqlTableTemplates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

namespace {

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
    const QString temp = targetPath + QStringLiteral(".part");
    QFile::remove(temp);
    const QByteArray tempName = QFile::encodeName(temp);
    const QByteArray tmpDir = QFile::encodeName(QFileInfo(targetPath).absolutePath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmpDir.constData());
    options.use_zip64 = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(tempName.constData(), &options);
    if (!book)
        return failWith(why, QStringLiteral("cannot create %1").arg(QDir::toNativeSeparators(temp)));
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);

    CsvTableReader reader(input);
    CsvRecord record;
    lxw_row_t row = 0;
    while (reader.next(record)) {
        for (qsizetype c = 0; c < record.size(); ++c) {
            const CsvCell& cell = record[c];
            if (cell.text.isEmpty())
                continue;
            const auto col = static_cast<lxw_col_t>(c);
            bool number = false;
            double value = 0;
            // Bare numbers as a spreadsheet would read them; long digit strings (codes) stay text.
            if (!cell.quoted && cell.text.size() <= 15 && SqlTableTemplates::isBareNumber(cell.text))
                value = cell.text.trimmed().toDouble(&number);
            if (number)
                worksheet_write_number(sheet, row, col, value, nullptr);
            else
                worksheet_write_string(sheet, row, col, fromAnsi(cell.text).toUtf8().constData(), nullptr);
        }
        ++row;
    }
    const lxw_error closed = workbook_close(book);
    if (reader.failed() || closed != LXW_NO_ERROR) {
        QFile::remove(temp);
        return failWith(why, reader.failed() ? reader.error() : QString::fromUtf8(lxw_strerror(closed)));
    }
    QFile::remove(targetPath);
    if (!QFile::rename(temp, targetPath)) {
        QFile::remove(temp);
        return failWith(why, QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(targetPath)));
    }
    return true;
}
