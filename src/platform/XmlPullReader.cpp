/*
 * Reads an XML document from a byte source piece by piece and hands it out as start tags, end tags
 * and texts, following pugixml in how it converts text and which errors it reports. Bytes pass
 * through the Decoder, which turns them into UTF-8, then through fill() into one buffer that
 * next() scans from m_begin. A piece of markup cut off by the buffer's end throws NeedMore; next()
 * catches it, reads more and scans that piece again from its "<". Text and attributes are spans of
 * that buffer, so they hold only until the following next(). Names of open elements lie end to end
 * in m_names, apart from the buffer, for end tags to be checked against.
 */
#include "platform/XmlPullReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// pugixml's classes of bytes: blanks, the first byte of a name, the others.
enum : unsigned char { Space = 1, NameStart = 2, Name = 4 };
// Every byte from 0x80 up counts as a name start, so names in any script pass without being
// decoded. The colon is one too, which keeps a prefixed name in one piece. A byte that starts a
// name carries the Name bit as well, so a scan for Name takes in the whole name.
constexpr std::array<unsigned char, 256> Classes = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
        t[size_t(c)] = (start ? NameStart | Name : 0) | ((c >= '0' && c <= '9') || c == '-' || c == '.' ? Name : 0) |
                       (c == ' ' || c == '\t' || c == '\n' || c == '\r' ? Space : 0);
    }
    return t;
}();
bool isSpace(unsigned char c) {
    return Classes[size_t(c)] & Space;
}
bool isNameStart(unsigned char c) {
    return Classes[size_t(c)] & NameStart;
}
bool isName(unsigned char c) {
    return Classes[size_t(c)] & Name;
}

