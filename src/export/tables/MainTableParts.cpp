#include "export/tables/MainTableParts.h"

#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "common/TextHelpers.h"
#include "export/TextCell.h"
#include "export/engine/ExportContext.h"
#include "export/engine/TableExport.h"
#include "export/tables/MainTablePartsShop.h"
#include "platform/AnsiCodec.h"
#include "run/CellLook.h"
#include "run/Clock.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"
#include "run/IdFilter.h"

#include <algorithm>
#include <mutex>

PartsFilters partsFilters(const PartsOptions& o) {
    PartsFilters f;
    f.brands = CatalogueSql::SelectedIds(o.brands, o.onlyBrands);
    f.groups = CatalogueSql::SelectedIds(o.groups, o.onlyGroups);
    f.genericArticles = CatalogueSql::SelectedIds(o.genericArticles, o.onlyGenericArticles);
    return f;
}

int partsWindowWidth(const PartsFilters& f) {
    return f.brands.applies ? 500 : 200;
}

namespace {

const QString CR = QStringLiteral("\r");

QString num(qint64 v) {
    return QString::number(v);
}

QString country(int c) {
    return QStringLiteral(" SUBRANGE(") + num(c) + QStringLiteral(" CAST INTEGER) =1)");
}

QString lookupNumber(const char* alias, const char* kind, int c, const char* as, bool display = false,
                     bool sortOne = false) {
    const QString a = QString::fromLatin1(alias);
    return QStringLiteral("  (SELECT MIN(") + a +
           (display ? QStringLiteral(".ARL_DISPLAY_NR") : QStringLiteral(".ARL_SEARCH_NUMBER")) +
           QStringLiteral(") FROM TOF_ART_LOOKUP ") + a + QStringLiteral(" WHERE ((") + a +
           QStringLiteral(".ARL_ART_ID=TOF_ARTICLES.ART_ID) AND (") + a + QStringLiteral(".ARL_KIND='") +
           QString::fromLatin1(kind) + QStringLiteral("')") +
           (sortOne ? QStringLiteral(" AND (") + a + QStringLiteral(".ARL_SORT = 1)") : QString()) +
           QStringLiteral(" AND (") + a + QStringLiteral(".ARL_CTM") + country(c) + QStringLiteral("))  AS ") +
           QString::fromLatin1(as);
}

} // namespace

namespace {
// FROM, the filters and ORDER BY of the window queries.
QString partsWindowTail(const PartsFilters& f, int c, qint64 lo, qint64 hi);
} // namespace

QString partsWindowQuery(const PartsFilters& f, int language, int c, qint64 lo, qint64 hi) {
    const QString l = num(language);
    QString sql =
        QStringLiteral("SELECT DISTINCT  ") + CR + QStringLiteral("  TOF_ARTICLES.ART_ID AS N1, ") + CR +
        QStringLiteral("  TOF_ARTICLES.ART_ARTICLE_NR AS N2, ") + CR + QStringLiteral("  ") +
        CatalogueSql::DesignationText(QStringLiteral("TOF_ARTICLES.ART_COMPLETE_DES_ID"), language, 1) +
        QStringLiteral(" AS N3, ") + CR + lookupNumber("TOF_ART_LOOKUP2", "5", c, "N4, ") + CR +
        lookupNumber("TOF_ART_LOOKUP3", "1", c, "N5, ") + CR +
        QStringLiteral("  (SELECT TOF_SUPPLIERS4.SUP_BRAND FROM TOF_SUPPLIERS TOF_SUPPLIERS4 WHERE "
                       "(TOF_SUPPLIERS4.SUP_ID = TOF_ARTICLES.ART_SUP_ID)) AS BRAND, ") +
        CR +
        QStringLiteral("  (SELECT MIN(TOF_DES_TEXTS5.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS5 JOIN "
                       "TOF_DESIGNATIONS TOF_DESIGNATIONS5 ON ((TOF_DES_TEXTS5.TEX_ID=TOF_DESIGNATIONS5.DES_"
                       "TEX_ID) AND ((TOF_DESIGNATIONS5.DES_LNG_ID=") +
        l +
        QStringLiteral(")) AND (TOF_DESIGNATIONS5.DES_ID = (SELECT "
                       "MIN(TOF_ART_COUNTRY_SPECIFICS.ACS_KV_STATUS_DES_ID) FROM TOF_ART_COUNTRY_SPECIFICS "
                       "WHERE (TOF_ART_COUNTRY_SPECIFICS.ACS_CTM") +
        country(c) +
        QStringLiteral(" AND (TOF_ART_COUNTRY_SPECIFICS.ACS_ART_ID=TOF_ARTICLES.ART_ID))))) AS "
                       "STATUSPRODUCT, ") +
        CR + QStringLiteral("  TOF_ARTICLES.ART_SUP_ID AS BRANDID, ") + CR +
        QStringLiteral("  (SELECT MAX(TOF_DES_TEXTS7.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS7 JOIN "
                       "TOF_DESIGNATIONS TOF_DESIGNATIONS7 ON ((TOF_DES_TEXTS7.TEX_ID=TOF_DESIGNATIONS7.DES_"
                       "TEX_ID) AND ((TOF_DESIGNATIONS7.DES_LNG_ID=") +
        l + QStringLiteral(")) AND (TOF_DESIGNATIONS7.DES_ID = TOF_ARTICLES.ART_DES_ID))) AS ADDITIONALNAME, ") + CR +
        lookupNumber("TOF_ART_LOOKUP22", "2", c, "USERNUMBER ", true, true) + CR;
    return sql + partsWindowTail(f, c, lo, hi);
}

