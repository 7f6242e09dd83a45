// The streaming XML reader of the workbook parts against pugixml, which reads the smaller parts
// whole: the same bytes give the same elements, attributes and texts in the same order, and are
// refused by both or by neither (a zero byte the reader refuses on its own; a document type
// declaration where the input asks the reader to refuse one, which pugixml then keeps in its
// tree). The bytes come to the reader in pieces of a size the input chooses, so that every token
// can fall across two, and no piece is scanned over again at every read: the bytes scanned again
// stay within a few times the input's length.
#include "FuzzSupport.h"
#include "PieceSource.h"
#include "platform/XmlPullReader.h"

#include <QStringDecoder>

#include <pugixml.hpp>

#include <optional>
#include <string>

namespace {

void put(std::string& out, std::string_view s) {
    out += std::to_string(s.size());
    out += ':';
    out += s;
}

// The tree in document order, in the form read() below writes the reader's tokens.
void walk(const pugi::xml_node& parent, std::string& out) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element) {
            out += '<';
            put(out, n.name());
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                put(out, a.name());
                put(out, a.value());
            }
            walk(n, out);
            out += '>';
        } else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            out += n.type() == pugi::node_cdata ? 'C' : 'T';
            put(out, n.value());
        }
    }
}

std::string read(XmlPullReader& r) {
    std::string out, scratch;
    for (;;) {
        switch (r.next()) {
        case XmlPullReader::Token::StartElement: {
            out += '<';
            put(out, r.name());
            std::string_view name, value;
            for (size_t at = 0; r.nextAttribute(at, name, value, scratch);) {
                put(out, name);
                put(out, value);
            }
            break;
        }
        case XmlPullReader::Token::EndElement:
            out += '>';
            break;
        case XmlPullReader::Token::Text: {
            out += r.isCData() ? 'C' : 'T';
            const std::string_view text = r.text(scratch);
            put(out, text);
            // A text found well-formed is whole UTF-8 (a leading byte-order mark is a character).
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
            const QString decoded = utf8(QByteArrayView(text.data(), qsizetype(text.size())));
            if (r.textFault().isEmpty() && utf8.hasError())
                fuzz::finding("a text found well-formed that is no UTF-8");
            break;
        }
        case XmlPullReader::Token::End:
            return out;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const uint8_t first = in.byte();
    const qint64 piece = 1 + first % 64;
    const bool refuseDocumentType = first & 0x80;
    const qint64 readSize = 1 + in.byte() % 64;
    const QByteArray xml = in.rest();

    QByteArray copy = xml;
    pugi::xml_document doc;
    const bool pugiRead = doc.load_buffer_inplace(copy.data(), size_t(copy.size()),
                                                  pugi::parse_default | (refuseDocumentType ? pugi::parse_doctype : 0));
    bool documentType = false;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        documentType = documentType || n.type() == pugi::node_doctype;
    std::string want;
    if (pugiRead)
        walk(doc, want);

    XmlPullReader reader(pieceSource(xml, piece), 1 << 20, readSize);
    if (refuseDocumentType)
        reader.refuseDocumentType();
    std::string got;
    std::optional<XmlPullError> refused;
    try {
        got = read(reader);
    } catch (const XmlPullError& e) {
        refused = e;
    }
    // A piece's scans come to a few times its length (the bytes held double between two), and a
    // part's UTF-8 to twice its bytes at most.
    if (reader.rescanned() > 8 * qint64(xml.size()) + 64)
        fuzz::finding("a piece scanned over again at every read");
    if (refused) {
        if (refused->status() == 0 && xml.contains('\0'))
            return 0;
        if (pugiRead && !(documentType && refused->status() == XmlPullError::DocumentType))
            fuzz::finding("refused what pugixml reads");
        return 0;
    }
    if (!pugiRead)
        fuzz::finding("read what pugixml refuses");
    if (documentType)
        fuzz::finding("read a document type declaration it was to refuse");
    if (got != want) {
        fprintf(stderr, "pugixml: %s\nreader:  %s\n", want.c_str(), got.c_str());
        fuzz::finding("read otherwise than pugixml");
    }
    return 0;
}
