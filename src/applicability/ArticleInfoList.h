#pragma once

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

// One line of each text, with its line feed; fields as lineField() gives them.
QString crossLine(const QString& brand, const QString& number);
QString criteriaLine(const QString& name, const QString& unit, const QString& value, const QString& kv,
                     const QString& keyText);

// Refills list for the type. The article-id query throws on failure (the caller's to handle); a
// failing cross-number or criteria step is passed over silently and keeps the entries made so far.
// Returns the number of queries sent.
int LoadArticleInfoList(CatalogueCursor& q, qint64 typId, const ArticleInfoRequest& request, ArticleInfoList& list);
