#pragma once

#include "platform/PriceListWorkbook.h"

#include <QString>

#include <algorithm>
#include <vector>

// What the readers of each workbook format share: cell values in the one text form every reader
// of a block works with, and the sheet held whole.
namespace workbook {

extern const WorkbookValue EmptyValue;

WorkbookValue textValue(QString text);
WorkbookValue numberValue(double v);
WorkbookValue booleanValue(bool b);
// A serial day (days since the workbook's epoch, time as the fraction) in the text form of dates.
WorkbookValue dateValue(double serial, bool base1904);
// A number format shows a date when it holds a date or time letter outside quotes, brackets and
// escapes ("[Red]0.00" and "0.00\h" are no dates; "[h]:mm" is elapsed time, shown as a date here).
bool isDateFormat(const QString& code);
bool isBuiltInDateFormat(int id);

// A sheet held whole: .xls books, the ";" table form, and .xlsx sheets whose cells come out of
// row order.
struct HeldSheet {
    std::vector<std::vector<WorkbookValue>> rows; // each row as long as its last cell up to column Z
    int columns = 0;                              // the last column holding a value, past Z too

    // Cells past column Z only widen the used range: they can never be read, so they take no room.
    void set(int row, int column, WorkbookValue value) {
        if (value.kind == WorkbookValue::Kind::Empty || row < 1 || column < 1)
            return;
        if (row > int(rows.size()))
            rows.resize(size_t(row));
        columns = std::max(columns, column);
        if (column > ReadWorkbookRange::MaxColumns)
            return;
        auto& cells = rows[size_t(row - 1)];
        if (column > int(cells.size()))
            cells.resize(size_t(column));
        cells[size_t(column - 1)] = std::move(value);
    }
};

} // namespace workbook
