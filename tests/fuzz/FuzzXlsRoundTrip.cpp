// The program's .xls writer read back by its reader: every cell written comes back, with its text
// or number unchanged, and nothing else.
#include "FuzzSupport.h"

#include "platform/XlsWorkbookReader.h"
#include "platform/XlsWorkbookWriter.h"

#include <cmath>
#include <cstring>
#include <map>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const QString sheetName = QString::fromUtf8(in.slice(48));
    XlsWorkbookWriter writer(sheetName);
    std::map<std::pair<int, int>, QVariant> cells;
    while (!in.empty() && cells.size() < 64) {
        const int row = in.byte() | (in.byte() << 8);
        const int column = in.byte();
        const uint8_t kind = in.byte();
        if (kind & 1) {
            double v;
            const QByteArray b = in.slice(8).leftJustified(8, '\0');
            std::memcpy(&v, b.constData(), 8);
            if (!writer.setNumber(row, column, v))
                fuzz::finding("a number in the sheet refused");
            cells[{row, column}] = v;
        } else {
            // Texts long enough to run across records: a repeated piece of the input.
            QString text = QString::fromUtf8(in.slice(64));
            const int times = (kind >> 1) & 0x7F;
            text = text.repeated(qMax(1, times * times));
            if (text.size() > XlsWorkbookWriter::MaxTextLength)
                text.truncate(XlsWorkbookWriter::MaxTextLength);
            if (text.size() && text.back().isHighSurrogate())
                text.chop(1);
            if (!writer.setText(row, column, text))
                fuzz::finding("a text in the sheet refused");
            if (!text.isEmpty()) // an empty text writes nothing: an earlier cell there stays
                cells[{row, column}] = text;
        }
    }
    const QByteArray book = compoundFileWithStream(QStringLiteral("Workbook"), writer.workbookStream());
    std::map<std::pair<int, int>, QVariant> read;
    try {
        const XlsWorkbookReader reader(book);
        reader.forEachCell([&](const XlsWorkbookReader::Cell& c) {
            read[{c.row, c.column}] =
                c.kind == XlsWorkbookReader::Cell::Kind::Text ? QVariant(c.text) : QVariant(c.number);
        });
    } catch (const XlsReadError&) {
        fuzz::finding("a written book does not open");
    }
    // A later cell at the same place is read after the earlier one: the last one counts.
    if (read.size() != cells.size())
        fuzz::finding("cell count differs");
    for (const auto& [at, v] : cells) {
        const auto got = read.find(at);
        if (got == read.end())
            fuzz::finding("a cell is missing");
        if (v.typeId() == QMetaType::Double) {
            const double want = v.toDouble(), have = got->second.toDouble();
            if (got->second.typeId() != QMetaType::Double ||
                (std::memcmp(&want, &have, 8) != 0 && !(std::isnan(want) && std::isnan(have))))
                fuzz::finding("a number differs");
        } else if (got->second.toString() != v.toString()) {
            fuzz::finding("a text differs");
        }
    }
    return 0;
}
