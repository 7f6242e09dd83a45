#pragma once

#include "platform/WorkbookSheet.h"

#include <QString>

#include <memory>

// Reads the first worksheet (chart sheets are skipped) of an .xlsx workbook a piece at a time
// and never holds it: the opening reads it through once for its used range and checks every cell
// (a cell naming a shared string the workbook lacks is an error naming the cell), and each cursor
// reads it again as its rows are asked for. A cell's text that is not well-formed XML (bytes that
// are no UTF-8, a character XML does not allow, written or as a reference) is an error naming the
// cell too, as is a shared string of that kind. The workbook part, its relationships and styles are
// read as trees and the shared strings are held as their texts; such a part that unpacks to more
// than 128 MB is refused, and so is a worksheet of more than 4096 MB. A sheet whose cells come
// out of row order is held whole by the opening.
//
// Failures throw WorkbookError: from the opening, its message without the file name; from a
// cursor, for a workbook that changed after it was opened, with the opening's failure ahead.
class XlsxWorkbookReader {
public:
    // failure ("Cannot read the price list [file]: ") heads the messages of a cursor.
    XlsxWorkbookReader(const QString& path, const QString& failure);
    ~XlsxWorkbookReader();
    XlsxWorkbookReader(const XlsxWorkbookReader&) = delete;
    XlsxWorkbookReader& operator=(const XlsxWorkbookReader&) = delete;

    // The used range: the last row and the last column that hold a value (0 for none).
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    // The sheet held whole when its cells come out of row order; otherwise null, and it is read
    // by cursors.
    std::shared_ptr<const workbook::HeldSheet> held() const { return m_held; }

    // A place of its own in the sheet: the row it holds, read when it is asked for. Asking for an
    // earlier row reads the sheet again from its start.
    class Cursor {
    public:
        explicit Cursor(std::shared_ptr<const XlsxWorkbookReader> book);
        ~Cursor();
        const WorkbookValue& value(int row, int column); // column 1 to 26

    private:
        class Place;
        std::unique_ptr<Place> m_place;
    };

    struct Sheet; // the sheet and what its cells need

private:
    std::shared_ptr<const Sheet> m_sheet;
    std::shared_ptr<const workbook::HeldSheet> m_held;
    int m_rows = 0, m_columns = 0;
};
