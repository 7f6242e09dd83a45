#include "applicability/LinkageTerms.h"

#include "applicability/FieldText.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSql.h"

#include <QStringList>

QString linkageTermsQuery(qint64 laId, int language, int country) {
    const QString l = QString::number(language);
    return QStringList{
        QStringLiteral("SELECT  DISTINCT"),
        QStringLiteral("TOF_DES_TEXTS.TEX_TEXT AS CRITERIA_DES_TEXT,"),
        QStringLiteral("CASE"),
        QStringLiteral("WHEN TOF_DES_TEXTS2.TEX_TEXT IS NULL"),
        QStringLiteral("THEN LAC_VALUE"),
        QStringLiteral("ELSE TOF_DES_TEXTS2.TEX_TEXT"),
        QStringLiteral("END AS CRITERIA_VALUE_TEXT"),
        QStringLiteral("FROM"),
        QStringLiteral("TOF_LA_CRITERIA"),
        QStringLiteral("LEFT JOIN TOF_DESIGNATIONS  TOF_DESIGNATIONS2 ON TOF_DESIGNATIONS2.DES_ID = LAC_KV_DES_ID"),
        QStringLiteral(
            "LEFT JOIN TOF_DES_TEXTS  TOF_DES_TEXTS2 ON TOF_DES_TEXTS2.TEX_ID = TOF_DESIGNATIONS2.DES_TEX_ID"),
        QStringLiteral("LEFT JOIN TOF_CRITERIA ON CRI_ID = LAC_CRI_ID"),
        QStringLiteral("LEFT JOIN TOF_DESIGNATIONS ON TOF_DESIGNATIONS.DES_ID = CRI_DES_ID"),
        QStringLiteral("LEFT JOIN TOF_DES_TEXTS ON TOF_DES_TEXTS.TEX_ID = TOF_DESIGNATIONS.DES_TEX_ID"),
        QStringLiteral("WHERE ") + CatalogueSql::CountryTest(QStringLiteral("TOF_LA_CRITERIA.LAC_CTM"), country),
        QStringLiteral("AND (TOF_LA_CRITERIA.LAC_LA_ID = ") + QString::number(laId) + QLatin1Char(')'),
        QStringLiteral("AND (TOF_DESIGNATIONS.DES_LNG_ID IS NULL OR TOF_DESIGNATIONS.DES_LNG_ID = ") + l +
            QLatin1Char(')'),
        QStringLiteral("AND (TOF_DESIGNATIONS2.DES_LNG_ID IS NULL OR TOF_DESIGNATIONS2.DES_LNG_ID = ") + l +
            QLatin1Char(')'),
        QStringLiteral("ORDER BY TOF_LA_CRITERIA.LAC_SORT")}
        .join(QLatin1Char('\r'));
}

QString LinkageTermsText(CatalogueCursor& q, qint64 laId, int language, int country) {
    QStringList lines;
    try {
        for (q.open(linkageTermsQuery(laId, language, country)); !q.atEnd(); q.next()) {
            const QString line = lineField(lineField(q.row(), 0) + QStringLiteral("[=>]") + lineField(q.row(), 1));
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

const QString& LinkageTermsCache::text(CatalogueCursor& q, qint64 laId) {
    const auto it = m_texts.constFind(laId);
    if (it != m_texts.constEnd())
        return *it;
    if (m_texts.size() >= m_capacity)
        m_texts.clear();
    ++m_queries;
    return *m_texts.insert(laId, LinkageTermsText(q, laId, m_language, m_country));
}
