/*
 * Exports the brands with their supplier and brand ids and, if asked for, a cell of labelled
 * supplier address lines. The table description hands the runner a query and a row function; the
 * row function reads the columns by their aliases, collects the address text and passes plain
 * values on to the overload that writes the cells. The query, the field list and the row function
 * are tied together by those aliases, and the switch for supplier data must mean the same to the
 * query and to the row.
 */
#include "export/tables/TableBrands.h"

#include "catalogue/CatalogueRow.h"
#include "export/LabelledValueText.h"
#include "export/TextCell.h"
#include "export/engine/ExportContext.h"
#include "export/engine/TableExport.h"
#include "platform/AnsiCodec.h"
#include "run/CellLook.h"
#include "run/ExportError.h"

namespace {

// One address line: the column alias it is read by and its label in two languages. The order of
// the list is the order of the lines in the cell. A new entry also needs its column in brandsQuery
// under the same alias, or there is nothing to read it from.
struct SupplierField {
    const char* alias;
    const char* english;
    const char* russian; // UTF-8
};

// clang-format off
const SupplierField SupplierFields[] = {
    {"_SAD_NAME1",             "Surname[=>]",             "Расширеное название[=>]"},
    {"_SAD_NAME2",             "Additional name[=>]",     "Дополнительное название[=>]"},
    {"_SAD_STREET1",           "Street1[=>]",             "Адресс1[=>]"},
    {"_SAD_STREET2",           "Street2[=>]",             "Адресс2[=>]"},
    {"_SAD_POB",               "P.O.Box[=>]",             "Почтовый ящик[=>]"},
    {"_SAD_POSTAL_CODE_PLACE", "Post code(City)[=>]",     "Индекс(город)[=>]"},
    {"_SAD_POSTAL_CODE_POB",   "Zip code(P.O.Box)[=>]",   "Индекс(почтовый ящик)[=>]"},
    {"_SAD_CITY1",             "City1[=>]",               "Город1[=>]"},
    {"_SAD_CITY2",             "City2[=>]",               "Город2[=>]"},
    {"_SAD_TEL",               "Contact phone[=>]",       "Контактный телефонн[=>]"},
    {"_SAD_FAX",               "Fax[=>]",                 "Fax[=>]"},
    {"_SAD_EMAIL",             "Email[=>]",               "Email[=>]"},
    {"_SAD_WEB",               "WEB page[=>]",            "WEB страница[=>]"},
};
// clang-format on

// An integer field: NULL reads as 0, other text that is no integer fails the row.
qint64 integerField(const CatalogueRow& row, QByteArrayView name) {
    const int i = row.column(name);
    bool ok = false;
    const qint64 v = row.integer(i, &ok);
    // A failed conversion alone does not tell NULL from bad text, so NULL is tested separately. It
    // is an expected value here: a brand without a matching supplier has no supplier id.
    if (!ok && !row.isNull(i))
        throw ExportError(QStringLiteral("EConvertError"),
                          QStringLiteral("'") + row.text(i) + QStringLiteral("' is not a valid integer value"));
    return v;
}

} // namespace

// The address columns are selected only on request, and this changes the number of rows too:
// DISTINCT folds a supplier's several addresses while they are not selected, but gives a row for
// each differing one once they are.
QString brandsQuery(bool withSupplierData) {
    const QString CR = QStringLiteral("\r");
    QString sql = QStringLiteral("SELECT DISTINCT ") + CR + QStringLiteral("  TOF_BRANDS.BRA_BRAND AS VIROBNIK, ");
    if (withSupplierData) {
        // clang-format off
        static const char* const Pieces[] = {
            "  TOF_SUPPLIER_ADDRESSES.SAD_NAME1 AS _SAD_NAME1 , ",
            "  TOF_SUPPLIER_ADDRESSES.SAD_NAME2 AS _SAD_NAME2, ",
            "  TOF_SUPPLIER_ADDRESSES.SAD_STREET1 AS _SAD_STREET1, ",
            "  TOF_SUPPLIER_ADDRESSES.SAD_STREET2 AS _SAD_STREET2, ",
            "  TOF_SUPPLIER_ADDRESSES.SAD_POB AS _SAD_POB, ",
            "  TOF_SUPPLIER_ADDRESSES.SAD_POSTAL_CODE_PLACE AS _SAD_POSTAL_CODE_PLACE, ",
            "  TOF_SUPPLIER_ADDRESSES.SAD_POSTAL_CODE_POB AS _SAD_POSTAL_CODE_POB, ",
            "  TOF_SUPPLIER_ADDRESSES.SAD_CITY1 AS _SAD_CITY1, ",
            "  TOF_SUPPLIER_ADDRESSES.SAD_CITY2 AS _SAD_CITY2, ",
            "  TOF_SUPPLIER_ADDRESSES.SAD_TEL AS _SAD_TEL, ",
            "  TOF_SUPPLIER_ADDRESSES.SAD_FAX AS _SAD_FAX, ",
            "  TOF_SUPPLIER_ADDRESSES.SAD_EMAIL AS _SAD_EMAIL, ",
            "  TOF_SUPPLIER_ADDRESSES.SAD_WEB AS _SAD_WEB, ",
        };
        // clang-format on
        for (const char* piece : Pieces)
            sql += CR + QString::fromLatin1(piece);
    }
    // The supplier and its address are joined first, and only addresses without a country count.
    // The LEFT JOIN around them keeps brands that find no such pair. A pair fits when the brand
    // names are equal and SUP_ID equals BRA_ID, so brand 7 comes back with supplier id 7, or with
    // NULL, which the row writes as 0.
    sql += CR + QStringLiteral("  TOF_SUPPLIERS.SUP_ID AS QVR_SUP_ID, ") + CR +
           QStringLiteral("  TOF_BRANDS.BRA_ID AS QVR_BRA_ID ") + CR +
           QStringLiteral("FROM TOF_BRANDS LEFT JOIN (TOF_SUPPLIERS JOIN TOF_SUPPLIER_ADDRESSES ON "
                          "((TOF_SUPPLIER_ADDRESSES.SAD_COU_ID IS NULL) ") +
           CR +
           QStringLiteral(" AND (TOF_SUPPLIER_ADDRESSES.SAD_SUP_ID=TOF_SUPPLIERS.SUP_ID)))  ON "
                          "(TOF_BRANDS.BRA_BRAND=TOF_SUPPLIERS.SUP_BRAND) AND ((TOF_SUPPLIERS.SUP_ID IS NULL) OR "
                          "(TOF_SUPPLIERS.SUP_ID=TOF_BRANDS.BRA_ID))") +
           CR + QStringLiteral("WHERE (TOF_BRANDS.BRA_BRAND is not null)") + CR +
           (withSupplierData
                ? QStringLiteral("ORDER BY TOF_BRANDS.BRA_BRAND, TOF_SUPPLIERS.SUP_ID DESC")
                : QStringLiteral("ORDER BY TOF_BRANDS.BRA_BRAND, TOF_SUPPLIERS.SUP_ID DESC, TOF_BRANDS.BRA_ID"));
    return sql;
}

