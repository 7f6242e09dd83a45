/*
 * Turns the operator's choices into what the cars-for-parts tables work with: a check of the
 * lists, the id filters, and the SQL texts built from both. The query builders only put text
 * together; sending it and reading the rows is left to the caller, who finds the columns by their
 * position. The field helpers prepare catalogue values for tables whose lines and fields must not
 * be broken by control characters.
 */
#include "applicability/CarsForPartsOptions.h"

#include "catalogue/CatalogueRow.h"
#include "catalogue/SearchGroupJoins.h"
#include "common/TextHelpers.h"
#include "export/ArticleTexts.h"
#include "export/engine/ExportContext.h"
#include "platform/AnsiCodec.h"
#include "platform/Prompter.h"
#include "platform/WindowLanguage.h"

#include <array>

// Gives the quoted list that crossQuery puts between the brackets of its IN: user and non-original
// numbers together give "'2', '4'". With no kind chosen the text is empty, which makes no valid IN
// list, so crossQuery needs at least one.
QString CarsForPartsOptions::crossKinds() const {
    QStringList kinds;
    if (crossUser)
        kinds << QStringLiteral("'2'");
    if (crossOriginal)
        kinds << QStringLiteral("'3'");
    if (crossNonOriginal)
        kinds << QStringLiteral("'4'");
    return kinds.join(QStringLiteral(", "));
}

// Groups and makers pass a fixed true, while the generic articles follow the operator's option.
// The query builders add a filter's conditions, and the joins these need, only where its applies
// flag is set.
CarsForPartsFilters carsForPartsFilters(const CarsForPartsOptions& o) {
    CarsForPartsFilters f;
    f.groups = CatalogueSql::SelectedIds(o.groups, true);
    f.makers = CatalogueSql::SelectedIds(o.makers, true);
    f.genericArticles = CatalogueSql::SelectedIds(o.genericArticles, o.onlyGenericArticles);
    return f;
}

// Only the first problem found is reported, and empty lists are looked at before missing ticks.
// Part brands need only be present here, as the walk itself skips the ones without a tick.
bool checkCarsForPartsLists(const CarsForPartsOptions& o, ExportContext& ctx) {
    auto anyTicked = [](const QList<CatalogueSql::SelectionItem>& items) {
        for (const CatalogueSql::SelectionItem& i : items)
            if (i.ticked)
                return true;
        return false;
    };
    QString ru, en;
    if (o.makers.isEmpty()) {
        ru = QStringLiteral("Список брендов автомобилей пустой");
        en = QStringLiteral("Empty list of brands cars.");
    } else if (o.groups.isEmpty()) {
        ru = QStringLiteral("Список товарных групп пустой.");
        en = QStringLiteral("List of commodity groups is empty.");
    } else if (o.brands.isEmpty()) {
        ru = QStringLiteral("Список брендов запчастей пустой");
        en = QStringLiteral("Empty list of brands parts.");
    } else if (!anyTicked(o.groups)) {
        ru = QStringLiteral("Нет выбранных товарных групп.");
        en = QStringLiteral("No selected product groups.");
    } else if (!anyTicked(o.makers)) {
        ru = QStringLiteral("Нет выбранных брендов автомобилей.");
        en = QStringLiteral("No selected brands of cars.");
    } else {
        // The one way past the message: every other branch has set both texts.
        return true;
    }
    ctx.prompter.message(pickText(ctx.windowLanguage(), ru, en));
    return false;
}

// Each control character becomes one space, so the length stays the same and a CR LF pair leaves
// two spaces. Replacing NUL matters to ArticleTableRun, which joins the fields of an article with
// it.
QByteArray flatRawField(const CatalogueRow& row, int index) {
    QByteArray t = ansiField(row, index);
    for (char& c : t)
        if (c == '\r' || c == '\n' || c == '\t' || c == '\0')
            c = ' ';
    return t;
}

