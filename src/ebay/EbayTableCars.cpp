/*
 * Produces the vehicle table: a header line, one SQL query assembled from the switched-on fields,
 * and one line per vehicle type. The same option switches steer header(), query() and row(), so a
 * field has to be added or changed in all three, in the same order. Column output gives each field
 * its own cell, while the other form packs names and values into one cell after the type id.
 * table() ties these functions to the run, together with a notice about unticked brands and the
 * loading of the k-type filter.
 */
#include "ebay/EbayTableCars.h"

#include "catalogue/CatalogueRow.h"
#include "ebay/EbayArticleRecordParts.h"
#include "ebay/EbayCatalogue.h"
#include "ebay/EbayLog.h"
#include "ebay/EbayTableFile.h"
#include "run/Clock.h"
#include "run/ExportText.h"

#include <QStringList>

using EbayTableFile::QuoteTableText;
using EbayTableFile::textCell;

namespace {

using EbayRecordParts::n;

// Treats the column as a series of flags indexed by country number and tests the one for this
// country. Country 5 gives "COLUMN SUBRANGE(5 CAST INTEGER) =1".
QString countryTest(const char* column, int country) {
    return QString::fromLatin1(column) + QStringLiteral(" SUBRANGE(") + n(country) +
           QStringLiteral(" CAST INTEGER) =1");
}

// The country designation text of a column, in the language and for the country.
QString countryDesignation(int alias, const EbayCarsOptions& o, const char* column, const char* as) {
    // The number is appended to both table names, which keeps the subselect's tables apart from
    // others in the statement. The text starts with a comma, so it can follow any earlier select
    // item, and min() reduces several matching texts to one value.
    const QString a = n(alias);
    return QStringLiteral(" , (SELECT min(TOF_DES_TEXTS") + a +
           QStringLiteral(".TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS") + a +
           QStringLiteral(" JOIN TOF_COUNTRY_DESIGNATIONS TOF_COUNTRY_DESIGNATIONS") + a +
           QStringLiteral(" ON ((TOF_DES_TEXTS") + a + QStringLiteral(".TEX_ID=TOF_COUNTRY_DESIGNATIONS") + a +
           QStringLiteral(".CDS_TEX_ID) AND (TOF_COUNTRY_DESIGNATIONS") + a + QStringLiteral(".CDS_LNG_ID = ") +
           n(o.language) + QStringLiteral(") AND (TOF_COUNTRY_DESIGNATIONS") + a + QStringLiteral(".CDS_ID=") +
           QString::fromLatin1(column) + QStringLiteral(") AND (TOF_COUNTRY_DESIGNATIONS") + a +
           QStringLiteral(".CDS_CTM SUBRANGE(") + n(o.country) + QStringLiteral(" CAST INTEGER) =1))) AS ") +
           QString::fromLatin1(as) + u' ';
}

// A bare subselect without comma or alias, because query() uses it both as a condition and as a
// result inside a CASE. The column is passed without its table name, which is added here.
QString bodyDesignation(int language, const char* column) {
    return QStringLiteral(
               "(SELECT min(TOF_DES_TEXTS3.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS3 JOIN TOF_DESIGNATIONS "
               "TOF_DESIGNATIONS3 ON ((TOF_DES_TEXTS3.TEX_ID=TOF_DESIGNATIONS3.DES_TEX_ID) AND "
               "(TOF_DESIGNATIONS3.DES_LNG_ID = ") +
           n(language) + QStringLiteral(") AND (TOF_DESIGNATIONS3.DES_ID=TOF_TYPES.") + QString::fromLatin1(column) +
           QStringLiteral(")))");
}

// Takes the year from a date text that begins with it: "199805" gives "1998". A shorter text comes
// back whole, an empty one stays empty.
QString first4(const QString& s) {
    return s.left(4);
}

// The name must be an alias that query() selects under the same options.
QString field(const CatalogueRow& r, const char* name) {
    return r.text(r.column(name));
}

} // namespace

