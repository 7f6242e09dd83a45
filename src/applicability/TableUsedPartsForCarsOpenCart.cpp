/*
 * Exports the parts of vehicle types as shop product rows with a category path, description, tags
 * and, on request, prices and stock. The engine walks nested levels: vehicle brands, the types of
 * a brand and the parts of a type. openCartType() reads what the parts of one type share,
 * openCartPart() completes one article, and openCartRows() turns it into one or more lines.
 * OpenCartState lasts for the whole table and remembers the last linkage terms and the last key
 * written, so both depend on the sort order of the parts query.
 */
#include "applicability/TableUsedPartsForCarsOpenCart.h"

#include "applicability/ArticleInfoList.h"
#include "applicability/CataloguePrices.h"
#include "applicability/FieldText.h"
#include "applicability/LinkageTerms.h"
#include "applicability/NormaliseCode.h"
#include "applicability/ShopFiles.h"
#include "applicability/VehicleInfo.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/SearchGroupJoins.h"
#include "common/TextHelpers.h"
#include "export/ShopColumns.h"
#include "export/TextCell.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportRun.h"
#include "export/engine/ExportTableFile.h"
#include "export/engine/TableExport.h"
#include "platform/AnsiCodec.h"
#include "platform/Prompter.h"
#include "run/Clock.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"
#include "run/IdFilter.h"
#include "run/Progress.h"
#include "run/RunControl.h"

using ShopCells::clean;
using namespace CatalogueSql;

