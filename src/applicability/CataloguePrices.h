#pragma once

#include "run/ExportLog.h"

#include <QHash>
#include <QString>

#include <functional>

class CatalogueCursor;

// The euro prices of the export country, in hundredths, by ART_ID. Held as integers in a sparse
// map: the catalogue prices only a part of its articles, and ids can run high. An exporter loads
// it at its start and drops it at its end, so no price outlives its table.
class CataloguePrices {
public:
    // The highest PRI_ART_ID of the euro prices; 0 before loading and when there are none.
    int MaxPRI_ART_ID = 0;

    void clear() { m_prices.clear(); }
    bool isEmpty() const { return m_prices.isEmpty(); }
    int size() const { return int(m_prices.size()); }
    // Keeps the larger of two prices of one article.
    void add(qint64 artId, qint64 hundredths);
    // Every price of another cache, as add() takes it.
    void merge(const CataloguePrices& other);
    // Hundredths, or -1 when the article has no price.
    qint64 price(qint64 artId) const { return m_prices.value(artId, -1); }

private:
    QHash<qint64, qint64> m_prices;
};

// "SELECT MAX(PRI_ART_ID) AS MAXID" ... and "SELECT DISTINCT PRI_ART_ID as artid, PRI_PRICE as price"
// of the euro prices of the country.
QString maxPriceIdQuery(int country);
QString pricesQuery(int country);

// The cursor the prices are read on, opened by the load itself: opening one may set up a
// connection, which reads too, so a stop or a failure there is met as in the prices' reads.
using PriceCursor = std::function<CatalogueCursor&()>;

// Only the maximum of the load below (prices then come by AddArticlePrices); a failure is logged
// as there.
void LoadCataloguePriceMaximum(CataloguePrices& prices, const PriceCursor& cursor, int country, ExportLog& log);

// Fills the cache on the cursor. A maximum or a price that is not an integer is passed over
// silently; a stop ends the load without a word; any other failure logs the exception's line and
// keeps what was stored so far. Never throws.
void LoadCataloguePrices(CataloguePrices& prices, const PriceCursor& cursor, int country, ExportLog& log);

// The prices of the articles of an SQL list ("1,2,3") added to the cache, larger ones kept, as the
// whole load adds them (whatever MaxPRI_ART_ID says: PriceText holds to it). For a run that reads
// only the prices of the articles it writes. Throws on failure.
QString articlePricesQuery(const QString& articles, int country);
void AddArticlePrices(CataloguePrices& prices, CatalogueCursor& q, const QString& articles, int country);

// The price cell of an article: hundredths as a number with "," as the decimal separator and no
// trailing zeros (1250 gives "12,5", 1200 "12", 5 "0,05"), whatever the locale; empty without a
// price or above MaxPRI_ART_ID.
QString PriceText(const CataloguePrices& prices, qint64 artId);
QString PriceText(qint64 hundredths);