// Trimming comes after the replacement, so line breaks and tabs at either end go as well:
// "\r\nABC\t" ends as "ABC".
QByteArray flatField(const CatalogueRow& row, int index) {
    return trimmedAnsi(flatRawField(row, index));
}

// Works byte for byte through a table built on the first call, so the text keeps its length and
// later calls need no conversion.
QByteArray ansiUpper(const QByteArray& ansiText) {
    static const std::array<char, 256> map = [] {
        std::array<char, 256> m{};
        for (int b = 0; b < 256; ++b) {
            m[size_t(b)] = char(b);
            const QString c = fromAnsi(QByteArray(1, char(b)));
            const QString u = c.toUpper();
            // A capital of more than one character cannot replace a single byte, so such a letter
            // stays as it is; the German sharp s, which becomes "SS", is one.
            if (u == c || u.size() != 1)
                continue;
            const QByteArray back = toAnsi(u);
            // The capital counts only if it survives the way to the code page and back. The
            // capital of the micro sign is a Greek letter; on a code page without it the sign
            // stays unchanged instead of turning into a substitute character.
            if (back.size() == 1 && fromAnsi(back) == u)
                m[size_t(b)] = back.at(0);
        }
        return m;
    }();
    QByteArray out = ansiText;
    // The cast is needed because char may be signed, and a byte above 127 would then give a
    // negative index.
    for (char& c : out)
        c = map[quint8(c)];
    return out;
}

namespace CarsForPartsSql {

QString country(const QString& column, int c) {
    return CatalogueSql::CountryTest(column, c);
}

// Gives three conditions, each starting with AND, so they can only follow a condition already in
// the WHERE. The query must have joined TOF_MANUFACTURERS and TOF_MODELS, whose columns they name.
QStringList vehicleKind(CarsForPartsOptions::VehicleKind kind, int c) {
    const QString and_ = QStringLiteral(" AND ");
    switch (kind) {
    case CarsForPartsOptions::VehicleKind::Passenger:
        return {and_ + country(QStringLiteral("TOF_MANUFACTURERS.MFA_PC_CTM"), c),
                and_ + country(QStringLiteral("TOF_MODELS.MOD_PC_CTM"), c),
                QStringLiteral(" AND (TOF_MODELS.MOD_PC =1)")};
    case CarsForPartsOptions::VehicleKind::Commercial:
        return {and_ + country(QStringLiteral("TOF_MANUFACTURERS.MFA_CV_CTM"), c),
                and_ + country(QStringLiteral("TOF_MODELS.MOD_CV_CTM"), c),
                QStringLiteral(" AND (TOF_MODELS.MOD_CV =1)")};
    case CarsForPartsOptions::VehicleKind::All:
        break;
    }
    // For all vehicles each condition accepts either kind by itself, so a maker may pass by its
    // commercial countries and its model by the passenger ones. The brackets around each OR are
    // needed, as AND binds more tightly.
    return {QStringLiteral(" AND (") + country(QStringLiteral("TOF_MANUFACTURERS.MFA_CV_CTM"), c) +
                QStringLiteral(" OR ") + country(QStringLiteral("TOF_MANUFACTURERS.MFA_PC_CTM"), c) + QLatin1Char(')'),
            QStringLiteral(" AND (") + country(QStringLiteral("TOF_MODELS.MOD_CV_CTM"), c) + QStringLiteral(" OR ") +
                country(QStringLiteral("TOF_MODELS.MOD_PC_CTM"), c) + QLatin1Char(')'),
            QStringLiteral(" AND ((TOF_MODELS.MOD_PC =1) OR (TOF_MODELS.MOD_CV =1))")};
}

} // namespace CarsForPartsSql

