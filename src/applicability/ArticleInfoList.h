#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class CatalogueCursor;
class IdFilter;

// The cross numbers and criteria of the articles linked to one vehicle type, loaded with one
// query each for all of them and looked up per row.

struct ByfListInfo {
    qint64 ArtId = 0;
    QString CrossText;    // "<brand>[=>]<number>\n" per cross number
    QString CriteriaText; // "<label>[=>]<value>\n" per criterion
};
// Ascending ArtId, at most one entry per article.
using ArticleInfoList = std::vector<ByfListInfo>;

// Index of the article's entry, -1 when it has none.
int FindArticleInfo(qint64 artId, const ArticleInfoList& list);

struct ArticleInfoRequest {
    bool cross = false;              // CheckBox14
    bool criteria = false;           // CheckBox13
    bool userNumbers = false;        // CheckBox15, kind '2'
    bool originalNumbers = false;    // CheckBox16, kind '3'
    bool nonOriginalNumbers = false; // CheckBox17, kind '4'
    int language = 0;
    int country = 0;
    // The run's article list when it filters (item 12 with CheckBox138); nullptr otherwise.
    const IdFilter* articleFilter = nullptr;
    // Called while loading, so the window stays live.
    std::function<void()> processEvents = {};
};

// "'2', '3'" ... of the ticked kinds; empty when none is ticked.
QString crossKindsList(const ArticleInfoRequest& r);

QString typeArticleIdsQuery(qint64 typId, int country);
QString articleCrossQuery(const QString& idList, int country, const QString& kinds);
QString articleCriteriaQuery(const QString& idList, int language, int country);
// The rows of that query with the ids of its texts in their place (ACR_ART_ID, ACR_VALUE,
// ACR_KV_DES_ID, CRI_SHORT_DES_ID, CRI_UNIT_DES_ID, CRI_TYPE, ACR_SORT), from the same rows in the
// same order. Distinct over ids, so an article may have more rows than texts.
QString articleCriteriaIdsQuery(const QString& idList, int country);

// One line of each text, with its line feed; fields as lineField() gives them.
QString crossLine(const QString& brand, const QString& number);
QString criteriaLine(const QString& name, const QString& unit, const QString& value, const QString& kv,
                     const QString& keyText);

// Refills list for the type. The article-id query throws on failure (the caller's to handle); a
// failing cross-number or criteria step is passed over silently and keeps the entries made so far.
// Returns the number of queries sent.
int LoadArticleInfoList(CatalogueCursor& q, qint64 typId, const ArticleInfoRequest& request, ArticleInfoList& list);

// The same, reading the cross numbers and criteria only of articles not met before: an article
// linked to many types is read once. The texts of an article do not hang on the type, so the
// lists are the same. Bounded: when it holds `capacity` articles it starts afresh.
class ArticleInfoCache {
public:
    explicit ArticleInfoCache(int capacity = 300000) : m_capacity(capacity) {}
    int load(CatalogueCursor& q, qint64 typId, const ArticleInfoRequest& request, ArticleInfoList& list);

private:
    int m_capacity;
    QHash<qint64, ByfListInfo> m_known; // every article read, with or without texts
};
