/*
 * Builds integer parsing and name lookup on the virtual field accessors alone, so a row source has
 * to supply just names, null flags and bytes.
 */
#include "catalogue/CatalogueRow.h"

#include "catalogue/CatalogueError.h"

qint64 CatalogueRow::integer(int index, bool* ok) const {
    bool good = false;
    qint64 v = 0;
    // Surrounding spaces are dropped, so " 42 " gives 42; "4.5" or a value beyond 64 bits fails.
    if (!isNull(index))
        v = utf8(index).trimmed().toLongLong(&good);
    if (ok)
        *ok = good;
    return good ? v : 0;
}

int CatalogueRow::indexOf(QByteArrayView name) const {
    for (int i = 0; i < fieldCount(); ++i)
        if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int CatalogueRow::column(QByteArrayView name) const {
    const int i = indexOf(name);
    if (i < 0)
        throw CatalogueError(QStringLiteral("No field named ") + QString::fromUtf8(name) +
                             QStringLiteral(" in the result"));
    return i;
}