// Cuts at the last colon: "a:b:c" gives "c", and a name without a colon comes back whole.
std::string_view afterPrefix(std::string_view name) {
    const size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// A code point as pugixml writes it: past U+FFFF always four bytes, whatever falls off the first.
void appendUtf8(std::string& out, quint32 c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        // U+1F600 comes out as F0 9F 98 80.
        out += char(static_cast<unsigned char>(0xF0 | (c >> 18)));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// A reference at p ("&amp;", "&#65;", "&#x41;"): appended and its length returned, or 0 when
// it is none, for the "&" to stay as written. Numbers wrap at 32 bits, as in pugixml.
size_t appendReference(const char* p, const char* end, std::string& out) {
    // Checks the length left before comparing, so a reference cut short by the end of the text is
    // no match rather than a read past it.
    const auto is = [&](size_t i, const char* word) {
        const size_t n = std::strlen(word);
        return size_t(end - p) >= i + n && std::memcmp(p + i, word, n) == 0;
    };
    if (is(1, "#x") || is(1, "#")) {
        const bool hex = is(1, "#x");
        size_t i = hex ? 3 : 2;
        quint32 code = 0;
        const size_t first = i;
        for (; p + i < end; ++i) {
            const unsigned c = static_cast<unsigned char>(p[i]);
            // The subtraction is unsigned: characters below '0' wrap to huge values, so one
            // comparison tests both ends of the range. Setting bit 0x20 lets 'A' to 'F' count as
            // 'a' to 'f'. For "&#x41;" the code goes 4, then 4 * 16 + 1 = 65, and the returned
            // length is 6.
            if (c - '0' <= 9)
                code = code * (hex ? 16 : 10) + (c - '0');
            else if (hex && ((c | 0x20) - 'a') <= 5)
                code = code * 16 + ((c | 0x20) - 'a' + 10);
            else
                break;
        }
        // Nothing has been appended yet, so the caller can still write the "&" itself and go on
        // with the byte after it.
        if (i == first || p + i == end || p[i] != ';')
            return 0;
        appendUtf8(out, code);
        return i + 1;
    }
    // Each word includes its semicolon, so "&amp" without one is not taken as a reference.
    static const struct {
        const char* word;
        char c;
    } Named[] = {{"amp;", '&'}, {"apos;", '\''}, {"gt;", '>'}, {"lt;", '<'}, {"quot;", '"'}};
    for (const auto& n : Named)
        if (is(1, n.word)) {
            out += n.c;
            return 1 + std::strlen(n.word);
        }
    return 0;
}

// Text and attribute values as pugixml converts them: a CR, or CR LF, is one LF in text and one
// blank in a value, where LF and TAB are blanks too; references are replaced; the value ends at
// a zero that a reference made.
std::string_view converted(std::string_view raw, bool attribute, bool references, std::string& out) {
    // The result is a view of out, good only until the same string is used again. Raw must
    // therefore not lie in out.
    out.clear();
    const char* p = raw.data();
    const char* end = p + raw.size();
    while (p < end) {
        const char c = *p;
        if (c == '\r') {
            out += attribute ? ' ' : '\n';
            p += (p + 1 < end && p[1] == '\n') ? 2 : 1;
        } else if (attribute && (c == '\n' || c == '\t')) {
            out += ' ';
            ++p;
        } else if (c == '&' && references) {
            // The output is not looked through again, so "&amp;lt;" becomes "&lt;" and stays so.
            const size_t n = appendReference(p, end, out);
            if (!n)
                out += '&';
            p += n ? n : 1;
        } else {
            out += c;
            ++p;
        }
    }
    // Without a zero, find() gives npos and substr() keeps the whole string.
    const size_t zero = out.find('\0');
    return std::string_view(out).substr(0, zero);
}

// A value with nothing to convert is returned as a view of the raw bytes, without a copy;
// otherwise it lies in scratch. A caller has to keep both alive while it uses the value.
std::string_view attributeValue(std::string_view raw, std::string& scratch) {
    return raw.find_first_of("&\r\n\t") == std::string_view::npos ? raw : converted(raw, true, true, scratch);
}

bool isXmlCharacter(quint32 c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The code point of the UTF-8 sequence at p, and its length; 0 for bytes that are none (cut
// short, too long a form, a surrogate, past U+10FFFF).
size_t decodeUtf8(const unsigned char* p, const unsigned char* end, quint32& c) {
    const unsigned lead = p[0];
    // Continuation bytes, 0x80 to 0xBF, cannot lead a sequence and get length 0.
    const size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (n == 0 || lead > 0xF4 || size_t(end - p) < n)
        return 0;
    // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three and
    // 0x07 for four.
    c = lead & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        c = c << 6 | (p[k] & 0x3F);
    }
    // The smallest code point that needs each length, indexed by that length. C0 80 decodes to 0,
    // below the 0x80 that two bytes require, and is refused.
    static constexpr quint32 Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < Least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return n;
}

// A character reference at p ("&#65;", "&#x41;") to a code point that is no XML character,
// as written; empty for any other text there.
QString badReference(const char* p, const char* end) {
    const bool hex = end - p > 2 && p[1] == '#' && p[2] == 'x';
    const char* digits = p + (hex ? 3 : 2);
    if (end - p < 2 || p[1] != '#')
        return {};
    quint64 code = 0;
    const char* q = digits;
    for (; q < end; ++q) {
        const unsigned c = static_cast<unsigned char>(*q);
        unsigned digit = 0;
        if (c - '0' <= 9)
            digit = c - '0';
        else if (hex && ((c | 0x20) - 'a') <= 5)
            digit = (c | 0x20) - 'a' + 10;
        else
            break;
        // Held at 2^32 instead of wrapping, so a long number cannot come round to an allowed one:
        // 4294967361 is 2^32 + 65, which appendReference() turns into "A" but which is reported
        // here.
        code = std::min<quint64>(code * (hex ? 16 : 10) + digit, quint64(1) << 32);
    }
    if (q == digits || q == end || *q != ';' || isXmlCharacter(quint32(std::min<quint64>(code, 0x110000))))
        return {};
    // Leading zeros can make a reference as long as its text; a long one is cut to 14 characters
    // so that the message stays short. Only ASCII can have got this far, so Latin-1 reads it
    // correctly.
    const qsizetype length = qsizetype(q - p + 1);
    return length > 16 ? QString::fromLatin1(p, 14) + QStringLiteral("...;") : QString::fromLatin1(p, length);
}

QString notAllowed(quint32 c) {
    return QStringLiteral("it holds the character U+%1, which XML does not allow")
        .arg(QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

[[noreturn]] void failWith(int status, const QString& why) {
    throw XmlPullError(status, why);
}

} // namespace

// The part's bytes in UTF-8 whatever its encoding, found as pugixml finds it (a byte-order mark,
// the first bytes, or an encoding of ISO-8859-1 in the declaration), with a leading byte-order
// mark taken off.
class XmlPullReader::Decoder {
public:
    explicit Decoder(Source source) : m_source(std::move(source)) {}

    // Returns 0 only at the end of the input, given room for at least one byte. When a conversion
    // yields nothing, as with half a UTF-16 unit, the loop goes round again instead of reporting a
    // false end.
    qint64 read(char* into, qint64 max) {
        if (!m_started)
            start();
        for (;;) {
            if (m_outAt < m_out.size()) {
                const size_t n = std::min(size_t(max), m_out.size() - m_outAt);
                std::memcpy(into, m_out.data() + m_outAt, n);
                m_outAt += n;
                return qint64(n);
            }
            m_out.clear();
            m_outAt = 0;
            if (m_rawEnd && m_raw.empty())
                return 0;
            // UTF-8 needs no conversion, so once the head kept by start() is handed out, the
            // source writes straight into the caller's memory. A negative count ends the input
            // just as zero does.
            if (m_encoding == Utf8) {
                const qint64 n = m_rawEnd ? 0 : m_source(into, max);
                if (n <= 0)
                    m_rawEnd = true;
                return std::max<qint64>(n, 0);
            }
            convertMore();
        }
    }

private:
    enum Encoding { Utf8, Utf16Le, Utf16Be, Utf32Le, Utf32Be, Latin1 };
    static constexpr size_t Head = 64 * 1024;
    static constexpr size_t Chunk = 256 * 1024;

    void start() {
        m_started = true;
        // Enough of the head to tell the encoding: four bytes, or a declaration up to its first "?".
        std::string head;
        // The search for "?" starts at 6 to pass over the one in "<?xml". The limit of Head stops
        // a declaration that never ends from being gathered whole.
        while (head.size() < Head &&
               (head.size() < 4 || (head.compare(0, 4, "<?xm") == 0 && head.find('?', 6) == std::string::npos))) {
            const size_t had = head.size();
            head.resize(had + 4096);
            const qint64 n = m_source(head.data() + had, 4096);
            head.resize(had + size_t(std::max<qint64>(n, 0)));
            if (n <= 0) {
                m_rawEnd = true;
                break;
            }
        }
        m_encoding = guess(reinterpret_cast<const unsigned char*>(head.data()), head.size());
        if (m_encoding == Utf8) {
            m_out.swap(head);
        } else {
            m_raw.swap(head);
            // Converts until three bytes are there, or the source is done, because the check for
            // the mark below needs three.
            while (m_out.size() < 3 && convertMore()) {
            }
        }
        // A UTF-16 or UTF-32 mark is U+FEFF and has by now become EF BB BF as well, so this one
        // check serves those encodings and UTF-8 alike.
        if (m_out.size() >= 3 && std::memcmp(m_out.data(), "\xEF\xBB\xBF", 3) == 0)
            m_outAt = 3;
    }

    // True for "iso-8859-1" and "latin1" in upper or lower case, in either kind of quotes. Any
    // other name leaves the input to be read as UTF-8.
    static bool declaresLatin1(const unsigned char* d, size_t size) {
        if (size < 6 || std::memcmp(d, "<?xml", 5) != 0 || !isSpace(d[5]))
            return false;
        for (size_t i = 6; i + 1 < size; ++i) {
            if (d[i] == '?')
                return false;
            if (d[i] != 'e' || d[i + 1] != 'n')
                continue;
            // The first "en" decides: a well-formed declaration has its encoding there.
            size_t at = i;
            // Steps over the byte if it is the expected one, and stays put otherwise or at the
            // end.
            const auto take = [&](unsigned char c) { return at < size && d[at] == c ? (++at, true) : false; };
            for (const char* w = "encoding"; *w; ++w)
                if (!take(static_cast<unsigned char>(*w)))
                    return false;
            while (at < size && isSpace(d[at]))
                ++at;
            if (!take('='))
                return false;
            while (at < size && isSpace(d[at]))
                ++at;
            const unsigned char quote = at < size && d[at] == '"' ? '"' : '\'';
            if (!take(quote))
                return false;
            const size_t begin = at;
            while (at < size && isName(d[at]))
                ++at;
            const size_t length = at - begin;
            if (!take(quote))
                return false;
            // Setting bit 0x20 turns an upper-case ASCII letter into its lower-case one. Digits
            // and the hyphen are compared as they are, outside this helper.
            const auto lower = [&](size_t k) { return char(d[begin + k] | ' '); };
            if (length == 10)
                return lower(0) == 'i' && lower(1) == 's' && lower(2) == 'o' &&
                       std::memcmp(d + begin + 3, "-8859-1", 7) == 0;
            if (length == 6)
                return lower(0) == 'l' && lower(1) == 'a' && lower(2) == 't' && lower(3) == 'i' && lower(4) == 'n' &&
                       d[begin + 5] == '1';
            return false;
        }
        return false;
    }

    static Encoding guess(const unsigned char* d, size_t size) {
        // The comparisons below read up to four bytes without checking the size, so shorter input
        // has to leave here.
        if (size < 4)
            return Utf8;
        const auto starts = [&](std::initializer_list<unsigned char> bytes) {
            return std::equal(bytes.begin(), bytes.end(), d);
        };
        // Longer patterns come before the shorter ones they begin with: FF FE 00 00 would
        // otherwise be taken for the UTF-16 mark FF FE, and "<" with three zeros for UTF-16 text.
        if (starts({0, 0, 0xFE, 0xFF}))
            return Utf32Be;
        if (starts({0xFF, 0xFE, 0, 0}))
            return Utf32Le;
        if (starts({0xFE, 0xFF}))
            return Utf16Be;
        if (starts({0xFF, 0xFE}))
            return Utf16Le;
        if (starts({0xEF, 0xBB, 0xBF}))
            return Utf8;
        if (starts({0, 0, 0, '<'}))
            return Utf32Be;
        if (starts({'<', 0, 0, 0}))
            return Utf32Le;
        if (starts({0, '<'}))
            return Utf16Be;
        if (starts({'<', 0}))
            return Utf16Le;
        if (starts({'<', '?', 'x', 'm'}) && declaresLatin1(d, size))
            return Latin1;
        return Utf8;
    }

    // Converts what the source has next; false once it has no more.
    bool convertMore() {
        // New bytes go behind what the last call could not convert, so a unit or surrogate pair
        // split between two reads is joined again.
        if (!m_rawEnd) {
            const size_t kept = m_raw.size();
            m_raw.resize(kept + Chunk);
            const qint64 n = m_source(m_raw.data() + kept, qint64(Chunk));
            m_raw.resize(kept + size_t(std::max<qint64>(n, 0)));
            if (n <= 0)
                m_rawEnd = true;
        }
        const size_t had = m_out.size();
        const auto* d = reinterpret_cast<const unsigned char*>(m_raw.data());
        const size_t size = m_raw.size();
        size_t i = 0;
        if (m_encoding == Latin1) {
            // A Latin-1 byte is its own code point: E9 becomes U+00E9, written as C3 A9.
            for (; i < size; ++i)
                appendUtf8(m_out, d[i]);
        } else if (m_encoding == Utf16Le || m_encoding == Utf16Be) {
            const bool le = m_encoding == Utf16Le;
            const auto unit = [&](size_t k) {
                return le ? quint32(d[k] | d[k + 1] << 8) : quint32(d[k] << 8 | d[k + 1]);
            };
            while (i + 2 <= size) {
                const quint32 lead = unit(i);
                // Everything but surrogates. The second test is unsigned, so it holds only for
                // E000 to FFFF.
                if (lead < 0xD800 || lead - 0xE000 < 0x2000) {
                    appendUtf8(m_out, lead);
                    i += 2;
                } else if (lead - 0xD800 < 0x400 && i + 4 <= size) {
                    const quint32 trail = unit(i + 2);
                    if (trail - 0xDC00 < 0x400) {
                        // For the pair D83D DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
                        appendUtf8(m_out, 0x10000 + ((lead & 0x3FF) << 10) + (trail & 0x3FF));
                        i += 4;
                    } else {
                        // Only the lead without a partner is dropped; the unit after it is looked
                        // at on its own in the next round.
                        i += 2;
                    }
                } else if (lead - 0xD800 < 0x400 && !m_rawEnd) {
                    break; // its pair may come with the next bytes
                } else {
                    // A trail without a lead, or a lead with nothing left to follow it, is
                    // dropped.
                    i += 2;
                }
            }
        } else {
            const bool le = m_encoding == Utf32Le;
            for (; i + 4 <= size; i += 4)
                appendUtf8(m_out, le ? quint32(d[i] | d[i + 1] << 8 | d[i + 2] << 16 | quint32(d[i + 3]) << 24)
                                     : quint32(quint32(d[i]) << 24 | d[i + 1] << 16 | d[i + 2] << 8 | d[i + 3]));
        }
        // Only whole units are removed; the tail waits for the next read.
        m_raw.erase(0, i);
        if (m_rawEnd)
            m_raw.clear(); // a unit cut short at the end is dropped
        // True can also mean that nothing was added but the source may still have more, so callers
        // loop on what m_out holds.
        return m_out.size() > had || !m_rawEnd;
    }

    Source m_source;
    bool m_started = false;
    bool m_rawEnd = false;
    Encoding m_encoding = Utf8;
    std::string m_raw; // read, not yet converted
    std::string m_out; // converted, not yet handed out
    size_t m_outAt = 0;
};

XmlPullReader::XmlPullReader(Source source, qint64 maxPiece, qint64 readSize)
    : m_source(std::make_unique<Decoder>(std::move(source))), m_maxPiece(maxPiece), m_readSize(readSize) {
    // One byte beyond maxPiece leaves room for the byte that shows where a piece of the full
    // length ends. A readSize of 65536 starts with a buffer of 131072 bytes, unless maxPiece is
    // smaller.
    m_buffer.resize(size_t(std::min(std::clamp<qint64>(readSize * 2, 4096, 2 << 20), maxPiece + 1)));
}

XmlPullReader::~XmlPullReader() = default;

// Without a description of its own, an error carries the text pugixml has for that status.
void XmlPullReader::fail(int status, const char* description) const {
    if (description)
        failWith(status, QString::fromLatin1(description));
    pugi::xml_parse_result r;
    r.status = pugi::xml_parse_status(status);
    failWith(status, QString::fromLatin1(r.description()));
}

// Adds one read to the unread bytes, which it first moves to the front of the buffer. Spans and
// pointers taken before are stale afterwards, while offsets counted from m_begin still hold. False
// means that the input has ended.
bool XmlPullReader::fill() {
    if (m_atEnd)
        return false;
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    // With the unread bytes moved to the front, a full buffer means that m_begin is 0 and a single
    // piece takes it all.
    if (m_end == m_buffer.size()) {
        // One piece fills the buffer: it grows, up to the longest piece allowed.
        if (qint64(m_end) >= m_maxPiece)
            failWith(0, QStringLiteral("it holds a piece longer than %1 MB").arg(m_maxPiece >> 20));
        m_buffer.resize(size_t(std::min<qint64>(qint64(m_buffer.size()) * 2, m_maxPiece + 1)));
    }
    const qint64 n = m_source->read(m_buffer.data() + m_end, std::min(m_readSize, qint64(m_buffer.size() - m_end)));
    if (n <= 0) {
        m_atEnd = true;
        return false;
    }
    // With zeros refused here, the 0 that pastBuffer() returns can only mean the end of the input.
    if (std::memchr(m_buffer.data() + m_end, 0, size_t(n)))
        failWith(0, QStringLiteral("it holds a zero byte"));
    m_end += size_t(n);
    return true;
}

// A piece that runs past the bytes held is scanned again from its start once more are read: as
// much again as is held is read first, so that the scans of a piece come to a few times its
// length, not to its length times the number of reads.
void XmlPullReader::fillForRescan() {
    const size_t held = m_end - m_begin;
    m_rescanned += qint64(held);
    // When no more comes, m_atEnd is set, and the next scan meets a 0 where it threw NeedMore
    // before. So it ends in a token or an error and does not go round for ever.
    if (!fill())
        return;
    // After the first fill() m_begin is 0, so m_end is the number of bytes held. With 1 MB held,
    // reading goes on to 2 MB or until the buffer is full; the test against its size keeps this
    // loop from making it grow.
    while (m_end < 2 * held && m_end < m_buffer.size() && fill()) {
    }
}

// Moves the bytes to a new array, so pointers into the old one are dead after a call. Added bytes
// are left unset; fill() writes them before m_end takes them in.
void XmlPullReader::Buffer::resize(size_t size) {
    auto bytes = std::make_unique_for_overwrite<char[]>(size);
    if (m_size)
        std::memcpy(bytes.get(), m_bytes.get(), std::min(size, m_size));
    m_bytes = std::move(bytes);
    m_size = size;
}

// The one look through a text: every byte it looks at counts, where it looks, and a text's own
// bytes are taken off once it ends, so that whatever looks through a text again shows in
// rescanned(), however it counts its start.
const char* XmlPullReader::findInHeld(const char* from, char c) {
    const char* end = m_buffer.data() + m_end;
    const void* found = std::memchr(from, c, size_t(end - from));
    const char* stop = found ? static_cast<const char*>(found) : end;
    m_textLooked += qint64(stop - from);
    return stop;
}

// Takes and returns offsets from m_begin. Without a "<" the result is the number of bytes held,
// which next() recognises as a text that may go on.
size_t XmlPullReader::textEnd(size_t from) {
    const char* text = m_buffer.data() + m_begin;
    return size_t(findInHeld(text + from, '<') - text);
}

// What a scan gets for a byte past those held: NeedMore while the source may have more, and 0 once
// it has ended. A scan must therefore treat 0 as the end and not step over it.
int XmlPullReader::pastBuffer() const {
    if (m_atEnd)
        return 0;
    throw NeedMore{};
}

// Moves i just past the end mark. In "<?a b?>" the search starts at 3, finds "?>" at 5 and leaves
// i at 7. The status is reported only when the input has ended without the mark.
void XmlPullReader::skipTo(size_t& i, const char* end, int status) {
    const size_t n = std::strlen(end);
    const char* from = m_buffer.data() + m_begin + i;
    const char* last = m_buffer.data() + m_end;
    const void* found = from < last ? memmem(from, size_t(last - from), end, n) : nullptr;
    if (!found) {
        if (!m_atEnd)
            throw NeedMore{};
        fail(status);
    }
    i = size_t(static_cast<const char*>(found) - (m_buffer.data() + m_begin)) + n;
}

// The attribute at "at" in the current start tag, its value as written. The tag passed the scan of
// startTag(), so its layout needs no checking here.
bool XmlPullReader::nextRawAttribute(size_t& at, std::string_view& name, std::string_view& raw) const {
    const char* p = m_buffer.data() + m_attributes.begin + at;
    const char* end = m_buffer.data() + m_attributes.end;
    const auto blanks = [&] {
        while (p < end && isSpace(*p))
            ++p;
    };
    blanks();
    if (p == end)
        return false;
    const char* n = p;
    // Needs no check against the end, as an "=" is sure to follow the name.
    while (isName(*p))
        ++p;
    name = {n, size_t(p - n)};
    blanks();
    ++p; // =
    blanks();
    const char quote = *p++;
    const char* close = static_cast<const char*>(std::memchr(p, quote, size_t(end - p)));
    raw = {p, size_t(close - p)};
    // Counted from the start of the attributes, so a caller begins with 0 and passes the same
    // variable back. For ' a="1" b="2"' it is 6 after the first attribute.
    at = size_t(close + 1 - (m_buffer.data() + m_attributes.begin));
    return true;
}

// The value may lie in scratch, which the next call with the same string overwrites, while the
// name is a view of the buffer.
bool XmlPullReader::nextAttribute(size_t& at, std::string_view& name, std::string_view& value,
                                  std::string& scratch) const {
    std::string_view raw;
    if (!nextRawAttribute(at, name, raw))
        return false;
    value = attributeValue(raw, scratch);
    return true;
}

// Prefixes are ignored and the first match in the tag's order wins: asked for "id", it takes
// "x:id" if that stands before "id". When none matches, value is left alone.
bool XmlPullReader::attribute(std::string_view localName, std::string_view& value, std::string& scratch) const {
    std::string_view name, raw;
    for (size_t at = 0; nextRawAttribute(at, name, raw);)
        if (afterPrefix(name) == localName) {
            value = attributeValue(raw, scratch);
            return true;
        }
    return false;
}

// References are replaced in ordinary text but stay as written in CDATA, where "&amp;" is five
// plain characters.
std::string_view XmlPullReader::text(std::string& scratch) const {
    return m_plainText ? span(m_text) : converted(span(m_text), false, !m_cdata, scratch);
}

// Looks at the text as written, before any conversion, and returns an empty string when it finds
// no fault. next() does not call this, so a caller that cares has to ask for each text.
QString XmlPullReader::textFault() const {
    const std::string_view raw = span(m_text);
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
    const auto* end = p + raw.size();
    while (p < end) {
        const unsigned c = *p;
        if (c >= 0x80) {
            quint32 code = 0;
            const size_t n = decodeUtf8(p, end, code);
            if (n == 0)
                return QStringLiteral("it holds bytes that are no UTF-8");
            if (!isXmlCharacter(code))
                return notAllowed(code);
            p += n;
            continue;
        }
        // Of the characters below 0x20, only TAB, LF and CR pass.
        if (c < 0x20 && !isSpace(static_cast<unsigned char>(c)))
            return notAllowed(c);
        if (c == '&' && !m_cdata) {
            const QString reference = badReference(reinterpret_cast<const char*>(p), raw.data() + raw.size());
            if (!reference.isEmpty())
                return QStringLiteral("it holds %1, which names no character XML allows").arg(reference);
        }
        // After an "&" that gives no fault, the scan goes on with the very next byte, so named
        // references are read as plain characters.
        ++p;
    }
    return {};
}

XmlPullReader::Token XmlPullReader::next() {
    m_attributes = {}; // they are read from the buffer, whose bytes move with the next read
    // An ended element keeps its name in m_names until this call. With "root" and "item" open,
    // m_names is "rootitem" with ends 4 and 8; dropping "item" leaves "root" and 4.
    if (m_popNext) {
        m_popNext = false;
        m_nameEnds.pop_back();
        m_names.resize(m_nameEnds.empty() ? 0 : m_nameEnds.back());
    }
    // An element written as "<a/>" gives its EndElement here, without reading anything, so callers
    // see the same pair of tokens as for "<a></a>".
    if (m_closeEmpty) {
        m_closeEmpty = false;
        m_popNext = true;
        return Token::EndElement;
    }
    size_t looked = 0; // how far a text that goes on past the buffer was looked through
    for (;;) {
        if (m_begin == m_end && !fill()) {
            // The input may end only when each element is closed and there was at least one. Later
            // calls give End again.
            if (!m_nameEnds.empty())
                fail(pugi::status_end_element_mismatch);
            if (!m_sawElement)
                fail(pugi::status_no_document_element);
            return Token::End;
        }
        if (m_buffer[m_begin] == '<') {
            try {
                bool token = false;
                // When token stays false, a comment, instruction or document type was skipped, and
                // the returned value means nothing.
                const Token t = markup(token);
                if (token)
                    return t;
            } catch (const NeedMore&) {
                // m_begin is still at the "<": the markup methods move it, and change the stack of
                // names, only once they have the whole piece. Any new code there must keep to
                // this, or a second scan would apply its changes twice.
                fillForRescan();
            }
            continue;
        }
        // Text runs to the next "<" (or the end); blanks alone and text outside the root are not
        // kept. A run past the buffer is looked through from where the last read ended (fill()
        // keeps it at the buffer's start).
        looked = textEnd(looked);
        if (m_begin + looked == m_end && !m_atEnd) {
            fill();
            continue;
        }
        const size_t length = looked;
        // Only new bytes are looked at after each read: a text found in steps of 600 and 400 bytes
        // adds 1000 to m_textLooked and 1000 here, so the two stay level.
        m_textTaken += qint64(length);
        looked = 0;
        const char* from = m_buffer.data() + m_begin;
        const std::string_view run(from, length);
        // Judged on the bytes as written, so a text of just "&#32;" is not blank and is kept.
        const bool blank = std::all_of(run.begin(), run.end(), [](char c) { return isSpace(c); });
        m_text = {m_begin, m_begin + length};
        m_begin += length;
        if (blank || m_nameEnds.empty())
            continue;
        m_cdata = false;
        // Without "&" or CR there is nothing to convert, and text() can return the buffer's own
        // bytes. For CDATA, markup() looks for CR alone.
        m_plainText = run.find_first_of("&\r") == std::string_view::npos;
        return Token::Text;
    }
}

// Handles one piece that begins with "<" at m_begin. The index i counts from that "<", so it stays
// right when fill() moves the bytes.
XmlPullReader::Token XmlPullReader::markup(bool& token) {
    size_t i = 1;
    const int c = at(i);
    if (isNameStart(c)) {
        token = true;
        return startTag(i);
    }
    if (c == '/') {
        ++i;
        token = true;
        return endTag(i);
    }
    if (c == '?') {
        ++i;
        skipQuestion(i);
        m_begin += i;
        return Token::End;
    }
    if (c == '!') {
        ++i;
        bool cdata = false;
        skipExclamation(i, cdata);
        if (cdata) {
            // CDATA is kept wherever it stands, outside the root too.
            m_cdata = true;
            m_plainText = span(m_text).find('\r') == std::string_view::npos;
            m_begin += i;
            token = true;
            return Token::Text;
        }
        m_begin += i;
        return Token::End;
    }
    fail(pugi::status_unrecognized_tag);
    return Token::End;
}

XmlPullReader::Token XmlPullReader::startTag(size_t& i) {
    const size_t nameBegin = i;
    while (isName(at(i)))
        ++i;
    const size_t nameEnd = i;
    size_t attributesEnd = nameEnd; // at the "/" or ">" that closes the tag
    bool empty = false;
    const int after = at(i++);
    // Nothing to do: attributesEnd still equals nameEnd, which leaves the span of attributes
    // empty.
    if (after == '>') {
    } else if (isSpace(after)) {
        for (;;) {
            while (isSpace(at(i)))
                ++i;
            const int c = at(i);
            if (isNameStart(c)) {
                while (isName(at(i)))
                    ++i;
                int sign = at(i++);
                if (isSpace(sign)) {
                    while (isSpace(at(i)))
                        ++i;
                    sign = at(i++);
                }
                if (sign != '=')
                    fail(pugi::status_bad_attribute);
                while (isSpace(at(i)))
                    ++i;
                const int quote = at(i);
                if (quote != '"' && quote != '\'')
                    fail(pugi::status_bad_attribute);
                ++i;
                const char* from = m_buffer.data() + m_begin + i;
                // Jumps straight to the matching quote, so a ">" or "/" inside a value does not
                // end the tag.
                const void* close = std::memchr(from, quote, m_end - m_begin - i);
                if (!close) {
                    if (!m_atEnd)
                        throw NeedMore{};
                    fail(pugi::status_bad_attribute);
                }
                i += size_t(static_cast<const char*>(close) - from) + 1;
                // Two attributes need a blank between them: a="1"b="2" is refused.
                if (isNameStart(at(i)))
                    fail(pugi::status_bad_attribute);
            } else if (c == '/') {
                attributesEnd = i;
                ++i;
                if (at(i) != '>')
                    fail(pugi::status_bad_start_element);
                ++i;
                empty = true;
                break;
            } else if (c == '>') {
                attributesEnd = i;
                ++i;
                break;
            } else {
                fail(pugi::status_bad_start_element);
            }
        }
    } else if (after == '/') {
        if (at(i) != '>')
            fail(pugi::status_bad_start_element);
        ++i;
        empty = true;
    } else {
        fail(pugi::status_bad_start_element);
    }
    // Everything that can throw NeedMore is behind us, so members may change from here on. The
    // limit below counts 16 bytes beside each name: with 1 MB allowed and names of four bytes,
    // 52428 levels pass.
    const std::string_view name(m_buffer.data() + m_begin + nameBegin, nameEnd - nameBegin);
    // An open element costs its name and some bookkeeping, here and in whoever follows the tree
    // beside it: a nesting of millions of elements is refused.
    if (qint64(m_names.size() + name.size()) + qint64(m_nameEnds.size() + 1) * 16 > m_maxPiece)
        failWith(0, QStringLiteral("its elements nest deeper than %1 MB of names").arg(m_maxPiece >> 20));
    m_nameBegin = m_names.size();
    // The length of the prefix with its colon: 2 for "x:row", 0 for "row".
    m_localOffset = name.size() - afterPrefix(name).size();
    // Copied, because the bytes in the buffer will be overwritten long before the end tag comes.
    m_names += name;
    m_nameEnds.push_back(m_names.size());
    m_sawElement = true;
    m_closeEmpty = empty;
    // Positions in the buffer itself, so they have to be worked out before m_begin moves on.
    m_attributes = {m_begin + nameEnd, m_begin + attributesEnd};
    m_begin += i;
    return Token::StartElement;
}

XmlPullReader::Token XmlPullReader::endTag(size_t& i) {
    if (m_nameEnds.empty())
        fail(pugi::status_end_element_mismatch);
    // The innermost open name begins where its parent's ends, or at 0 for the root.
    const size_t openBegin = m_nameEnds.size() > 1 ? m_nameEnds[m_nameEnds.size() - 2] : 0;
    const std::string_view open = std::string_view(m_names).substr(openBegin);
    size_t k = 0;
    // Compares while it reads, so a wrong name fails at its first differing byte, without waiting
    // for the rest of the tag.
    for (int c = at(i); isName(c); c = at(++i)) {
        if (k >= open.size() || char(c) != open[k])
            fail(pugi::status_end_element_mismatch);
        ++k;
    }
    // The name read is a proper start of the open one. With "root" open, "</roo>" is a mismatch,
    // while input that stops after "</roo" is a bad end tag.
    if (k < open.size())
        fail(at(i) == 0 ? pugi::status_bad_end_element : pugi::status_end_element_mismatch);
    while (isSpace(at(i)))
        ++i;
    if (at(i) != '>')
        fail(pugi::status_bad_end_element);
    ++i;
    m_nameBegin = openBegin;
    m_localOffset = open.size() - afterPrefix(open).size();
    // The name is taken off at the next call to next(), so it can still be read for this token.
    m_popNext = true;
    m_begin += i;
    return Token::EndElement;
}

// The XML declaration is skipped here like any processing instruction; the Decoder has already
// taken the encoding from it.
void XmlPullReader::skipQuestion(size_t& i) {
    if (!isNameStart(at(i)))
        fail(pugi::status_bad_pi);
    while (isName(at(i)))
        ++i;
    if (at(i) == 0)
        fail(pugi::status_bad_pi);
    skipTo(i, "?>", pugi::status_bad_pi);
}

void XmlPullReader::skipExclamation(size_t& i, bool& cdata) {
    const int c = at(i);
    if (c == '-') {
        ++i;
        if (at(i) != '-')
            fail(pugi::status_bad_comment);
        ++i;
        // The search starts behind the opening dashes, so "<!-->" does not close itself.
        skipTo(i, "-->", pugi::status_bad_comment);
    } else if (c == '[') {
        ++i;
        for (const char* w = "CDATA["; *w; ++w, ++i)
            if (at(i) != *w)
                fail(pugi::status_bad_cdata);
        const size_t begin = i;
        skipTo(i, "]]>", pugi::status_bad_cdata);
        // The content without its marks: in "<![CDATA[ab]]>" it begins at 9, i ends at 14, and the
        // span is 9 to 11.
        m_text = {m_begin + begin, m_begin + i - 3};
        cdata = true;
    } else if (c == 'D') {
        for (const char* w = "DOCTYPE"; *w; ++w)
            if (at(i++) != *w)
                fail(pugi::status_unrecognized_tag);
        if (!m_nameEnds.empty())
            fail(pugi::status_bad_doctype);
        // Checked before the declaration is scanned, so a refused one is not read to its end
        // first.
        if (m_refuseDocumentType)
            failWith(XmlPullError::DocumentType, QStringLiteral("it holds a document type declaration"));
        doctypeGroup(i);
    } else {
        fail(pugi::status_unrecognized_tag);
    }
}

// A document type declaration is skipped whole: nested declarations, quoted texts, comments,
// processing instructions and ignored sections, as pugixml skips it.
void XmlPullReader::doctypeGroup(size_t& i) {
    size_t depth = 0;
    for (;;) {
        const int c = at(i);
        if (c == 0)
            fail(pugi::status_bad_doctype);
        // A comment also begins with "<!" but must go to doctypePrimitive(), since a ">" inside it
        // closes nothing.
        if (c == '<' && at(i + 1) == '!' && at(i + 2) != '-') {
            if (at(i + 2) == '[') {
                doctypeIgnore(i);
            } else {
                i += 2;
                ++depth;
            }
        } else if (c == '<' || c == '"' || c == '\'') {
            doctypePrimitive(i);
        } else if (c == '>') {
            ++i;
            // In "<!DOCTYPE a [<!ELEMENT b ANY>]>" the inner "<!" raises depth to 1, the first ">"
            // brings it back to 0, and the second ends the declaration.
            if (depth == 0)
                return;
            --depth;
        } else {
            ++i;
        }
    }
}

void XmlPullReader::doctypePrimitive(size_t& i) {
    const int c = at(i);
    const auto scanTo = [&](const char* end) {
        const size_t n = std::strlen(end);
        for (;;) {
            size_t k = 0;
            // No end mark holds a zero, so the comparison always stops at the end of the input,
            // and the check below reports it.
            while (k < n && at(i + k) == static_cast<unsigned char>(end[k]))
                ++k;
            if (k == n)
                break;
            if (at(i) == 0)
                fail(pugi::status_bad_doctype);
            // Moves on by one byte after a partial match, so that "--->" is still found to end in
            // "-->".
            ++i;
        }
        i += n;
    };
    if (c == '"' || c == '\'') {
        ++i;
        scanTo(c == '"' ? "\"" : "'");
    } else if (c == '<' && at(i + 1) == '?') {
        i += 2;
        scanTo("?>");
    } else if (c == '<' && at(i + 1) == '!' && at(i + 2) == '-' && at(i + 3) == '-') {
        i += 4;
        scanTo("-->");
    } else {
        fail(pugi::status_bad_doctype);
    }
}

void XmlPullReader::doctypeIgnore(size_t& i) {
    // Steps over the "<![" that the caller saw. The keyword is not looked at, so each section of
    // this form is skipped, whatever it is called.
    i += 3;
    size_t depth = 0;
    for (;;) {
        const int c = at(i);
        if (c == 0)
            fail(pugi::status_bad_doctype);
        // Sections nest, and each needs its own "]]>". Quotes mean nothing here, so a "]]>"
        // between quotes counts too.
        if (c == '<' && at(i + 1) == '!' && at(i + 2) == '[') {
            i += 3;
            ++depth;
        } else if (c == ']' && at(i + 1) == ']' && at(i + 2) == '>') {
            i += 3;
            if (depth == 0)
                return;
            --depth;
        } else {
            ++i;
        }
    }
}
