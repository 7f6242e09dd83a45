#pragma once

#include "run/ExportLog.h"

#include <QString>
#include <QVariant>

#include <functional>

class CatalogueSession;
class Clock;
class RunControl;
struct IdFilters;

// Sends one query through the catalogue data set and gives the first field of its first record
// (an invalid QVariant when there is none). Throws when the query cannot be opened.
using FirstFieldQuery = std::function<QVariant(const QString& sql)>;
// That query on the session's data set.
FirstFieldQuery firstFieldQuery(CatalogueSession& catalogue);

// What the range loaders log to, stop and fill: the export run's own, or the export log of the
// main window when the site build loads the ranges.
struct IdRangeRun {
    ExportLog& log;
    const Clock& clock;
    RunControl& run;
    IdFilters& ids;
};

// Loaders of the export country's id ranges (MinTYP_ID/MaxTYP_ID into ids.typ,
// MinART_ID/MaxART_ID into ids.art), with their log lines. A failing query logs two lines,
// sets the stop flag and leaves the values not read yet as they were.
void GetLengthTable_TYP_ID(const IdRangeRun& ctx, int exportCountryId, const FirstFieldQuery& query);
void GetLengthTable_ART_ID(const IdRangeRun& ctx, int exportCountryId, const FirstFieldQuery& query);

// The query texts, as sent (lines joined by CR).
QString rangeQueryTYP_ID(const QString& aggregate, int exportCountryId);
QString rangeQueryART_ID(const QString& aggregate, int exportCountryId);
