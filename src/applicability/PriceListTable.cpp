/*
 * Merges price-list rows into stock and price totals per article. MergePriceLists gives
 * ReadShopPriceLists its callbacks, and the row callback feeds PriceListTable::merge. The table is
 * filled in place, so rows merged before a stop or an exception stay in it.
 */
#include "applicability/PriceListTable.h"

#include "export/engine/ExportContext.h"
#include "platform/Prompter.h"
#include "run/ExportLog.h"
#include "run/RunControl.h"

void PriceListTable::merge(const PriceListRow& row) {
    const int a = row.ArtId, r = row.RelatedArtId;
    if (a == 0 && r == 0)
        return;
    if (a == 0 && r > 0 && (row.Brand.isEmpty() || row.NumberPart.isEmpty()))
        return;
    // Without an own article id the row goes under the related article. Two rows of equal
    // location, brand and number with quantities 2 and 3 and prices 10 and 8 give one entry of 5
    // at 10.
    if (a == 0 && r >= 1 && r <= m_max) {
        QList<_PRICE_RELATED_ARTID>& related = m_items[r].Related;
        for (_PRICE_RELATED_ARTID& e : related) {
            if (e.Location == row.Location && e.Brand == row.Brand && e.NumberPart == row.NumberPart) {
                e.Quantity += row.Quantity;
                if (row.Price > e.Price)
                    e.Price = row.Price;
                return;
            }
        }
        related.append({row.Location, row.Brand, row.NumberPart, row.Quantity, row.Price});
        return;
    }
    if (a < 1 || a > m_max)
        return;
    _PriceList& item = m_items[a];
    if (row.Location.isEmpty()) {
        item.Quantity += row.Quantity;
        if (row.Price > item.Price)
            item.Price = row.Price;
        return;
    }
    // A row with a location changes that supplier's entry alone; the article's own quantity and
    // price stay as they are.
    for (_PRICE_SUPPLIER& e : item.Suppliers) {
        if (e.Location == row.Location) {
            e.Quantity += row.Quantity;
            if (row.Price > e.Price)
                e.Price = row.Price;
            return;
        }
    }
    item.Suppliers.append({row.Location, row.Quantity, row.Price});
}

const _PriceList& PriceListTable::at(qint64 artId) const {
    static const _PriceList none;
    // The id is cut to int for the lookup, so 4294967297 would find article 1; the range test on
    // the full id rules that out. A later merge can invalidate the returned reference.
    const auto it = m_items.constFind(int(artId));
    return artId < 0 || artId > m_max || it == m_items.constEnd() ? none : *it;
}

bool MergePriceLists(ExportContext& ctx, const QStringList& paths, const PriceListColumnNames& names,
                     PriceListTable& table) {
    PriceListReading reading;
    reading.names = [&names] { return names; };
    reading.log = [&ctx](const QString& line) { ctx.log.append(line); };
    reading.onRow = [&](int, const PriceListRow& row, const QString&) {
        ctx.run.processEvents();
        if (ctx.run.stopRequested()) {
            const QString question = pickText(
                ctx.windowLanguage(),
                QStringLiteral(
                    "Остановить процесс импорта данных (все прежде импортированные данные будут сохранены)  ?"),
                QStringLiteral("Stop the import of data (all first imported data will be saved) ?"));
            if (ctx.prompter.askYesNo(question))
                return false;
            // After a "no" the flag is cleared, or the next row would ask again; the current row
            // is still merged.
            ctx.run.setStopRequested(false);
        }
        table.merge(row);
        return true;
    };
    return ReadShopPriceLists(paths, reading);
}