namespace {
using TextChars::CR;
const QString CRLF = QStringLiteral("\r\n");
// Parts the label from the value within a line of a labelled text.
const QString ValueMarker = QStringLiteral("[=>]");

// "mm/yyyy" of a six-digit year and month.
QString monthYear(const QString& yyyymm) {
    // "198703" gives "03" from position 4 and "1987" from the left, so "03/1987". A text of four
    // digits has no month and gives "/1987".
    return yyyymm.mid(4, 2) + u'/' + yyyymm.left(4);
}

// The brackets are written whatever the input. "198703" with no end gives " [03/1987 - ]", a
// missing start with "199109" gives " [09/1991]", and two blanks give " []".
QString yearSpan(const QString& from, const QString& to) {
    QString s = QStringLiteral(" [");
    if (!isBlankText(from))
        s += monthYear(from) + QStringLiteral(" - ");
    if (!isBlankText(to))
        s += monthYear(to);
    return s + u']';
}

// Lines of a labelled text; a final line feed ends the last line and opens none.
QStringList textLines(const QString& text) {
    // "a\nb\n" gives two lines and an empty text gives none. Just one empty line is taken from the
    // end, so "a\n\n" keeps its empty second line.
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A non-breaking space gives a blank table cell some content, as browsers may otherwise draw it
// collapsed.
QString htmlCell(const QString& text) {
    return isBlankText(text) ? QStringLiteral("&nbsp;") : text;
}

// Turns one labelled text into a heading and a two-column table, with one table row per line.
QString htmlPart(const QString& heading, const QString& text) {
    QString s = QStringLiteral("<p></p><p><strong>") + heading + QStringLiteral("</strong></p>") + CR +
                QStringLiteral("<table border=1 cellpadding=5 cellspacing=0 style=width: 600px;><tbody>") + CR;
    for (const QString& line : textLines(text)) {
        // The first marker splits the line. In "Height[=>]40" it is found at 6, so the label is
        // the first six characters and the value starts at 10, after the marker's four. A line
        // without a marker becomes a label with an empty value.
        const qsizetype at = line.indexOf(ValueMarker);
        const QString label = at < 0 ? line : line.left(at);
        const QString value = at < 0 ? QString() : line.mid(at + ValueMarker.size());
        s += QStringLiteral("<tr>") + CR + QStringLiteral("<td>") + htmlCell(label) + QStringLiteral("</td><td>") +
             htmlCell(value) + QStringLiteral("</td></tr>") + CR;
    }
    return s + QStringLiteral("</tbody></table>") + CR;
}

// Brings its own leading separator, so it suits any cell but the first of a row. It escapes
// nothing: a quote or line break in the text is the caller's concern.
QString quotedCell(const QString& text) {
    return QStringLiteral(";\"") + text + u'"';
}
} // namespace

// The column order must follow the row lambda in openCartRows(), which tests the same flags. The
// fixed start ends in ';' while PRICE begins with one, so the product columns in between must not
// end in a separator.
QByteArray openCartHeader(const OpenCartOptions& o) {
    QByteArray h = "QVR_TYP_ID;CATEGORY;" + shopProductColumns(o.sku, o.image, o.ean, o.status);
    if (o.cataloguePrice)
        h += ";PRICE";
    if (o.priceLists)
        h += shopStockColumns(o.stockStatus, o.subtract, o.taxClass);
    return h;
}

// Builds the path from the vehicle to the product: brand, model with its years, type with engine
// data and years, product group, and article name, joined by the operator's separator. Any change
// to the text or its order gives the shop a different category path.
QString openCartCategory(const OpenCartOptions& o, const OpenCartType& t, const QString& engineCodes,
                         const OpenCartPart& p) {
    QString s = clean(t.brand) + o.separator + clean(t.model) + yearSpan(t.modelFrom, t.modelTo);
    s += o.separator + clean(t.type) + QStringLiteral(" (");
    // The slash belongs to the value before it: 1595, 55 and 75 give "(1595ccm/55kw/75hp)", and a
    // missing kw just drops its own piece, "(1595ccm/75hp)".
    if (!isBlankText(t.ccm))
        s += t.ccm + QStringLiteral("ccm/");
    if (!isBlankText(t.kw))
        s += t.kw + QStringLiteral("kw/");
    if (!isBlankText(t.hp))
        s += t.hp + QStringLiteral("hp");
    s += u')' + yearSpan(t.fromYear, t.toYear);
    // Engine codes and body extend the type's level; no separator goes in front of them, so they
    // open no level of their own.
    if (o.carInfo) {
        if (!isBlankText(engineCodes))
            s += QStringLiteral(" (") + clean(engineCodes) + u')';
        s += u' ' + clean(t.body);
    }
    // The last two levels come from the part: assembly or standard group, as the option says, then
    // the generic article's name.
    return s + o.separator + clean(o.assemblyGroup ? p.gaAssembly : p.gaStandard) + o.separator + clean(p.gaName);
}

// Joins the wanted texts under their headings, either as HTML tables or as plain text. It returns
// an empty text when no part is switched on or all the wanted ones are blank.
QString openCartDescription(const OpenCartOptions& o, const QString& criteria, const QString& terms,
                            const QString& cross) {
    // The order of the array is the order in the description. Its members are references to the
    // arguments and options, so the array must not outlive this call.
    const struct {
        bool on;
        const QString& heading;
        const QString& text;
    } parts[] = {
        {o.criteria, o.criteriaHeading, criteria}, {o.terms, o.termsHeading, terms}, {o.cross, o.crossHeading, cross}};
    QString d;
    for (const auto& part : parts) {
        // Skipping a blank text here also drops its heading, so no heading stands alone.
        if (!part.on || isBlankText(part.text))
            continue;
        if (o.html) {
            d += htmlPart(part.heading, part.text);
            continue;
        }
        // In plain form a part becomes one line: "Width[=>]20\nHeight[=>]40" turns into "Width 20,
        // Height 40". The replacements work on a copy, as the article's own text is constant.
        QString text = part.text;
        text.replace(ValueMarker, QStringLiteral(" ")).replace(u'\n', QStringLiteral(", "));
        // The empty line goes between two parts; testing what is already collected keeps it from
        // appearing before the first.
        if (!isBlankText(d))
            d += CRLF + CRLF;
        d += part.heading + CRLF + text.trimmed();
    }
    return d;
}

// Builds a comma-separated list: the article id with "ID" in front, the brand, the article number,
// its normalised form, and the cross numbers if wanted.
QString openCartTags(const OpenCartOptions& o, const OpenCartPart& p, const QString& cross) {
    QString s = QStringLiteral("ID") + p.artId + u',' + clean(p.brand) + u',' + p.code2;
    const QString normal = NormalizePartNumber(p.code2);
    // The normalised number is added just when it differs, so a number that is already in that
    // form is not listed twice.
    if (normal != p.code2)
        s += u',' + normal;
    if (o.cross && !isBlankText(cross)) {
        QStringList numbers;
        for (const QString& line : textLines(cross)) {
            const qsizetype at = line.indexOf(ValueMarker);
            // Just the value after the marker is kept. A line without a marker adds an empty
            // entry, so values 1 and 3 around such a line give "1,,3".
            numbers << (at < 0 ? QString() : line.mid(at + ValueMarker.size()));
        }
        s += u',' + numbers.join(u',');
    }
    return s;
}

// Turns one article into its lines. The cells worked out before the lambda, such as category,
// picture, description, tags and date, are the same in all its rows, including those of related
// articles. Without extra stock rows the result is a single main row; with them, the location and
// related rows take its place.
QList<QByteArray> openCartRows(const OpenCartOptions& o, const OpenCartArticle& a) {
    const OpenCartPart& p = a.part;
    const QString brand = clean(p.brand);
    const QString category = openCartCategory(o, a.type, a.engineCodes, p);
    // The picture address is made from the brand as the catalogue gives it, not from the cleaned
    // one used in the visible cells.
    const QString picture =
        o.image ? ShopCells::pictureAddress(o.picture, p.brand, p.code2, p.code1, p.artId) : QString();
    const QString description = ShopCells::descriptionCellText(openCartDescription(o, a.criteria, a.terms, a.cross));
    const QString tags = openCartTags(o, p, a.cross);
    const QString date = ShopCells::dateText(a.today);
    const QString name = clean(p.gaName);

    // One row; the cells that differ between main, location and related rows come in. Values of
    // the operator's price lists may hold line breaks; a cell is one line.
    const auto row = [&](const QString& sku, const QString& maker, const QString& model, const QString& named,
                         const QString& upc, const QString& keyword, int quantity, double price,
                         const QString& location) {
        // The first cell is written by hand because quotedCell() would put a separator in front of
        // it. From here on the order must match openCartHeader().
        QString s = u'"' + a.type.id + u'"' + quotedCell(category);
        if (o.sku)
            s += quotedCell(OneLineText(sku));
        s += quotedCell(maker) + OpenerCell(a.opener, model) + quotedCell(OneLineText(named));
        if (o.image)
            s += quotedCell(picture);
        s += quotedCell(description);
        if (o.ean)
            s += OpenerCell(a.opener, upc);
        // The status and subtract values and the quantity and price are written without quotes,
        // unlike the text cells around them.
        if (o.status)
            s += u';' + o.statusValue;
        s += quotedCell(OneLineText(keyword)) + quotedCell(tags) + quotedCell(date);
        if (o.cataloguePrice)
            s += quotedCell(a.cataloguePrice);
        if (o.priceLists) {
            s += u';' + QString::number(quantity) + u';' + ShopCells::priceText(price);
            if (o.stockStatus)
                s += quotedCell(o.stockStatusValue);
            if (o.subtract)
                s += u';' + o.subtractValue;
            if (o.taxClass)
                s += quotedCell(o.taxClassValue);
            s += quotedCell(OneLineText(location));
        }
        // The line is put together as Unicode text and converted once, at the end.
        return toAnsi(s);
    };
    // With nameWithCode, brand X, number A1 and name Disc give "X A1 - Disc"; without it the name
    // is just "Disc".
    const QString mainName = o.nameWithCode ? brand + u' ' + p.code2 + QStringLiteral(" - ") + name : name;
    const QString keyword = brand + u',' + p.code2;

    QList<QByteArray> rows;
    // hasExtraRows() is asked after the null test, as an article can come without a stock entry.
    // This path also serves exports without price lists.
    if (!o.priceLists || !a.stock || !a.stock->hasExtraRows()) {
        // No stock entry counts as quantity 0 and price 0. Both reach the line just when the price
        // lists are on.
        const int quantity = a.stock ? a.stock->Quantity : 0;
        const double price = a.stock ? a.stock->Price : 0;
        rows << row(p.artId, brand, brand + u' ' + p.code2, mainName, p.ean, keyword, quantity, price, QString());
        return rows;
    }
    // One row per supplier entry. The location in brackets goes into SKU and model, so article 123
    // at places A and B becomes "123[A]" and "123[B]" and the products stay apart. The EAN is left
    // empty in these rows.
    for (const _PRICE_SUPPLIER& e : a.stock->Suppliers) {
        const QString place = u'[' + e.Location + u']';
        rows << row(p.artId + place, brand, brand + u' ' + p.code2 + place, mainName, QString(), keyword, e.Quantity,
                    e.Price, e.Location);
    }
    // A related entry brings its own brand and number, which replace the main article's in maker,
    // model, name and keyword. The SKU still starts with the main article's id: article 123 at
    // place A gives "123(A)".
    for (const _PRICE_RELATED_ARTID& e : a.stock->Related) {
        const QString own = clean(e.Brand);
        // The location is added to the model when it is not blank, so no empty parentheses follow
        // the number.
        const QString model =
            own + u' ' + e.NumberPart + (isBlankText(e.Location) ? QString() : u'(' + e.Location + u')');
        const QString named = o.nameWithCode ? own + u' ' + e.NumberPart + QStringLiteral(" - ") + name : name;
        rows << row(p.artId + u'(' + e.Location + u')', own, model, named, QString(), own + u',' + e.NumberPart,
                    e.Quantity, e.Price, e.Location);
    }
    return rows;
}

// Selects the vehicle types of one brand for the first query level. openCartType() reads the
// fields by position, 0 to 9 and then 15 and 16, so a column put in or taken out here shifts what
// it reads. Each designation sub-select gets a number of its own, 1 to 5.
QString openCartTypeQuery(const OpenCartOptions& o, qint64 mfaId, int language, int country) {
    const QString c = QString::number(country);
    QStringList q{
        QStringLiteral("SELECT  DISTINCT  "),
        QStringLiteral(" TOF_TYPES.TYP_ID AS QVR_TYP_ID, "),
        QStringLiteral(" TOF_MANUFACTURERS.MFA_BRAND AS CAR_BRAND, "),
        u' ' + CountryDesignationText(QStringLiteral("TOF_MODELS.MOD_CDS_ID"), language, country, 1) +
            QStringLiteral(" AS CAR_MODEL, "),
        u' ' + CountryDesignationText(QStringLiteral("TOF_TYPES.TYP_CDS_ID"), language, country, 2) +
            QStringLiteral(" AS CAR_TYP, "),
        QStringLiteral(" CASE"),
        QStringLiteral(" WHEN ") + DesignationText(QStringLiteral("TOF_TYPES.TYP_KV_BODY_DES_ID"), language, 3) +
            QStringLiteral(" IS NULL"),
        QStringLiteral(" THEN ") + DesignationText(QStringLiteral("TOF_TYPES.TYP_KV_MODEL_DES_ID"), language, 4),
        QStringLiteral(" ELSE ") + DesignationText(QStringLiteral("TOF_TYPES.TYP_KV_BODY_DES_ID"), language, 5),
        QStringLiteral(" END AS CAR_BODY,"),
        QStringLiteral(" TOF_TYPES.TYP_PCON_START AS CAR_OF_YEAR, "),
        QStringLiteral(" TOF_TYPES.TYP_PCON_END AS CAR_TO_YEAR, "),
        QStringLiteral(" TOF_TYPES.TYP_KW_FROM AS CAR_KW, "),
        QStringLiteral(" TOF_TYPES.TYP_HP_FROM AS CAR_PM, "),
        QStringLiteral(" TOF_TYPES.TYP_CCM AS CAR_CC, "),
        QStringLiteral(" TYP_CYLINDERS, "),
        QStringLiteral(" TYP_VALVES, "),
        QStringLiteral(" TYP_DOORS, "),
        QStringLiteral(" TYP_TANK, "),
        QStringLiteral(" TYP_MAX_WEIGHT, "),
        QStringLiteral(" MOD_PCON_START, "),
        QStringLiteral(" MOD_PCON_END "),
        QStringLiteral("FROM  TOF_TYPES join (TOF_MODELS join TOF_MANUFACTURERS on "
                       "(TOF_MANUFACTURERS.MFA_ID=TOF_MODELS.MOD_MFA_ID)) on (TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID)"),
        QStringLiteral("WHERE ") + CountryTest(QStringLiteral("TOF_TYPES.TYP_CTM"), country),
        QStringLiteral(" AND (TOF_MANUFACTURERS.MFA_ID= ") + QString::number(mfaId) + u')',
    };
    // passengerOnly is tested first and wins if both flags are set. With neither, manufacturer and
    // model must each be valid in the country for cars or for commercial vehicles, and the model
    // must be marked as at least one of the two.
    if (o.passengerOnly) {
        q << QStringLiteral(" AND ") + CountryTest(QStringLiteral("TOF_MANUFACTURERS.MFA_PC_CTM"), country)
          << QStringLiteral(" AND ") + CountryTest(QStringLiteral("TOF_MODELS.MOD_PC_CTM"), country)
          << QStringLiteral(" AND (TOF_MODELS.MOD_PC =1)");
    } else if (o.commercialOnly) {
        q << QStringLiteral(" AND ") + CountryTest(QStringLiteral("TOF_MANUFACTURERS.MFA_CV_CTM"), country)
          << QStringLiteral(" AND ") + CountryTest(QStringLiteral("TOF_MODELS.MOD_CV_CTM"), country)
          << QStringLiteral(" AND (TOF_MODELS.MOD_CV =1)");
    } else {
        q << QStringLiteral(" AND ((TOF_MANUFACTURERS.MFA_CV_CTM SUBRANGE(") + c +
                 QStringLiteral(" CAST INTEGER) =1) OR (TOF_MANUFACTURERS.MFA_PC_CTM SUBRANGE(") + c +
                 QStringLiteral(" CAST INTEGER) =1))")
          << QStringLiteral(" AND ((TOF_MODELS.MOD_CV_CTM SUBRANGE(") + c +
                 QStringLiteral(" CAST INTEGER) =1) OR (TOF_MODELS.MOD_PC_CTM SUBRANGE(") + c +
                 QStringLiteral(" CAST INTEGER) =1))")
          << QStringLiteral(" AND ((TOF_MODELS.MOD_PC =1) OR (TOF_MODELS.MOD_CV =1))");
    }
    // Sorting by type id fixes the order in which the types, and with them their parts, reach the
    // file.
    q << QStringLiteral("ORDER BY QVR_TYP_ID, CAR_MODEL");
    return q.join(CR);
}

// Selects the parts linked to one vehicle type. Its twelve fields are read by position in
// openCartPart(), from the article id at 0 to the linkage id at 11. DISTINCT matters because the
// joins for groups and generic articles can match one linkage several times, for instance when its
// product group hangs under two selected tree nodes.
QString openCartPartsQuery(const OpenCartOptions& o, qint64 typId, int language, int country) {
    // The applies flag of each list decides whether its condition goes into the query; the generic
    // article list also depends on its own check box.
    const InList groups = SelectedIds(o.groups, true);
    InList partBrands = SelectedIds(o.partBrands, true);
    const InList generic = SelectedIds(o.genericArticles, o.onlyGenericArticles);
    // MIN reduces several look-up numbers of one kind to a single value, so they do not multiply
    // the rows; without any number the field is NULL. The alias number keeps the sub-select's
    // table apart from the others, which use different numbers from 4 to 11.
    const auto lookup = [country](int alias, const char* kind, const char* as) {
        const QString t = QStringLiteral("TOF_ART_LOOKUP%1").arg(alias);
        return QStringLiteral("  (SELECT MIN(%1.ARL_SEARCH_NUMBER) FROM TOF_ART_LOOKUP %1 WHERE ((%1.ARL_ART_ID="
                              "TOF_LINK_ART.LA_ART_ID) AND (%1.ARL_KIND='%2') AND %3)) AS %4, ")
            .arg(t, QLatin1String(kind), CountryTest(t + QStringLiteral(".ARL_CTM"), country), QLatin1String(as));
    };
    QStringList q{
        QStringLiteral("SELECT DISTINCT  "),
        QStringLiteral("  TOF_LINK_ART.LA_ART_ID AS QVR_ART_ID, "),
        QStringLiteral("  (SELECT TOF_SUPPLIERS4.SUP_BRAND FROM TOF_SUPPLIERS TOF_SUPPLIERS4 WHERE "
                       "(TOF_SUPPLIERS4.SUP_ID = TOF_ARTICLES.ART_SUP_ID)) AS ART_BRAND,"),
        lookup(5, "1", "ART_CODE_1"),
        QStringLiteral("  TOF_ARTICLES.ART_ARTICLE_NR AS ART_CODE_2, "),
        QStringLiteral("  ") + DesignationText(QStringLiteral("TOF_ARTICLES.ART_COMPLETE_DES_ID"), language, 6) +
            QStringLiteral(" AS ART_NAME, "),
        lookup(7, "5", "ART_EAN"),
        QStringLiteral("  TOF_LINK_LA_TYP.LAT_GA_ID AS QVR_GA_ID, "),
        QStringLiteral("  ") + DesignationText(QStringLiteral("TOF_GENERIC_ARTICLES.GA_DES_ID"), language, 8) +
            QStringLiteral(" AS GA_NAME, "),
        QStringLiteral("  ") + DesignationText(QStringLiteral("TOF_GENERIC_ARTICLES.GA_DES_ID_STANDARD"), language, 9) +
            QStringLiteral(" AS GA_STANDARD, "),
        QStringLiteral("  ") +
            DesignationText(QStringLiteral("TOF_GENERIC_ARTICLES.GA_DES_ID_ASSEMBLY"), language, 10) +
            QStringLiteral(" AS GA_ASSEMBLY, "),
        QStringLiteral("  ") +
            DesignationText(QStringLiteral("TOF_GENERIC_ARTICLES.GA_DES_ID_INTENDED"), language, 11) +
            QStringLiteral(" AS GA_INTENDED, "),
        QStringLiteral("  TOF_LINK_LA_TYP.LAT_LA_ID "),
        QStringLiteral(
            "FROM  TOF_LINK_LA_TYP  JOIN  TOF_LINK_ART   ON (TOF_LINK_LA_TYP.LAT_LA_ID=TOF_LINK_ART.LA_ID) "),
        QStringLiteral("      JOIN TOF_ARTICLES ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)"),
        QStringLiteral("      JOIN TOF_GENERIC_ARTICLES ON (TOF_GENERIC_ARTICLES.GA_ID=TOF_LINK_LA_TYP.LAT_GA_ID)"),
    };
    // This join and the STR_ID condition below hang on the same flag and must stay together, since
    // the condition names a table that the join brings in.
    if (groups.applies)
        q << CatalogueSql::SearchGroupJoins(QStringLiteral("TOF_LINK_LA_TYP.LAT_GA_ID"));
    // The same holds for this join and the LAG_GA_ID condition.
    if (generic.applies)
        q << QStringLiteral("      JOIN TOF_LINK_ART_GA ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART_GA.LAG_ART_ID)");
    q << QStringLiteral("WHERE (TOF_LINK_LA_TYP.LAT_TYP_ID=") + QString::number(typId) + u')';
    if (groups.applies)
        q << QStringLiteral(" AND (TOF_SEARCH_TREE.STR_ID  IN (") + groups.ids + QStringLiteral("))");
    if (partBrands.applies)
        q << QStringLiteral(" AND (TOF_ARTICLES.ART_SUP_ID  IN (") + partBrands.ids + QStringLiteral("))");
    if (generic.applies)
        q << QStringLiteral(" AND (TOF_LINK_ART_GA.LAG_GA_ID IN (") + generic.ids + QStringLiteral("))");
    // Country validity is tested on the type linkage, the article linkage and the article itself.
    // The sort puts the linkages of one article within one product group side by side, which
    // openCartPart() needs to recognise a further linkage by comparing with just the last key.
    q << QStringLiteral(" AND ") + CountryTest(QStringLiteral("TOF_LINK_LA_TYP.LAT_CTM"), country)
      << QStringLiteral(" AND ") + CountryTest(QStringLiteral("TOF_LINK_ART.LA_CTM"), country)
      << QStringLiteral(" AND ") + CountryTest(QStringLiteral("TOF_ARTICLES.ART_CTM"), country)
      << QStringLiteral("ORDER BY QVR_GA_ID, QVR_ART_ID, TOF_LINK_LA_TYP.LAT_LA_ID, ART_NAME, ART_BRAND, ART_CODE_1");
    return q.join(CR);
}

// Reads the criteria of one article as lines joined by line feeds, without one at the end. A
// failed read gives an empty text, even when some lines had already arrived, and the article is
// then written without criteria.
QString openCartCriteria(CatalogueCursor& q, qint64 artId, int language, int country) {
    QStringList lines;
    try {
        for (q.open(shopCriteriaQuery(int(artId), country, language)); !q.atEnd(); q.next())
            lines << labelledLine(q.row(), 0, 1);
    } catch (const std::exception&) {
        // The cursor is closed on this path as well as on the normal one, before the function
        // returns.
        q.close();
        return {};
    }
    q.close();
    return lines.join(u'\n');
}

namespace {
const QString OpenCartTag = QStringLiteral("ExportTableUsePartsForCars_TYP_ID_OPENCART");
const QString OpenCartStem = QStringLiteral("TableUsedPartsForCarsOPENCART");

ExportTableFile::Table openCartTable(const OpenCartOptions& o) {
    ExportTableFile::Table t;
    t.stem = OpenCartStem;
    t.header = openCartHeader(o);
    t.tag = OpenCartTag;
    t.name = QStringLiteral("TableUsedPartsForCars");
    t.startText = QStringLiteral(" START EXPORT TABLE DATA USE PARTS FOR CARS (ON TYP_ID) FOR OPENCART ...");
    t.endText = QStringLiteral(" END EXPORT TABLE DATA USE PARTS FOR CARS ...");
    t.unknownName = QStringLiteral("TABLE DATA USE PARTS FOR CARS (ON TYP_ID)");
    return t;
}

// Copies the whole result into memory and closes the cursor before returning, so the caller can
// open another query. On failure the cursor is closed too, and the exception goes on to the
// caller.
QList<QStringList> readAll(CatalogueCursor& q, const QString& sql) {
    QList<QStringList> rows;
    try {
        q.open(sql);
        for (; !q.atEnd(); q.next()) {
            QStringList fields;
            for (int i = 0; i < q.row().fieldCount(); ++i)
                fields << lineField(q.row(), i);
            rows << fields;
        }
    } catch (...) {
        q.close();
        throw;
    }
    q.close();
    return rows;
}

// Copies the fields as text, so they stay usable after the cursor has moved to its next row.
QStringList fieldsOf(const CatalogueRow& r) {
    QStringList fields;
    for (int i = 0; i < r.fieldCount(); ++i)
        fields << lineField(r, i);
    return fields;
}

// Tells whether the selections can give any rows; the first one that cannot is reported to the
// operator and ends the test.
bool listsUsable(const OpenCartOptions& o, ExportContext& ctx) {
    const WindowLanguage l = ctx.windowLanguage();
    const auto refuse = [&](const QString& russian, const QString& english) {
        ctx.prompter.message(pickText(l, russian, english));
        // The constant false lets the caller write "return refuse(...)".
        return false;
    };
    if (o.brands.isEmpty())
        return refuse(QStringLiteral("Список брендов автомобилей пустой"), QStringLiteral("Empty list of brands cars."));
    if (o.groups.isEmpty())
        return refuse(QStringLiteral("Список товарных групп пустой."),
                      QStringLiteral("List of commodity groups is empty."));
    if (o.partBrands.isEmpty())
        return refuse(QStringLiteral("Список брендов запчастей пустой"), QStringLiteral("Empty list of brands parts."));
    // Differs from the isEmpty() test: a filled list of groups with no tick at all is refused
    // here.
    if (SelectedIds(o.groups, true).count == 0)
        return refuse(QStringLiteral("Нет выбранных товарных групп."), QStringLiteral("No selected product groups."));
    return true;
}

// Logs the error, a line with this export's tag, and the failed SQL between two marker lines. Both
// query levels use it, and so does openCartPart() when the terms cannot be read.
void logSqlFailure(ExportContext& ctx, const std::exception& e, const QString& sql) {
    ctx.log.append(failureLine(e));
    ctx.log.append(logDateTimeText(ctx.clock.now()) + QStringLiteral("   [error:") + OpenCartTag +
                   QStringLiteral("] Tables  not found or internal error driver . Skipping process of exporting "
                                  "tables TableUsedPartsForCars."));
    ctx.log.append(QStringLiteral("  "));
    ctx.log.append(QStringLiteral("START SQL-ERROR ========================="));
    ctx.log.append(sql);
    ctx.log.append(QStringLiteral("END SQL-ERROR ==========================="));
    ctx.log.append(QStringLiteral("  "));
}

// What the rows keep from the table's start to its end.
struct OpenCartState {
    // Both pointers refer to locals of the exporter and are valid because runTable() finishes
    // before that function returns. stock stays null when no price lists are used.
    const PriceListTable* stock = nullptr;
    const CataloguePrices* prices = nullptr;
    int language = 0, country = 0;
    QString shopRowKey; // a further linkage of an article written for this type and product group
    // The id of the linkage whose terms are kept. It counts just when termsRead is set; otherwise
    // a linkage with id 0 would pass for one already read.
    qint64 termsLa = 0;
    bool termsRead = false;
    QString terms;
};

// What the parts of a vehicle type share.
struct OpenCartTypeLookups {
    // Filled by openCartType() and read by openCartPart() for the parts that follow.
    OpenCartType type;
    ArticleInfoList infos;
    QString engines;
};

// Runs on a vehicle type's row, before its parts are handled, and leaves the result in the table
// row's look-ups. Reading it here means one read per type instead of one per part.
void openCartType(const OpenCartOptions& o, TableRow& t, const OpenCartState& s) {
    ExportContext& ctx = t.ctx;
    const QStringList f = fieldsOf(t.levelRow(0));
    OpenCartTypeLookups type;
    // Positions 10 to 14 of the type query, cylinders to maximum weight, are skipped; 15 and 16
    // are the start and end of the model's years. QStringList::value() gives an empty text for a
    // position that does not exist.
    type.type = {f.value(0), f.value(1), f.value(2), f.value(3), f.value(4),  f.value(5),
                 f.value(6), f.value(7), f.value(8), f.value(9), f.value(15), f.value(16)};
    const qint64 typId = type.type.id.toLongLong();
    if (o.criteria || o.cross) {
        ArticleInfoRequest request;
        request.cross = o.cross;
        request.userNumbers = o.tradeNumbers;
        request.originalNumbers = o.originalNumbers;
        request.nonOriginalNumbers = o.otherNumbers;
        request.language = s.language;
        request.country = s.country;
        // The article filter is passed on just when one has been loaded; null stands for no
        // filter.
        request.articleFilter = ctx.ids.art.loaded() ? &ctx.ids.art : nullptr;
        request.processEvents = [&ctx] { ctx.run.processEvents(); };
        LoadArticleInfoList(t.lookupCursor(), typId, request, type.infos);
    }
    // The reads for one type can take a while, so the window gets a turn between them.
    ctx.run.processEvents();
    if (o.carInfo) {
        // Engine codes are an extra. If they cannot be read, the failure is logged, engines stays
        // empty and the type's parts are still exported.
        try {
            QStringList codes;
            for (const QStringList& r : readAll(t.lookupCursor(), vehicleEngineCodesQuery(typId, s.country)))
                if (!isBlankText(r.value(0)))
                    codes << r.value(0);
            type.engines = codes.join(QStringLiteral(", "));
        } catch (const std::exception& e) {
            ctx.log.append(failureLine(e));
            ctx.log.append(QStringLiteral("   [error:ExportTableUsePartsForCars_TYP_ID] QVR_TYP_ID:[") + type.type.id +
                           QStringLiteral("] Incorrect data technical information."));
        }
    }
    // openCartPart() fetches this by its exact type, so both places must name OpenCartTypeLookups.
    t.lookups = std::move(type);
}

// The rows of one parts line: nothing for a further linkage of an article already written.
void openCartPart(const OpenCartOptions& o, const CatalogueRow& r, TableRow& t, OpenCartState& s) {
    // The type's data was put here by openCartType(), which has to run before the first part of
    // that type.
    const OpenCartTypeLookups& type = t.lookup<OpenCartTypeLookups>();
    const QStringList f = fieldsOf(r);
    OpenCartArticle a;
    a.type = type.type;
    a.engineCodes = type.engines;
    // The order follows the select list of openCartPartsQuery(), from article id to linkage id.
    a.part = {f.value(0), f.value(1), f.value(2), f.value(3), f.value(4),  f.value(5),
              f.value(6), f.value(7), f.value(8), f.value(9), f.value(10), f.value(11)};
    const qint64 artId = a.part.artId.toLongLong();
    if (o.criteria && !a.part.artId.isEmpty())
        a.criteria = openCartCriteria(t.lookupCursor(), artId, s.language, s.country);
    // One catch serves a bad linkage id and a failed read, so both are logged and treated alike.
    try {
        if (o.terms) {
            bool laOk = false;
            const qint64 laId = a.part.laId.toLongLong(&laOk);
            // Thrown instead of going on with the 0 that toLongLong() returns for an unreadable
            // text. The query logged in the catch block is then the one for linkage 0.
            if (!laOk)
                throw ExportError(QStringLiteral("EConvertError"),
                                  QStringLiteral("'") + a.part.laId + QStringLiteral("' is not a valid integer value"));
            // Rows that follow each other with the same linkage share one read: linkages 7, 7, 9
            // cost two. Id and flag are set after the read, so a failed read is not remembered as
            // done.
            if (laId != s.termsLa || !s.termsRead) {
                s.terms = LinkageTermsText(t.lookupCursor(), laId, s.language, s.country);
                s.termsLa = laId;
                s.termsRead = true;
            }
            a.terms = s.terms;
        }
    } catch (const std::exception& e) {
        // The rest of the vehicle type is left.
        logSqlFailure(t.ctx, e, linkageTermsQuery(a.part.laId.toLongLong(), s.language, s.country));
        // Nothing of this part has been written or counted yet when the type is given up.
        t.skipRest();
        return;
    }
    if (o.cross) {
        // A negative index means that the article has no entry in the type's list, and its cross
        // text stays empty.
        const int k = FindArticleInfo(artId, type.infos);
        if (k >= 0)
            a.cross = type.infos[size_t(k)].CrossText;
    }
    // Type 77, group 5 and article 123 give "77-5-123". A second linkage with the same three ids
    // ends here without a line or a count, while the same article under another group has a new
    // key and is written.
    const QString key = a.type.id + u'-' + a.part.gaId + u'-' + a.part.artId;
    if (key == s.shopRowKey)
        return;
    // The text closes the first bracket and opens the second, in the same form as keyText in
    // openCartExport().
    const ExportTableFile::Key failureKey{QStringLiteral("QVR_ART_ID"),
                                          a.part.artId + QStringLiteral("] QVR_TYP_ID:[") + a.type.id};
    if (s.prices && o.cataloguePrice)
        a.cataloguePrice = PriceText(*s.prices, artId);
    // Points into the merged price lists, which outlive this row; null means that there are none.
    a.stock = s.stock ? &s.stock->at(artId) : nullptr;
    a.today = t.ctx.clock.now().date();
    a.opener = QString::fromLatin1(TextCellOpener(t.ctx));
    // The article counts once; each of its location and own-article rows once more.
    const bool extraRows = o.priceLists && a.stock && a.stock->hasExtraRows();
    // Turns false if any of the article's lines fails.
    bool written = true;
    for (const QByteArray& row : openCartRows(o, a)) {
        const TableRow::Line line = t.write(row, failureKey, 0, {extraRows, extraRows});
        // Leaves at once: the article is not counted and its key is not kept.
        if (line == TableRow::Line::Leave)
            return;
        if (line == TableRow::Line::Failed)
            written = false;
    }
    t.count();
    // The key is kept after success alone. If a line failed, a further linkage of the same article
    // is not taken for a repeat and gets another try.
    if (written)
        s.shopRowKey = key;
}

// Vehicle brands, their types, the parts of each type.
TableExport<OpenCartOptions> openCartExport(std::shared_ptr<OpenCartState> state, bool filePerBrand) {
    using O = OpenCartOptions;
    // Brings logSqlFailure() into the form that both query levels expect.
    const auto logFailure = [](const std::exception& e, const QString& sql, TableRow& t) {
        logSqlFailure(t.ctx, e, sql);
    };
    // Outer level: one query per vehicle brand, with the window's id as MFA_ID.
    Level<O> types{
        .query = [state](const O& o, const TableRow& t) {
            return openCartTypeQuery(o, t.window.id, state->language, state->country);
        },
        .filter = IdKind::Typ,
        .filterAsks = true,
        .onRow = [state](const O& o, TableRow& t) { openCartType(o, t, *state); },
        .logFailure = logFailure,
    };
    // Inner level: one query per row of the outer one, whose first field is the type id.
    Level<O> parts{
        .query = [state](const O& o, const TableRow& t) {
            return openCartPartsQuery(o, lineField(t.levelRow(0), 0).toLongLong(), state->language, state->country);
        },
        .filter = IdKind::Art,
        // A failed parts query costs its vehicle type only.
        .onFailure = QueryFailure::NextStep,
        .logFailure = logFailure,
    };
    // The table starts from default options; tableOf builds it from the options of the run, whose
    // flags decide the header's columns.
    return {
        .table = openCartTable(O{}),
        .rowsPerPart = &O::rowsPerPart,
        .source = nested<O>(
            [](const O& o) {
                // The ticked flag goes along with each brand, so brands without a tick are in the
                // list as well.
                QList<SeriesItem> items;
                for (const OpenCartBrand& b : o.brands)
                    items.append({b.id, b.text, b.ticked});
                return items;
            },
            {types, parts}),
        .itemPartCode = filePerBrand ? std::function<QString(const QString&)>([](const QString& text) {
            return QString::fromLatin1(NormaliseCode(toAnsi(text)));
        })
                                     : nullptr,
        .keyText = [](const CatalogueRow& r, const TableRow& t) {
            // Field 0 is the article id in the part's row and the type id in the row above it, so
            // article 123 of type 77 gives "123] QVR_TYP_ID:[77".
            return lineField(r, 0) + QStringLiteral("] QVR_TYP_ID:[") + lineField(t.levelRow(0), 0);
        },
        .lines = [state](const O& o, const CatalogueRow& r, TableRow& t) { openCartPart(o, r, t, *state); },
        .tableOf = openCartTable,
        .labels = RowLabels::Ticks,
    };
}

} // namespace

// Merges the price lists, checks the selections, loads the catalogue prices and then runs the
// table. A failed merge or an unusable selection ends the export before the table starts.
void ExportTableUsePartsForCars_TYP_ID_OPENCART(const OpenCartOptions& o, ExportContext& ctx, int language,
                                                int country) {
    // Declared at function level because the state keeps a pointer to it until runTable() is done;
    // the same goes for prices below.
    PriceListTable stock(ctx.ids.art.max);
    if (o.priceLists && !MergePriceLists(ctx, o.priceListPaths, o.columns, stock))
        return;
    if (!listsUsable(o, ctx))
        return;
    // Stays empty when the catalogue price is not wanted. The state points to it all the same,
    // which is why openCartPart() tests the option as well.
    CataloguePrices prices;
    if (o.cataloguePrice) {
        ctx.log.append(QStringLiteral("   "));
        ctx.log.append(QStringLiteral("--------------------------------------"));
        ctx.log.append(logDateTimeText(ctx.clock.now()) + QStringLiteral(" WAIT, LOAD TABLE PRICES FROM TECDOC ..."));
        // Holds the cursor for the whole load, since the lambda below returns a reference to it.
        std::unique_ptr<CatalogueCursor> cursor;
        LoadCataloguePrices(
            prices,
            [&]() -> CatalogueCursor& {
                cursor = shopCursor(ctx);
                return *cursor;
            },
            country, ctx.log);
        ctx.log.append(logDateTimeText(ctx.clock.now()) + QStringLiteral(" WAS LOADED PRICES ..."));
    }
    auto state = std::make_shared<OpenCartState>();
    // The null pointer is how openCartPart() learns that there is no stock to look up.
    state->stock = o.priceLists ? &stock : nullptr;
    state->prices = &prices;
    state->language = language;
    state->country = country;
    runTable(openCartExport(state, o.perBrand), o, ctx);
}

// Ties the tag to a test and a run function. The test wants both byCar and shop, whereas the plain
// parts-for-cars mode wants byCar without shop.
ExportMode openCartMode() {
    return {OpenCartTag,
            [](const ExportRunOptions& options) {
                const OpenCartOptions& o = options.tableOptions(TableUsedPartsForCarsOpenCartKey);
                return o.byCar && o.shop;
            },
            [](const ExportRunOptions& options, ExportContext& ctx) {
                ExportTableUsePartsForCars_TYP_ID_OPENCART(options.tableOptions(TableUsedPartsForCarsOpenCartKey), ctx,
                                                           options.exportLanguageId, options.exportCountryId);
            }};
}
