#pragma once

#include "ebay/EbayArticleRecords.h"
#include "ebay/EbayPartTables.h"
#include "ebay/EbayPrices.h"
#include "ebay/EbayTablePartImages.h"
#include "ebay/EbayTableParts.h"
#include "ebay/EbayTitle.h"

#include <QList>
#include <QPair>

class QTableWidget;
class TForm5;
class EbayPriceListPage;
class EbaySelectionPanel;
class EbayTablePartsPage;

// The options of the part tables, read once from the eBay window when a table starts: one reader
// line per control.

// The rows of a name/value grid, in order.
QList<QPair<QString, QString>> gridRows(const QTableWidget* grid);

// Everything the article and vehicle records read, from every page that holds such an option.
EbayArticleOptions readArticleOptions(TForm5& w);
EbayTitleOptions readTitleOptions(const EbayTablePartsPage& p);
// The part-brand walk, the groups and the ArtID filter.
EbayPartSelection readPartSelection(const EbaySelectionPanel& s, int region);
QList<EbayPriceListFile> readPriceLists(const EbayPriceListPage& p);
EbayPriceColumns readPriceColumns(const EbayPriceListPage& p);

EbayPartsOptions readPartsOptions(TForm5& w);
EbayImagesOptions readImagesOptions(TForm5& w);
