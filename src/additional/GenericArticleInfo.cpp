/*
 * Describes a table export that writes each generic article's id followed by four texts in one
 * language. The query builder, the row formatter and the header line must agree on the same five
 * columns in the same order, since cells are matched by position alone. The table description ties
 * them together, and the last function wraps it as a run entry.
 */
#include "additional/GenericArticleInfo.h"

#include "additional/AdditionalRows.h"
#include "catalogue/CatalogueRow.h"

#include <QStringList>

// The texts are fetched by subqueries in the column list, not by joins in the main FROM, so an
// article lacking a text keeps its row and gets a null there.
QString genericArticlesQuery(int language) {
    static const char* const Columns[] = {"GA_DES_ID", "GA_DES_ID_STANDARD", "GA_DES_ID_ASSEMBLY",
                                          "GA_DES_ID_INTENDED"};
    QStringList q{QStringLiteral("SELECT DISTINCT "), QStringLiteral("  TOF_GENERIC_ARTICLES.GA_ID, ")};
    for (int k = 0; k < 4; ++k) {
        // Each subquery needs table aliases of its own; the suffix runs from 7 for GA_DES_ID to 10
        // for GA_DES_ID_INTENDED.
        const QString n = QString::number(7 + k);
        // Each arg() call fills the lowest placeholder left, so the order must stay alias number,
        // language, then column and separator. The last subquery gets a blank for its comma
        // because FROM follows.
        q << QStringLiteral("  (SELECT (TOF_DES_TEXTS%1.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS%1 JOIN "
                            "TOF_DESIGNATIONS TOF_DESIGNATIONS%1 ON ((TOF_DES_TEXTS%1.TEX_ID=TOF_DESIGNATIONS%1."
                            "DES_TEX_ID) AND (TOF_DESIGNATIONS%1.DES_LNG_ID = %2) AND (TOF_DESIGNATIONS%1.DES_ID="
                            "TOF_GENERIC_ARTICLES.%3)))%4")
                 .arg(n)
                 .arg(language)
                 .arg(QString::fromLatin1(Columns[k]), k < 3 ? QStringLiteral(", ") : QStringLiteral(" "));
    }
    q << QStringLiteral("FROM TOF_GENERIC_ARTICLES ") << QStringLiteral("ORDER BY TOF_GENERIC_ARTICLES.GA_ID ");
    return q.join(QLatin1Char('\r'));
}

// A field the row does not have becomes an empty cell, so the line keeps its five columns.
QByteArray genericArticleRow(const CatalogueRow& r) {
    QByteArray row = trimmedRow(r.utf8(0).toByteArray());
    for (int i = 1; i <= 4; ++i)
        appendOneLineCell(row, i < r.fieldCount() ? r.utf8(i) : QByteArrayView());
    return row;
}

const TableExport<GenericArticleOptions>& genericArticlesTable() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const TableExport<GenericArticleOptions> d{
        .table = {.stem = QStringLiteral("ExportAddition_GAINFO"),
                  .header = QByteArrayLiteral("QVR_GA_ID;GA_NAME;GA_STANDARD;GA_ASSEMBLY;GA_INTENDED"),
                  .tag = QStringLiteral("ExportTableGAINFO"),
                  .name = QStringLiteral("GROUPS OF SPARE PARTS"),
                  .startText = QStringLiteral(" START EXPORT TABLE GROUPS OF SPARE PARTS ..."),
                  .endText = QStringLiteral(" END EXPORT TABLE GROUPS OF SPARE PARTS ..."),
                  .cut = ExportTableFile::Cut::AfterRow},
        .rowsPerPart = &GenericArticleOptions::rowsPerPart,
        .key = {QStringLiteral("QVR_GA_ID"), {}},
        .source = oneQuery<GenericArticleOptions>(
            [](const GenericArticleOptions& o) { return genericArticlesQuery(o.language); }),
        .row = [](const GenericArticleOptions&, const CatalogueRow& r, TableRow&) -> std::optional<QByteArray> {
            // Always yields a line, using neither the options nor the table row.
            return genericArticleRow(r);
        },
    };
    return d;
}

ExportRunEntry genericArticlesExport() {
    return additionalTable(GenericArticlesKey, genericArticlesTable());
}
