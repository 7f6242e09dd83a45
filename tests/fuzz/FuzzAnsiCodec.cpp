// The 8-bit codec on any text, in single-byte code pages and in multi-byte ones it takes
// character by character: an 8-bit file read and written again keeps every byte; a text encodes
// the same in pieces as whole; what was encoded once encodes the same again (a best fit is a
// character of the code page); and the straight UTF-8 way gives the bytes of the QString way.
#include "FuzzSupport.h"

#include "platform/AnsiCodec.h"

#include <iterator>

namespace {

const char* const CodePages[] = {"windows-1251", "windows-1252", "windows-1250", "windows-1253", "koi8-r",
                                 "iso-8859-5",   "ibm866",       "Shift_JIS",    "GBK"};
constexpr int SingleByte = 7; // the first ones: every byte a character of its own

// The input's bytes as UTF-16 code units, lone and mismatched surrogates included.
QString units(const QByteArray& b) {
    QString s;
    for (qsizetype i = 0; i + 1 < b.size(); i += 2)
        s.append(QChar(char16_t(uchar(b[i]) | uchar(b[i + 1]) << 8)));
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int page = in.byte() % int(std::size(CodePages));
    const QByteArray eightBit = in.slice(256);
    const QByteArray utf8 = in.slice(256);
    const QString text = units(in.slice(512));
    const qsizetype cut = text.isEmpty() ? 0 : in.byte() % (text.size() + 1);

    AnsiCodec& codec = AnsiCodec::instance();
    if (codec.codePage() != QByteArray(CodePages[page]).toLower() && !codec.setCodePage(CodePages[page]))
        fuzz::finding("a code page of the list is not taken");

    if (page < SingleByte && codec.encode(codec.decode(eightBit)) != eightBit)
        fuzz::finding("an 8-bit text read and written again lost a byte");

    const QByteArray whole = codec.encode(text);
    // A surrogate pair is one character: a cut between its halves is no cut between characters.
    const bool inPair =
        cut > 0 && cut < text.size() && text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate();
    if (!inPair && codec.encode(text.left(cut)) + codec.encode(text.mid(cut)) != whole)
        fuzz::finding("a text encodes otherwise in two pieces");
    if (codec.encode(codec.decode(whole)) != whole)
        fuzz::finding("an encoded text encodes otherwise the second time");

    QByteArray direct = eightBit;
    codec.appendFromUtf8(direct, utf8);
    if (direct != eightBit + codec.encode(QString::fromUtf8(utf8)))
        fuzz::finding("the straight UTF-8 way writes other bytes");
    return 0;
}