QString partsIdsWindowQuery(const PartsFilters& f, int c, qint64 lo, qint64 hi) {
    return QStringLiteral("SELECT DISTINCT  ") + CR + QStringLiteral("  TOF_ARTICLES.ART_ID AS N1, ") + CR +
           QStringLiteral("  TOF_ARTICLES.ART_ARTICLE_NR AS N2, ") + CR +
           QStringLiteral("  TOF_ARTICLES.ART_COMPLETE_DES_ID AS COMPLETE_DES_ID, ") + CR +
           QStringLiteral("  TOF_ARTICLES.ART_SUP_ID AS BRANDID, ") + CR +
           QStringLiteral("  TOF_ARTICLES.ART_DES_ID AS DES_ID ") + CR + partsWindowTail(f, c, lo, hi);
}

namespace {

QString partsWindowTail(const PartsFilters& f, int c, qint64 lo, qint64 hi) {
    QString sql = QStringLiteral("FROM TOF_ARTICLES");
    if (f.groups.applies)
        sql += CR + QStringLiteral("      JOIN TOF_LINK_ART ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)") + CR +
               QStringLiteral("      JOIN TOF_LINK_GA_STR ON (TOF_LINK_GA_STR.LGS_GA_ID=TOF_LINK_ART.LA_GA_ID)") + CR +
               QStringLiteral("      JOIN TOF_SEARCH_TREE ON (TOF_SEARCH_TREE.STR_ID=TOF_LINK_GA_STR.LGS_STR_ID)");
    if (f.genericArticles.applies)
        sql += CR + QStringLiteral("      JOIN TOF_LINK_ART_GA ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART_GA.LAG_ART_ID)");
    sql += CR + QStringLiteral("WHERE (TOF_ARTICLES.ART_ID>=") + num(lo) +
           QStringLiteral(") and (TOF_ARTICLES.ART_ID<=") + num(hi) + QStringLiteral(") AND (TOF_ARTICLES.ART_CTM") +
           country(c);
    if (f.brands.applies)
        sql += CR + QStringLiteral("  AND  (TOF_ARTICLES.ART_SUP_ID  IN  (") + f.brands.ids + QStringLiteral("))");
    if (f.groups.applies)
        sql += CR + QStringLiteral(" AND (TOF_LINK_ART.LA_CTM") + country(c) + CR +
               QStringLiteral(" AND (TOF_SEARCH_TREE.STR_ID  IN (") + f.groups.ids + QStringLiteral("))");
    if (f.genericArticles.applies)
        sql +=
            CR + QStringLiteral(" AND (TOF_LINK_ART_GA.LAG_GA_ID IN (") + f.genericArticles.ids + QStringLiteral("))");
    sql += CR + QStringLiteral("ORDER BY TOF_ARTICLES.ART_ID, TOF_ARTICLES.ART_ARTICLE_NR, "
                               "TOF_ARTICLES.ART_COMPLETE_DES_ID, TOF_ARTICLES.ART_SUP_ID");
    return sql;
}

} // namespace

QString articleNumbersWindowQuery(int c, qint64 lo, qint64 hi) {
    // One result, one row per article for the three numbers: each look-up in a query of its own,
    // or a row per number, cost more than the rows' own reading here. MIN skips the NULLs of the
    // other kinds, and takes each number over its own column as the texts query does.
    const auto range = [&](const char* column) {
        const QString col = QString::fromLatin1(column);
        return QStringLiteral("(") + col + QStringLiteral(" >= ") + num(lo) + QStringLiteral(") AND (") + col +
               QStringLiteral(" <= ") + num(hi) + QStringLiteral(")");
    };
    return QStringLiteral("SELECT ARL_ART_ID AS ARTID, 'N' AS KIND, "
                          "MIN(CASE WHEN ARL_KIND='5' THEN ARL_SEARCH_NUMBER END) AS N4, "
                          "MIN(CASE WHEN ARL_KIND='1' THEN ARL_SEARCH_NUMBER END) AS N5, "
                          "MIN(CASE WHEN (ARL_KIND='2') AND (ARL_SORT = 1) THEN ARL_DISPLAY_NR END) AS USERNUMBER "
                          "FROM TOF_ART_LOOKUP WHERE ") +
           range("ARL_ART_ID") + QStringLiteral(" AND (ARL_KIND IN ('5', '1', '2')) AND (ARL_CTM") + country(c) +
           QStringLiteral(" GROUP BY ARL_ART_ID") + CR +
           // The status id as text, as the column holds texts.
           QStringLiteral("UNION ALL SELECT ACS_ART_ID, 'S', CAST(MIN(ACS_KV_STATUS_DES_ID) AS VARCHAR(*)), NULL, NULL "
                          "FROM TOF_ART_COUNTRY_SPECIFICS WHERE (ACS_CTM") +
           country(c) + QStringLiteral(" AND ") + range("ACS_ART_ID") + QStringLiteral(" GROUP BY ACS_ART_ID");
}

QString currencyQuery(int c) {
    return CR + QStringLiteral("SELECT DISTINCT ") + CR + QStringLiteral("  PRI_CURRENCY_CODE AS CURCODE ") + CR +
           QStringLiteral("FROM ") + CR + QStringLiteral("      TOF_PRICES ") + CR + QStringLiteral("WHERE (PRI_CTM") +
           country(c) + CR + QStringLiteral("ORDER BY CURCODE ");
}

QString pricesQuery(qint64 articleId, int c) {
    return CR + QStringLiteral("SELECT DISTINCT ") + CR + QStringLiteral("  PRI_CURRENCY_CODE AS CURCODE, ") + CR +
           QStringLiteral("  PRI_PRICE AS PRICE ") + CR + QStringLiteral("FROM ") + CR +
           QStringLiteral("      TOF_PRICES ") + CR + QStringLiteral("WHERE (PRI_CTM") + country(c) + CR +
           QStringLiteral("  AND (PRI_ART_ID = ") + num(articleId) + QStringLiteral(") ") + CR +
           QStringLiteral("ORDER BY CURCODE ");
}

