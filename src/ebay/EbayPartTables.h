#pragma once

#include "ebay/EbaySelection.h"
#include "ebay/EbayTableRun.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// What every per-part table takes from the selection lists and the ArtID filter, and the steps
// they share: the log lines of empty selections, the article filter, the brand's article query
// and the price cells.
struct DataArticle;

struct EbayPartSelection {
    int country = 0;             // Tag of ComboBox2
    QList<EbayBrand> brands;     // the brands the run walks: the ticked ones, every one when none is
    bool noBrandTicked = false;  // nothing of TntCheckListBox2 was ticked
    EbaySelection tradeGroups;   // TntCheckListBox3 (STR_ID)
    // The ticked trading groups with every node below them, at any depth; read from the catalogue
    // as the run starts (startSelection), empty while no trading group limits the run.
    QList<qint64> tradeSubtree;
    EbaySelection partsGroups;   // TntCheckListBox4 (GA_ID)
    bool useArtIdFilter = false; // CheckBox4
    QString artIdFilterPath;     // Edit2
};

namespace EbayPartTables {

// The log lines of lists with nothing ticked (brands, trading groups, parts groups, in this order);
// a part-brand list with nothing ticked gets every brand ticked.
void logSelections(const EbayPartSelection& sel, EbayRunServices& s);
// As the run starts: EbayArtIdFilter rebuilt from its file when the option asks for it, and
// tradeSubtree read from the catalogue's group tree.
void startSelection(EbayPartSelection& sel, EbayRunServices& s);

// The query of a brand's articles: head (its select lines), the joins and conditions of the
// trading and parts groups, the country and the brand, then tail ("GROUP BY ..." or "ORDER BY ...").
// The trading groups match tradeSubtree; before startSelection read it, the ticked nodes alone.
QString brandQuery(const QStringList& head, const EbayPartSelection& sel, const EbayBrand& brand, const QString& tail);

// A price in the shortest general form (15 significant digits), its decimal separator "," or "."
// by ComboBox18 (item 1 gives ".", anything else ",").
QString priceText(double value, int separatorIndex);

// The extra grid's columns that go into the file, when the option is on: names not blank, each
// with the value of the first row of its name.
QList<QPair<QString, QString>> extraColumns(bool on, const QList<QPair<QString, QString>>& grid);

// The column groups the tables share, each column after a separator (sep):
// the picture columns: the exported images' column for local pictures, else the address list and
// the first picture;
QString pictureHeaders(bool local, const QString& sep);
// the four price columns, named by the table's options, and their cells of an article's price row;
QString priceHeaders(const QString& start, const QString& reserve, const QString& buyItNow, const QString& quantity,
                     const QString& sep);
QString priceCells(const DataArticle& d, int separatorIndex, const QString& sep);
// the extra grid's columns (see extraColumns()) and their values, quoted.
QString extraHeaders(bool on, const QList<QPair<QString, QString>>& grid, const QString& sep);
QString extraCells(bool on, const QList<QPair<QString, QString>>& grid, const QString& sep);

// The most vehicles an article lists: Edit90, 100 when it is no integer.
int vehicleCap(const QString& edit90);

} // namespace EbayPartTables
