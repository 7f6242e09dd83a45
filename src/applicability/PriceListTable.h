#pragma once

#include "applicability/PriceListColumns.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct ExportContext;

// Stock and prices of the operator's price lists per catalogue article, merged before the shop
// product table is written.
struct _PRICE_SUPPLIER {
    QString Location; // the key, exact
    int Quantity = 0;
    double Price = 0;
};

struct _PRICE_RELATED_ARTID {
    QString Location; // the key with Brand and NumberPart, exact
    QString Brand;
    QString NumberPart;
    int Quantity = 0;
    double Price = 0;
};

struct _PriceList {
    int Quantity = 0;                    // rows without a location
    double Price = 0;                    // the largest of their prices
    QList<_PRICE_SUPPLIER> Suppliers;    // one per location, in order of first appearance
    QList<_PRICE_RELATED_ARTID> Related; // one per own article tied to this one
    bool hasExtraRows() const { return !Suppliers.isEmpty() || !Related.isEmpty(); }
};

// The merged lists, by ART_ID from 0 to maxArtId; articles without rows read as zero. Held by id
// rather than as one element per possible id: most ids of a catalogue have no stock.
class PriceListTable {
public:
    explicit PriceListTable(int maxArtId = 0) : m_max(maxArtId) {}

    // One data row of a price list: added to its article, or passed over (no id in range, a
    // related row without brand or number).
    void merge(const PriceListRow& row);
    const _PriceList& at(qint64 artId) const;
    int maxArtId() const { return m_max; }

private:
    int m_max;
    QHash<int, _PriceList> m_items;
};

// Reads every listed price list into the table. A price list without either id column gives its
// log line; one that cannot be read throws. False when the operator stopped the export while the
// lists were read (the stop flag stays set).
bool MergePriceLists(ExportContext& ctx, const QStringList& paths, const PriceListColumnNames& names,
                     PriceListTable& table);
