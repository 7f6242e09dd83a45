/*
 * Reads the criteria of linkages and joins them into one text for each linkage, a line for each
 * criterion. termsQuery builds the SQL for both forms, so the single and the grouped query share
 * their joins and their language and country conditions. The grouped form puts the linkage id and
 * the sort in front, and LinkageTermsOf collects its rows by that id. The functions that read use
 * the caller's cursor, close it on success and on failure, and throw the failure on.
 * LinkageTermsCache keeps the texts of single linkages, so that a repeated one needs no query.
 */
#include "applicability/LinkageTerms.h"

#include "applicability/FieldText.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSql.h"

#include <QStringList>

namespace {

// The query of one linkage or, with a type, of every linkage of the type (its id and the sort in
// front, so each linkage's lines can be told apart and kept in order).
QString termsQuery(const QString& linkage, bool perType, int language, int country) {
    const QString l = QString::number(language);
    QStringList lines{QStringLiteral("SELECT  DISTINCT")};
    // These two columns shift the name and value from fields 0 and 1 to fields 2 and 3, and the
    // readers pass the matching offset to termsLine.
    if (perType)
        lines << QStringLiteral("TOF_LA_CRITERIA.LAC_LA_ID,") << QStringLiteral("TOF_LA_CRITERIA.LAC_SORT,");
    // A value text found through LAC_KV_DES_ID wins, and LAC_VALUE is used when there is none. The
    // left joins and the null tests on the language keep a criterion that has no designation at
    // all.
    lines << QStringLiteral("TOF_DES_TEXTS.TEX_TEXT AS CRITERIA_DES_TEXT,") << QStringLiteral("CASE")
          << QStringLiteral("WHEN TOF_DES_TEXTS2.TEX_TEXT IS NULL") << QStringLiteral("THEN LAC_VALUE")
          << QStringLiteral("ELSE TOF_DES_TEXTS2.TEX_TEXT") << QStringLiteral("END AS CRITERIA_VALUE_TEXT")
          << QStringLiteral("FROM") << QStringLiteral("TOF_LA_CRITERIA")
          << QStringLiteral("LEFT JOIN TOF_DESIGNATIONS  TOF_DESIGNATIONS2 ON TOF_DESIGNATIONS2.DES_ID = LAC_KV_DES_ID")
          << QStringLiteral(
                 "LEFT JOIN TOF_DES_TEXTS  TOF_DES_TEXTS2 ON TOF_DES_TEXTS2.TEX_ID = TOF_DESIGNATIONS2.DES_TEX_ID")
          << QStringLiteral("LEFT JOIN TOF_CRITERIA ON CRI_ID = LAC_CRI_ID")
          << QStringLiteral("LEFT JOIN TOF_DESIGNATIONS ON TOF_DESIGNATIONS.DES_ID = CRI_DES_ID")
          << QStringLiteral("LEFT JOIN TOF_DES_TEXTS ON TOF_DES_TEXTS.TEX_ID = TOF_DESIGNATIONS.DES_TEX_ID")
          << QStringLiteral("WHERE ") + CatalogueSql::CountryTest(QStringLiteral("TOF_LA_CRITERIA.LAC_CTM"), country)
          << QStringLiteral("AND (TOF_LA_CRITERIA.LAC_LA_ID ") + linkage + QLatin1Char(')')
          << QStringLiteral("AND (TOF_DESIGNATIONS.DES_LNG_ID IS NULL OR TOF_DESIGNATIONS.DES_LNG_ID = ") + l +
                 QLatin1Char(')')
          << QStringLiteral("AND (TOF_DESIGNATIONS2.DES_LNG_ID IS NULL OR TOF_DESIGNATIONS2.DES_LNG_ID = ") + l +
                 QLatin1Char(')')
          << (perType ? QStringLiteral("ORDER BY TOF_LA_CRITERIA.LAC_LA_ID, TOF_LA_CRITERIA.LAC_SORT")
                      : QStringLiteral("ORDER BY TOF_LA_CRITERIA.LAC_SORT"));
    return lines.join(QLatin1Char('\r'));
}

QString termsLine(const CatalogueRow& r, int first) {
    return labelledLine(r, first, first + 1);
}

} // namespace

