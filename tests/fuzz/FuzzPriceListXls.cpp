// The .xls reader: the input is the workbook stream inside a valid compound file (so the records
// get the fuzzer's attention), or, with the first byte odd, the whole compound file.
#include "FuzzSupport.h"
#include "PriceListProbe.h"

#include "platform/XlsWorkbookWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const bool raw = in.flag();
    QByteArray bytes = in.rest();
    if (raw) {
        // A compound file's signature in front, so the reader takes it for one.
        bytes.prepend("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    } else {
        bytes = compoundFileWithStream(QStringLiteral("Workbook"), bytes);
    }
    probePriceList(fuzz::file(QStringLiteral("pricelist.xls"), bytes));
    return 0;
}
