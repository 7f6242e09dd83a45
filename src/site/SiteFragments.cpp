/*
 * Builds the SQL texts for criteria, terms of use, engine codes and technical data, and turns the
 * rows they give into small HTML fragments. The builders at the end follow one path: make a query
 * text, walk the cursor into plain lists, close it, and pass the lists to a fragment function that
 * needs no database. Some batch queries are made by editing the lines of another query by
 * position, so the order of lines in those texts must be kept. The technical query, its value
 * reader and the labels likewise share one order of seventeen values.
 */
#include "site/SiteFragments.h"

#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSql.h"
#include "common/TextHelpers.h"
#include "site/SiteFiles.h"

#include <QRegularExpression>

namespace {
using TextChars::CR;
const QChar TAB(9);

// Gives the digits for the country tests: 5 makes "SUBRANGE(5 CAST INTEGER) =1" in the conditions
// on the CTM columns.
QString country(int c) {
    return QString::number(c);
}

// The criteria query of the article or of the linkage, with the lines that differ.
// batch: the id in front and the rows ordered by it, for several ids at once.
QString criteriaQuery(bool linkage, const QString& condition, int language, int countryId, bool batch) {
    // Both variants select the name first and the value second, so criterionOf reads either
    // result. Only the table, the column prefix p and the id column depend on linkage.
    const QString l = QString::number(language);
    const QString table = linkage ? QStringLiteral("TOF_LA_CRITERIA") : QStringLiteral("TOF_ARTICLE_CRITERIA");
    const QString p = linkage ? QStringLiteral("LAC") : QStringLiteral("ACR");
    const QString idColumn = table + QLatin1Char('.') + (linkage ? QStringLiteral("LAC_LA_ID") : QStringLiteral("ACR_ART_ID"));
    // The CASE takes the plain value column when the joined key text is NULL, and the key text
    // otherwise. The LEFT JOINs keep criteria that have no key text, and the IS NULL branches of
    // the two language conditions are needed for the same reason: a bare language test would drop
    // those rows again.
    QStringList lines{
        QStringLiteral("SELECT  DISTINCT "),
        QStringLiteral("    TOF_DES_TEXTS.TEX_TEXT AS CRITERIA_DES_TEXT, "),
        QStringLiteral("  CASE "),
        QStringLiteral("    WHEN TOF_DES_TEXTS2.TEX_TEXT IS NULL"),
        QStringLiteral("    THEN ") + p + QStringLiteral("_VALUE"),
        QStringLiteral("    ELSE TOF_DES_TEXTS2.TEX_TEXT"),
        QStringLiteral("  END AS CRITERIA_VALUE_TEXT "),
        QStringLiteral("        FROM "),
        QStringLiteral("    ") + table + QLatin1Char(' '),
        QStringLiteral("    LEFT JOIN TOF_DESIGNATIONS  TOF_DESIGNATIONS2 ON TOF_DESIGNATIONS2.DES_ID = ") + p +
            QStringLiteral("_KV_DES_ID "),
        QStringLiteral("    LEFT JOIN TOF_DES_TEXTS  TOF_DES_TEXTS2 ON TOF_DES_TEXTS2.TEX_ID = TOF_DESIGNATIONS2.DES_TEX_ID "),
        QStringLiteral("    LEFT JOIN TOF_CRITERIA ON CRI_ID = ") + p + QStringLiteral("_CRI_ID "),
        QStringLiteral("    LEFT JOIN TOF_DESIGNATIONS ON TOF_DESIGNATIONS.DES_ID = CRI_DES_ID "),
        QStringLiteral("    LEFT JOIN TOF_DES_TEXTS ON TOF_DES_TEXTS.TEX_ID = TOF_DESIGNATIONS.DES_TEX_ID "),
        QStringLiteral("WHERE (") + table + QLatin1Char('.') + p + QStringLiteral("_CTM SUBRANGE(") + country(countryId) +
            QStringLiteral(" CAST INTEGER) =1)"),
        QStringLiteral("      AND") + TAB + QStringLiteral(" (") + idColumn + QLatin1Char(' ') + condition +
            QStringLiteral(") "),
        QStringLiteral("    ") + TAB + QStringLiteral("AND  (TOF_DESIGNATIONS.DES_LNG_ID IS NULL OR TOF_DESIGNATIONS.DES_LNG_ID = ") +
            l + QStringLiteral(") "),
        QStringLiteral("    ") + TAB +
            QStringLiteral("AND  (TOF_DESIGNATIONS2.DES_LNG_ID IS NULL OR TOF_DESIGNATIONS2.DES_LNG_ID = ") + l +
            QStringLiteral(") "),
        QStringLiteral("ORDER BY ") + table + QLatin1Char('.') + p + QStringLiteral("_SORT    "),
    };
    // The id goes in right after the SELECT line, which makes it field 0 and moves name and value
    // to fields 1 and 2. Ordering by the id first keeps the rows of one id together, so a reader
    // can collect them group by group, still sorted by SORT inside the group.
    if (batch) {
        lines.insert(1, QStringLiteral("    ") + idColumn + QStringLiteral(" AS FRAGMENT_ID, "));
        lines.last() = QStringLiteral("ORDER BY ") + idColumn + QStringLiteral(", ") + table + QLatin1Char('.') + p +
                       QStringLiteral("_SORT    ");
    }
    // typeTermsQuery splits this text at CR again, so neither a line here nor the condition passed
    // in may hold a CR of its own.
    return lines.join(CR);
}

// NULL reads as empty text here. A caller that must tell the two apart has to ask isNull as well,
// as criterionOf does.
QString fieldText(const CatalogueRow& row, int i) {
    return row.isNull(i) ? QString() : row.text(i);
}

// A line list from a result text: cut at CR LF, CR or LF; a break at the very end makes no line.
QStringList splitLines(const QString& text) {
    // CR LF has to stand first in the pattern: tried after the single CR, it would count as two
    // breaks and leave an empty line between.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    // Only one empty piece is dropped: "A" with one break gives one line, "A" with two breaks
    // gives "A" and an empty line. Empty text splits into a single empty piece and so gives an
    // empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

QString criteriaFragment(const QList<SiteCriterion>& rows, bool mergeNeighbours, const QString& divClass,
                         const QString& mode) {
    static const QString nbsp = QStringLiteral("&nbsp;");
    static const QString columnDelimiter = QStringLiteral("</td><td class=\"value\">");
    static const QString rowDelimiter = QStringLiteral("</td></tr><tr><td class=\"criteria\">\n");
    QString result;
    // Each row closes its value cell and table row, then opens the next row with its criteria
    // cell, and ends with a line break. The wrapper at the end supplies the opening of the first
    // row and the closing of the last one, so the delimiters and the wrapper have to change
    // together.
    for (const SiteCriterion& c : rows)
        result += (c.nameNull ? nbsp : htmlText(c.name)) + columnDelimiter + (c.valueNull ? nbsp : htmlText(c.value)) +
                  rowDelimiter;
    // The joined text is cut again instead of being kept row by row: a line break inside a
    // catalogue text also ends a line, and the merging below compares these lines, not the
    // criteria.
    QStringList lines = splitLines(result);
    if (lines.isEmpty())
        return {};
    // Walking from the end means a removal shifts only lines already compared. A, A, A shrinks to
    // one A, while A, B, A stays as it is because only direct neighbours are compared.
    if (mergeNeighbours)
        for (qsizetype i = lines.size() - 1; i > 0; --i)
            if (lines[i] == lines[i - 1])
                lines.removeAt(i);
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    // With another mode the result is empty even when there are rows; the builders below pass
    // their mode on unchecked, so their queries have run by then.
    if (mode != QLatin1String("TListSelectParts") || text.trimmed().isEmpty())
        return {};
    return QStringLiteral("<div class=\"") + divClass + QStringLiteral("\"><table class=\"internal_table\">") + CR +
           QStringLiteral("<tr>") + CR + QStringLiteral("   <td class=\"criteria\">") + text + QStringLiteral("</td>") +
           CR + QStringLiteral("</tr>") + CR + QStringLiteral("</table></div>");
}

QString techInfoFragment(const std::array<QString, 17>& values, const QStringList& engineCodes) {
    // The position ties a label to its value: labels[i] describes values[i], in the order of the
    // items in typeTechQuery. Moving an entry in one place only would print values under the wrong
    // label.
    static const char* const labels[17] = {"Engine type",
                                           "Number of cylinders",
                                           "Valves per cylinder",
                                           "Number of doors",
                                           "The design of the tank",
                                           "Voltage",
                                           "ABS",
                                           "ASR",
                                           "Brake type",
                                           "Braking system",
                                           "Fuel",
                                           "Type of catalyst",
                                           "Capacity",
                                           "Axis configuration",
                                           "Drive type",
                                           "Drive",
                                           "Refueling"};
    QString codes;
    for (const QString& code : engineCodes) {
        // Line breaks inside an engine code field can leave blank pieces; skipping them avoids a
        // doubled comma, so "AB", "" and "CD" give "AB, CD".
        if (code.trimmed().isEmpty())
            continue;
        if (!codes.isEmpty())
            codes += QStringLiteral(", ");
        codes += htmlText(code);
    }
    QString result;
    for (int i = 0; i < 17; ++i) {
        const QString value = values[size_t(i)].trimmed();
        if (!value.isEmpty())
            result += QStringLiteral("<li>") + QLatin1String(labels[i]) + QStringLiteral(" - <strong>") +
                      htmlText(value) + QStringLiteral("</strong></li>");
        // The engine codes are no part of the seventeen values; they are placed after position 0,
        // the engine type. The test stands outside the value check, so the codes show even when
        // the engine type is empty.
        if (i == 0 && !codes.trimmed().isEmpty())
            result += QStringLiteral("<li>Engine code - <strong>") + codes + QStringLiteral("</strong></li>");
    }
    // Without a value or a code there is no list item, and the caller gets empty text instead of
    // an empty list in a div.
    if (result.trimmed().isEmpty())
        return {};
    return QStringLiteral("<div class=\"infodataintabletypesofcars\"><ul>") + result + QStringLiteral("</ul></div>");
}

QString articleCriteriaQuery(qint64 artId, int language, int countryId) {
    return criteriaQuery(false, QStringLiteral("= ") + QString::number(artId), language, countryId, false);
}

QString linkageCriteriaQuery(qint64 laId, int language, int countryId) {
    return criteriaQuery(true, QStringLiteral("= ") + QString::number(laId), language, countryId, false);
}

QString articleCriteriaBatchQuery(const QString& artIds, int language, int countryId) {
    // artIds enters the text as it stands, inside the brackets of IN, so it must be valid there:
    // "11,12" or a query that selects one id column.
    return criteriaQuery(false, QStringLiteral("IN (") + artIds + QLatin1Char(')'), language, countryId, true);
}

QString typeTermsQuery(qint64 typId, int language, int countryId) {
    // The linkage criteria of the smallest linkage of each article to the type, by article.
    const QString c = country(countryId);
    // The inner query groups by article and takes the smallest LA_ID that passes both country
    // tests, which is how TermsOfUseHtml picks its linkage, so batch and single call agree on it.
    // The text is then split into lines to change the id from linkage to article.
    QStringList lines =
        criteriaQuery(true,
                      QStringLiteral("IN (SELECT MIN(TOF_LINK_ART.LA_ID) FROM TOF_LINK_ART join TOF_LINK_LA_TYP ON "
                                     "(TOF_LINK_ART.LA_ID = TOF_LINK_LA_TYP.LAT_LA_ID) WHERE (TOF_LINK_LA_TYP.LAT_CTM "
                                     "SUBRANGE(") +
                          c + QStringLiteral(" CAST INTEGER) =1) AND (TOF_LINK_ART.LA_CTM SUBRANGE(") + c +
                          QStringLiteral(" CAST INTEGER) =1) AND (TOF_LINK_LA_TYP.LAT_TYP_ID = ") +
                          QString::number(typId) + QStringLiteral(") GROUP BY TOF_LINK_ART.LA_ART_ID)"),
                      language, countryId, true)
            .split(CR);
    lines[1] = QStringLiteral("    TOF_LINK_ART.LA_ART_ID AS FRAGMENT_ID, ");
    // The search needs the whole line, with its four leading spaces and the one at the end. If
    // criteriaQuery wrote it differently, indexOf would give -1 and the join would land at
    // position 0, in front of SELECT.
    const int table = int(lines.indexOf(QStringLiteral("    TOF_LA_CRITERIA ")));
    lines.insert(table + 1, QStringLiteral("    JOIN TOF_LINK_ART ON (TOF_LINK_ART.LA_ID = TOF_LA_CRITERIA.LAC_LA_ID) "));
    lines.last() = QStringLiteral("ORDER BY TOF_LINK_ART.LA_ART_ID, TOF_LA_CRITERIA.LAC_SORT    ");
    return lines.join(CR);
}

QString brandEngineCodesQuery(qint64 mfaId, int countryId) {
    QStringList lines = engineCodesQuery(0, countryId).split(CR);
    lines[0] = QStringLiteral("select TOF_LINK_TYP_ENG.LTE_TYP_ID, TOF_ENGINES.ENG_CODE");
    lines[5] = QStringLiteral("      AND (TOF_LINK_TYP_ENG.LTE_TYP_ID IN (SELECT TOF_TYPES.TYP_ID FROM TOF_TYPES JOIN "
                              "TOF_MODELS ON (TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID) WHERE (TOF_MODELS.MOD_MFA_ID = ") +
               QString::number(mfaId) + QStringLiteral(")))");
    lines[6] = QStringLiteral("ORDER BY TOF_LINK_TYP_ENG.LTE_TYP_ID, TOF_ENGINES.ENG_CODE");
    return lines.join(CR);
}

QString brandTechQuery(qint64 mfaId, int language, int countryId) {
    // Here too 0 fills a condition that is replaced. The id column goes in as field 0, so
    // techValuesOf has to start at field 1 for these rows.
    QStringList lines = typeTechQuery(0, language, countryId).split(CR);
    lines.insert(1, QStringLiteral("  TOF_TYPES.TYP_ID AS FRAGMENT_ID, "));
    const int n = int(lines.size());
    lines[n - 2] = QStringLiteral(" AND (TOF_TYPES.TYP_MOD_ID IN (SELECT TOF_MODELS.MOD_ID FROM TOF_MODELS WHERE "
                                  "(TOF_MODELS.MOD_MFA_ID = ") +
                   QString::number(mfaId) + QStringLiteral(")))");
    lines[n - 1] = QStringLiteral("ORDER BY TOF_TYPES.TYP_ID, TOF_TYPES.TYP_SORT");
    return lines.join(CR);
}

QString typeLinkQuery(qint64 artId, qint64 typId, int countryId) {
    const QString c = country(countryId);
    // Both the link to the type and the article link must be valid for the country. GROUP BY gives
    // each LA_ID once but promises no order, so the caller looks for the smallest itself.
    return QStringList{QStringLiteral("SELECT  "),
                       QStringLiteral(" TOF_LINK_ART.LA_ID "),
                       QStringLiteral("FROM  TOF_LINK_ART join TOF_LINK_LA_TYP ON (TOF_LINK_ART.LA_ID = "
                                      "TOF_LINK_LA_TYP.LAT_LA_ID)"),
                       QStringLiteral("WHERE (TOF_LINK_LA_TYP.LAT_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)"),
                       QStringLiteral(" AND  (TOF_LINK_ART.LA_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)"),
                       QStringLiteral(" AND  (TOF_LINK_ART.LA_ART_ID = ") + QString::number(artId) + QLatin1Char(')'),
                       QStringLiteral(" AND  (TOF_LINK_LA_TYP.LAT_TYP_ID = ") + QString::number(typId) + QLatin1Char(')'),
                       QStringLiteral("GROUP BY TOF_LINK_ART.LA_ID ")}
        .join(CR);
}

QString engineCodesQuery(qint64 typId, int countryId) {
    const QString c = country(countryId);
    // brandEngineCodesQuery replaces lines of this text by index, so each list entry must stay one
    // line and keep its place.
    return QStringList{QStringLiteral("select TOF_ENGINES.ENG_CODE"), QStringLiteral("from TOF_ENGINES"),
                       QStringLiteral("      join TOF_LINK_TYP_ENG on (TOF_ENGINES.ENG_ID=TOF_LINK_TYP_ENG.LTE_ENG_ID)"),
                       QStringLiteral("WHERE (TOF_LINK_TYP_ENG.LTE_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)"),
                       QStringLiteral("      AND (TOF_ENGINES.ENG_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)"),
                       QStringLiteral("      AND (TOF_LINK_TYP_ENG.LTE_TYP_ID=") + QString::number(typId) +
                           QLatin1Char(')'),
                       QStringLiteral("ORDER BY TOF_ENGINES.ENG_CODE")}
        .join(CR);
}

QString typeTechQuery(qint64 typId, int language, int countryId) {
    struct Item {
        int alias; // 0: a plain column
        const char* column;
        const char* name;
    };
    // The order fixes the field numbers that techValuesOf reads and the labels of
    // techInfoFragment. A non-zero alias is a number used once in this table, which keeps the
    // table names of the sub-selects apart; name is read only for those entries.
    static const Item items[17] = {{4, "TYP_KV_ENGINE_DES_ID", "ENGINE"},
                                   {0, "TYP_CYLINDERS", nullptr},
                                   {0, "TYP_VALVES", nullptr},
                                   {0, "TYP_DOORS", nullptr},
                                   {0, "TYP_TANK", nullptr},
                                   {1, "TYP_KV_VOLTAGE_DES_ID", "VOLTAZH"},
                                   {2, "TYP_KV_ABS_DES_ID", "ABSS"},
                                   {3, "TYP_KV_ASR_DES_ID", "ASR"},
                                   {5, "TYP_KV_BRAKE_TYPE_DES_ID", "BRAKE_TYPE"},
                                   {6, "TYP_KV_BRAKE_SYST_DES_ID", "BRAKE_SYSTEM"},
                                   {7, "TYP_KV_FUEL_DES_ID", "FUEL"},
                                   {8, "TYP_KV_CATALYST_DES_ID", "CATALIZATOR"},
                                   {0, "TYP_MAX_WEIGHT", nullptr},
                                   {9, "TYP_KV_AXLE_DES_ID", "AXLE"},
                                   {10, "TYP_KV_DRIVE_DES_ID", "DRIVE"},
                                   {11, "TYP_KV_TRANS_DES_ID", "PRIVOD"},
                                   {12, "TYP_KV_FUEL_SUPPLY_DES_ID", "FUEL_SYPLE"}};
    const QString l = QString::number(language);
    QStringList lines{QStringLiteral("SELECT  DISTINCT ")};
    for (int i = 0; i < 17; ++i) {
        const Item& it = items[i];
        // The last column gets a space instead of a comma, since FROM follows it directly.
        const QString comma = i == 16 ? QStringLiteral(" ") : QStringLiteral(", ");
        if (it.alias == 0) {
            lines << QStringLiteral("  ") + QLatin1String(it.column) + comma;
            continue;
        }
        // The column holds a designation id, so a sub-select fetches its text in the language
        // asked for. Alias 4 reads TOF_DES_TEXTS4.TEX_TEXT through TOF_DESIGNATIONS4 and names the
        // result ENGINE. Where no text exists the field is NULL and later gives no list item.
        const QString k = QString::number(it.alias);
        lines << QStringLiteral("  (SELECT TOF_DES_TEXTS") + k + QStringLiteral(".TEX_TEXT FROM TOF_DES_TEXTS TOF_DES_TEXTS") +
                     k + QStringLiteral(" JOIN TOF_DESIGNATIONS TOF_DESIGNATIONS") + k + QStringLiteral(" ON ((TOF_DES_TEXTS") +
                     k + QStringLiteral(".TEX_ID=TOF_DESIGNATIONS") + k + QStringLiteral(".DES_TEX_ID) AND ((TOF_DESIGNATIONS") +
                     k + QStringLiteral(".DES_LNG_ID=") + l + QStringLiteral(")) AND (TOF_DESIGNATIONS") + k +
                     QStringLiteral(".DES_ID = TOF_TYPES.") + QLatin1String(it.column) + QStringLiteral("))) AS ") +
                     QLatin1String(it.name) + comma;
    }
    // brandTechQuery counts on the type condition and the order being the last two lines.
    lines << QStringLiteral("FROM TOF_TYPES")
          << QStringLiteral("WHERE (TOF_TYPES.TYP_CTM SUBRANGE(") + country(countryId) + QStringLiteral(" CAST INTEGER) =1)")
          << QStringLiteral(" AND (TOF_TYPES.TYP_ID = ") + QString::number(typId) + QLatin1Char(')')
          << QStringLiteral("ORDER BY TOF_TYPES.TYP_SORT");
    return lines.join(CR);
}

SiteCriterion criterionOf(const CatalogueRow& row, int first) {
    // The single queries start at field 0, the batch ones at 1 because of the id in front.
    return {fieldText(row, first), fieldText(row, first + 1), row.isNull(first), row.isNull(first + 1)};
}

void addEngineCodes(QStringList& codes, const QString& field) {
    codes += splitLines(field);
}

std::array<QString, 17> techValuesOf(const CatalogueRow& row, int first) {
    std::array<QString, 17> v;
    for (int i = 0; i < 17; ++i)
        v[size_t(i)] = fieldText(row, first + i).trimmed();
    return v;
}

namespace {
QList<SiteCriterion> readCriteria(CatalogueCursor& q, const QString& sql) {
    QList<SiteCriterion> rows;
    // All rows are copied out and the cursor is closed before the return, so the caller can open
    // its next query on the same cursor.
    for (q.open(sql); !q.atEnd(); q.next())
        rows << criterionOf(q.row(), 0);
    q.close();
    return rows;
}
} // namespace

QString ArticleCriteriaHtml(CatalogueCursor& q, qint64 artId, const QString& mode, int language, int countryId) {
    const QList<SiteCriterion> rows = readCriteria(q, articleCriteriaQuery(artId, language, countryId));
    return criteriaFragment(rows, true, QLatin1String(ArticleCriteriaClass), mode);
}

QString TermsOfUseHtml(CatalogueCursor& q, qint64 artId, qint64 typId, const QString& mode, int language,
                       int countryId) {
    // Of several links of the article to the type, the smallest LA_ID: the same every time.
    qint64 la = 0;
    // 0 stands for "no linkage yet", so an id of 0 is passed over, as is a field that does not
    // read as an integer. Ids 812, 305 and 640 leave 305.
    for (q.open(typeLinkQuery(artId, typId, countryId)); !q.atEnd(); q.next()) {
        bool ok = false;
        const qint64 id = CatalogueSql::IntegerText(fieldText(q.row(), 0), &ok).toLongLong();
        if (ok && id != 0 && (la == 0 || id < la))
            la = id;
    }
    q.close();
    // Without a linkage the second query is not run.
    if (la == 0)
        return {};
    // Unlike the article criteria, equal neighbouring lines are kept here.
    const QList<SiteCriterion> rows = readCriteria(q, linkageCriteriaQuery(la, language, countryId));
    return criteriaFragment(rows, false, QLatin1String(TermsOfUseClass), mode);
}

QString TypeTechInfoHtml(CatalogueCursor& q, qint64 typId, int language, int countryId) {
    QStringList codes;
    for (q.open(engineCodesQuery(typId, countryId)); !q.atEnd(); q.next())
        addEngineCodes(codes, fieldText(q.row(), 0));
    q.close();
    std::array<QString, 17> values;
    q.open(typeTechQuery(typId, language, countryId));
    // Only the first row counts. Without a row the values stay empty, and the engine codes alone
    // can still give a fragment.
    if (!q.atEnd())
        values = techValuesOf(q.row(), 0);
    q.close();
    return techInfoFragment(values, codes);
}
