/*
 * Turns the catalogue's links between an article and vehicles into text: HTML table rows for the
 * template, and for a single vehicle its cells and linkage note. The row builder gathers the type
 * ids through result object 3 and then has FillDataCars load the vehicles one at a time through
 * result object 4, so neither walk disturbs the other. The shared state is m_cars, which is
 * overwritten by each load, so a caller has to use its content before loading the next vehicle.
 * EbayVehicleRows maps the columns of a vehicle query onto those cells.
 */
#include "ebay/EbayArticleRecords.h"

#include "catalogue/CatalogueCursor.h"
#include "ebay/EbayArticleRecordParts.h"
#include "ebay/EbayCatalogue.h"
#include "run/ExportText.h"
#include "site/SiteFiles.h"

// The vehicles of a record: the template's rows of an article's vehicles, a vehicle's own cells
// and the linkage's note.

using namespace EbayRecordParts;

// Two queries run before any row is written: the first finds the types linked to the article in
// the chosen country, the second applies the vehicle conditions and gives the order by brand,
// model and sort number. The rows are appended to m_template.CarUse, which is not emptied here.
void EbayArticleRecords::templateCarRows(qint64 artId) {
    const EbayArticleOptions& o = m_options;
    QStringList types;
    {
        CatalogueCursor& rs = open(3, QStringList{s("SELECT  "), s(" TOF_LINK_LA_TYP.LAT_TYP_ID "),
                                                  s("FROM  TOF_LINK_ART join TOF_LINK_LA_TYP ON (TOF_LINK_ART.LA_ID = "
                                                    "TOF_LINK_LA_TYP.LAT_LA_ID)"),
                                                  s("WHERE ") + country("TOF_LINK_LA_TYP.LAT_CTM", o.country) +
                                                      s(" AND ") + country("TOF_LINK_ART.LA_CTM", o.country) +
                                                      s(" AND (TOF_LINK_ART.LA_ART_ID = ") + n(artId) + u')',
                                                  s("GROUP BY TOF_LINK_LA_TYP.LAT_TYP_ID")}
                                          .join(Cr));
        for (; !rs.atEnd(); rs.next())
            types << n(rs.row().integer(0));
    }
    // An article without linked types searches for id 0, because an empty IN () would break the
    // statement; types 12 and 15 give IN (12, 15).
    const QString list = types.isEmpty() ? s("0") : types.join(s(", "));
    QStringList q{s("SELECT DISTINCT "), s("  TOF_TYPES.TYP_ID AS TYPID, "), s("  TOF_TYPES.TYP_SORT AS TYPSORT, "),
                  s("  TOF_MANUFACTURERS.MFA_BRAND AS BRANDCAR, "), s("  TOF_DES_TEXTS.TEX_TEXT AS MODELCAR ")};
    q << vehicleJoins(false) << s("WHERE (TOF_TYPES.TYP_ID IN (") + list + s("))") << vehicleConditions(o)
      << s("ORDER BY BRANDCAR, MODELCAR, TYPSORT");
    QList<qint64> rows;
    {
        CatalogueCursor& rs = open(3, q.join(Cr));
        for (; !rs.atEnd(); rs.next())
            rows << rs.row().integer(0);
    }
    const int cap = parseInteger(o.templateCarRows).value_or(100);
    const QString& nl = o.inCellNewLine;
    int count = 0;
    for (qint64 typ : rows) {
        // Mode 0 leaves the note out, so no article id is needed. c refers to m_cars itself and
        // therefore shows the vehicle just loaded; one without a model gets no row and is not
        // counted.
        FillDataCars(typ, 0, 0);
        const DataCars& c = m_cars;
        if (isBlankText(c.ModelAuto))
            continue;
        ++count;
        QString& out = m_template.CarUse;
        out += s("<tr>") + nl;
        auto cell = [&](const QString& v) { out += s("<td>") + HtmlCellText(htmlText(v)) + s("</td>") + nl; };
        if (o.carKType)
            cell(n(c.TypId));
        if (o.carMake)
            cell(c.BrandCar);
        if (o.carModel)
            cell(c.ModelAuto);
        if (o.carVariant)
            cell(c.VariantCar);
        if (o.carBody)
            cell(c.BodyType);
        if (o.carType)
            cell(c.CarType);
        if (o.carYear) {
            cell(c.TypeStart);
            cell(c.TypeStop);
        }
        if (o.carEngine)
            cell(c.Engine);
        out += s("</tr>") + nl;
        if (count > cap)
            break;
    }
}

