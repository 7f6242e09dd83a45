/*
 * Reads euro prices into a map by article id and formats them as cell texts. Both loads begin with
 * the maximum query, which also empties the cache; the full load then reads every price, while the
 * other leaves them to AddArticlePrices. The maximum has to be loaded before an article's text is
 * asked for, because PriceText gives nothing for an id above it. The loads log their failures and
 * return, whereas AddArticlePrices throws them on to its caller.
 */
#include "applicability/CataloguePrices.h"

#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSql.h"
#include "catalogue/ReadStop.h"
#include "common/TextHelpers.h"
#include "export/VehicleTypeTechInfo.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"

#include <cstdlib>
#include <optional>

// An article can come in several rows, since the full query is distinct over id and price
// together. The order of the rows does not matter: 1200, 1250 and 900 leave 1250.
void CataloguePrices::add(qint64 artId, qint64 hundredths) {
    auto it = m_prices.find(artId);
    if (it == m_prices.end())
        m_prices.insert(artId, hundredths);
    else if (*it < hundredths)
        *it = hundredths;
}

// MaxPRI_ART_ID is not touched, so merged prices of articles above this cache's own maximum have
// no text in PriceText.
void CataloguePrices::merge(const CataloguePrices& other) {
    m_prices.reserve(m_prices.size() + other.m_prices.size());
    for (auto it = other.m_prices.cbegin(); it != other.m_prices.cend(); ++it)
        add(it.key(), it.value());
}

namespace {
using TextChars::CR;

// The text ends without a line break, so a caller that adds a condition puts CR and AND in front
// of it, as articlePricesQuery does.
QString euroConditions(int country) {
    return QStringLiteral("WHERE (PRI_CURRENCY_CODE = 'EUR')") + CR + QStringLiteral("AND ") +
           CatalogueSql::CountryTest(QStringLiteral("PRI_CTM"), country);
}

std::optional<qint64> integerField(const CatalogueRow& r, int i) {
    // Plain digits (the usual field) are read from the bytes; anything else as a text.
    const QByteArrayView b = r.utf8(i);
    // A sign moves the start by one, and at most nine digits are taken here, which cannot
    // overflow. "-125" gives 125 from index 1 and is then negated; "12.5" stops at the point,
    // before the end, and goes on to the text parse.
    const qsizetype start = !b.isEmpty() && (b[0] == '-' || b[0] == '+') ? 1 : 0;
    if (b.size() > start && b.size() - start <= 9) {
        qint64 v = 0;
        qsizetype k = start;
        for (; k < b.size() && b[k] >= '0' && b[k] <= '9'; ++k)
            v = v * 10 + (b[k] - '0');
        if (k == b.size())
            return b[0] == '-' ? -v : v;
    }
    // The parse yields an int, so whatever this function returns fits an int and the maximum can
    // be narrowed to one without loss.
    const std::optional<int> v = parseInteger(trimmedField(r.text(i)));
    if (!v)
        return std::nullopt;
    return qint64(*v);
}
} // namespace

QString maxPriceIdQuery(int country) {
    return QStringLiteral("SELECT MAX(PRI_ART_ID) AS MAXID") + CR + QStringLiteral("FROM TOF_PRICES") + CR +
           euroConditions(country);
}

QString pricesQuery(int country) {
    return QStringLiteral("SELECT DISTINCT") + CR + QStringLiteral("PRI_ART_ID as artid,") + CR +
           QStringLiteral("PRI_PRICE as price") + CR + QStringLiteral("FROM TOF_PRICES") + CR + euroConditions(country);
}

namespace {
// The highest article id with a euro price in the country; an empty maximum (no such price)
// leaves 0. Throws what the query throws.
void readPriceMaximum(CataloguePrices& prices, CatalogueCursor& q, int country) {
    // Both are reset before the query is opened, so a failure leaves an empty cache with maximum 0
    // instead of the prices of an earlier load.
    prices.MaxPRI_ART_ID = 0;
    prices.clear();
    q.open(maxPriceIdQuery(country));
    if (!q.atEnd()) {
        if (const std::optional<qint64> max = integerField(q.row(), 0))
            prices.MaxPRI_ART_ID = int(*max);
    }
    q.close();
}

// The pointer is null when getting the cursor was itself what failed. An error of the close is
// swallowed, so the first failure is the one that reaches the log.
void closeAndLog(CatalogueCursor* q, const std::exception& e, ExportLog& log) {
    try {
        if (q)
            q->close();
    } catch (...) {
    }
    if (!StoppedRead::is(e))
        log.append(failureLine(e));
}
} // namespace