QString pricesWindowQuery(int c, qint64 lo, qint64 hi) {
    return CR + QStringLiteral("SELECT DISTINCT ") + CR + QStringLiteral("  PRI_ART_ID AS ARTID, ") + CR +
           QStringLiteral("  PRI_CURRENCY_CODE AS CURCODE, ") + CR + QStringLiteral("  PRI_PRICE AS PRICE ") + CR +
           QStringLiteral("FROM ") + CR + QStringLiteral("      TOF_PRICES ") + CR + QStringLiteral("WHERE (PRI_CTM") +
           country(c) + CR + QStringLiteral("  AND (PRI_ART_ID >= ") + num(lo) +
           QStringLiteral(") AND (PRI_ART_ID <= ") + num(hi) + QStringLiteral(") ") + CR +
           QStringLiteral("ORDER BY ARTID, CURCODE ");
}

CurrencyColumns::CurrencyColumns(const QStringList& codes) {
    for (const QString& code : codes) {
        // A code given twice keeps its first column.
        if (!m_index.contains(code))
            m_index.insert(code, int(m_codes.size()));
        m_codes << code;
    }
}

CurrencyColumns CurrencyColumns::load(CatalogueCursor& q, int c) {
    q.open(currencyQuery(c));
    QStringList codes;
    while (!q.atEnd()) {
        const CatalogueRow& r = q.row();
        codes << r.text(r.column("CURCODE"));
        q.next();
    }
    q.close();
    return CurrencyColumns(codes);
}

QByteArray CurrencyColumns::headerCells() const {
    QByteArray cells;
    for (const QString& code : m_codes) {
        if (!cells.isEmpty())
            cells += ';';
        cells += '"' + toAnsi(code) + '"';
    }
    return cells;
}

void WindowPrices::load(CatalogueCursor& q, const CurrencyColumns& columns, int c, qint64 lo, qint64 hi) {
    clear();
    q.open(pricesWindowQuery(c, lo, hi));
    while (!q.atEnd()) {
        const CatalogueRow& r = q.row();
        add(columns, r.integer(0), r.text(1), ansiField(r, 2));
        q.next();
    }
    q.close();
}

void WindowPrices::add(const CurrencyColumns& columns, qint64 articleId, const QString& currency,
                       const QByteArray& price) {
    const int k = columns.column(currency);
    if (k < 0)
        return;
    QList<QByteArray>& cells = m_byArticle[articleId];
    if (cells.size() < columns.count())
        cells.resize(columns.count());
    cells[k] = price;
}

QByteArray WindowPrices::cells(const CurrencyColumns& columns, qint64 articleId) const {
    const QList<QByteArray> prices = m_byArticle.value(articleId);
    QByteArray out;
    for (int k = 0; k < columns.count(); ++k)
        out += ';' + prices.value(k);
    return out;
}

PartsArticle partsArticle(const CatalogueRow& row) {
    PartsArticle a;
    a.id = row.integer(0);
    QByteArray* fields[] = {
        &a.n1, &a.n2, &a.n3, &a.n4, &a.n5, &a.brand, &a.status, &a.brandId, &a.additionalName, &a.userNumber};
    for (int i = 0; i < 10; ++i)
        *fields[i] = trimmedAnsi(ansiField(row, i));
    return a;
}

namespace {

// trimmedAnsi(ansiField(row, i)), not copied where it is plain ASCII without blanks around it: the
// row outlives the article built from it.
QByteArray rowAnsi(const CatalogueRow& row, int i) {
    const QByteArrayView v = row.utf8(i);
    if (v.isEmpty())
        return QByteArray();
    if (quint8(v.front()) > 0x20 && quint8(v.back()) > 0x20 &&
        std::all_of(v.begin(), v.end(), [](char c) { return quint8(c) < 0x80; }))
        return QByteArray::fromRawData(v.data(), v.size());
    return trimmedAnsi(ansiField(row, i));
}

} // namespace

void ArticleNumbers::clear() {
    m_lo = 0;
    m_entries.clear();
    m_bytes.clear();
}

void ArticleNumbers::load(CatalogueCursor& q, int c, qint64 lo, qint64 hi) {
    clear();
    if (hi < lo)
        return;
    m_lo = lo;
    // A window spans a few hundred ids: one entry per id.
    m_entries.resize(size_t(hi - lo + 1));
    const auto at = [&](qint64 id) -> Entry* { return id >= lo && id <= hi ? &m_entries[size_t(id - lo)] : nullptr; };
    for (q.open(articleNumbersWindowQuery(c, lo, hi)); !q.atEnd(); q.next()) {
        const CatalogueRow& r = q.row();
        Entry* e = at(r.integer(0));
        const QByteArrayView kind = r.utf8(1);
        if (!e || kind.size() != 1)
            continue;
        if (kind[0] == 'S') {
            bool ok = false;
            const qint64 status = r.isNull(2) ? 0 : r.integer(2, &ok);
            if (ok)
                e->status = status;
            continue;
        }
        for (int f = Ean; f <= User; ++f) {
            if (r.isNull(2 + f))
                continue;
            e->offset[f] = m_bytes.size();
            m_bytes += rowAnsi(r, 2 + f);
            e->size[f] = m_bytes.size() - e->offset[f];
        }
    }
    q.close();
}

const ArticleNumbers::Entry* ArticleNumbers::entry(qint64 articleId) const {
    const qint64 k = articleId - m_lo;
    return k >= 0 && k < qint64(m_entries.size()) ? &m_entries[size_t(k)] : nullptr;
}