// The mode picks the parts: 0 the vehicle's cells, 1 the cells and the note, 2 the note alone. The
// note depends on artId as well as typId, the cells on typId only.
void EbayArticleRecords::FillDataCars(qint64 typId, qint64 artId, int mode) {
    ClearDataCars();
    DataCars& c = m_cars;
    c.TypId = typId;
    c.ArtId = artId;
    const EbayArticleOptions& o = m_options;
    if (mode == 0 || mode == 1) {
        CatalogueCursor& rs =
            open(4, EbayVehicleRows::query(o, s(" AND (TOF_TYPES.TYP_ID = ") + n(typId) + u')'));
        if (!rs.atEnd())
            EbayVehicleRows(rs.row()).fill(o, rs.row(), c);
    }
    if (mode == 2 || mode == 1) {
        // Several linkages can join the same article and type; MIN settles on the lowest linkage
        // id, so the note lists the criteria of one linkage only.
        const QStringList q = criteriaQuery(
            "TOF_LA_CRITERIA", "LAC", s("SELECT  DISTINCT \r    TOF_DES_TEXTS.TEX_TEXT AS CRITERIANAME, "),
            s("WHERE ") + country("TOF_LA_CRITERIA.LAC_CTM", o.country) +
                s(" AND (TOF_LA_CRITERIA.LAC_LA_ID = (SELECT MIN(TOF_LINK_LA_TYP.LAT_LA_ID) FROM TOF_LINK_LA_TYP "
                  "WHERE ") +
                country("TOF_LINK_LA_TYP.LAT_CTM", o.country) + s(" AND (TOF_LINK_LA_TYP.LAT_TYP_ID = ") + n(typId) +
                s(") AND (TOF_LINK_LA_TYP.LAT_LA_ID IN (SELECT TOF_LINK_ART.LA_ID FROM TOF_LINK_ART WHERE "
                  "(TOF_LINK_ART.LA_ART_ID = ") +
                n(artId) + s(") AND ") + country("TOF_LINK_ART.LA_CTM", o.country) + s("))))"),
            s("ORDER BY TOF_LA_CRITERIA.LAC_SORT"), o.language);
        CatalogueCursor& rs = open(4, q.join(Cr));
        // The separator is always followed by a space. With ":" between name and value and ";" as
        // separator, two criteria read "Length: 10; Width: 5".
        const QString separator = o.noteSeparatorText ? o.noteSeparator : s("\n");
        QString note;
        bool first = true;
        for (; !rs.atEnd(); rs.next()) {
            const QString piece = rs.row().text(0) + o.noteNameValue + u' ' + rs.row().text(1);
            note += first ? piece : separator + u' ' + piece;
            first = false;
        }
        c.Note = note;
    }
}

// Looks the columns up by name once, so that rows can then be read by index; the rows passed later
// must come from a query with the same column order.
EbayVehicleRows::EbayVehicleRows(const CatalogueRow& first) {
    auto index = [&](const char* name) { return first.indexOf(QByteArrayView(name)); };
    m_typId = index("TYPID");
    m_brand = index("BRANDCAR");
    m_model = index("MODELAUTO");
    m_variant = index("VARIANTCAR");
    m_modelStart = index("MODELSTART");
    m_modelEnd = index("MODELEND");
    m_body = index("BODYTYPE");
    m_type = index("CARTYPE");
    m_ccm = index("KUBSM");
    m_hp = index("LS");
    m_kw = index("KW");
    m_start = index("TYPESTART");
    m_stop = index("TYPESTOP");
    m_fuel = index("FUEL");
}

qint64 EbayVehicleRows::typId(const CatalogueRow& r) const {
    return r.integer(m_typId);
}

void EbayVehicleRows::fill(const EbayArticleOptions& o, const CatalogueRow& r, DataCars& c) const {
    c.BrandCar = text(r, m_brand);
    c.ModelAuto = text(r, m_model);
    c.VariantCar = text(r, m_variant);
    c.TypeStart = text(r, m_start);
    c.TypeStop = text(r, m_stop);
    const QString body = text(r, m_body);
    // The order matters: years first, then body, as in "1.6 [1997 - 2003] Hatchback". A blank
    // variant gets neither, and the years are the first four characters of the model's dates.
    if (o.modelYears && !isBlankText(c.VariantCar))
        c.VariantCar += s(" [") + text(r, m_modelStart).left(4) + s(" - ") + text(r, m_modelEnd).left(4) + u']';
    if (o.bodyAfterVariant && !isBlankText(c.VariantCar))
        c.VariantCar += u' ' + body;
    c.BodyType = body;
    c.CarType = text(r, m_type);
    c.Engine = text(r, m_ccm) + s("ccm ") + text(r, m_hp) + s("HP ") + text(r, m_kw) + s("KW");
    if (o.fuel && !isBlankText(c.Engine))
        c.Engine += s(" (") + text(r, m_fuel) + u')';
}
