#include "ZipBuilder.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>

QByteArray zipArchive(const QList<QPair<QString, QByteArray>>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target)
        return {};
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(target);
        return {};
    }
    for (const auto& e : entries) {
        // libzip reads the bytes only when the archive is closed: hand it a copy it frees itself
        // (an empty entry takes no buffer at all).
        void* copy = nullptr;
        if (!e.second.isEmpty()) {
            copy = std::malloc(size_t(e.second.size()));
            std::memcpy(copy, e.second.constData(), size_t(e.second.size()));
        }
        zip_source_t* s = zip_source_buffer(archive, copy, zip_uint64_t(e.second.size()), copy ? 1 : 0);
        if (!s)
            std::free(copy);
        if (!s || zip_file_add(archive, e.first.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(s);
            zip_discard(archive);
            zip_source_free(target);
            return {};
        }
    }
    QByteArray out;
    if (zip_close(archive) == 0 && zip_source_open(target) == 0) {
        char block[65536];
        zip_int64_t n;
        while ((n = zip_source_read(target, block, sizeof block)) > 0)
            out.append(block, qsizetype(n));
        zip_source_close(target);
    } else {
        zip_discard(archive);
    }
    zip_source_free(target);
    return out;
}

QList<QPair<QString, QByteArray>> xlsxEntries(const QByteArray& sheetData, const QByteArray& sharedStrings,
                                              const QByteArray& styles, const QString& sheetTarget,
                                              const QString& sheetEntry) {
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    QList<QPair<QString, QByteArray>> entries;
    entries << qMakePair(QStringLiteral("xl/workbook.xml"),
                         "<workbook " + ns + " xmlns:r=\"" + rel.chopped(1) +
                             "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"" +
                      rel + "worksheet\" Target=\"" + sheetTarget.toUtf8() + "\"/>";
    if (!sharedStrings.isNull()) {
        rels += "<Relationship Id=\"rId2\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
        entries << qMakePair(QStringLiteral("xl/sharedStrings.xml"), "<sst " + ns + ">" + sharedStrings + "</sst>");
    }
    if (!styles.isNull()) {
        rels += "<Relationship Id=\"rId3\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/>";
        entries << qMakePair(QStringLiteral("xl/styles.xml"), "<styleSheet " + ns + ">" + styles + "</styleSheet>");
    }
    entries << qMakePair(QStringLiteral("xl/_rels/workbook.xml.rels"), rels + "</Relationships>");
    entries << qMakePair(sheetEntry, "<worksheet " + ns + "><sheetData>" + sheetData + "</sheetData></worksheet>");
    return entries;
}

QByteArray xlsxPackage(const QByteArray& sheetData, const QByteArray& sharedStrings, const QByteArray& styles,
                       const QString& sheetTarget, const QString& sheetEntry) {
    return zipArchive(xlsxEntries(sheetData, sharedStrings, styles, sheetTarget, sheetEntry));
}