QByteArray ArticleNumbers::text(qint64 articleId, Field f) const {
    const Entry* e = entry(articleId);
    // Not copied: the row is built while the window is held.
    return e && e->size[f] > 0 ? QByteArray::fromRawData(m_bytes.constData() + e->offset[f], e->size[f])
                               : QByteArray();
}

std::optional<qint64> ArticleNumbers::status(qint64 articleId) const {
    const Entry* e = entry(articleId);
    return e ? e->status : std::nullopt;
}

QByteArray PartsTextCache::brand(CatalogueCursor& q, qint64 supplier) {
    if (const auto it = m_brands.constFind(supplier); it != m_brands.cend())
        return *it;
    // The texts query's sub-select with the id in place of the column: the first brand, or NULL.
    q.open(QStringLiteral("SELECT TOF_SUPPLIERS4.SUP_BRAND FROM TOF_SUPPLIERS TOF_SUPPLIERS4 WHERE "
                          "(TOF_SUPPLIERS4.SUP_ID = ") +
           num(supplier) + QLatin1Char(')'));
    const QByteArray brand = q.atEnd() ? QByteArray() : trimmedAnsi(ansiField(q.row(), 0));
    q.close();
    m_brands.insert(supplier, brand);
    return brand;
}

const std::pair<QByteArray, QByteArray>& PartsTextCache::designation(CatalogueCursor& q, int language, qint64 id) {
    if (language != m_language) {
        m_language = language;
        m_designations.clear();
    }
    if (const auto it = m_designations.constFind(id); it != m_designations.cend())
        return *it;
    const QString des = num(id);
    q.open(QStringLiteral("SELECT ") + CatalogueSql::DesignationText(des, language, 1) + QStringLiteral(", ") +
           CatalogueSql::DesignationText(des, language, 7).replace(QLatin1String("MIN("), QLatin1String("MAX(")));
    std::pair<QByteArray, QByteArray> texts;
    if (!q.atEnd()) {
        texts.first = trimmedAnsi(ansiField(q.row(), 0));
        texts.second = trimmedAnsi(ansiField(q.row(), 1));
    }
    q.close();
    return *m_designations.insert(id, texts);
}

PartsArticle partsArticle(const CatalogueRow& row, const PartsWindow& w, PartsTextCache& texts, int language,
                          CatalogueCursor& q) {
    // A row of the texts query has its ten fields.
    if (row.fieldCount() != 5)
        return partsArticle(row);
    PartsArticle a;
    a.id = row.integer(0);
    a.n1 = rowAnsi(row, 0);
    a.n2 = rowAnsi(row, 1);
    const auto id = [&row](int i) -> std::optional<qint64> {
        bool ok = false;
        const qint64 v = row.isNull(i) ? 0 : row.integer(i, &ok);
        return ok ? std::optional<qint64>(v) : std::nullopt;
    };
    if (const auto des = id(2))
        a.n3 = texts.designation(q, language, *des).first;
    a.n4 = w.numbers.text(a.id, ArticleNumbers::Ean);
    a.n5 = w.numbers.text(a.id, ArticleNumbers::Own);
    if (const auto sup = id(3))
        a.brand = texts.brand(q, *sup);
    if (const auto status = w.numbers.status(a.id))
        a.status = texts.designation(q, language, *status).first;
    a.brandId = rowAnsi(row, 3);
    if (const auto des = id(4))
        a.additionalName = texts.designation(q, language, *des).second;
    a.userNumber = w.numbers.text(a.id, ArticleNumbers::User);
    return a;
}

PartsRun preparePartsRun(const PartsOptions& o, int language, int country, CatalogueCursor& q) {
    PartsRun run;
    run.options = o;
    run.filters = partsFilters(o);
    run.language = language;
    run.country = country;
    if (o.withPrices)
        run.currencies = CurrencyColumns::load(q, country);
    return run;
}

void CriteriaCells::clear() {
    m_bytes.clear();
    m_entries.clear();
    m_byArticle.clear();
}

void CriteriaCells::add(qint64 articleId, const QByteArray& name, const QByteArray& value) {
    std::pair<int, int>& range = m_byArticle[articleId];
    if (range.second == 0)
        range.first = int(m_entries.size());
    ++range.second;
    m_entries.push_back({m_bytes.size(), name.size(), value.size()});
    m_bytes += name;
    m_bytes += value;
}

QByteArrayView CriteriaCells::name(int entry) const {
    const Entry& e = m_entries.at(size_t(entry));
    return QByteArrayView(m_bytes.constData() + e.offset, e.nameSize);
}

QByteArrayView CriteriaCells::value(int entry) const {
    const Entry& e = m_entries.at(size_t(entry));
    return QByteArrayView(m_bytes.constData() + e.offset + e.nameSize, e.valueSize);
}

void loadPartsWindow(const PartsRun& run, CatalogueCursor& q, PartsWindow& w) {
    const PartsOptions& o = run.options;
    auto guarded = [](std::optional<ExportError>& failure, auto&& load) {
        failure.reset();
        try {
            load();
        } catch (const std::exception& e) {
            failure = ExportError(failureClassName(e), failureMessage(e));
        }
    };
    w.criteria.clear();
    w.cross.clear();
    w.prices.clear();
    w.criteriaCells.clear();
    if (o.withCriteria)
        guarded(w.criteriaFailure, [&] {
            run.criteriaTexts->loadWindow(q, run.language, run.country, w.lo, w.hi, w.criteria,
                                          o.criteriaLines() ? &w.criteriaCells : nullptr);
        });
    if (o.withCross)
        guarded(w.crossFailure, [&] { w.cross.load(q, run.country, crossKindsText(o.crossKinds), w.lo, w.hi); });
    if (o.withPrices && !o.shop && run.currencies.count() > 0)
        guarded(w.pricesFailure, [&] { w.prices.load(q, run.currencies, run.country, w.lo, w.hi); });
    w.numbers.clear();
    if (run.idsWindows)
        guarded(w.numbersFailure, [&] { w.numbers.load(q, run.country, w.lo, w.hi); });
}