namespace EbayTableCars {

QString header(const EbayCarsOptions& o, const QString& sep) {
    // In the one-cell form the field headings are not columns; row() writes them as names inside
    // the cell instead.
    if (!o.inColumns)
        return o.kTypeHeader + sep + o.cellHeader;
    QString h = o.kTypeHeader + sep + o.makeHeader;
    // The order here is the column order of the file and must stay the same as the order in which
    // row() appends its cells.
    const std::pair<bool, const QString*> fields[] = {
        {o.model, &o.modelHeader},       {o.variant, &o.variantHeader},   {o.body, &o.bodyHeader},
        {o.type, &o.typeHeader},         {o.yearList, &o.yearListHeader}, {o.engine, &o.engineHeader},
        {o.yearFrom, &o.yearFromHeader}, {o.yearTo, &o.yearToHeader},     {o.yearBuilt, &o.yearBuiltHeader}};
    for (const auto& [on, text] : fields)
        if (on)
            h += sep + *text;
    return h;
}

QString query(const EbayCarsOptions& o) {
    QStringList q{QStringLiteral("SELECT DISTINCT "), QStringLiteral("  TOF_TYPES.TYP_ID AS TYPID, "),
                  QStringLiteral("  TOF_MANUFACTURERS.MFA_BRAND AS BRANDCAR ")};
    // Each optional field brings its own leading comma, so any combination of switches leaves a
    // valid select list after the two fixed columns.
    if (o.model)
        q << countryDesignation(1, o, "TOF_MODELS.MOD_CDS_ID", "MODELAUTO");
    if (o.variant)
        q << countryDesignation(2, o, "TOF_TYPES.TYP_MMT_CDS_ID", "VARIANTCAR");
    if (o.modelYears)
        q << QStringLiteral(" , TOF_MODELS.MOD_PCON_START AS MODELSTART, TOF_MODELS.MOD_PCON_END AS MODELEND ");
    // The body text is needed for its own field and also when it is appended to the variant. The
    // body designation is preferred; the model designation stands in when the first is NULL.
    if (o.body || o.bodyAfterVariant)
        q << QStringLiteral(" , CASE")
          << QStringLiteral("      WHEN ") + bodyDesignation(o.language, "TYP_KV_BODY_DES_ID") +
                 QStringLiteral(" IS NULL ")
          << QStringLiteral("      THEN ") + bodyDesignation(o.language, "TYP_KV_MODEL_DES_ID")
          << QStringLiteral("      ELSE ") + bodyDesignation(o.language, "TYP_KV_BODY_DES_ID")
          << QStringLiteral("END AS BODYTYPE ");
    // Alias number 2 can serve here as well as for the variant, since each use is confined to its
    // own subselect.
    if (o.type)
        q << countryDesignation(2, o, "TOF_TYPES.TYP_CDS_ID", "CARTYPE");
    const QString typeYears =
        QStringLiteral(" ,  TOF_TYPES.TYP_PCON_START AS TYPESTART, TOF_TYPES.TYP_PCON_END AS TYPEEND ");
    if (o.yearList)
        q << typeYears;
    if (o.engine) {
        q << QStringLiteral(
            " ,  TOF_TYPES.TYP_CCM AS KUBSM, TOF_TYPES.TYP_HP_FROM AS LS, TOF_TYPES.TYP_KW_FROM AS KW ");
        // Fuel is nested under the engine because row() only prints it as an addition to the
        // engine text.
        if (o.fuel)
            q << QStringLiteral(
                     " ,  (SELECT TOF_DES_TEXTS7.TEX_TEXT FROM TOF_DES_TEXTS TOF_DES_TEXTS7 JOIN "
                     "TOF_DESIGNATIONS TOF_DESIGNATIONS7 ON ((TOF_DES_TEXTS7.TEX_ID=TOF_DESIGNATIONS7.DES_TEX_ID) "
                     "AND ((TOF_DESIGNATIONS7.DES_LNG_ID=") +
                     n(o.language) +
                     QStringLiteral(")) AND (TOF_DESIGNATIONS7.DES_ID = TOF_TYPES.TYP_KV_FUEL_DES_ID))) AS FUEL ");
    }
    // The built period needs both dates, so the single start and end columns are added only when
    // it is off.
    if (o.yearBuilt) {
        q << typeYears;
    } else {
        if (o.yearFrom)
            q << QStringLiteral(" ,  TOF_TYPES.TYP_PCON_START AS TYPESTART ");
        if (o.yearTo)
            q << QStringLiteral(" ,  TOF_TYPES.TYP_PCON_END AS TYPEEND ");
    }
    q << QStringLiteral("FROM TOF_TYPES  ")
      << QStringLiteral("              JOIN TOF_MODELS ON (TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID) ")
      << QStringLiteral("              JOIN TOF_MANUFACTURERS ON (TOF_MODELS.MOD_MFA_ID=TOF_MANUFACTURERS.MFA_ID)");
    switch (o.kind) {
    case EbayCarKind::All:
        // Manufacturer and model are tested separately, and for each of them either the PC or the
        // CV flags are enough.
        q << QStringLiteral("WHERE ((") + countryTest("TOF_MANUFACTURERS.MFA_CV_CTM", o.country) +
                 QStringLiteral(") OR (") + countryTest("TOF_MANUFACTURERS.MFA_PC_CTM", o.country) +
                 QStringLiteral("))")
          << QStringLiteral(" AND ((TOF_MANUFACTURERS.MFA_PC_MFC=1) OR (TOF_MANUFACTURERS.MFA_CV_MFC=1))")
          << QStringLiteral("   AND ((") + countryTest("TOF_MODELS.MOD_CV_CTM", o.country) + QStringLiteral(") OR (") +
                 countryTest("TOF_MODELS.MOD_PC_CTM", o.country) + QStringLiteral("))")
          << QStringLiteral(" AND ((TOF_MODELS.MOD_PC=1) OR (TOF_MODELS.MOD_CV=1))");
        break;
    case EbayCarKind::Passenger:
    case EbayCarKind::Trucks: {
        // Both kinds use the same conditions and differ only in whether the PC or the CV columns
        // are tested.
        const bool pc = o.kind == EbayCarKind::Passenger;
        const char* mfa = pc ? "TOF_MANUFACTURERS.MFA_PC_CTM" : "TOF_MANUFACTURERS.MFA_CV_CTM";
        const char* mod = pc ? "TOF_MODELS.MOD_PC_CTM" : "TOF_MODELS.MOD_CV_CTM";
        const QString k = pc ? QStringLiteral("PC") : QStringLiteral("CV");
        q << QStringLiteral("WHERE  (") + countryTest(mfa, o.country) + u')'
          << QStringLiteral(" AND (TOF_MANUFACTURERS.MFA_") + k + QStringLiteral("_MFC=1)")
          << QStringLiteral("   AND (") + countryTest(mod, o.country) + u')'
          << QStringLiteral(" AND (TOF_MODELS.MOD_") + k + QStringLiteral("=1)");
        break;
    }
    }
    // The type itself must also be flagged for the country, whatever the kind.
    q << QStringLiteral("   AND (") + countryTest("TOF_TYPES.TYP_CTM", o.country) + u')';
    // An empty id list adds no condition, so the table then covers every brand of the chosen kind;
    // an empty IN () would not be valid SQL.
    const QString brands = o.brands.idList();
    if (!brands.isEmpty())
        q << QStringLiteral(" AND (TOF_MANUFACTURERS.MFA_ID IN (") + brands + QStringLiteral("))");
    q << QStringLiteral("ORDER BY TOF_TYPES.TYP_ID ");
    return q.join(u'\r');
}

QString yearList(const QString& start, const QString& end, int currentYear) {
    const std::optional<int> from = parseInteger(first4(start));
    // A blank end means the type is still built, so the list runs to the current year. "199805"
    // with a blank end in 2001 gives "1998|1999|2000|2001", both ends included.
    const std::optional<int> to = end.trimmed().isEmpty() ? std::optional<int>(currentYear) : parseInteger(first4(end));
    // Both values must be present before they are compared, and an end before the start is refused
    // here.
    if (!from || !to || *to < *from)
        return {};
    QStringList years;
    for (int y = *from; y <= *to; ++y)
        years << QString::number(y);
    return years.join(u'|');
}

QString yearMonth(const QString& text) {
    QString s = text;
    // The position is capped at the length because QString::insert pads with blanks when asked to
    // insert past the end. "199805" becomes "1998/05", "98" becomes "98/".
    s.insert(qMin<qsizetype>(4, s.size()), u'/');
    return s;
}

// Reads the shared values first, each only under switches for which query() selected the column,
// then writes one line in either the column or the one-cell form.
void row(const EbayCarsOptions& o, const CatalogueRow& r, EbayTableLines& lines) {
    const QString& sep = lines.separator();
    const QString make = field(r, "BRANDCAR");
    const QString body = (o.body || o.bodyAfterVariant) ? field(r, "BODYTYPE") : QString();
    // The start is needed by the year list, the first year and the built period; the end below is
    // needed by the list, the last year and the built period.
    const bool typeDates = o.yearList || o.yearFrom || o.yearBuilt;
    const QString typeStart = typeDates ? field(r, "TYPESTART") : QString();
    const QString typeEnd = (o.yearList || o.yearTo || o.yearBuilt) ? field(r, "TYPEEND") : QString();
    // Gives for example " [1998 - 2001]". The leading blank separates it from the variant text,
    // and a model with no end date yields " [1998 - ]".
    const QString modelYears = o.modelYears ? QStringLiteral(" [") + first4(field(r, "MODELSTART")) +
                                                  QStringLiteral(" - ") + first4(field(r, "MODELEND")) + u']'
                                            : QString();
    QString engine;
    if (o.engine) {
        // Gives for example "1998ccm 136HP 100KW", followed by " (Diesel)" when the fuel is on.
        engine = field(r, "KUBSM") + QStringLiteral("ccm ") + field(r, "LS") + QStringLiteral("HP ") + field(r, "KW") +
                 QStringLiteral("KW");
        if (o.fuel)
            engine += QStringLiteral(" (") + field(r, "FUEL") + u')';
    }
    // The current year comes from the run's clock, not from the system directly.
    const QString years =
        o.yearList ? yearList(typeStart, typeEnd, lines.services().clock.now().date().year()) : QString();
    // Gives "1998/05 - 2001/03". The end is tested for blank first because yearMonth() would turn
    // an empty text into a lone "/".
    const QString built = o.yearBuilt ? yearMonth(typeStart) + QStringLiteral(" - ") +
                                            (typeEnd.trimmed().isEmpty() ? QString() : yearMonth(typeEnd))
                                      : QString();
    // The variant with the model's years and the body; in columns its two texts are quoted apart.
    auto variant = [&](bool quoted) {
        // In columns the caller puts the outer quotes around the finished variant, so the texts
        // are treated here. In the one-cell form they stay raw, because textCell() handles the
        // entire cell at the end.
        auto q = [&](const QString& s) { return quoted ? QuoteTableText(s) : s; };
        QString v = q(field(r, "VARIANTCAR")) + modelYears;
        if (o.bodyAfterVariant)
            v += u' ' + q(body);
        return v;
    };

    // A switched-off field adds no cell at all, while a switched-on field without a value still
    // adds an empty one, so the cells stay under their headings.
    if (o.inColumns) {
        QString line = field(r, "TYPID") + sep + textCell(make);
        if (o.model)
            line += sep + textCell(field(r, "MODELAUTO"));
        // The outer quotes are written by hand since the parts were already quoted inside
        // variant(); passing the result through textCell() would treat them twice.
        if (o.variant)
            line += sep + u'"' + variant(true) + u'"';
        if (o.body)
            line += sep + textCell(body);
        if (o.type)
            line += sep + textCell(field(r, "CARTYPE"));
        if (o.yearList)
            line += sep + u'"' + years + u'"';
        if (o.engine)
            line += sep + textCell(engine);
        if (o.yearFrom)
            line += sep + first4(typeStart);
        if (o.yearTo)
            line += sep + first4(typeEnd);
        if (o.yearBuilt)
            line += sep + u'"' + built + u'"';
        lines.write(line);
        return;
    }

    const QString lineSeparator = o.lineSeparatorText ? o.lineSeparator : QStringLiteral("\n");
    // The make is always present and opens the cell, so add() can put the line separator before
    // each following field and none is left at the end.
    QString cell = o.makeHeader + o.nameValueSeparator + make;
    auto add = [&](bool on, const QString& name, const QString& value) {
        if (on)
            cell += lineSeparator + name + o.nameValueSeparator + value;
    };
    // Arguments are evaluated before add() looks at its switch. The tests around field() therefore
    // keep it from asking for a column that query() did not select.
    add(o.model, o.modelHeader, o.model ? field(r, "MODELAUTO") : QString());
    add(o.variant, o.variantHeader, o.variant ? variant(false) : QString());
    add(o.body, o.bodyHeader, body);
    add(o.type, o.typeHeader, o.type ? field(r, "CARTYPE") : QString());
    // The brackets appear only in this form: "(1998|1999|2000)", or "()" when no list could be
    // made.
    add(o.yearList, o.yearListHeader, u'(' + years + u')');
    add(o.engine, o.engineHeader, engine);
    add(o.yearFrom, o.yearFromHeader, first4(typeStart));
    add(o.yearTo, o.yearToHeader, first4(typeEnd));
    add(o.yearBuilt, o.yearBuiltHeader, built);
    // The whole cell is passed to textCell() once, after all names, values and separators have
    // been joined.
    lines.write(field(r, "TYPID") + sep + textCell(cell));
}

namespace {

// Only writes the notice. That all brands are taken follows from query(), which leaves out the
// brand condition when the id list is empty.
void logBrands(const EbayCarsOptions& o, EbayRunServices& s) {
    if (o.brands.noneTicked())
        s.log.append(EbayLog::stamped(
            s.clock, QStringLiteral("No selected brands  in the list of vehicles, by default take all brands !")));
}

// The table's rows are being read on EbayRecordset1 at this point, so the filter asks for the
// highest k-type on another result object.
void loadFilter(const EbayCarsOptions& o, EbayRunServices& s) {
    // The filter's switch is handed on together with the path instead of being tested here.
    s.filters.kType.load(EbayIdFilter::KType, o.useKTypeFilter, o.kTypeFilterPath, s.catalogue.recordset(2), s.log,
                         s.clock);
}

} // namespace

// The filter is bound to the column TYPID, which query() selects under any options; renaming that
// alias means changing it here and in row() too. The object is built on the first call and shared
// afterwards, so it holds nothing that belongs to one run.
const EbaySingleTable<EbayCarsOptions>& table() {
    static const EbaySingleTable<EbayCarsOptions> t{.fileName = QStringLiteral("TableDataCars.csv"),
                                                    .header = header,
                                                    .prepare = logBrands,
                                                    .query = query,
                                                    .onStart = loadFilter,
                                                    .filter = {&EbayFilters::kType, QByteArrayLiteral("TYPID")},
                                                    .row = row};
    return t;
}

} // namespace EbayTableCars
