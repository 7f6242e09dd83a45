#pragma once

#include "export/engine/TableKey.h"

#include <QString>

#include <functional>

struct ExportContext;

// The options of the "Images logos" tab, with the converter settings of the images page.
struct LogosOptions {
    bool convert = false;                                 // CheckBox34
    bool namedByBrand = true;                             // RadioButton10; RadioButton11 names by BRA_ID
    QString converterPath;                                // Edit12
    QString targetFormat = QStringLiteral("JPG");         // Edit13
    std::function<void(const QString&)> showTargetFormat; // writes the normalised format back to Edit13
    int country = 0;                                      // ExportCountryId
    int language = 0;                                     // ExportLanguageId
};

QString brandsLogoQuery();
QString logoQuery(qint64 brandId, int language, int country);

// Saves the logo of every catalogue brand as "<name>.BMP" under "logos" of the export folder and,
// with the conversion, writes "ConvertImages_ImLogos.bat" beside them (not started here).
void ExportBrandLogos(const LogosOptions& o, ExportContext& ctx);
// Its options' key; it writes files rather than a table.
inline constexpr TableKey<LogosOptions> BrandLogosKey{"BrandLogos"};