namespace CarsForPartsSql {

namespace {

using TextChars::CR;

// Builds one column as a subquery on the article of the outer query. MIN brings several matching
// numbers down to the single value a column can hold, and gives NULL when there is none. The alias
// number keeps the subqueries of one statement apart, and the column name brings its own comma
// when more columns follow.
QString lookupNumber(int alias, const char* kind, int c, const QString& as, bool display = false) {
    const QString a = QStringLiteral("TOF_ART_LOOKUP%1").arg(alias);
    return QStringLiteral("  (SELECT MIN(") + a +
           (display ? QStringLiteral(".ARL_DISPLAY_NR") : QStringLiteral(".ARL_SEARCH_NUMBER")) +
           QStringLiteral(") FROM TOF_ART_LOOKUP ") + a + QStringLiteral(" WHERE ((") + a +
           QStringLiteral(".ARL_ART_ID=TOF_ARTICLES.ART_ID) AND (") + a + QStringLiteral(".ARL_KIND='") +
           QString::fromLatin1(kind) + QStringLiteral("')") +
           (display ? QStringLiteral(" AND (") + a + QStringLiteral(".ARL_SORT = 1)") : QString()) +
           QStringLiteral(" AND ") + country(a + QStringLiteral(".ARL_CTM"), c) + QStringLiteral(")) AS ") + as;
}

} // namespace

// The column order is a contract with the readers of ArticleLine. ART_ID must stay first, since
// ArticleLine::id reads field 0. With the two code columns there are seven fields, with the brand
// at 5 and the user number at 6; KTypeList leaves the codes out, so the same two are at 3 and 4.
QString partsQuery(PartsShape shape, const CarsForPartsFilters& f, qint64 supId, int language, int c) {
    const bool codes = shape != PartsShape::KTypeList;
    QStringList lines;
    lines << (codes ? QStringLiteral("SELECT  DISTINCT ") : QStringLiteral("SELECT DISTINCT  "))
          << QStringLiteral("  TOF_ARTICLES.ART_ID AS N1, ") << QStringLiteral("  TOF_ARTICLES.ART_ARTICLE_NR AS N2, ")
          << QStringLiteral("  ") +
                 CatalogueSql::DesignationText(QStringLiteral("TOF_ARTICLES.ART_COMPLETE_DES_ID"), language, 1) +
                 QStringLiteral(" AS N3, ");
    if (codes)
        lines << lookupNumber(2, "5", c, QStringLiteral("N4, ")) << lookupNumber(3, "1", c, QStringLiteral("N5, "));
    lines << QStringLiteral("  (SELECT TOF_SUPPLIERS4.SUP_BRAND FROM TOF_SUPPLIERS TOF_SUPPLIERS4 WHERE "
                            "(TOF_SUPPLIERS4.SUP_ID = TOF_ARTICLES.ART_SUP_ID)) AS BRAND, ")
          << lookupNumber(22, "2", c, QStringLiteral("USERNUMBER "), true) << QStringLiteral("FROM TOF_ARTICLES");
    // An article linked to several chosen groups would come once per link; DISTINCT folds these
    // rows into one. The conditions further down name the tables joined here, so both must hang on
    // the same flag.
    if (f.groups.applies)
        lines << QStringLiteral("      JOIN TOF_LINK_ART ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)")
              << CatalogueSql::SearchGroupJoins(QStringLiteral("TOF_LINK_ART.LA_GA_ID"));
    if (f.genericArticles.applies)
        lines << QStringLiteral("      JOIN TOF_LINK_ART_GA ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART_GA.LAG_ART_ID)");
    // The supplier and country tests are there for every shape, which lets each later condition
    // start with AND.
    lines << QStringLiteral("WHERE (TOF_ARTICLES.ART_SUP_ID = ") + QString::number(supId) + QStringLiteral(") AND ") +
                 country(QStringLiteral("TOF_ARTICLES.ART_CTM"), c);
    if (f.groups.applies)
        lines << QStringLiteral(" AND ") + country(QStringLiteral("TOF_LINK_ART.LA_CTM"), c)
              << QStringLiteral(" AND (TOF_SEARCH_TREE.STR_ID  IN (") + f.groups.ids + QStringLiteral("))");
    if (f.genericArticles.applies)
        lines << QStringLiteral(" AND (TOF_LINK_ART_GA.LAG_GA_ID IN (") + f.genericArticles.ids + QStringLiteral("))");
    // Each shape sorts by ART_ID first. There is no default branch, so a new shape without a case
    // here would get no ORDER BY.
    switch (shape) {
    case PartsShape::CarsForParts:
        lines << QStringLiteral("ORDER BY TOF_ARTICLES.ART_ID, TOF_ARTICLES.ART_ARTICLE_NR, "
                                "TOF_ARTICLES.ART_COMPLETE_DES_ID, TOF_ARTICLES.ART_SUP_ID");
        break;
    case PartsShape::KTypeList:
        lines << QStringLiteral("ORDER BY TOF_ARTICLES.ART_ID, TOF_ARTICLES.ART_ARTICLE_NR, "
                                "TOF_ARTICLES.ART_COMPLETE_DES_ID, TOF_ARTICLES.ART_SUP_ID ");
        break;
    case PartsShape::KTypeColumns:
        lines << QStringLiteral("ORDER BY TOF_ARTICLES.ART_ID, TOF_ARTICLES.ART_ARTICLE_NR");
        break;
    }
    // The separator also keeps words apart where a line has no space at its end, such as "FROM
    // TOF_ARTICLES" before the next line.
    return lines.join(CR);
}

QString criteriaQuery(qint64 artId, int language, int c) {
    const QString l = QString::number(language);
    // Each row holds a criterion's name and its value, taken from the linked text if there is one
    // and from ACR_VALUE otherwise. The left joins keep criteria that have no designation, and the
    // IS NULL tests are what lets those rows through the language conditions. A designation found
    // only in other languages drops its row.
    return QStringList{
        QStringLiteral("SELECT  DISTINCT  "),
        QStringLiteral("    TOF_DES_TEXTS.TEX_TEXT AS CRITERIA_DES_TEXT, "),
        QStringLiteral("  CASE "),
        QStringLiteral("    WHEN TOF_DES_TEXTS2.TEX_TEXT IS NULL"),
        QStringLiteral("    THEN ACR_VALUE"),
        QStringLiteral("    ELSE TOF_DES_TEXTS2.TEX_TEXT"),
        QStringLiteral("  END AS CRITERIA_VALUE_TEXT "),
        QStringLiteral("        FROM "),
        QStringLiteral("    TOF_ARTICLE_CRITERIA "),
        QStringLiteral(
            "    LEFT JOIN TOF_DESIGNATIONS  TOF_DESIGNATIONS2 ON TOF_DESIGNATIONS2.DES_ID = ACR_KV_DES_ID "),
        QStringLiteral(
            "    LEFT JOIN TOF_DES_TEXTS  TOF_DES_TEXTS2 ON TOF_DES_TEXTS2.TEX_ID = TOF_DESIGNATIONS2.DES_TEX_ID "),
        QStringLiteral("    LEFT JOIN TOF_CRITERIA ON CRI_ID = ACR_CRI_ID "),
        QStringLiteral("    LEFT JOIN TOF_DESIGNATIONS ON TOF_DESIGNATIONS.DES_ID = CRI_DES_ID "),
        QStringLiteral("    LEFT JOIN TOF_DES_TEXTS ON TOF_DES_TEXTS.TEX_ID = TOF_DESIGNATIONS.DES_TEX_ID "),
        QStringLiteral("WHERE ") + country(QStringLiteral("TOF_ARTICLE_CRITERIA.ACR_CTM"), c),
        QStringLiteral("      AND (TOF_ARTICLE_CRITERIA.ACR_ART_ID = ") + QString::number(artId) + QStringLiteral(") "),
        QStringLiteral("    \tAND  (TOF_DESIGNATIONS.DES_LNG_ID IS NULL OR TOF_DESIGNATIONS.DES_LNG_ID = ") + l +
            QStringLiteral(") "),
        QStringLiteral("    \tAND  (TOF_DESIGNATIONS2.DES_LNG_ID IS NULL OR TOF_DESIGNATIONS2.DES_LNG_ID = ") + l +
            QStringLiteral(") "),
        QStringLiteral("ORDER BY TOF_ARTICLE_CRITERIA.ACR_SORT    ")}
        .join(CR);
}

// The kinds go into the text as they are, in the quoted form crossKinds gives. The brand name
// comes from a subquery and not a join, so a number whose brand is not found still gives a row,
// with NULL as its name.
QString crossQuery(qint64 artId, const QString& kinds, int c) {
    return QStringList{QStringLiteral("SELECT  DISTINCT "),
                       QStringLiteral("  (SELECT TOF_BRANDS1.BRA_BRAND FROM  TOF_BRANDS TOF_BRANDS1 WHERE "
                                      "(TOF_BRANDS1.BRA_ID=TOF_ART_LOOKUP.ARL_BRA_ID)) as BRANAME, "),
                       QStringLiteral("  TOF_ART_LOOKUP.ARL_SEARCH_NUMBER "),
                       QStringLiteral("FROM  TOF_ART_LOOKUP"),
                       QStringLiteral("WHERE (TOF_ART_LOOKUP.ARL_ART_ID = ") + QString::number(artId) +
                           QStringLiteral(")"),
                       QStringLiteral("   AND ") + country(QStringLiteral("TOF_ART_LOOKUP.ARL_CTM"), c) +
                           QStringLiteral(" AND (TOF_ART_LOOKUP.ARL_KIND IN (") + kinds + QStringLiteral(")) "),
                       QStringLiteral("ORDER BY  TOF_ART_LOOKUP.ARL_KIND, BRANAME ")}
        .join(CR);
}

// Gives one column, the vehicle type ids. Several linkages of an article can lead to the same
// type, and the GROUP BY brings it back once: two linkages to type 500 make one row. No order is
// asked for, so callers cannot count on one.
QString typesQuery(qint64 artId, const CarsForPartsOptions& o, const CarsForPartsFilters& f, int c) {
    QStringList lines{
        QStringLiteral("SELECT  "),
        QStringLiteral(" TOF_LINK_LA_TYP.LAT_TYP_ID "),
        QStringLiteral("FROM  TOF_LINK_ART join TOF_LINK_LA_TYP ON (TOF_LINK_ART.LA_ID = TOF_LINK_LA_TYP.LAT_LA_ID)"),
        QStringLiteral("JOIN TOF_TYPES ON (TOF_TYPES.TYP_ID=TOF_LINK_LA_TYP.LAT_TYP_ID)"),
        QStringLiteral("JOIN TOF_MODELS ON (TOF_MODELS.MOD_ID=TOF_TYPES.TYP_MOD_ID)"),
        QStringLiteral("JOIN TOF_MANUFACTURERS ON (TOF_MODELS.MOD_MFA_ID=TOF_MANUFACTURERS.MFA_ID)"),
        QStringLiteral("WHERE ") + country(QStringLiteral("TOF_TYPES.TYP_CTM"), c) + QStringLiteral(" AND ") +
            country(QStringLiteral("TOF_LINK_LA_TYP.LAT_CTM"), c) + QStringLiteral(" AND ") +
            country(QStringLiteral("TOF_LINK_ART.LA_CTM"), c),
        QStringLiteral(" AND (TOF_LINK_ART.LA_ART_ID = ") + QString::number(artId) + QStringLiteral(")")};
    // Without a maker filter the join to TOF_MANUFACTURERS is still needed, because the vehicle
    // kind conditions below use its country columns.
    if (f.makers.applies)
        lines << QStringLiteral(" AND (TOF_MANUFACTURERS.MFA_ID IN (") + f.makers.ids + QStringLiteral("))");
    // The kind conditions belong to the WHERE, so they have to be added before the GROUP BY line.
    lines << vehicleKind(o.kind, c) << QStringLiteral("GROUP BY TOF_LINK_LA_TYP.LAT_TYP_ID");
    return lines.join(CR);
}

} // namespace CarsForPartsSql
