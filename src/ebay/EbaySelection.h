#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The ticked items of a selection list as a table reads them when it starts: their catalogue ids
// in list order and the number of items. A table that finds no item ticked logs it in its own
// words and takes every item; nothing or everything ticked means no condition on the list.
struct EbaySelection {
    QList<qint64> ticked;
    int items = 0;

    bool noneTicked() const { return ticked.isEmpty(); }
    // The ids joined by ", ", empty when no item or every item is ticked.
    QString idList() const {
        if (ticked.isEmpty() || ticked.size() == items)
            return {};
        QStringList ids;
        for (qint64 id : ticked)
            ids << QString::number(id);
        return ids.join(QStringLiteral(", "));
    }
};
