#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <utility>
#include <vector>

class CatalogueCursor;
class CatalogueRow;

// The criteria and cross codes of the articles of one id window, each read with one query and
// kept in memory by ART_ID. Texts are 8-bit (ANSI code page), each entry on one line (CR, LF and
// TAB inside a text become blanks), trimmed of blanks and control characters where the tables
// trim them.

// Kinds of cross codes (ARL_KIND) the parts page asks for.
struct CrossKinds {
    bool user = false;        // CheckBox155, kind '2'
    bool original = true;     // CheckBox156, kind '3'
    bool nonOriginal = false; // CheckBox157, kind '4'
};
// "'2', '3'" ...; "'0'" (matches no number) when none is chosen.
QString crossKindsText(const CrossKinds& kinds);

// The criteria of the articles lo..hi (inclusive) in the export language and country.
QString criteriaWindowQuery(int language, int country, qint64 lo, qint64 hi);
// The cross codes of one article.
QString crossCodesQuery(qint64 articleId, int country, const QString& kinds);
// The same for every article of lo..hi in one result, with ARTID in front.
QString crossCodesWindowQuery(int country, const QString& kinds, qint64 lo, qint64 hi);

// Blanks and control characters off both ends.
QByteArray trimmedAnsi(const QByteArray& text);
// A field as 8-bit text in the ANSI code page ("" for NULL).
QByteArray ansiField(const CatalogueRow& row, int index);

struct CriteriaEntry {
    QByteArray name;  // trimmed
    QByteArray value; // trimmed
};

// The criteria rows of one window, grouped by article in the order the query gave them.
class WindowCriteriaList {
public:
    void clear();
    bool isLoaded() const { return m_loaded; }
    // Runs the criteria query on q and keeps its rows; an empty result still counts as loaded.
    // Throws CatalogueError when the query fails (the list stays unloaded).
    void load(CatalogueCursor& q, int language, int country, qint64 lo, qint64 hi);
    void add(qint64 articleId, const QByteArray& name, const QByteArray& value);
    void markLoaded() { m_loaded = true; }

    // The article's entries; empty when it has none.
    const std::vector<CriteriaEntry>& entries(qint64 articleId) const;
    // Every article's entries.
    const QHash<qint64, std::vector<CriteriaEntry>>& byArticle() const { return m_byArticle; }

private:
    QHash<qint64, std::vector<CriteriaEntry>> m_byArticle;
    bool m_loaded = false;
};

// "<name>[=>]<value>\n" per entry; empty for an article without criteria.
QByteArray ArticleCriteriaText(const std::vector<CriteriaEntry>& entries);

// The cross codes of one window: per article its lines "<brand>[=>]<number>" in result order.
class WindowCrossCodes {
public:
    void clear();
    bool isLoaded() const { return m_loaded; }
    // Throws CatalogueError when the query fails.
    void load(CatalogueCursor& q, int country, const QString& kinds, qint64 lo, qint64 hi);
    // Adds one result row (8-bit texts; brand may be empty: a number without a brand).
    void add(qint64 articleId, const QByteArray& brand, const QByteArray& number);
    void markLoaded() { m_loaded = true; }

    // The lines joined by line feeds, none after the last; empty without cross codes.
    QByteArray text(qint64 articleId) const;
    // The same, valid while the codes are held and unchanged.
    QByteArrayView view(qint64 articleId) const;

private:
    void append(qint64 articleId, QByteArrayView brand, QByteArrayView number);
    // Every article's text in one buffer: a window holds hundreds, and they are freed on another
    // thread than the one that read them.
    QByteArray m_bytes;
    QHash<qint64, std::pair<qsizetype, qsizetype>> m_byArticle; // offset and size in m_bytes
    bool m_loaded = false;
};

// The cross codes of one article read on their own, as one text of the form above.
QByteArray GetArticleCrossCodes(CatalogueCursor& q, qint64 articleId, int country, const CrossKinds& kinds);
