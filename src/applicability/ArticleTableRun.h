#pragma once

#include "applicability/CarsForPartsLookups.h"
#include "applicability/CarsForPartsOptions.h"
#include "export/engine/ExportTableFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class CatalogueCursor;
class CatalogueRow;

// One article line of a brand's parts query, fields flattened and trimmed.
struct ArticleLine {
    QList<QByteArray> fields;
    const QByteArray& field(int i) const;
    qint64 id(bool* ok = nullptr) const; // the first field
};

// The walk the cars-for-parts table and its CRM variants share: the part brands in list order,
// one parts query each (read whole, as the gauge needs its count), then per article the rows a
// table builds from its own queries. Rows go through ExportTableFile one by one; a part is copied
// right after its N-th row and, with a file series per brand, when a brand is done.
class ArticleTableRun {
public:
    enum class Step { Go, Stop, End };

    ArticleTableRun(const CarsForPartsOptions& o, ExportContext& ctx, CarsForPartsLookups& lookups,
                    ExportTableFile::Table table, int language, int country);
    virtual ~ArticleTableRun();

    // The whole table. Failures end up in the export log; the stop flag is set only when the
    // operator says so.
    void run();

protected:
    // The brand's parts query.
    virtual QString partsQuery(qint64 supId) const = 0;
    // Writes the rows of one article through writeRow; Stop and End leave the walk.
    virtual Step article(const ArticleLine& a) = 0;
    // The CRM-2 table loads its prices before its start lines.
    virtual bool pricesBeforeStart() const { return false; }

    // One row: written, counted, the part copied when full, the stop question, the ticker.
    Step writeRow(const QByteArray& line, const ExportTableFile::Key& key);
    // The rows of a query as flattened fields; a failed query gives nothing.
    QList<QList<QByteArray>> quietRows(const QString& sql);
    // The vehicle-type id filter of the run refuses this id (a text that is no integer passes).
    bool typeRefused(const QByteArray& typId);
    void processEvents();

    const CarsForPartsOptions& o;
    ExportContext& ctx;
    CarsForPartsLookups& lookups;
    const CarsForPartsFilters filters;
    const int language;
    const int country;
    QString brandText; // the part brand under way

private:
    enum class Walk { Done, Stopped, Ended };
    Walk brands();
    // One packed text per article (fields joined by NUL): a big brand's list stays small.
    bool readArticles(const QString& sql, std::vector<QByteArray>& out);
    void loadPrices();

    ExportTableFile m_file;
    std::unique_ptr<CatalogueCursor> m_cursor;
};
