#pragma once

#include "catalogue/CatalogueCursor.h"
#include "export/ImageFiles.h"
#include "export/engine/ExportFileRun.h"

#include <QString>
#include <QStringList>

#include <memory>

struct ExportContext;

// A cursor for the picture queries, on the run's catalogue session.
std::unique_ptr<CatalogueCursor> openImageCursor(ExportContext& ctx);

// One row of a picture query, each field trimmed.
struct PictureRow {
    QString table, grdId, ext, number, artId;
};

// Saves the pictures of the rows one after the other under one naming rule: reads the picture's
// bytes, names the file, saves it and adds its converter entry. A row whose name part equals the
// one before is a further picture of the same article.
class PictureSaver {
public:
    struct Options {
        ImageFiles::Naming naming = ImageFiles::Naming::ArtId;
        bool furtherPictures = false; // save further pictures as name.k.ext
        bool convert = false;         // add converter entries
        QString targetFormat;         // normalised
        // A new article's picture without data still gets its converter entry.
        bool entryWithoutData = true;
    };

    PictureSaver(ExportFileRun& file, Options o);
    ~PictureSaver();

    // The next picture starts a new article whatever its name part.
    void newArticle();
    // False when the export has to end at once: a full disk answered No (the stop flag is set).
    bool save(const PictureRow& p, const QString& brandText, const QString& folder, QStringList& batch);
    int saved() const { return m_saved; }

private:
    ExportFileRun& m_file;
    Options m_o;
    std::unique_ptr<CatalogueCursor> m_data;
    QString m_remembered;
    int m_k = 0;
    int m_saved = 0;
};

// The tag and the start and end texts of both picture exports (the ticked brands, a list).
ExportFileRun::Texts picturesRunTexts();