QString criteriaIdsWindowQuery(int c, qint64 lo, qint64 hi) {
    return QStringLiteral("SELECT ") + CR + QStringLiteral("    ACR_ART_ID AS ARTID, ") + CR +
           QStringLiteral("    ACR_CRI_ID AS CRITERIA_DES_TEXT_ID, ") + CR +
           QStringLiteral("    ACR_VALUE AS CRITERIA_VALUE_TEXT, ") + CR +
           QStringLiteral("    ACR_KV_DES_ID AS CRITERIA_VALUE_DES_ID ") + CR +
           QStringLiteral("FROM TOF_ARTICLE_CRITERIA ") + CR + QStringLiteral("WHERE (ACR_CTM") + country(c) + CR +
           QStringLiteral("  AND (ACR_ART_ID >= ") + num(lo) + QStringLiteral(") AND (ACR_ART_ID <= ") + num(hi) +
           QStringLiteral(") ") + CR + QStringLiteral("ORDER BY ACR_ART_ID, ACR_SORT");
}

namespace {

struct CriteriaRow {
    qint64 article = 0;
    std::optional<qint64> criterion;
    std::optional<QByteArray> value; // ANSI
    std::optional<qint64> valueDesignation;
};

std::optional<qint64> optionalId(const CatalogueRow& r, int i) {
    if (i < 0 || r.isNull(i))
        return std::nullopt;
    return r.integer(i);
}

std::optional<QByteArray> optionalAnsi(const CatalogueRow& r, int i) {
    if (i < 0 || r.isNull(i))
        return std::nullopt;
    return ansiField(r, i);
}

QString idList(const std::vector<qint64>& ids, size_t from, size_t to) {
    QString text;
    for (size_t k = from; k < to; ++k) {
        if (k > from)
            text += QLatin1Char(',');
        text += QString::number(ids[k]);
    }
    return text;
}

// Ids at a time in an IN list.
constexpr size_t IdsPerQuery = 500;

// A criteria name or value as the criteria lines write it.
QByteArray criteriaCell(const QByteArray& text) {
    return CleanCellText(trimmedAnsi(OneLineText(text)));
}

} // namespace

void CriteriaTexts::readMissing(CatalogueCursor& q, const std::vector<qint64>& criteria,
                                std::vector<qint64> designations) {
    QHash<qint64, std::vector<std::optional<qint64>>> readCriteria;
    for (size_t k = 0; k < criteria.size(); k += IdsPerQuery) {
        q.open(QStringLiteral("SELECT CRI_ID, CRI_DES_ID FROM TOF_CRITERIA WHERE CRI_ID IN (") +
               idList(criteria, k, qMin(criteria.size(), k + IdsPerQuery)) + QStringLiteral(")"));
        for (; !q.atEnd(); q.next()) {
            const CatalogueRow& r = q.row();
            readCriteria[r.integer(0)].push_back(optionalId(r, 1));
        }
        q.close();
    }
    {
        std::shared_lock lock(m_mutex);
        for (const qint64 id : criteria)
            for (const std::optional<qint64>& des : readCriteria.value(id))
                if (des && !m_designations.contains(*des))
                    designations.push_back(*des);
    }
    std::sort(designations.begin(), designations.end());
    designations.erase(std::unique(designations.begin(), designations.end()), designations.end());
    QHash<qint64, Designation> readDesignations;
    for (size_t k = 0; k < designations.size(); k += IdsPerQuery) {
        q.open(QStringLiteral("SELECT TOF_DESIGNATIONS.DES_ID, TOF_DESIGNATIONS.DES_LNG_ID, TOF_DES_TEXTS.TEX_TEXT "
                              "FROM TOF_DESIGNATIONS LEFT JOIN TOF_DES_TEXTS ON (TOF_DES_TEXTS.TEX_ID = "
                              "TOF_DESIGNATIONS.DES_TEX_ID) WHERE TOF_DESIGNATIONS.DES_ID IN (") +
               idList(designations, k, qMin(designations.size(), k + IdsPerQuery)) + QStringLiteral(")"));
        for (; !q.atEnd(); q.next()) {
            const CatalogueRow& r = q.row();
            Designation& d = readDesignations[r.integer(0)];
            const std::optional<qint64> language = optionalId(r, 1);
            if (!language || *language == m_language) {
                d.texts.push_back(optionalAnsi(r, 2));
                d.cells.push_back(criteriaCell(d.texts.back().value_or(QByteArray())));
            }
        }
        q.close();
    }
    std::unique_lock lock(m_mutex);
    for (const qint64 id : criteria)
        if (!m_criteria.contains(id))
            m_criteria.insert(id, readCriteria.value(id));
    for (const qint64 id : designations)
        if (!m_designations.contains(id))
            m_designations.insert(id, readDesignations.value(id, Designation{false, {}, {}}));
}

