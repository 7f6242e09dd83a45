#pragma once

#include "catalogue/CatalogueSql.h"
#include "export/ImageFiles.h"
#include "export/engine/ExportRun.h"
#include "export/engine/TableExport.h"

#include <QList>
#include <QString>

struct ExportContext;

// The options of the "ExportImages" page, read once when the run starts.
struct ImagesOptions {
    QList<SeriesItem> brands;                       // CheckListBox4, id = SUP_ID
    bool onlyGroups = false;                        // CheckBox57
    QList<CatalogueSql::SelectionItem> groups;      // TntCheckListBox12 (STR_ID)
    bool onlyPartsGroups = false;                   // CheckBox71
    QList<CatalogueSql::SelectionItem> partsGroups; // TntCheckListBox20 (GA_ID)
    bool brandFolders = true;                       // CheckBox6
    int brandLabel = 0;                             // ComboBox5: 0 name, 1 SUP_ID
    ImageFiles::Naming naming = ImageFiles::Naming::ArtId;
    bool furtherPictures = false;                 // CheckBox29
    bool countryOnly = false;                     // CheckBox60
    bool convert = false;                         // CheckBox8
    QString converterPath;                        // Edit12
    QString targetFormat = QStringLiteral("jpg"); // Edit13
    bool convertAfterAll = false;                 // CheckBox169
};

// The pictures of one brand, ordered by article number and then by the picture, so that runs
// repeat.
QString imagesQuery(const ImagesOptions& o, int country, qint64 supId);

// Saves the pictures of the ticked brands under "img" of the export folder.
void ExportImages(const ImagesOptions& o, ExportContext& ctx, int country);

ExportRunEntry exportImagesEntry();
inline constexpr TableKey<ImagesOptions> ExportImagesKey{"ExportImages"};
