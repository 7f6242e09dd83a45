/*
 * Asks the catalogue for the lowest and highest id of an export country and stores them as the
 * range of the matching filter. Both public loaders run the same routine and differ only in the
 * names and the query builder they hand it. Queries go through a callable, so the routine needs no
 * session of its own. A failed query does not reach the caller as an exception but as log lines
 * and the stop flag, which the caller has to look at. An id list is loaded after this, as its
 * table is sized by the maximum found here.
 */
#include "run/IdRangeLoader.h"

#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSession.h"
#include "run/Clock.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/IdFilter.h"
#include "run/RunControl.h"

#include <limits>

namespace {
const QChar CR = QLatin1Char('\r');

// The first field as a 32-bit integer; 0 when it is NULL or reads as no integer.
int asRangeValue(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    // Parsed in 64 bits so that the limits can be tested before the cast: 3000000000 reads as a
    // number but is past the int maximum, and gives 0, the filter's mark for no value.
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return 0;
    return int(n);
}

// What sets one id kind apart: the names go into the log lines, and sql builds the query from an
// aggregate and a country id.
struct RangeKind {
    const char* idName;  // TYP_ID
    const char* table;   // TOF_TYPES
    const char* routine; // GetLengthTable_TYP_ID
    QString (*sql)(const QString&, int);
};

} // namespace

// The returned callable holds the session by reference, so the session must outlive it. Each call
// takes a cursor of its own.
FirstFieldQuery firstFieldQuery(CatalogueSession& catalogue) {
    return [&catalogue](const QString& sql) {
        std::unique_ptr<CatalogueCursor> c = catalogue.cursor(CatalogueRoute::DataSet);
        c->open(sql);
        // The end is tested before the row is touched, and the text is taken out before the cursor
        // closes. No record and a NULL field both give an invalid value, which asRangeValue()
        // turns into 0.
        const QVariant v = c->atEnd() || c->row().isNull(0) ? QVariant() : QVariant(c->row().text(0));
        c->close();
        return v;
    };
}

namespace {

void loadRange(const IdRangeRun& ctx, IdFilter& range, int country, const FirstFieldQuery& query, const RangeKind& k) {
    const QString id = QLatin1String(k.idName);
    ctx.log.append(QStringLiteral("   "));
    ctx.log.append(QStringLiteral("--------------------------------------"));
    ctx.log.append(logDateTimeText(ctx.clock.now()) + QStringLiteral(" LOAD VALUES ") + id + QStringLiteral(" ..."));
    ctx.run.processEvents();
    // MIN is read first and each result is stored at once: when the MAX query fails, min is
    // already the new country's while max keeps its earlier value.
    for (int* target : {&range.min, &range.max}) {
        const QString aggregate = target == &range.min ? QStringLiteral("MIN") : QStringLiteral("MAX");
        try {
            *target = asRangeValue(query(k.sql(aggregate, country)));
        } catch (const std::exception& e) {
            ctx.log.append(failureLine(e));
            ctx.log.append(QStringLiteral("   [error:") + QLatin1String(k.routine) + QStringLiteral("] Table ") +
                           QLatin1String(k.table) +
                           QStringLiteral("  not found or internal error driver . The exit of the export process."));
            // The return skips the second query and the closing line, so that line appears only
            // when both values were read.
            ctx.run.setStopRequested(true);
            return;
        }
    }
    ctx.log.append(QStringLiteral("Set Table_") + id + QStringLiteral(" : Max") + id + QLatin1Char('=') +
                   QString::number(range.max) + QStringLiteral(", Min") + id + QLatin1Char('=') +
                   QString::number(range.min));
}
} // namespace

// The aggregate goes into the text as it stands; loadRange() passes MIN or MAX. For country 7 the
// condition reads TYP_LA_CTM SUBRANGE(7 CAST INTEGER) =1.
QString rangeQueryTYP_ID(const QString& aggregate, int exportCountryId) {
    return QStringLiteral("SELECT  ") + CR + QStringLiteral("    ") + aggregate + QStringLiteral("(TYP_ID) ") + CR +
           QStringLiteral("FROM  TOF_TYPES") + CR + QStringLiteral("WHERE  (TYP_LA_CTM SUBRANGE(") +
           QString::number(exportCountryId) + QStringLiteral(" CAST INTEGER) =1)");
}

// Articles without a number are left out, so the range can be narrower than the country's ART_ID
// values in the table.
QString rangeQueryART_ID(const QString& aggregate, int exportCountryId) {
    return QStringLiteral("SELECT  ") + CR + QStringLiteral("    ") + aggregate + QStringLiteral("(ART_ID) ") + CR +
           QStringLiteral("FROM  TOF_ARTICLES") + CR + QStringLiteral("WHERE  (ART_CTM SUBRANGE(") +
           QString::number(exportCountryId) + QStringLiteral(" CAST INTEGER) =1) AND (ART_ARTICLE_NR IS NOT NULL)");
}

void GetLengthTable_TYP_ID(const IdRangeRun& ctx, int exportCountryId, const FirstFieldQuery& query) {
    loadRange(ctx, ctx.ids.typ, exportCountryId, query,
              {"TYP_ID", "TOF_TYPES", "GetLengthTable_TYP_ID", rangeQueryTYP_ID});
}

void GetLengthTable_ART_ID(const IdRangeRun& ctx, int exportCountryId, const FirstFieldQuery& query) {
    loadRange(ctx, ctx.ids.art, exportCountryId, query,
              {"ART_ID", "TOF_ARTICLES", "GetLengthTable_ART_ID", rangeQueryART_ID});
}
