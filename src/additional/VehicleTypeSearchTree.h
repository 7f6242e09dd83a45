#pragma once

#include "additional/AdditionalSteps.h"
#include "catalogue/CatalogueSql.h"
#include "export/engine/TableExport.h"

#include <QByteArray>
#include <QList>
#include <QString>

class CatalogueRow;
class IdFilter;

// "ExportAddition_TYPID_SRTID": for every vehicle type of the export country the distinct paths of
// the search tree its parts are linked under, cut into the first five levels, with the node names
// when asked.
struct TypSrtOptions {
    QString rowsPerPart;                       // Edit39, raw
    bool withTexts = false;                    // CheckBox39
    bool onlySelectedMakers = false;           // CheckBox40
    QList<CatalogueSql::SelectionItem> makers; // TntCheckListBox4, MFA_ID
    bool passenger = false;                    // RadioButton24
    bool commercial = false;                   // RadioButton25
    bool onlySelectedNodes = false;            // CheckBox93
    QList<CatalogueSql::SelectionItem> nodes;  // TntCheckListBox28, STR_ID
    int language = 0;
    int country = 0;
};

QByteArray typSrtHeader(bool withTexts);
ExportTableFile::Table typSrtTable(const TypSrtOptions& o);
// The paths linked to one vehicle type.
QString typSrtQuery(const TypSrtOptions& o, qint64 typId);
// Ids bare; with texts every name a cleaned text cell after its id.
std::optional<QByteArray> typSrtRow(const TypSrtOptions& o, const CatalogueRow& r, TableRow& t);

// One query per TYP_ID of the country's range, the vehicle-type list filtering the rows; a full
// part is copied right after its last row and before each TYP_ID.
const TableExport<TypSrtOptions>& typSrtExport();
inline constexpr TableKey<TypSrtOptions> TypeSearchTreeKey{"ExportAddition_TYPID_SRTID"};
void ExportAddition_TYPID_SRTID(const TypSrtOptions& o, ExportContext& ctx);
