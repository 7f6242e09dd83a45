/*
 * Writes the generic articles as shop categories, one table line for each row of a single query.
 * The driver calls header once its separator is known, then query, then row for each record, and
 * table hands it these functions bound to one options type. The optional columns must stand in the
 * same order in header and row, while row takes its values by their position in the query, so a
 * change to the select list reaches into row as well.
 */
#include "ebay/EbayTableShopCategory.h"

#include "catalogue/CatalogueRow.h"
#include "ebay/EbayTableFile.h"

#include <QStringList>

using EbayTableFile::textCell;

namespace {

// The text of a designation column of the generic article in the language.
QString designation(int alias, int language, const char* column, const char* as) {
    // The number keeps the three subselects' tables apart within one statement: 7 gives
    // TOF_DES_TEXTS7 and TOF_DESIGNATIONS7. An article without a text in the language keeps its
    // row, with a null there.
    const QString a = QString::number(alias);
    return QStringLiteral("  (SELECT TOF_DES_TEXTS") + a +
           QStringLiteral(".TEX_TEXT FROM TOF_DES_TEXTS TOF_DES_TEXTS") + a +
           QStringLiteral(" JOIN TOF_DESIGNATIONS TOF_DESIGNATIONS") + a + QStringLiteral(" ON ((TOF_DES_TEXTS") + a +
           QStringLiteral(".TEX_ID=TOF_DESIGNATIONS") + a + QStringLiteral(".DES_TEX_ID) AND (TOF_DESIGNATIONS") + a +
           QStringLiteral(".DES_LNG_ID = ") + QString::number(language) + QStringLiteral(") AND (TOF_DESIGNATIONS") +
           a + QStringLiteral(".DES_ID=TOF_GENERIC_ARTICLES.") + QString::fromLatin1(column) +
           QStringLiteral("))) AS ") + QString::fromLatin1(as);
}

} // namespace

namespace EbayTableShopCategory {

QString header(const EbayShopCategoryOptions& o, const QString& sep) {
    QString h = o.idHeader + sep + o.nameHeader;
    if (o.withSystemCategory)
        h += sep + o.systemCategoryHeader;
    if (o.withStandardCategory)
        h += sep + o.standardCategoryHeader;
    return h;
}

QString query(const EbayShopCategoryOptions& o) {
    return QStringList{QStringLiteral("SELECT DISTINCT "),
                       QStringLiteral("  TOF_GENERIC_ARTICLES.GA_ID, "),
                       designation(7, o.language, "GA_DES_ID", "NAMECATEGORY") + QStringLiteral(", "),
                       designation(8, o.language, "GA_DES_ID_STANDARD", "NAMESTANDARDCATEGORY") + QStringLiteral(", "),
                       designation(9, o.language, "GA_DES_ID_ASSEMBLY", "NAMESYSTEMCATEGORY"),
                       QStringLiteral("FROM TOF_GENERIC_ARTICLES "),
                       QStringLiteral("ORDER BY TOF_GENERIC_ARTICLES.GA_ID ")}
        .join(u'\r');
}

// Columns by position: the id, the name, the standard name, the assembly group.
void row(const EbayShopCategoryOptions& o, const CatalogueRow& r, EbayTableLines& lines) {
    const QString& sep = lines.separator();
    QString line = r.text(0) + sep + textCell(r.text(1));
    // System before standard, as in header; the query selects them the other way round, hence
    // position 3 before 2.
    if (o.withSystemCategory)
        line += sep + textCell(r.text(3));
    if (o.withStandardCategory)
        line += sep + textCell(r.text(2));
    lines.write(line);
}

const EbaySingleTable<EbayShopCategoryOptions>& table() {
    // Built at the first call and kept until the program ends, so the reference stays valid for
    // callers.
    static const EbaySingleTable<EbayShopCategoryOptions> t{
        .fileName = QStringLiteral("TableShopCategory.csv"), .header = header, .query = query, .row = row};
    return t;
}

} // namespace EbayTableShopCategory
