#pragma once

#include "applicability/PriceListWorkbook.h"

// Opens a price list and reads all of it as the shop's reading does; a WorkbookError is an
// answer, anything else (a crash, another exception) a finding.
inline void probePriceList(const QString& path) {
    ReadWorkbookRange book;
    try {
        book.open(path);
        if (book.rowCount() < 1 || book.columnCount() < 1)
            std::abort();
        for (int c = 1; c <= ReadWorkbookRange::MaxColumns; ++c) {
            const WorkbookRange column = book.readColumn(c, book.rowCount());
            for (int r = 1; r <= column.rows(); ++r)
                (void)column.text(r, 1).size();
        }
        const WorkbookRange all = book.read(book.rowCount());
        for (int r = 1; r <= all.rows(); ++r)
            for (int c = 1; c <= all.columns(); ++c)
                (void)all.value(r, c).text.size();
    } catch (const WorkbookError&) {
    }
}
