// The eBay window's id filter files (one TYP_ID or ART_ID a line) on any bytes, below any highest
// id of the catalogue: an id passes exactly when a line of the file names it and it is at most the
// highest; a file that names none leaves the filter off and says so in the log.
#include "FuzzSupport.h"

#include "ValuesRow.h"

#include "catalogue/CatalogueCursor.h"
#include "ebay/EbayIdFilter.h"
#include "ebay/EbayLog.h"
#include "run/Clock.h"

#include <algorithm>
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

// A line's id: blanks, an optional sign, decimal digits to the end, within 64 bits.
std::optional<qint64> lineId(QByteArray line) {
    qsizetype i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    line = line.mid(i);
    const bool negative = line.startsWith('-');
    if (negative || line.startsWith('+'))
        line.remove(0, 1);
    if (line.isEmpty() || !std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    while (line.size() > 1 && line.startsWith('0'))
        line.remove(0, 1);
    const QByteArray max = QByteArray::number(std::numeric_limits<qint64>::max());
    if (line.size() > max.size() || (line.size() == max.size() && line > max))
        return std::nullopt;
    const qint64 value = line.toLongLong();
    return negative ? -value : value;
}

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

    const std::optional<qint64> top = lineId(high);
    std::set<qint64> listed;
    if (top && *top > 0) {
        QList<QByteArray> lines = bytes.split('\n');
        if (bytes.endsWith('\n'))
            lines.removeLast();
        for (QByteArray line : lines) {
            if (line.endsWith('\r'))
                line.chop(1);
            if (const std::optional<qint64> id = lineId(line); id && *id >= 0 && *id <= *top)
                listed.insert(*id);
        }
    }
    if ((filter.high() > 0) != !listed.empty())
        fuzz::finding("the filter is on without ids, or off with them");
    if (top && *top > 0 && listed.empty() && log.lines().size() != 1)
        fuzz::finding("a file without an id leaves no line in the log");
    if (listed.empty())
        return 0;
    if (filter.high() != *top)
        fuzz::finding("the filter's highest id is not the catalogue's");
    for (const qint64 id : listed) {
        if (!filter.passes(id))
            fuzz::finding("a listed id does not pass");
        if (id > 0 && !listed.count(id - 1) && filter.passes(id - 1))
            fuzz::finding("an id not listed passes");
        if (id < *top && !listed.count(id + 1) && filter.passes(id + 1))
            fuzz::finding("an id not listed passes");
    }
    if (filter.passes(-1) || filter.passes(*top == std::numeric_limits<qint64>::max() ? -2 : *top + 1))
        fuzz::finding("an id outside the range passes");
    return 0;
}
