#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class CatalogueSession;
struct ExportContext;

// Sends one query through the catalogue data set and gives the first field of its first record
// (an invalid QVariant when there is none). Throws when the query cannot be opened.
using FirstFieldQuery = std::function<QVariant(const QString& sql)>;
// That query on the session's data set.
FirstFieldQuery firstFieldQuery(CatalogueSession& catalogue);

// Loaders of the export country's id ranges (MinTYP_ID/MaxTYP_ID into ctx.ids.typ,
// MinART_ID/MaxART_ID into ctx.ids.art), with their log lines. A failing query logs two lines,
// sets the stop flag and leaves the values not read yet as they were.
void GetLengthTable_TYP_ID(ExportContext& ctx, int exportCountryId, const FirstFieldQuery& query);
void GetLengthTable_ART_ID(ExportContext& ctx, int exportCountryId, const FirstFieldQuery& query);

// The query texts, as sent (lines joined by CR).
QString rangeQueryTYP_ID(const QString& aggregate, int exportCountryId);
QString rangeQueryART_ID(const QString& aggregate, int exportCountryId);
