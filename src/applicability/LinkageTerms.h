#pragma once

#include <QHash>
#include <QString>

class CatalogueCursor;

// The terms of use of one linkage (TOF_LA_CRITERIA): "<criterion>[=>]<value>" lines joined by
// line feeds, none after the last; empty when it has none.
QString linkageTermsQuery(qint64 laId, int language, int country);
// Runs on the caller's connection; a failure throws (the caller's to handle).
QString LinkageTermsText(CatalogueCursor& q, qint64 laId, int language, int country);

// The terms of use of every linkage of a vehicle type in one result, by LA_ID and LAC_SORT.
QString typeLinkageTermsQuery(qint64 typId, int language, int country);
// The texts of the type's linkages by LA_ID, each as LinkageTermsText gives it (a linkage without
// terms has no entry). A failure throws.
QHash<qint64, QString> TypeLinkageTerms(CatalogueCursor& q, qint64 typId, int language, int country);
// The same for the linkages an SQL list or sub-select of LA_IDs names.
// The query LinkageTermsOf sends for the linkages of an SQL list or sub-select.
QString linkagesTermsQuery(const QString& linkages, int language, int country);
QHash<qint64, QString> LinkageTermsOf(CatalogueCursor& q, const QString& linkages, int language, int country);

// The texts by LA_ID: one linkage serves many vehicle types, so each is read once. Bounded: when
// it holds `capacity` texts it starts afresh.
class LinkageTermsCache {
public:
    explicit LinkageTermsCache(int language, int country, int capacity = 200000)
        : m_language(language), m_country(country), m_capacity(capacity) {}
    const QString& text(CatalogueCursor& q, qint64 laId);
    int queries() const { return m_queries; }
    void clear() { m_texts.clear(); }

private:
    int m_language, m_country, m_capacity;
    QHash<qint64, QString> m_texts;
    int m_queries = 0;
};
