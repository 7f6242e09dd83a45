// The .xlsx reader behind a valid zip: the fuzzer writes the parts (sheet, shared strings,
// styles, relationships, workbook), so its effort goes into the XML and the package rules rather
// than into the zip format. The sheet and the shared strings can each be a piece repeated, up to
// 2 MB, so that they are read a piece at a time across many rows (FuzzPriceListXlsxLimits makes
// them larger).
#include "FuzzSupport.h"
#include "PriceListProbe.h"
#include "ZipBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const uint8_t shape = in.byte();
    QString path;
    {
        QByteArray sheetData = in.slice(4096);
        if (shape & 8)
            sheetData = fuzz::repeated(sheetData, in, qsizetype(2) << 20);
        QByteArray strings = in.slice(2048);
        if (shape & 16)
            strings = fuzz::repeated(strings, in, qsizetype(2) << 20);
        const QByteArray styles = in.slice(2048);
        const QString target = QString::fromUtf8(in.slice(64));
        QByteArray package;
        if (shape & 1) {
            // Every part as the fuzzer wrote it, under names it chose too.
            QList<QPair<QString, QByteArray>> entries;
            while (!in.empty() && entries.size() < 8) {
                const QString name = QString::fromUtf8(in.slice(48));
                entries << qMakePair(name, in.slice(4096));
            }
            entries << qMakePair(QStringLiteral("xl/workbook.xml"), sheetData);
            entries << qMakePair(QStringLiteral("xl/_rels/workbook.xml.rels"), strings);
            entries << qMakePair(QStringLiteral("_rels/.rels"), styles);
            package = zipArchive(entries);
        } else {
            package = xlsxPackage(sheetData, (shape & 2) ? strings : QByteArray(), (shape & 4) ? styles : QByteArray(),
                                  target.isEmpty() ? QStringLiteral("worksheets/sheet1.xml") : target);
        }
        path = fuzz::file(QStringLiteral("pricelist.xlsx"), package);
    }
    probePriceList(path);
    return 0;
}