void CriteriaTexts::loadWindow(CatalogueCursor& q, int language, int country, qint64 lo, qint64 hi,
                               WindowCriteriaList& list, CriteriaCells* cells) {
    list.clear();
    if (cells)
        cells->clear();
    if (std::shared_lock lock(m_mutex); m_language != language) {
        lock.unlock();
        std::unique_lock relock(m_mutex);
        if (m_language != language) {
            m_language = language;
            m_criteria.clear();
            m_designations.clear();
        }
    }
    std::vector<CriteriaRow> rows;
    bool byIds = true;
    q.open(criteriaIdsWindowQuery(country, lo, hi));
    for (int id = -1, criterion = -1, value = -1, valueDes = -1, name = -1; !q.atEnd(); q.next()) {
        const CatalogueRow& r = q.row();
        if (id < 0) {
            id = r.column("ARTID");
            criterion = r.indexOf("CRITERIA_DES_TEXT_ID");
            value = r.column("CRITERIA_VALUE_TEXT");
            valueDes = r.indexOf("CRITERIA_VALUE_DES_ID");
            byIds = criterion >= 0;
            name = byIds ? -1 : r.column("CRITERIA_DES_TEXT");
        }
        if (!byIds) {
            // A result that already holds the texts.
            if (cells)
                cells->add(r.integer(id), criteriaCell(ansiField(r, name)), criteriaCell(ansiField(r, value)));
            else
                list.add(r.integer(id), ansiField(r, name), ansiField(r, value));
            continue;
        }
        rows.push_back({r.integer(id), optionalId(r, criterion), optionalAnsi(r, value), optionalId(r, valueDes)});
    }
    q.close();
    list.markLoaded();
    if (!byIds || rows.empty())
        return;

    std::vector<qint64> criteria, designations;
    {
        std::shared_lock lock(m_mutex);
        for (const CriteriaRow& r : rows) {
            if (r.criterion && !m_criteria.contains(*r.criterion))
                criteria.push_back(*r.criterion);
            if (r.valueDesignation && !m_designations.contains(*r.valueDesignation))
                designations.push_back(*r.valueDesignation);
        }
    }
    std::sort(criteria.begin(), criteria.end());
    criteria.erase(std::unique(criteria.begin(), criteria.end()), criteria.end());
    if (!criteria.empty() || !designations.empty())
        readMissing(q, criteria, std::move(designations));

    // As the joins give them: a missing row joins as NULL, a designation in other languages only
    // drops the criterion; then each article's pairs once, in criteria order. The texts are
    // pointed at, not copied: the cache is shared by the readers, and copying its texts made
    // them fight over the reference counts.
    struct Text {
        const std::optional<QByteArray>* raw = nullptr; // nullptr: NULL
        const QByteArray* cell = nullptr;              // criteriaCell(raw), when known
    };
    const auto same = [](const std::optional<QByteArray>* a, const std::optional<QByteArray>* b) {
        const bool aNull = !a || !*a, bNull = !b || !*b;
        return aNull == bNull && (aNull || **a == **b);
    };
    const QByteArray emptyCell;
    QByteArray valueCell;
    std::shared_lock lock(m_mutex);
    std::vector<std::pair<const std::optional<QByteArray>*, const std::optional<QByteArray>*>> seen;
    qint64 article = 0;
    std::vector<Text> names, values;
    for (const CriteriaRow& r : rows) {
        if (seen.empty() || r.article != article) {
            seen.clear();
            article = r.article;
        }
        names.clear();
        const auto criterion = r.criterion ? m_criteria.constFind(*r.criterion) : m_criteria.cend();
        if (criterion == m_criteria.cend() || criterion->empty()) {
            names.push_back({nullptr, &emptyCell});
        } else {
            for (const std::optional<qint64>& des : *criterion) {
                const auto d = des ? m_designations.constFind(*des) : m_designations.cend();
                if (d == m_designations.cend() || !d->exists)
                    names.push_back({nullptr, &emptyCell});
                else
                    for (size_t k = 0; k < d->texts.size(); ++k)
                        names.push_back({&d->texts[k], &d->cells[k]});
            }
        }
        values.clear();
        const auto d = r.valueDesignation ? m_designations.constFind(*r.valueDesignation) : m_designations.cend();
        if (d == m_designations.cend() || !d->exists) {
            values.push_back({&r.value, nullptr});
        } else {
            for (size_t k = 0; k < d->texts.size(); ++k)
                values.push_back(d->texts[k] ? Text{&d->texts[k], &d->cells[k]} : Text{&r.value, nullptr});
        }
        for (const Text& n : names)
            for (const Text& v : values) {
                if (std::find_if(seen.begin(), seen.end(), [&](const auto& p) {
                        return same(p.first, n.raw) && same(p.second, v.raw);
                    }) != seen.end())
                    continue;
                seen.emplace_back(n.raw, v.raw);
                if (!cells) {
                    list.add(r.article, n.raw && *n.raw ? **n.raw : QByteArray(),
                             v.raw && *v.raw ? **v.raw : QByteArray());
                    continue;
                }
                if (!v.cell)
                    valueCell = criteriaCell(v.raw && *v.raw ? **v.raw : QByteArray());
                cells->add(r.article, *n.cell, v.cell ? *v.cell : valueCell);
            }
    }
}

QByteArray partsHeader(const PartsOptions& o, const CurrencyColumns& currencies) {
    if (o.shop)
        return shopPartsHeader(o.shopOptions);
    QByteArray h = MainPartsHeaderStart;
    if (o.withImageName)
        h += ";NAME_IMAGE";
    h += ";QVR_ART_ID";
    if (o.criteriaColumn())
        h += ";ADDITIONAL_DATA";
    if (o.withCross)
        h += ";ART_CROSS";
    if (o.withPrices && currencies.count() > 0)
        h += ';' + currencies.headerCells();
    return h;
}

QString partsStem(const PartsOptions& o) {
    return o.shop ? QStringLiteral("MainTableParts_CRM") : QStringLiteral("MainTableParts");
}

ExportTableFile::Table partsTable(const PartsRun& run) {
    ExportTableFile::Table t;
    t.stem = partsStem(run.options);
    t.header = partsHeader(run.options, run.currencies);
    t.tag = PartsTag;
    t.name = QStringLiteral("parts");
    t.startText = QStringLiteral(" START EXPORT TABLE DATA MAIN TABLE PARTS ...");
    t.endText = QStringLiteral(" END EXPORT TABLE DATA MAIN TABLE PARTS ...");
    t.cut = ExportTableFile::Cut::AfterRow;
    t.unknownName = QStringLiteral("parts");
    return t;
}

