/*
 * Finds the columns of a price list by the names in its first row and turns the later rows into
 * typed values. ReadShopPriceLists drives the rest: for each workbook it reads row 1 alone,
 * matches the columns, and only with an id column goes on to read all rows and pass them to the
 * caller's callback. Files keep the order of the paths and rows the order of the sheet, and the
 * callback can end the whole run.
 */
#include "applicability/PriceListColumns.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>

PriceListColumns FindPriceListColumns(const WorkbookRange& values, const PriceListColumnNames& names) {
    PriceListColumns found;
    const std::pair<const QString*, int*> roles[] = {{&names.brand, &found.BrandColumn},
                                                     {&names.numberPart, &found.NumberPartColumn},
                                                     {&names.quantity, &found.QuantityColumn},
                                                     {&names.price, &found.PriceColumn},
                                                     {&names.location, &found.LocationColumn},
                                                     {&names.artId, &found.ArtIdColumn},
                                                     {&names.relatedArtId, &found.RelatedArtIdColumn}};
    for (int c = 1; c <= values.columns(); ++c) {
        const QString name = values.text(1, c).trimmed();
        // Skipping blank header cells also means that a role whose configured name is empty
        // matches no column and stays 0.
        if (name.isEmpty())
            continue;
        for (auto [wanted, column] : roles) {
            if (name.compare(*wanted, Qt::CaseInsensitive) == 0) {
                *column = c;
                break;
            }
        }
    }
    return found;
}

bool parsePriceListInteger(const QString& text, qint32& value) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok)
        value = v;
    return ok;
}

bool parsePriceListNumber(const QString& text, double& value) {
    QString t = text.trimmed();
    // "12,5" becomes 12.5, while "1,234.50" turns into "1.234.50" and fails the conversion below.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty() || t.contains(QLatin1Char(' ')))
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // The conversion also accepts "inf" and "nan"; the finite test keeps them from becoming a
    // price.
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

PriceListRow ReadPriceListRow(const WorkbookRange& values, int row, const PriceListColumns& columns) {
    PriceListRow r;
    // The parsers write only on success, so a cell that does not convert leaves the 0 of the fresh
    // row.
    auto cell = [&](int column) { return values.text(row, column).trimmed(); };
    if (columns.ArtIdColumn)
        parsePriceListInteger(cell(columns.ArtIdColumn), r.ArtId);
    if (columns.RelatedArtIdColumn)
        parsePriceListInteger(cell(columns.RelatedArtIdColumn), r.RelatedArtId);
    if (columns.LocationColumn)
        r.Location = cell(columns.LocationColumn);
    if (columns.BrandColumn)
        r.Brand = cell(columns.BrandColumn);
    if (columns.NumberPartColumn)
        r.NumberPart = cell(columns.NumberPartColumn);
    if (columns.QuantityColumn)
        parsePriceListInteger(cell(columns.QuantityColumn), r.Quantity);
    if (columns.PriceColumn)
        parsePriceListNumber(cell(columns.PriceColumn), r.Price);
    return r;
}

QString priceListLoadLine(const QString& fileName) {
    return QStringLiteral("   Load file of price-list [") + fileName + QStringLiteral("]. Wait ...");
}

QString priceListNotFoundLine(const QString& fileName) {
    return QStringLiteral("   Not found necessary name column of ART_ID or POZ_RELATED_ART_ID to table [") + fileName +
           QStringLiteral("]");
}

bool ReadShopPriceLists(const QStringList& paths, const PriceListReading& reading) {
    for (const QString& path : paths) {
        const QString fileName = QFileInfo(path).fileName();
        // Kept outside the block: the workbook is destroyed, and so closed, before the not-found
        // line is logged or afterFile runs.
        bool idColumn = false;
        {
            ReadWorkbookRange book;
            book.open(path);
            const PriceListColumns columns = FindPriceListColumns(book.read(1), reading.names());
            idColumn = columns.hasIdColumn();
            if (idColumn) {
                reading.log(priceListLoadLine(fileName));
                const WorkbookRange values = book.read(book.rowCount());
                // Row 1 holds the names. A sheet with nothing below it hands over no row but still
                // counts as read to its end.
                for (int r = 2; r <= values.rows(); ++r)
                    if (!reading.onRow(r, ReadPriceListRow(values, r, columns), path))
                        return false;
            }
        }
        if (!idColumn)
            reading.log(priceListNotFoundLine(fileName));
        else if (reading.afterFile)
            reading.afterFile(path);
    }
    return true;
}
