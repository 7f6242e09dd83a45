// The size limits of the .xlsx reader: one part of a valid package (the sheet, the shared
// strings or the styles) is a head, a piece repeated up to 65,535 times and a tail, so that a
// few bytes make a part past the 128 MB that a part read whole may take, or one just under it,
// read whole. The sheet, read a piece at a time, goes to 8 MB here: its own limit (4096 MB) is
// past what a run can build. The workbook is opened and every cell of it read once.
#include "FuzzSupport.h"
#include "ZipBuilder.h"

#include "platform/PriceListWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int which = in.byte() % 3;
    QString path;
    {
        QByteArray part = in.slice(1024);
        const QByteArray piece = in.slice(4096);
        part += fuzz::repeated(piece, in, (which == 0 ? qsizetype(8) : qsizetype(136)) << 20);
        part += in.slice(1024);
        const QByteArray sheet = which == 0 ? part : in.slice(4096);
        const QByteArray strings = which == 1 ? part : in.slice(4096);
        const QByteArray styles = which == 2 ? part : in.slice(4096);
        path = fuzz::file(QStringLiteral("limits.xlsx"), xlsxPackage(sheet, strings, styles));
    }
    ReadWorkbookRange book;
    try {
        book.open(path);
        const WorkbookRange all =
            book.read(book.rowCount(), std::min(book.columnCount(), ReadWorkbookRange::MaxColumns));
        for (int r = 1; r <= all.rows(); ++r)
            for (int c = 1; c <= all.columns(); ++c)
                (void)all.value(r, c).text.size();
    } catch (const WorkbookError&) {
    }
    return 0;
}