// The first argument is the comparison put behind LAC_LA_ID, so id 15 gives "LAC_LA_ID = 15"; the
// grouped queries pass an IN list instead.
QString linkageTermsQuery(qint64 laId, int language, int country) {
    return termsQuery(QStringLiteral("= ") + QString::number(laId), false, language, country);
}

QString typeLinkageTermsQuery(qint64 typId, int language, int country) {
    return termsQuery(QStringLiteral("IN (SELECT TOF_LINK_LA_TYP.LAT_LA_ID FROM TOF_LINK_LA_TYP WHERE "
                                     "(TOF_LINK_LA_TYP.LAT_TYP_ID = ") +
                          QString::number(typId) + QStringLiteral("))"),
                      true, language, country);
}

// The linkages are given as a subselect in place of a list of ids. It has no parentheses around
// it, as linkagesTermsQuery adds them.
QHash<qint64, QString> TypeLinkageTerms(CatalogueCursor& q, qint64 typId, int language, int country) {
    return LinkageTermsOf(q,
                          QStringLiteral("SELECT TOF_LINK_LA_TYP.LAT_LA_ID FROM TOF_LINK_LA_TYP WHERE "
                                         "(TOF_LINK_LA_TYP.LAT_TYP_ID = ") +
                              QString::number(typId) + QLatin1Char(')'),
                          language, country);
}

QString linkagesTermsQuery(const QString& linkages, int language, int country) {
    return termsQuery(QStringLiteral("IN (") + linkages + QLatin1Char(')'), true, language, country);
}

// A linkage without criteria has no entry in the result, so a caller has to read a missing key as
// an empty text.
QHash<qint64, QString> LinkageTermsOf(CatalogueCursor& q, const QString& linkages, int language, int country) {
    QHash<qint64, QStringList> lines;
    try {
        for (q.open(linkagesTermsQuery(linkages, language, country)); !q.atEnd(); q.next()) {
            bool ok = false;
            const qint64 la = q.row().integer(0, &ok);
            // The sort is part of the distinct rows, so one name and value under sorts 1 and 3
            // arrive twice. The line keeps the place of its first row.
            const QString line = termsLine(q.row(), 2);
            // A text and value that come twice in one linkage are one line, as in its own query.
            if (ok && !line.isEmpty() && !lines[la].contains(line))
                lines[la] << line;
        }
    } catch (...) {
        q.close();
        throw;
    }
    q.close();
    QHash<qint64, QString> texts;
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        texts.insert(it.key(), it.value().join(QLatin1Char('\n')));
    return texts;
}

// Only name and value are selected here, so DISTINCT already drops repeated rows and no check for
// duplicates is needed. A linkage without criteria gives an empty text.
QString LinkageTermsText(CatalogueCursor& q, qint64 laId, int language, int country) {
    QStringList lines;
    try {
        for (q.open(linkageTermsQuery(laId, language, country)); !q.atEnd(); q.next()) {
            const QString line = termsLine(q.row(), 0);
            if (!line.isEmpty())
                lines << line;
        }
    } catch (...) {
        q.close();
        throw;
    }
    q.close();
    return lines.join(QLatin1Char('\n'));
}

// The returned reference points into m_texts, which a later call may empty, so it has to be used
// or copied before the next linkage is asked for.
const QString& LinkageTermsCache::text(CatalogueCursor& q, qint64 laId) {
    const auto it = m_texts.constFind(laId);
    if (it != m_texts.constEnd())
        return *it;
    // A full cache is emptied as a whole, before the new text goes in. With a capacity of 2, the
    // third linkage drops the first two and then stands alone.
    if (m_texts.size() >= m_capacity)
        m_texts.clear();
    // Counted before the query runs, so a failed one counts too. A failure stores nothing and the
    // linkage is queried again next time, while an empty text is stored like any other.
    ++m_queries;
    return *m_texts.insert(laId, LinkageTermsText(q, laId, m_language, m_country));
}
