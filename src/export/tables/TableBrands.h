#pragma once

#include "export/engine/TableExport.h"
#include "platform/WindowLanguage.h"

#include <QByteArray>
#include <QString>

#include <functional>

class CatalogueRow;
class CellLook;
struct ExportContext;

// Options of the "TableBrands" page, read once when the run starts (the page is locked meanwhile).
struct BrandsOptions {
    QString rowsPerPart;           // Edit2, raw: the writer owns "300 or less" and "not a number"
    bool withSupplierData = false; // CheckBox1
};

// The query of the brands table on the catalogue data set, pieces joined by a carriage return.
QString brandsQuery(bool withSupplierData);

// The supplier's postal and contact data of the current record: entries with a value that is not
// blank, labels in the window language. readField gives a field of the record as text and may
// throw; then the entries gathered so far are returned and the failure is passed to onFailure.
QString supplierDataText(WindowLanguage language, const std::function<QString(const QString&)>& readField,
                         const std::function<void(const std::exception&)>& onFailure);

// One data row: brand, the supplier data through the criteria look, supplier id and brand id.
QByteArray brandsRow(const QString& brand, const QString& supplierData, qint64 supplierId, qint64 brandId,
                     const CellLook& look);
// The same from a row of the brands query.
QByteArray brandsRow(const BrandsOptions& options, const CatalogueRow& row, TableRow& table);

// The "TableBrands" series: every brand of the catalogue, read through the data set (route 1).
const TableExport<BrandsOptions>& brandsTable();
inline constexpr TableKey<BrandsOptions> TableBrandsKey{"TableBrands"};
void ExportTableBrands(const BrandsOptions& options, ExportContext& ctx);
