/*
 * Produces the brands table: a header line, the catalogue query for the brands, and the lines
 * written for each brand. table() bundles these functions for the shared table run, which supplies
 * the options, the row and the line writer. When the address is wanted, row() runs a second query
 * per brand, and its cells must match the columns that header() announced.
 */
#include "ebay/EbayTableBrands.h"

#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "ebay/EbayCatalogue.h"
#include "ebay/EbayTableFile.h"
#include "export/SupplierAddressFields.h"

#include <QStringList>

using EbayTableFile::textCell;

namespace EbayTableBrands {

QString header(const EbayBrandsOptions& o, const QString& sep) {
    QString h = o.brandIdHeader + sep + o.brandNameHeader;
    // Two extra columns for name and value, or a single one for the whole address; row() has to
    // fill the same number.
    if (o.withAddress)
        h += o.addressAsRows ? sep + o.nameHeader + sep + o.valueHeader : sep + QStringLiteral("Info");
    return h;
}

QString query(const EbayBrandsOptions&) {
    return QStringList{QStringLiteral("SELECT DISTINCT "), QStringLiteral("  TOF_BRANDS.BRA_ID AS BRAID, "),
                       QStringLiteral("  TOF_BRANDS.BRA_BRAND AS NAMEBRAND "), QStringLiteral("FROM TOF_BRANDS")}
        .join(u'\r');
}

// The columns are selected in the order of SupplierAddressFields, because row() reads them back by
// position and takes the labels from the same index.
QString addressQuery(qint64 brandId) {
    QStringList lines{QStringLiteral("SELECT DISTINCT ")};
    const int last = int(std::size(SupplierAddressFields)) - 1;
    for (int i = 0; i <= last; ++i) {
        const QString column = QString::fromLatin1(SupplierAddressFields[i].column);
        lines << QStringLiteral("  TOF_SUPPLIER_ADDRESSES.") + column + QStringLiteral(" AS _") + column +
                     (i == last ? QStringLiteral(" ") : QStringLiteral(", "));
    }
    lines << QStringLiteral("FROM TOF_SUPPLIER_ADDRESSES")
          << QStringLiteral("WHERE (TOF_SUPPLIER_ADDRESSES.SAD_SUP_ID = ") + QString::number(brandId) + u')';
    return lines.join(u'\r');
}

void row(const EbayBrandsOptions& o, const CatalogueRow& r, EbayTableLines& lines) {
    const QString& sep = lines.separator();
    const qint64 brandId = r.integer(r.column("BRAID"));
    const QString start = r.text(r.column("BRAID")) + sep + textCell(r.text(r.column("NAMEBRAND")));
    if (!o.withAddress) {
        lines.write(start);
        return;
    }

    // The address goes to result object 2, as the brand row comes from a result that is still
    // being read.
    CatalogueCursor& rs = lines.services().catalogue.recordset(2);
    rs.open(addressQuery(brandId));
    // A brand without an address keeps its line; empty quoted cells hold the column count at two
    // or one.
    if (rs.atEnd()) {
        lines.write(start + (o.addressAsRows ? sep + QStringLiteral("\"\"") + sep + QStringLiteral("\"\"")
                                             : sep + QStringLiteral("\"\"")));
        return;
    }
    const CatalogueRow& a = rs.row();
    if (o.addressAsRows) {
        for (int i = 0; i < int(std::size(SupplierAddressFields)); ++i) {
            // One line per filled field, each repeating the brand's id and name; blank fields give
            // none.
            const QString value = a.text(i);
            if (value.trimmed().isEmpty())
                continue;
            lines.write(start + sep + u'"' + QString::fromLatin1(SupplierAddressFields[i].english) + u'"' + sep +
                        textCell(value));
        }
        return;
    }
    const QString lineSeparator = o.lineSeparatorText ? o.lineSeparator : QStringLiteral("\n");
    // The first field opens the cell even when blank, so each later one can put the line separator
    // before itself.
    QString cell = QStringLiteral("Surname") + o.nameValueSeparator + a.text(0);
    for (int i = 1; i < int(std::size(SupplierAddressFields)); ++i) {
        const QString value = a.text(i);
        if (!value.trimmed().isEmpty())
            cell +=
                lineSeparator + QString::fromLatin1(SupplierAddressFields[i].english) + o.nameValueSeparator + value;
    }
    lines.write(start + sep + textCell(cell));
}

// Built on the first call and shared by later callers.
const EbaySingleTable<EbayBrandsOptions>& table() {
    static const EbaySingleTable<EbayBrandsOptions> t{
        .fileName = QStringLiteral("TableBrands.csv"), .header = header, .query = query, .row = row};
    return t;
}

} // namespace EbayTableBrands
