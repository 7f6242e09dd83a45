#pragma once

#include "ebay/EbayCatalogueLists.h"
#include "ebay/EbaySelection.h"
#include "ebay/EbayTableRun.h"

#include <QString>

class CatalogueRow;

// The cars table "TableDataCars.csv": one row per vehicle type (eBay's k-type) of the ticked
// vehicle brands of the chosen kind in the window's region, with the fields switched on, in
// columns or as one cell of names and values.
struct EbayCarsOptions {
    int language = 0;                    // Tag of ComboBox1
    int country = 0;                     // Tag of ComboBox2
    EbaySelection brands;                // TntCheckListBox1 (MFA_ID)
    EbayCarKind kind = EbayCarKind::All; // RadioButton17, 18, 19
    bool useKTypeFilter = false;         // CheckBox2
    QString kTypeFilterPath;             // Edit1

    bool model = false;            // CheckBox13
    bool variant = false;          // CheckBox14
    bool modelYears = false;       // CheckBox23: the model's years after the variant
    bool bodyAfterVariant = false; // CheckBox24
    bool body = false;             // CheckBox15
    bool type = false;             // CheckBox16
    bool yearList = false;         // CheckBox17
    bool engine = false;           // CheckBox18
    bool fuel = false;             // CheckBox25: the fuel after the engine
    bool yearFrom = false;         // CheckBox20
    bool yearTo = false;           // CheckBox21
    bool yearBuilt = false;        // CheckBox22

    QString kTypeHeader;     // Edit25
    QString makeHeader;      // Edit18
    QString modelHeader;     // Edit19
    QString variantHeader;   // Edit20
    QString bodyHeader;      // Edit21
    QString typeHeader;      // Edit22
    QString yearListHeader;  // Edit23
    QString engineHeader;    // Edit24
    QString yearFromHeader;  // Edit26
    QString yearToHeader;    // Edit27
    QString yearBuiltHeader; // Edit29

    bool inColumns = true;          // RadioButton7; RadioButton8: one cell of names and values
    QString cellHeader;             // Edit92
    QString nameValueSeparator;     // Edit14
    bool lineSeparatorText = false; // RadioButton11 with Edit15; RadioButton12: a line feed
    QString lineSeparator;          // Edit15
};

namespace EbayTableCars {
QString header(const EbayCarsOptions& o, const QString& separator);
QString query(const EbayCarsOptions& o);
// The years from the first four characters of the start to those of the end (the current year
// when the end is blank), joined by "|"; empty when either is no number or the end comes first.
QString yearList(const QString& start, const QString& end, int currentYear);
// The text with "/" after its fourth character (at its end when shorter).
QString yearMonth(const QString& text);
void row(const EbayCarsOptions& o, const CatalogueRow& r, EbayTableLines& lines);
const EbaySingleTable<EbayCarsOptions>& table();
} // namespace EbayTableCars
