#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

// One cell of a price-list workbook, as the workbook holds it. text is what every reader works
// with: a number gives its decimal digits with "." and no thousands separator (a whole number has
// no decimal part), a date "yyyy-MM-dd" (with " HH:mm:ss" when it has a time), a truth value
// "True" or "False", an error its code ("#N/A"), an empty cell "".
struct WorkbookValue {
    enum class Kind : unsigned char { Empty, Text, Number, Date, Boolean, Error };
    Kind kind = Kind::Empty;
    QString text;
    double number = 0; // Number, Date (serial day), Boolean (0 or 1)
};

// A workbook that cannot be opened or read. The message names the file and why.
class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A block of cell values read from the first worksheet: rows 1..rows(), columns 1..columns().
// Cells outside the block read as empty. The block of an .xlsx sheet reads the sheet's rows as
// they are asked for, so rows are best read in order: going back to an earlier row reads the
// sheet again from its start. A value stays valid while the block reads the same row; the blocks
// of one workbook are read by one thread at a time.
class WorkbookRange {
public:
    WorkbookRange() = default;
    // A block of text cells, row by row, as wide as its longest row (for values held elsewhere).
    static WorkbookRange fromTexts(const QList<QStringList>& rows);

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    const WorkbookValue& value(int row, int column) const;
    QString text(int row, int column) const { return value(row, column).text; }

    struct Sheet; // the worksheet as this block reads it

private:
    friend class ReadWorkbookRange;
    std::shared_ptr<const Sheet> m_sheet;
    int m_rows = 0;
    int m_columns = 0;
    int m_firstColumn = 1; // a single-column block keeps its sheet column
};

// The one reader of the operator's price lists (PriceListWorkbook): .xlsx, .xls, and the ";" table
// form that the article-id list builder writes, told apart by their first bytes, not by the file
// name (the workbook conversion writes .xlsx bytes under a .XLS name). Only the first worksheet
// is read; row 1 holds the column names. The used range ends at the last row and the last column
// that hold a value. Only columns A to Z can be read, as the ranges are addressed by one letter;
// cells further right widen the used range but are not kept. A formula cell gives the result the
// workbook saved with it. .xls books are read by XlsWorkbookReader, .xlsx books by
// XlsxWorkbookReader.
//
// An .xlsx sheet is read a piece at a time and never held: open() reads it through once for its
// used range and checks every cell (a cell naming a shared string the workbook lacks is an error
// naming the cell), and each block read() hands out reads it again as its rows are asked for.
// The workbook part, its relationships and styles are read as trees and the shared strings are
// held as their texts; such a part that unpacks to more than 128 MB is refused, and so is a
// worksheet of more than 4096 MB. A sheet whose cells come out of row order, and the other
// formats, are held whole by open().
//
// Failures throw WorkbookError, from open() and, for a workbook that changed after it was
// opened, from reading a block; close() (also run by the destructor) never fails.
class ReadWorkbookRange {
public:
    ReadWorkbookRange();
    ~ReadWorkbookRange();
    ReadWorkbookRange(const ReadWorkbookRange&) = delete;
    ReadWorkbookRange& operator=(const ReadWorkbookRange&) = delete;

    // Row and column counts of the used range are then both at least 1. role names the file in
    // messages ("price list", "workbook of eBay categories").
    void open(const QString& path, const QString& role = QStringLiteral("price list"));
    bool isOpen() const { return m_sheet != nullptr; }
    int rowCount() const;
    int columnCount() const;

    // Rows 1..lastRow, all columns of the used range. Throws when the used range goes past
    // column Z.
    WorkbookRange read(int lastRow) const;
    // Rows 1..lastRow, columns 1..lastColumn (those of the used range): a reader that needs only
    // the first columns takes a sheet that holds more further right.
    WorkbookRange read(int lastRow, int lastColumn) const;
    // One column (1-based) from row 1 to lastRow, indexed [row, 1].
    WorkbookRange readColumn(int column, int lastRow) const;
    void close();

    // The column letters of a 1-based column number (1 "A", 28 "AB").
    static QString columnName(int column);
    static constexpr int MaxColumns = 26;

private:
    std::shared_ptr<WorkbookRange::Sheet> m_sheet;
    QString m_fileName;
    QString m_role = QStringLiteral("price list");
};
