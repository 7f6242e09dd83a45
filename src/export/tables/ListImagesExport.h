#pragma once

#include "export/ImageFiles.h"

#include <QString>
#include <QStringList>

#include <functional>

struct ExportContext;

// The options of the separate-pictures export: the article list and the naming and conversion
// choices of the "ExportImages" page, read once when the export starts.
struct ListImagesOptions {
    QStringList articles;     // ListBox10, one ART_ID text per item
    bool brandFolders = true; // CheckBox6
    ImageFiles::Naming naming = ImageFiles::Naming::ArtId;
    bool furtherPictures = false;                 // CheckBox29
    bool countryOnly = false;                     // CheckBox60
    bool convert = false;                         // CheckBox8
    QString converterPath;                        // Edit12
    QString targetFormat = QStringLiteral("jpg"); // Edit13
};

// The brand of one article valid in the export country.
QString listImagesBrandQuery(int country, qint64 artId);
// The pictures of one article, ordered so that runs repeat.
QString listImagesQuery(const ListImagesOptions& o, int country, qint64 artId);

// The list loader's clean-up: the items merged with the file's lines, sorted as text, without
// lines that are no integer and without repeats. step(i) is called for each item walked, from
// the last to the first.
QStringList cleanedArticleList(QStringList items, const std::function<void(int)>& step = {});

enum class ListImagesResult {
    Finished,     // ran to its end or was stopped: the closing lines are in the log
    Ended,        // ended early after its start lines (a failure, a full disk)
    Refused,      // a message said why; nothing was logged
    NotConnected, // no catalogue: the caller shows the settings
    Ignored,      // already running
};

// Saves the pictures of the listed articles under "img" of the export folder. The run flags are
// ctx.run (the Tags of the export and stop buttons); showItem(i) shows the article under way.
ListImagesResult ExportListImages(const ListImagesOptions& o, ExportContext& ctx, bool connected, int country,
                                  const std::function<void(int)>& showItem = {});
