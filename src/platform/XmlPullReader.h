#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A part that is not well-formed XML. status is pugixml's xml_parse_status for the same fault
// where one fits (0 for faults of this reader alone), description the text it gives.
class XmlPullError : public std::runtime_error {
public:
    // The status of a document type declaration where the reader was asked to refuse one.
    static constexpr int DocumentType = -1;

    XmlPullError(int status, const QString& description)
        : std::runtime_error(description.toStdString()), m_status(status), m_description(description) {}
    int status() const { return m_status; }
    QString description() const { return m_description; }

private:
    int m_status;
    QString m_description;
};

// XML read as it comes, a piece at a time, so that a part of any size takes the room of its
// largest piece: the workbook parts too large to hold as a tree. It keeps what pugixml keeps of a
// document parsed with its default options and gives it in document order: element starts with
// their attributes, element ends, and text (PCDATA that is not blanks alone, and CDATA); text and
// attribute values are converted as pugixml converts them (line ends, character references, the
// value cut at a decoded zero), the encoding is found as pugixml finds it, and a part is
// well-formed when pugixml would parse it, except that a zero byte anywhere is refused.
//
// The source hands out up to max bytes into the buffer and returns how many, 0 at the end; it
// throws to fail. No piece (a tag, a text, a comment) may be longer than maxPiece, nor the open
// elements' names together. The source is asked for up to readSize bytes at a time.
class XmlPullReader {
public:
    using Source = std::function<qint64(char* into, qint64 max)>;
    enum class Token { StartElement, EndElement, Text, End };

    XmlPullReader(Source source, qint64 maxPiece, qint64 readSize = 64 * 1024);
    ~XmlPullReader();
    XmlPullReader(const XmlPullReader&) = delete;
    XmlPullReader& operator=(const XmlPullReader&) = delete;

    // The next token; throws XmlPullError for a part that is not well-formed.
    Token next();

    // A document type declaration, which pugixml skips, is refused (status DocumentType) where it
    // starts: its entities are never read as text.
    void refuseDocumentType() { m_refuseDocumentType = true; }

    // Elements open around the current token (a start: itself included; an end: itself no more).
    int depth() const { return int(m_nameEnds.size()) - (m_popNext ? 1 : 0); }

    // StartElement and EndElement: the name as written, and without its prefix.
    std::string_view name() const { return std::string_view(m_names).substr(m_nameBegin); }
    std::string_view localName() const { return name().substr(m_localOffset); }
    // StartElement: the value of its first attribute of that local name, converted (scratch may
    // hold it); false when there is none. Each ask reads the tag again: nothing is kept per
    // attribute, as a tag of millions of them would cost many times its bytes.
    bool attribute(std::string_view localName, std::string_view& value, std::string& scratch) const;
    // StartElement: its attributes in order, one a call, from at = 0 (which it moves on); false
    // past the last.
    bool nextAttribute(size_t& at, std::string_view& name, std::string_view& value, std::string& scratch) const;

    // Bytes of unfinished pieces (markup and text alike) scanned again after more were read.
    qint64 rescanned() const { return m_rescanned + m_textLooked - m_textTaken; }

    // Text: converted, in scratch or the buffer; whether it was CDATA.
    std::string_view text(std::string& scratch) const;
    bool isCData() const { return m_cdata; }
    // Text: what makes it not well-formed that pugixml lets pass (bytes that are no UTF-8, a
    // character XML does not allow, written or as a reference), or empty for none. The texts are
    // given as pugixml gives them either way; a reader asks this of those it keeps.
    QString textFault() const;

private:
    struct NeedMore {};
    struct Span {
        size_t begin = 0, end = 0;
    };

    // The byte at m_begin + i: 0 at the end of the part, NeedMore where the buffer ends before.
    int at(size_t i) {
        if (m_begin + i < m_end) [[likely]]
            return static_cast<unsigned char>(m_buffer[m_begin + i]);
        return pastBuffer();
    }
    int pastBuffer() const;
    // The end of the text at m_begin (its '<', or the bytes held) from `from` bytes into it.
    size_t textEnd(size_t from);
    const char* findInHeld(const char* from, char c);
    bool fill();
    void fillForRescan();
    void fail(int status, const char* description = nullptr) const;
    Token markup(bool& token);
    Token startTag(size_t& i);
    Token endTag(size_t& i);
    void skipQuestion(size_t& i);
    void skipExclamation(size_t& i, bool& cdata);
    void doctypeGroup(size_t& i);
    void doctypePrimitive(size_t& i);
    void doctypeIgnore(size_t& i);
    void skipTo(size_t& i, const char* end, int status);
    bool nextRawAttribute(size_t& at, std::string_view& name, std::string_view& raw) const;
    std::string_view span(Span s) const { return {m_buffer.data() + s.begin, s.end - s.begin}; }

    class Decoder;
    std::unique_ptr<Decoder> m_source;
    qint64 m_maxPiece;
    qint64 m_readSize;
    // Bytes read and not yet handed out; it grows only for a piece longer than it.
    class Buffer {
    public:
        char* data() const { return m_bytes.get(); }
        size_t size() const { return m_size; }
        char operator[](size_t i) const { return m_bytes[i]; }
        void resize(size_t size); // keeps what it holds
    private:
        std::unique_ptr<char[]> m_bytes;
        size_t m_size = 0;
    };
    Buffer m_buffer;
    size_t m_begin = 0, m_end = 0; // unread bytes
    bool m_atEnd = false;
    bool m_refuseDocumentType = false;
    qint64 m_rescanned = 0;  // markup: the bytes held each time a piece starts over
    qint64 m_textLooked = 0; // text: every byte looked at for its end
    qint64 m_textTaken = 0;  // text: the bytes of the runs that ended
    bool m_sawElement = false;
    bool m_closeEmpty = false; // an empty element's end comes next
    bool m_popNext = false;    // the element that just ended is still on the stack, for its name
    size_t m_nameBegin = 0, m_localOffset = 0;
    std::string m_names; // the open elements' names, one after another
    std::vector<size_t> m_nameEnds;
    Span m_attributes; // the current start tag's, as written and found well-formed
    Span m_text;
    bool m_cdata = false;
    bool m_plainText = true;
};