ExportTableFile::Table partsCriteriaTable(const PartsRun& run) {
    ExportTableFile::Table t = partsTable(run);
    t.stem += QStringLiteral("CRI");
    t.header = CriteriaPartsHeader;
    t.tempFileName = QStringLiteral("TempFile1.txt");
    t.showsStem = false;
    return t;
}

QByteArray partsCriteriaText(const PartsRun& run, const PartsWindow& w, const PartsArticle& a, ExportContext& ctx) {
    if (!run.options.criteriaColumn())
        return {};
    if (w.criteriaFailure) {
        // The article goes out without criteria, as when its criteria could not be read.
        ctx.log.append(failureLine(*w.criteriaFailure));
        ctx.log.append(QStringLiteral("   [error:") + PartsTag + QStringLiteral("] QVR_ART_ID:[") +
                       QString::fromLatin1(a.n1) + QStringLiteral("] Incorrect data technical information."));
        return {};
    }
    return ArticleCriteriaText(w.criteria.entries(a.id));
}

QByteArray partsCrossText(const PartsRun& run, const PartsWindow& w, const PartsArticle& a) {
    if (!run.options.withCross)
        return {};
    if (w.crossFailure)
        throw *w.crossFailure;
    // Not copied: the row is built while the window is held.
    const QByteArrayView text = w.cross.view(a.id);
    return text.isEmpty() ? QByteArray() : QByteArray::fromRawData(text.data(), text.size());
}

QByteArray partsRow(const PartsRun& run, const PartsWindow& w, const CatalogueRow& row, ExportContext& ctx) {
    return partsRow(run, w, partsArticle(row), ctx);
}

QByteArray partsRow(const PartsRun& run, const PartsWindow& w, const PartsArticle& a, ExportContext& ctx) {
    const QByteArray criteria = partsCriteriaText(run, w, a, ctx);
    const QByteArray cross = partsCrossText(run, w, a);
    const QByteArray opener = TextCellOpener(ctx);
    if (run.options.shop)
        return shopPartsRow(run.options, a, criteria, cross, ctx.clock.now().date(), opener);
    QByteArray prices;
    if (run.options.withPrices && run.currencies.count() > 0) {
        if (w.pricesFailure)
            throw *w.pricesFailure;
        prices = w.prices.cells(run.currencies, a.id);
    }
    return mainPartsRow(run.options, a, criteria, cross, prices, opener, ctx.look);
}

namespace {

bool lineBreakOrTab(char c) {
    return c == '\r' || c == '\n' || c == '\t';
}

// CleanCellText(text) appended.
void appendClean(QByteArray& out, const QByteArray& text) {
    for (const char c : text)
        out += c == '\'' || c == '"' ? '`' : c == ';' ? '|' : lineBreakOrTab(c) ? ' ' : c;
}

// OpenerCell(opener, QuoteCleanText(text)) appended.
void appendOpenerCell(QByteArray& out, const QByteArray& opener, bool equals, const QByteArray& text) {
    out += opener;
    for (const char c : text) {
        if (c == '\'' || c == '"')
            out += '`';
        else if (lineBreakOrTab(c))
            out += ' ';
        else if (c == ';' && equals)
            out += ", ";
        else
            out += c;
    }
    out += '"';
}

// opener + CleanCellText(text) + '"' appended.
void appendCleanCell(QByteArray& out, const QByteArray& opener, const QByteArray& text) {
    out += opener;
    appendClean(out, text);
    out += '"';
}

} // namespace

QByteArray mainPartsRow(const PartsOptions& o, const PartsArticle& a, const QByteArray& criteriaText,
                        const QByteArray& crossText, const QByteArray& priceCells, const QByteArray& opener,
                        const CellLook& look) {
    const bool equals = opener.contains('=');
    QByteArray row;
    row.reserve(256 + criteriaText.size() + crossText.size());
    row += '"';
    if (o.withAdditionalName) {
        QByteArray name = CleanCellText(a.n3);
        name += ' ';
        appendClean(name, a.additionalName);
        row += trimmedAnsi(name);
    } else {
        appendClean(row, a.n3);
    }
    row += "\";";
    appendClean(row, a.brandId);
    // BRAND never takes the "=" opener: the brand is a name, not a code a spreadsheet could mangle.
    appendCleanCell(row, ";\"", a.brand);
    appendOpenerCell(row, opener, equals, a.n5);
    appendOpenerCell(row, opener, equals, a.n2);
    appendCleanCell(row, opener, a.userNumber);
    appendOpenerCell(row, opener, equals, a.n4);
    appendOpenerCell(row, opener, equals, a.status);
    if (o.withImageName)
        row += opener + TextToHex(QuoteCleanText(a.brand) + ' ' + QuoteCleanText(a.n2)) + '"';
    row += ';';
    row += a.n1;
    if (o.criteriaColumn())
        row += ";\"" + look.FormatCriteriaCell(CleanLinesText(criteriaText)) + '"';
    if (o.withCross) {
        if (trimmedAnsi(crossText).isEmpty())
            row += ";\"\"";
        else
            row += ";\"" + look.FormatCrossCodeCell(QuoteCleanText(crossText).left(30000)) + '"';
    }
    row += priceCells;
    return row;
}

QList<QByteArray> partsCriteriaLines(const PartsRun& run, const PartsWindow& w, const CatalogueRow& row,
                                     ExportContext& ctx) {
    if (!run.options.criteriaLines())
        return {};
    return partsCriteriaLines(run, w, partsArticle(row), ctx);
}

