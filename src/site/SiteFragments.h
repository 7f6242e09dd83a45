#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class CatalogueCursor;
class CatalogueRow;

// The small HTML fragments of the parts and type pages: the criteria of an article, the terms of
// use of an article on a vehicle type, and the technical information of a type. Catalogue texts
// in them are escaped for HTML. Only the mode "TListSelectParts" gives a fragment.

// One criterion as its query gives it: name and value, NULL kept apart from empty text.
struct SiteCriterion {
    QString name;
    QString value;
    bool nameNull = false;
    bool valueNull = false;
};

// The rows joined as one result text with the fragment's delimiters ("&nbsp;" for NULL), cut into
// lines at every line break, equal neighbours merged when asked; empty when nothing shows.
QString criteriaFragment(const QList<SiteCriterion>& rows, bool mergeNeighbours, const QString& divClass,
                         const QString& mode = QStringLiteral("TListSelectParts"));
inline const char* const ArticleCriteriaClass = "criteriaofpartsfortable_listselectparts";
inline const char* const TermsOfUseClass = "criteriatermsousefortable_listselectparts";

// The seventeen values of the technical query (trimmed, "" for NULL) and the engine codes.
QString techInfoFragment(const std::array<QString, 17>& values, const QStringList& engineCodes);

// The query texts, lines joined by CR.
QString articleCriteriaQuery(qint64 artId, int language, int country);
QString linkageCriteriaQuery(qint64 laId, int language, int country);
QString typeLinkQuery(qint64 artId, qint64 typId, int country);
QString engineCodesQuery(qint64 typId, int country);
QString typeTechQuery(qint64 typId, int language, int country);

// The same for many at once, the id (FRAGMENT_ID) in front, rows ordered by it: the criteria of
// the articles that artIds gives (a list of ids or a query), the terms of use of each article on
// a type (of its smallest linkage to the type), the engine codes and technical rows of a maker's
// types.
QString articleCriteriaBatchQuery(const QString& artIds, int language, int country);
QString typeTermsQuery(qint64 typId, int language, int country);
QString brandEngineCodesQuery(qint64 mfaId, int country);
QString brandTechQuery(qint64 mfaId, int language, int country);

// A criterion read from the name and value fields at `first` and `first + 1`.
SiteCriterion criterionOf(const CatalogueRow& row, int first);
// The engine codes of the first field of every row (a code's line breaks split it).
void addEngineCodes(QStringList& codes, const QString& field);
// The technical values from fields `first` to `first + 16`.
std::array<QString, 17> techValuesOf(const CatalogueRow& row, int first);

// The builders, one query (or two) per call on the cursor given; failures throw.
QString ArticleCriteriaHtml(CatalogueCursor& q, qint64 artId, const QString& mode, int language, int country);
QString TermsOfUseHtml(CatalogueCursor& q, qint64 artId, qint64 typId, const QString& mode, int language, int country);
QString TypeTechInfoHtml(CatalogueCursor& q, qint64 typId, int language, int country);
