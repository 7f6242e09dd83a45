#pragma once

#include "FuzzSupport.h"

#include "platform/PriceListWorkbook.h"

#include <algorithm>
#include <vector>

// Opens a price list and reads all of it, every column on its own and the whole block, row by
// row as the readers do; a WorkbookError is an answer, anything else (a crash, another exception)
// a finding. The two reads must agree cell for cell, and the used range must end at values: its
// last row and its last column (when that is one of A to Z) each hold one.
inline void probePriceList(const QString& path) {
    ReadWorkbookRange book;
    try {
        book.open(path);
        const int rows = book.rowCount();
        const int columns = std::min(book.columnCount(), ReadWorkbookRange::MaxColumns);
        if (rows < 1 || columns < 1)
            std::abort();
        const WorkbookRange all = book.read(rows, columns);
        std::vector<WorkbookRange> single;
        for (int c = 1; c <= ReadWorkbookRange::MaxColumns; ++c)
            single.push_back(book.readColumn(c, rows));
        bool lastRow = false, lastColumn = false, any = false;
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= ReadWorkbookRange::MaxColumns; ++c) {
                const WorkbookValue& one = single[size_t(c - 1)].value(r, 1);
                const WorkbookValue& block = all.value(r, c);
                if (one.kind != block.kind || one.text != block.text)
                    fuzz::finding("a column read otherwise than the block");
                const bool held = block.kind != WorkbookValue::Kind::Empty;
                any = any || held;
                lastRow = lastRow || (held && r == rows);
                lastColumn = lastColumn || (held && c == book.columnCount());
            }
        if (book.columnCount() <= ReadWorkbookRange::MaxColumns && any && !(lastRow && lastColumn))
            fuzz::finding("the used range ends past the last value");
        if (!any && (rows > 1 || book.columnCount() > 1) && book.columnCount() <= ReadWorkbookRange::MaxColumns)
            fuzz::finding("a used range around no value");
    } catch (const WorkbookError&) {
    }
}
