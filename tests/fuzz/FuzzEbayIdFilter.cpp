// The eBay window's id filter files (one TYP_ID or ART_ID a line) on any bytes, below any highest
// id of the catalogue: an id passes exactly when a line of the file names it and it is at most the
// highest; a file that names none leaves the filter off and says so in the log.
#include "FuzzSupport.h"
#include "IdListOracle.h"

#include "ValuesRow.h"

#include "catalogue/CatalogueCursor.h"
#include "ebay/EbayIdFilter.h"
#include "ebay/EbayLog.h"
#include "run/Clock.h"

#include <limits>
#include <optional>
#include <set>

namespace {

// Answers the query for the highest id with one row.
class MaxCursor : public CatalogueCursor {
public:
    explicit MaxCursor(const QByteArray& high) : m_row{{"MaxTypID", high}, {"MaxAtrID", high}} {}
    void open(const QString&) override { m_atEnd = false; }
    bool atEnd() const override { return m_atEnd; }
    void next() override { m_atEnd = true; }
    const CatalogueRow& row() const override { return m_row; }
    void close() override { m_atEnd = true; }

private:
    ValuesRow m_row;
    bool m_atEnd = true;
};

class FixedClock : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 1), QTime(10, 20, 30)); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const EbayIdFilter::Kind& kind = in.flag() ? EbayIdFilter::KType : EbayIdFilter::ArtId;
    // The highest id: small, near the 32-bit edge or past it, or any text the catalogue gives.
    QByteArray high;
    switch (in.byte() % 4) {
    case 0:
        high = QByteArray::number(1 + in.byte());
        break;
    case 1:
        high = QByteArray::number(qint64(std::numeric_limits<int>::max()) - 2 + in.byte() % 5);
        break;
    case 2:
        high = QByteArray::number(std::numeric_limits<qint64>::max() - in.byte());
        break;
    default:
        high = in.slice(24);
    }
    const QByteArray bytes = in.rest();
    const QString path = fuzz::file(QStringLiteral("filter.txt"), bytes);

    MaxCursor rs(high);
    EbayLog log;
    EbayIdFilter filter;
    filter.load(kind, true, path, rs, log, FixedClock());

    const std::optional<qint64> top = fuzz::lineId(high);
    const QList<QByteArray> lines = fuzz::idListLines(bytes);
    std::set<qint64> listed;
    if (top && *top > 0)
        for (const QByteArray& line : lines)
            if (const std::optional<qint64> id = fuzz::lineId(line); id && *id >= 0 && *id <= *top)
                listed.insert(*id);
    if ((filter.high() > 0) != !listed.empty())
        fuzz::finding("the filter is on without ids, or off with them");
    if (top && *top > 0 && listed.empty() && log.lines().size() != 1)
        fuzz::finding("a file without an id leaves no line in the log");
    if (listed.empty())
        return 0;
    if (filter.high() != *top)
        fuzz::finding("the filter's highest id is not the catalogue's");
    for (const qint64 id : listed)
        if (!filter.passes(id))
            fuzz::finding("a listed id does not pass");
    // The other way: no id passes that no line names. Every id when the range is small; else the
    // neighbours of the listed ones and whatever numbers the lines hold in any reading.
    const auto checkUnlisted = [&](qint64 id) {
        if (id >= 0 && id <= *top && !listed.count(id) && filter.passes(id))
            fuzz::finding("an id not listed passes");
    };
    if (*top <= 4096) {
        for (qint64 id = 0; id <= *top; ++id)
            checkUnlisted(id);
    } else {
        for (const qint64 id : listed) {
            checkUnlisted(id - 1);
            if (id < *top)
                checkUnlisted(id + 1);
        }
        for (const QByteArray& line : lines)
            for (const qint64 n : fuzz::numbersIn(line))
                for (const qint64 id : {n - 1, n, n + 1, -n})
                    checkUnlisted(id);
    }
    if (filter.passes(-1) || filter.passes(*top == std::numeric_limits<qint64>::max() ? -2 : *top + 1))
        fuzz::finding("an id outside the range passes");
    return 0;
}