// The try stands around the whole loop, so the first failing field ends the text: if _SAD_STREET2
// fails, the two names and the first street are kept, and everything from the P.O. box on is left
// out. The failure is reported once and the row goes on with what was collected.
QString supplierDataText(WindowLanguage language, const std::function<QString(const QString&)>& readField,
                         const std::function<void(const std::exception&)>& onFailure) {
    LabelledValueText text;
    try {
        for (const SupplierField& f : SupplierFields) {
            // Any window language other than English gets the Russian labels, which are UTF-8 and
            // need their own conversion.
            const QString label =
                language == WindowLanguage::English ? QString::fromLatin1(f.english) : QString::fromUtf8(f.russian);
            text.addUnlessBlank(label, readField(QString::fromLatin1(f.alias)));
        }
    } catch (const std::exception& e) {
        onFailure(e);
    }
    return text.text();
}

// Writes four cells in the order of the table's header. The data cell is written even when there
// is no supplier data, so the ids stay in their columns.
QByteArray brandsRow(const QString& brand, const QString& supplierData, qint64 supplierId, qint64 brandId,
                     const CellLook& look) {
    // Cleaned before the look is applied: the operator's own texts may hold quotes on purpose.
    return TextCell(QByteArrayLiteral("\""), brand) + QByteArrayLiteral(";\"") +
           look.FormatCriteriaCell(CleanLinesText(toAnsi(supplierData))) + '"' + ';' + QByteArray::number(supplierId) +
           ';' + QByteArray::number(brandId);
}

QByteArray brandsRow(const BrandsOptions& options, const CatalogueRow& row, TableRow& table) {
    const QString brand = row.text(row.column("VIROBNIK"));
    QString supplierData;
    // Without the option the query has no address columns, so they must not be read.
    if (options.withSupplierData) {
        supplierData = supplierDataText(
            table.ctx.windowLanguage(), [&](const QString& alias) { return row.text(row.column(alias.toLatin1())); },
            [&](const std::exception& e) {
                table.logFailure(e, QStringLiteral("BRAND:[") + brand +
                                        QStringLiteral("] Incorrect data technical information."));
            });
    }
    // These conversions stand outside the try of supplierDataText: a bad id throws out of this
    // function and no row is returned, whereas a bad address field only shortens the text.
    return brandsRow(brand, supplierData, integerField(row, "QVR_SUP_ID"), integerField(row, "QVR_BRA_ID"),
                     table.ctx.look);
}

// Built once on the first call and shared by later exports, so it must hold nothing that belongs
// to a single run. That is why the part size is given as a pointer to the options' member and the
// query as a function of the options: both are worked out from the options of the current run. The
// row function returns a value for every row it completes, so no brand is skipped here.
const TableExport<BrandsOptions>& brandsTable() {
    static const TableExport<BrandsOptions> table{
        .table = {.stem = QStringLiteral("TableBrands"),
                  .header = QByteArrayLiteral("BRAND;ADDITIONAL_DATA;QVR_SUP_ID;QVR_BRA_ID"),
                  .tag = QStringLiteral("ExportTableBrands"),
                  .name = QStringLiteral("brands"),
                  .startText = QStringLiteral(" START EXPORT TABLE DATA BRANDS ..."),
                  .endText = QStringLiteral(" END EXPORT TABLE DATA BRANDS ..."),
                  .unknownName = QStringLiteral("brands")},
        .rowsPerPart = &BrandsOptions::rowsPerPart,
        .key = {QStringLiteral("BRAND"), QByteArrayLiteral("VIROBNIK")},
        .source = oneQuery<BrandsOptions>([](const BrandsOptions& o) { return brandsQuery(o.withSupplierData); },
                                          CatalogueRoute::DataSet),
        .row = [](const BrandsOptions& o, const CatalogueRow& r, TableRow& t) -> std::optional<QByteArray> {
            return brandsRow(o, r, t);
        },
        .trimAfter = true,
    };
    return table;
}

void ExportTableBrands(const BrandsOptions& options, ExportContext& ctx) {
    runTable(brandsTable(), options, ctx);
}