void LoadCataloguePriceMaximum(CataloguePrices& prices, const PriceCursor& cursor, int country, ExportLog& log) {
    CatalogueCursor* q = nullptr;
    try {
        q = &cursor();
        readPriceMaximum(prices, *q, country);
    } catch (const std::exception& e) {
        closeAndLog(q, e, log);
    }
}

void LoadCataloguePrices(CataloguePrices& prices, const PriceCursor& cursor, int country, ExportLog& log) {
    CatalogueCursor* q = nullptr;
    try {
        q = &cursor();
        readPriceMaximum(prices, *q, country);
        // Without a usable maximum there is no price to look up, and the second query is not sent.
        if (prices.MaxPRI_ART_ID < 1)
            return;
        for (q->open(pricesQuery(country)); !q->atEnd(); q->next()) {
            // Parsed before it is stored: a price that is no whole number of hundredths is skipped,
            // the first of its article too.
            const std::optional<qint64> id = integerField(q->row(), 0);
            const std::optional<qint64> price = integerField(q->row(), 1);
            if (id && price && *id >= 0 && *id <= prices.MaxPRI_ART_ID)
                prices.add(*id, *price);
        }
        q->close();
    } catch (const std::exception& e) {
        closeAndLog(q, e, log);
    }
}

// The list goes in as it stands: "1,2,3" becomes IN (1,2,3), so the caller has to supply at least
// one id.
QString articlePricesQuery(const QString& articles, int country) {
    return QStringLiteral("SELECT PRI_ART_ID, PRI_PRICE") + CR + QStringLiteral("FROM TOF_PRICES") + CR +
           euroConditions(country) + CR + QStringLiteral("AND (PRI_ART_ID IN (") + articles + QStringLiteral("))");
}

void AddArticlePrices(CataloguePrices& prices, CatalogueCursor& q, const QString& articles, int country) {
    try {
        for (q.open(articlePricesQuery(articles, country)); !q.atEnd(); q.next()) {
            const std::optional<qint64> id = integerField(q.row(), 0);
            const std::optional<qint64> price = integerField(q.row(), 1);
            if (id && price && *id >= 0)
                prices.add(*id, *price);
        }
    } catch (...) {
        // An error of the close must not replace the exception thrown on below. Prices added
        // before the failure stay in the cache.
        try {
            q.close();
        } catch (...) {
        }
        throw;
    }
    q.close();
}

QString PriceText(qint64 hundredths) {
    // Integer arithmetic: exact, and the separator is ours, not the locale's.
    const bool negative = hundredths < 0;
    // Adding one before the sign is turned keeps the lowest qint64 from overflowing; -5 becomes 4
    // and then 5.
    const quint64 v = negative ? quint64(-(hundredths + 1)) + 1 : quint64(hundredths);
    const quint64 whole = v / 100;
    const quint64 cents = v % 100;
    QString text = negative ? QStringLiteral("-") : QString();
    text += QString::number(whole);
    // 1205 leaves 5 cents, padded to "12,05"; 1250 leaves 50, a multiple of ten, shortened to
    // "12,5"; 1200 leaves none and gets no comma.
    if (cents != 0) {
        text += QLatin1Char(',');
        if (cents % 10 == 0)
            text += QString::number(cents / 10);
        else
            text += QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
    }
    return text;
}

QString PriceText(const CataloguePrices& prices, qint64 artId) {
    if (artId > prices.MaxPRI_ART_ID)
        return {};
    // Any negative value counts as no price, which covers the -1 of an article that is not in the
    // cache.
    const qint64 p = prices.price(artId);
    return p < 0 ? QString() : PriceText(p);
}
