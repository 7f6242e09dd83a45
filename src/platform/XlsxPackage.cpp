/*
 * Loads the XML parts of an .xlsx package as trees and finds the way from one part to the next.
 * relationsOf() reads the relationship file that belongs to a part, resolves each target to a name
 * within the zip and returns them by id; relationTarget() then picks one by its type. The element
 * and attribute lookups ignore namespace prefixes. A part that cannot be parsed ends in an
 * exception, while a missing relationship file or an unusable target is just left out.
 */
#include "platform/XlsxPackage.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace xlsx {

namespace {
// No part of a workbook carries one. Its entities would read as written (pugixml leaves them so),
// where other readers expand them or drop the row.
QString documentTypeDeclared(const QString& name) {
    return QStringLiteral("the part %1 of the workbook holds a document type declaration, which no workbook part "
                          "carries")
        .arg(name);
}
} // namespace

QString partError(const QString& name, const XmlPullError& e) {
    if (e.status() == XmlPullError::DocumentType)
        return documentTypeDeclared(name);
    return QStringLiteral("the part %1 of the workbook is not well-formed: %2").arg(name, e.description());
}

XmlPart::XmlPart(const ZipFile& zip, const QString& name) : bytes(zip.read(name)) {
    // The tree keeps pointers into `bytes`, which must stay unchanged from here on. Without
    // parse_doctype, pugixml would skip a document type declaration silently and the loop below
    // could not find it.
    const pugi::xml_parse_result ok =
        doc.load_buffer_inplace(bytes.data(), size_t(bytes.size()), pugi::parse_default | pugi::parse_doctype);
    if (!ok)
        throw WorkbookError(QStringLiteral("the part %1 of the workbook is not well-formed: %2")
                                .arg(name, QString::fromUtf8(ok.description())));
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_doctype)
            throw WorkbookError(documentTypeDeclared(name));
}

// "x:sheet" gives "sheet". The result points into the node's own name, so it lives no longer than
// the tree.
const char* localName(const pugi::xml_node& n) {
    const char* name = n.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

// Looks at direct children only and gives a null node if none matches. pugixml accepts a null node
// as parent, so lookups can be chained without a test in between.
pugi::xml_node child(const pugi::xml_node& parent, const char* name) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && std::strcmp(localName(n), name) == 0)
            return n;
    return {};
}

// "id" also finds "r:id"; if an element has both, the one written first is returned.
pugi::xml_attribute attribute(const pugi::xml_node& n, const char* name) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        const char* an = a.name();
        const char* colon = std::strrchr(an, ':');
        if (std::strcmp(colon ? colon + 1 : an, name) == 0)
            return a;
    }
    return {};
}

// From "xl/worksheets/sheet1.xml", the target "../sharedStrings.xml" drops the file name, then
// "worksheets", and gives "xl/sharedStrings.xml".
QString resolvePart(const QString& source, const QString& target) {
    static const QRegularExpression Scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    static const QRegularExpression QueryOrFragment(QStringLiteral("[?#]"));
    if (target.isEmpty() || target.startsWith(QLatin1String("//")) || Scheme.match(target).hasMatch())
        return {};
    QStringList parts;
    if (!target.startsWith(QLatin1Char('/'))) {
        parts = source.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            parts.removeLast();
    }
    // Cut off before decoding, so that an encoded "%23" stays part of a name.
    const qsizetype end = target.indexOf(QueryOrFragment);
    const QString path = end < 0 ? target : target.left(end);
    for (const QString& raw : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Decoded after the split and before the tests: "%2E%2E" counts as "..", and a "%2F"
        // cannot bring in a separator unnoticed. A zero character would end the name early where
        // ZipFile passes it on as a C string.
        const QString p = QUrl::fromPercentEncoding(raw.toUtf8());
        if (p.contains(QLatin1Char('/')) || p.contains(QChar(0)))
            return {};
        if (p == QLatin1String("..")) {
            if (parts.isEmpty())
                return {};
            parts.removeLast();
        } else if (p != QLatin1String(".")) {
            parts << p;
        }
    }
    return parts.join(QLatin1Char('/'));
}

Relations relationsOf(const ZipFile& zip, const QString& part) {
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". An empty part name gives
    // "_rels/.rels", the relationships of the package itself.
    const QString relsName =
        part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
    Relations relations;
    if (!zip.has(relsName))
        return relations;
    const XmlPart rels(zip, relsName);
    forChildren(child(rels.doc, "Relationships"), "Relationship", [&](const pugi::xml_node& r) {
        // Parts of other packages or web addresses are never read.
        if (QString::fromUtf8(r.attribute("TargetMode").value())
                .compare(QLatin1String("External"), Qt::CaseInsensitive) == 0)
            return;
        const QString target = resolvePart(part, QString::fromUtf8(r.attribute("Target").value()));
        if (!target.isEmpty())
            relations.insert(QString::fromUtf8(r.attribute("Id").value()),
                             {QString::fromUtf8(r.attribute("Type").value()), target});
    });
    return relations;
}

QString relationTarget(const Relations& relations, const char* typeEnd, const QString& fallback) {
    // Only the end of the type is compared, because the strict and transitional forms of the
    // format begin their type names differently.
    for (const auto& r : relations)
        if (r.first.endsWith(QLatin1String(typeEnd)))
            return r.second;
    return fallback;
}
} // namespace xlsx
