#pragma once

#include "applicability/CarsForPartsOptions.h"
#include "export/engine/TableExport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class ArticleQueryPrefetch;
class CarsForPartsLookups;
class CatalogueRow;

// One article line of a brand's parts query, fields flattened and trimmed.
struct ArticleLine {
    QList<QByteArray> fields;
    const QByteArray& field(int i) const;
    qint64 id(bool* ok = nullptr) const; // the first field
};
ArticleLine articleLine(const CatalogueRow& r);

// What a cars-for-parts table's rows work with besides their article: the options, the look-ups,
// its own look-up queries and the driver's row.
class ArticleRows {
public:
    ArticleRows(const CarsForPartsOptions& o, const CarsForPartsFilters& filters, CarsForPartsLookups& lookups,
                int language, int country, TableRow& t);

    // The rows of a query as flattened fields; a failed query gives nothing.
    QList<QList<QByteArray>> quietRows(const QString& sql);
    // The vehicle-type id filter of the run refuses this id (a text that is no integer passes).
    bool typeRefused(const QByteArray& typId);
    // One row of the table; false: leave the article (the table ends, or the operator stopped).
    bool write(const QByteArray& line, const ExportTableFile::Key& key);

    const CarsForPartsOptions& o;
    // The article's queries read ahead on side connections, when the run has them.
    ArticleQueryPrefetch* prefetch = nullptr;
    const CarsForPartsFilters& filters;
    CarsForPartsLookups& lookups;
    const int language;
    const int country;
    TableRow& t;
};

// A table of the cars-for-parts family as it declares itself to the walk they share.
struct ArticleTable {
    ExportTableFile::Table table;
    CarsForPartsSql::PartsShape shape = CarsForPartsSql::PartsShape::CarsForParts;
    bool pricesBeforeStart = false; // the prices load before the start lines
    // The rows of one article.
    std::function<void(const ArticleLine&, ArticleRows&)> article;
    // The look-up queries an article sends through ArticleRows::quietRows, to be read ahead of it
    // (none: the table reads each when it needs it).
    std::function<QStringList(const CarsForPartsOptions&, qint64 artId)> articleQueries = {};
};

// The walk the cars-for-parts table and its CRM variants share: the ticked part brands in list
// order, one parts query each (read whole, as the gauge needs its count), then per article the
// rows the table builds from its own queries. A part is copied right after its N-th row and, with
// a file series per brand, when a brand is done; the stop question comes after every row. No
// price survives the table, whichever way it ends.
void runArticleTable(const ArticleTable& a, const CarsForPartsOptions& o, ExportContext& ctx,
                     CarsForPartsLookups& lookups, int language, int country);