QList<QByteArray> partsCriteriaLines(const PartsRun& run, const PartsWindow& w, const PartsArticle& a,
                                     ExportContext& ctx) {
    if (!run.options.criteriaLines())
        return {};
    if (w.criteriaFailure) {
        ctx.log.append(failureLine(*w.criteriaFailure));
        ctx.log.append(QStringLiteral("   [error:") + PartsTag + QStringLiteral("] QVR_ART_ID:[") +
                       QString::fromLatin1(a.n1) + QStringLiteral("] Incorrect data technical information."));
        return {};
    }
    QList<QByteArray> lines;
    for (const CriteriaEntry& e : w.criteria.entries(a.id))
        lines << criteriaPartsLine(a, e, TextCellOpener(ctx));
    const auto [first, count] = w.criteriaCells.entries(a.id);
    if (count == 0)
        return lines;
    // The article's cells once, then per entry its name and value, cleaned where they were read.
    const QByteArray opener = TextCellOpener(ctx);
    const bool equals = opener.contains('=');
    QByteArray article;
    article.reserve(128);
    article += a.n1;
    appendCleanCell(article, ";\"", a.brand);
    appendOpenerCell(article, opener, equals, a.n5);
    appendOpenerCell(article, opener, equals, a.n2);
    appendCleanCell(article, opener, a.userNumber);
    lines.reserve(count);
    for (int k = first; k < first + count; ++k) {
        const QByteArrayView name = w.criteriaCells.name(k), value = w.criteriaCells.value(k);
        QByteArray line;
        line.reserve(article.size() + 2 * opener.size() + name.size() + value.size() + 2);
        line += article;
        line += opener;
        line += name;
        line += '"';
        line += opener;
        line += value;
        line += '"';
        lines << line;
    }
    return lines;
}

QByteArray criteriaPartsLine(const PartsArticle& a, const CriteriaEntry& e, const QByteArray& opener) {
    return a.n1 + ";\"" + CleanCellText(a.brand) + '"' + OpenerCell(opener, QuoteCleanText(a.n5)) +
           OpenerCell(opener, QuoteCleanText(a.n2)) + opener + CleanCellText(a.userNumber) + '"' + opener +
           CleanCellText(trimmedAnsi(e.name)) + '"' + opener + CleanCellText(trimmedAnsi(e.value)) + '"';
}

bool partsArticleFiltered(const ExportContext& ctx, qint64 articleId) {
    return ctx.ids.art.loaded() && ctx.ids.art.refuses(articleId);
}

TableExport<PartsOptions> mainTablePartsExport(const PartsRun& run) {
    TableExport<PartsOptions> d;
    d.table = partsTable(run);
    d.rowsPerPart = &PartsOptions::rowsPerPart;
    d.key = {QStringLiteral("QVR_ART_ID"), QByteArrayLiteral("N1")};
    d.source = idWindows<PartsOptions>(
        IdKind::Art, [&run](const PartsOptions&) { return partsWindowWidth(run.filters); },
        [&run](const PartsOptions&, const IdWindow& w) {
            return run.idsWindows ? partsIdsWindowQuery(run.filters, run.country, w.lower, w.upper)
                                  : partsWindowQuery(run.filters, run.language, run.country, w.lower, w.upper);
        });
    d.windowLookups = [&run](const PartsOptions&, const IdWindow& window, CatalogueCursor& q) -> std::any {
        PartsWindow w;
        w.lo = window.lower;
        w.hi = window.upper;
        loadPartsWindow(run, q, w);
        return w;
    };
    // The article look-ups failed as their window's query would have: the table ends.
    d.onWindow = [](const PartsOptions&, TableRow& t) {
        if (const auto& failure = t.lookup<PartsWindow>().numbersFailure) {
            t.logQueryFailure(*failure);
            t.end();
        }
    };
    d.row = [&run](const PartsOptions&, const CatalogueRow& r, TableRow& t) -> std::optional<QByteArray> {
        const PartsWindow& w = t.lookup<PartsWindow>();
        PartsArticle a;
        try {
            a = partsArticle(r, w, *run.texts, run.language, t.lookupCursor());
        } catch (const std::exception& e) {
            t.logQueryFailure(e);
            t.end();
            return std::nullopt;
        }
        // Criteria lines go out before their article's row.
        if (run.options.criteriaLines()) {
            const ExportTableFile::Key key{QStringLiteral("QVR_ART_ID"), r.text(0)};
            for (const QByteArray& line : partsCriteriaLines(run, w, a, t.ctx))
                if (!t.companion(line, key))
                    return std::nullopt;
        }
        return partsRow(run, w, a, t.ctx);
    };
    d.filter = IdKind::Art;
    d.filterField = QByteArrayLiteral("N1");
    d.companion = partsCriteriaTable(run);
    return d;
}

void ExportMainTableParts(const PartsOptions& o, int language, int country, ExportContext& ctx) {
    PartsRun run;
    run.options = o;
    run.filters = partsFilters(o);
    run.language = language;
    run.country = country;
    TableExport<PartsOptions> d = mainTablePartsExport(run);
    // The price columns belong to the header, so the currencies are read before the temporary file;
    // a table that will not start (bad rows per part, no folder) asks nothing.
    d.prepare = [&run](const PartsOptions& o, TableRow& t) {
        if (!o.withPrices)
            return;
        run.currencies = CurrencyColumns::load(t.lookupCursor(), run.country);
        t.setHeader(partsHeader(run.options, run.currencies));
    };
    runTable(d, o, ctx);
}

ExportRunEntry mainTablePartsEntry() {
    ExportRunEntry e;
    e.items = {ItemMainTableParts};
    e.stem = MainTablePartsKey.text();
    e.tag = PartsTag;
    e.exporter = [](const ExportRunOptions& options, ExportContext& ctx) {
        ExportMainTableParts(options.tableOptions(MainTablePartsKey), options.exportLanguageId, options.exportCountryId,
                             ctx);
    };
    return e;
}
