#pragma once

#include "platform/PriceListWorkbook.h"
#include "platform/XmlPullReader.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <pugixml.hpp>
#include <zip.h>

#include <cstring>
#include <utility>

// The package of an .xlsx workbook: its zip, its parts read whole as trees or a piece at a time,
// and the relationships that lead from one part to another. Failures throw WorkbookError, the
// message naming the part.
namespace xlsx {

class ZipFile {
public:
    explicit ZipFile(const QString& path) {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!m_zip) {
            zip_error_t e;
            zip_error_init_with_code(&e, error);
            const QString why = QString::fromUtf8(zip_error_strerror(&e));
            zip_error_fini(&e);
            throw WorkbookError(why);
        }
    }
    ~ZipFile() { zip_discard(m_zip); }
    ZipFile(const ZipFile&) = delete;
    ZipFile& operator=(const ZipFile&) = delete;

    bool has(const QString& name) const { return zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0; }

    QByteArray read(const QString& name) const {
        zip_uint64_t size = 0;
        zip_file_t* file = open(name, MaxPartSize, size);
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(file, bytes.data(), size);
        zip_fclose(file);
        if (got != zip_int64_t(size))
            throw WorkbookError(damaged(name));
        return bytes;
    }

    // A part that unpacks to more than limit bytes is refused.
    zip_file_t* open(const QString& name, qint64 limit, zip_uint64_t& size) const {
        const QByteArray entry = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(m_zip, entry.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            throw WorkbookError(QStringLiteral("the workbook lacks its part %1").arg(name));
        if (st.size > zip_uint64_t(limit))
            throw WorkbookError(tooLarge(name, limit));
        zip_file_t* file = zip_fopen(m_zip, entry.constData(), 0);
        if (!file)
            throw WorkbookError(QStringLiteral("cannot read the part %1 of the workbook").arg(name));
        size = st.size;
        return file;
    }

    static QString damaged(const QString& name) {
        return QStringLiteral("the part %1 of the workbook is damaged").arg(name);
    }
    static QString tooLarge(const QString& name, qint64 limit) {
        return QStringLiteral("the part %1 of the workbook unpacks to more than %2 MB").arg(name).arg(limit >> 20);
    }

    // A part held whole as a tree takes several times its text: one this large is no price list
    // but a trap. The worksheet is read a piece at a time and may be larger; past this size it
    // is a trap too.
    static constexpr qsizetype MaxPartSize = qsizetype(128) << 20;
    static constexpr qint64 MaxSheetSize = qint64(4096) << 20;

private:
    zip_t* m_zip = nullptr;
};

// A part read a piece at a time, as it unpacks.
class ZipStream {
public:
    ZipStream(const ZipFile& zip, const QString& name, qint64 limit)
        : m_name(name), m_limit(limit), m_file(zip.open(name, limit, m_size)) {}
    ~ZipStream() { zip_fclose(m_file); }
    ZipStream(const ZipStream&) = delete;
    ZipStream& operator=(const ZipStream&) = delete;

    qint64 read(char* into, qint64 max) {
        const zip_int64_t got = zip_fread(m_file, into, zip_uint64_t(max));
        if (got < 0 || m_read + zip_uint64_t(got) > m_size || (got == 0 && m_read != m_size))
            throw WorkbookError(ZipFile::damaged(m_name));
        m_read += zip_uint64_t(got);
        if (m_read > zip_uint64_t(m_limit))
            throw WorkbookError(ZipFile::tooLarge(m_name, m_limit));
        return got;
    }

private:
    QString m_name;
    qint64 m_limit;
    zip_uint64_t m_size = 0;
    zip_uint64_t m_read = 0;
    zip_file_t* m_file;
};

// The message of a part the pull reader refused; it refuses a document type declaration, as
// XmlPart does.
QString partError(const QString& name, const XmlPullError& e);

// A part parsed where it lies: the tree points into the bytes, so both live together. One with a
// document type declaration is refused.
struct XmlPart {
    XmlPart(const ZipFile& zip, const QString& name);
    QByteArray bytes;
    pugi::xml_document doc;
};

// Elements are matched by local name: writers differ in the prefixes they give the namespaces.
const char* localName(const pugi::xml_node& n);
pugi::xml_node child(const pugi::xml_node& parent, const char* name);
template <class F> void forChildren(const pugi::xml_node& parent, const char* name, F f) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && std::strcmp(localName(n), name) == 0)
            f(n);
}
pugi::xml_attribute attribute(const pugi::xml_node& n, const char* name);

// The part a relationship of the part `source` points at, as the package names it (no leading
// "/"): a relative target from the source's folder, an absolute one from the package root, each
// segment percent-decoded. Empty for a target outside the package: one with a scheme, or one
// whose ".." climbs above the root.
QString resolvePart(const QString& source, const QString& target);

using Relations = QHash<QString, std::pair<QString, QString>>;
// The relationships of a part: "<folder>/_rels/<name>.rels", by id (type, resolved target).
Relations relationsOf(const ZipFile& zip, const QString& part);
// The target of the first relationship of a type ("/worksheet" and so on), or the fallback.
QString relationTarget(const Relations& relations, const char* typeEnd, const QString& fallback);

} // namespace xlsx
