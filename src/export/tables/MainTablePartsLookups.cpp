/*
 * Loads what a window of article ids needs before its rows are written, and turns catalogue rows
 * into PartsArticle values. preparePartsRun fixes the run's inputs, loadPartsWindow then fills a
 * PartsWindow for lo..hi, and partsArticle joins an id row with that window's numbers and the
 * texts kept for the run. Window data is replaced on each load, while PartsTextCache and
 * CriteriaTexts grow as new ids turn up. PartsTextCache has no lock and belongs to one thread;
 * CriteriaTexts guards its maps with a shared mutex. Articles built from id rows may point into
 * the row and the window's buffer, so both must stay unchanged while such an article is in use.
 */
#include "export/tables/MainTableParts.h"

#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "export/TextCell.h"
#include "platform/AnsiCodec.h"

#include <algorithm>
#include <mutex>

// The look-ups of a window of the parts table: currencies and prices, article numbers, the texts
// of brands and designations, and the criteria texts.

CurrencyColumns::CurrencyColumns(const QStringList& codes) {
    for (const QString& code : codes) {
        // A code given twice keeps its first column.
        if (!m_index.contains(code))
            m_index.insert(code, int(m_codes.size()));
        // A repeated code still takes a column, so headers and cells keep equal counts. EUR, RUB,
        // EUR gives three columns; column("EUR") is 0, and column 2 stays without prices.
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
        // Fields are read by position: article id, currency code, price. pricesWindowQuery has to
        // keep that order.
        add(columns, r.integer(0), r.text(1), ansiField(r, 2));
        q.next();
    }
    q.close();
}

void WindowPrices::add(const CurrencyColumns& columns, qint64 articleId, const QString& currency,
                       const QByteArray& price) {
    const int k = columns.column(currency);
    // Leaving before the hash is touched keeps an article whose prices are all in other currencies
    // from getting an entry.
    if (k < 0)
        return;
    QList<QByteArray>& cells = m_byArticle[articleId];
    // The first price of an article makes room for all columns, so a price may arrive for any
    // column in any order.
    if (cells.size() < columns.count())
        cells.resize(columns.count());
    cells[k] = price;
}

// value(k) yields an empty text past the end, so an article without an entry still gets its
// separators. With three columns and only the second priced at 12.50 the result is ";;12.50;",
// which keeps the line aligned with the header.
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
    // The order mirrors the field order of partsWindowQuery, where the additional name comes
    // before the user number. A change to one has to be made in the other.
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
    // ASCII bytes are the same in UTF-8 and in the ANSI code page, so such a field needs no
    // conversion. Only the ends are tested for blanks: "AB 12" is passed through as a view, while
    // " AB" takes the converting path. The view owns nothing and is valid only as long as the
    // row's data.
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
    // An empty range leaves no entries, and then each look-up finds nothing.
    if (hi < lo)
        return;
    m_lo = lo;
    // A window spans a few hundred ids: one entry per id.
    m_entries.resize(size_t(hi - lo + 1));
    // The index is the distance from lo: for the window 1000..1200 there are 201 entries, and
    // article 1003 is entry 3. An id outside the range yields nullptr and its row is skipped.
    const auto at = [&](qint64 id) -> Entry* { return id >= lo && id <= hi ? &m_entries[size_t(id - lo)] : nullptr; };
    for (q.open(articleNumbersWindowQuery(c, lo, hi)); !q.atEnd(); q.next()) {
        const CatalogueRow& r = q.row();
        Entry* e = at(r.integer(0));
        const QByteArrayView kind = r.utf8(1);
        if (!e || kind.size() != 1)
            continue;
        if (kind[0] == 'S') {
            bool ok = false;
            // NULL or a value that is not a number leaves ok false, so the article keeps no status
            // rather than status 0.
            const qint64 status = r.isNull(2) ? 0 : r.integer(2, &ok);
            if (ok)
                e->status = status;
            continue;
        }
        // The Field values double as column offsets: Ean, Own and User are read from columns 2, 3
        // and 4. Reordering the enum would swap the numbers.
        for (int f = Ean; f <= User; ++f) {
            if (r.isNull(2 + f))
                continue;
            // Offsets are kept instead of pointers because m_bytes may move while it grows.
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

// The result points into m_bytes, so a clear or the next load of the window ends its validity. An
// unknown article and a NULL number both give an empty text.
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
           QString::number(supplier) + QLatin1Char(')'));
    const QByteArray brand = q.atEnd() ? QByteArray() : trimmedAnsi(ansiField(q.row(), 0));
    q.close();
    // An unknown supplier is kept too, as an empty text, so it is asked for only once. When the
    // query throws nothing is stored, and the next row tries again.
    m_brands.insert(supplier, brand);
    return brand;
}

// One query fetches both the smallest and the largest text, so a designation used as a name and as
// an additional name is read once. The returned reference points into the hash, and a later call
// may insert and move its contents; callers copy the half they need at once.
const std::pair<QByteArray, QByteArray>& PartsTextCache::designation(CatalogueCursor& q, int language, qint64 id) {
    if (language != m_language) {
        m_language = language;
        m_designations.clear();
    }
    if (const auto it = m_designations.constFind(id); it != m_designations.cend())
        return *it;
    const QString des = QString::number(id);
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
    // NULL or a value that is not a number gives no id, and the text that depends on it stays
    // empty without a query.
    const auto id = [&row](int i) -> std::optional<qint64> {
        bool ok = false;
        const qint64 v = row.isNull(i) ? 0 : row.integer(i, &ok);
        return ok ? std::optional<qint64>(v) : std::nullopt;
    };
    if (const auto des = id(2))
        a.n3 = texts.designation(q, language, *des).first;
    a.n4 = w.numbers.text(a.id, ArticleNumbers::Ean);
    a.n5 = w.numbers.text(a.id, ArticleNumbers::Own);
    // The row is still read here and below after q may have been opened for a text, so opening q
    // must not disturb the result the row belongs to.
    if (const auto sup = id(3))
        a.brand = texts.brand(q, *sup);
    // The window supplies only the status designation's id; its text comes from the same cache as
    // the names.
    if (const auto status = w.numbers.status(a.id))
        a.status = texts.designation(q, language, *status).first;
    a.brandId = rowAnsi(row, 3);
    if (const auto des = id(4))
        a.additionalName = texts.designation(q, language, *des).second;
    a.userNumber = w.numbers.text(a.id, ArticleNumbers::User);
    return a;
}

PartsRun partsRun(const PartsOptions& o, int language, int country) {
    PartsRun run;
    run.options = o;
    run.filters = partsFilters(o);
    run.language = language;
    run.country = country;
    return run;
}

PartsRun preparePartsRun(const PartsOptions& o, int language, int country, CatalogueCursor& q) {
    PartsRun run = partsRun(o, language, country);
    // Without prices the columns stay empty and no query is run. A failure here goes to the
    // caller, unlike the failures of a window's look-ups.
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
    // A count of 0 marks an article's first entry and fixes where its range starts. Two entries
    // for one article and one for the next give the ranges (0, 2) and (2, 1). Were an article's
    // entries to come apart, its range would cover those of another.
    if (range.second == 0)
        range.first = int(m_entries.size());
    ++range.second;
    // The offset is taken before the bytes are appended, and the value follows its name directly.
    // "Length" and "120" stored first occupy bytes 0..5 and 6..8, and the next entry starts at 9.
    m_entries.push_back({m_bytes.size(), name.size(), value.size()});
    m_bytes += name;
    m_bytes += value;
}

// The view is good until the next add or clear, either of which may change the buffer.
QByteArrayView CriteriaCells::name(int entry) const {
    const Entry& e = m_entries.at(size_t(entry));
    return QByteArrayView(m_bytes.constData() + e.offset, e.nameSize);
}

QByteArrayView CriteriaCells::value(int entry) const {
    const Entry& e = m_entries.at(size_t(entry));
    return QByteArrayView(m_bytes.constData() + e.offset + e.nameSize, e.valueSize);
}

// The caller sets lo and hi beforehand. The look-ups run one after another on the same cursor, and
// one that fails does not keep the others from running.
void loadPartsWindow(const PartsRun& run, CatalogueCursor& q, PartsWindow& w) {
    const PartsOptions& o = run.options;
    // Each run first drops the failure left by the previous window. After a failure the data may
    // be partly filled, so the failure has to be checked before the data is used.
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
    // Shop rows take no prices from the window, and without currency columns each price would be
    // dropped, so the query is skipped in both cases.
    if (o.withPrices && !o.shop && run.currencies.count() > 0)
        guarded(w.pricesFailure, [&] { w.prices.load(q, run.currencies, run.country, w.lo, w.hi); });
    w.numbers.clear();
    if (run.idsWindows)
        guarded(w.numbersFailure, [&] { w.numbers.load(q, run.country, w.lo, w.hi); });
}

namespace {

struct CriteriaRow {
    qint64 article = 0;
    std::optional<qint64> criterion;
    std::optional<QByteArray> value; // ANSI
    std::optional<qint64> valueDesignation;
};

// A column absent from the result (index below 0) is treated like NULL.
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

// Covers the half-open range from..to. An empty range would give an empty IN list, so the callers
// loop only while ids remain: 1200 ids go out as 500, 500 and 200.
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

// Works in two steps, since the designations naming a criterion are known only after its rows are
// read. The queries run without the lock, so other readers can go on using the cache; the lock is
// taken only to look and to store.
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
    // Criteria may share a name designation, and a value may use the same one, so repeats are
    // removed before the ids are cut into blocks.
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
            // The entry is created before the language is checked. A designation found only in
            // other languages thus exists with no texts, which is different from one that is not
            // found at all.
            Designation& d = readDesignations[r.integer(0)];
            const std::optional<qint64> language = optionalId(r, 1);
            if (!language || *language == m_language) {
                // texts and cells grow together, so one index serves both. A text missing from the
                // join is kept as NULL and does not vanish.
                d.texts.push_back(optionalAnsi(r, 2));
                d.cells.push_back(criteriaCell(d.texts.back().value_or(QByteArray())));
            }
        }
        q.close();
    }
    std::unique_lock lock(m_mutex);
    // Another reader may have stored the same id in the meantime; its entry stays. Ids without
    // rows are stored as well, as an empty list or with exists false, so later windows do not ask
    // for them again.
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
    // A shared lock cannot be turned into an exclusive one, so it is released first. The language
    // is tested again afterwards because another reader may have switched it in between, and
    // clearing again would throw away what that reader has stored.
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
        // Column positions are looked up once, at the first row. If the criterion id column is
        // absent, the result is taken to carry the name texts itself and the cache is not used.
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
    // Marked before the early return, so a window without criteria, or one whose entries go into
    // cells, also counts as loaded.
    list.markLoaded();
    if (!byIds || rows.empty())
        return;

    std::vector<qint64> criteria, designations;
    {
        // The lock ends with this block, before readMissing: that method locks the same mutex
        // itself, and the mutex is not recursive.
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
    // Two NULLs are equal, whether given as a null pointer or as an empty optional, but NULL and
    // an empty text are different.
    const auto same = [](const std::optional<QByteArray>* a, const std::optional<QByteArray>* b) {
        const bool aNull = !a || !*a, bNull = !b || !*b;
        return aNull == bNull && (aNull || **a == **b);
    };
    const QByteArray emptyCell;
    QByteArray valueCell;
    // Held to the end, because names, values and seen point into the maps and an insert by another
    // reader could move what they point at.
    std::shared_lock lock(m_mutex);
    std::vector<std::pair<const std::optional<QByteArray>*, const std::optional<QByteArray>*>> seen;
    qint64 article = 0;
    std::vector<Text> names, values;
    for (const CriteriaRow& r : rows) {
        // Repeats are looked for within one article only, which relies on its rows coming
        // together. The test for an empty seen also covers the first row, whatever its id.
        if (seen.empty() || r.article != article) {
            seen.clear();
            article = r.article;
        }
        names.clear();
        const auto criterion = r.criterion ? m_criteria.constFind(*r.criterion) : m_criteria.cend();
        // A criterion that is NULL or not found gets a NULL name, and its value still goes out.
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
        // Without a usable value designation the row's own value text counts. It has no prepared
        // cell, so its cell pointer stays null.
        if (d == m_designations.cend() || !d->exists) {
            values.push_back({&r.value, nullptr});
        } else {
            for (size_t k = 0; k < d->texts.size(); ++k)
                values.push_back(d->texts[k] ? Text{&d->texts[k], &d->cells[k]} : Text{&r.value, nullptr});
        }
        // Each name is paired with each value, as a join would do: one name with the values 10 and
        // 12 gives two entries, and a later row of the article repeating the name with 10 adds
        // none. Raw texts are compared, so pairs that become equal only through cleaning both
        // stay.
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
                // Only the row's own values are cleaned here, after the repeat check. valueCell
                // can be reused for the next pair because add copies its bytes.
                if (!v.cell)
                    valueCell = criteriaCell(v.raw && *v.raw ? **v.raw : QByteArray());
                cells->add(r.article, *n.cell, v.cell ? *v.cell : valueCell);
            }
    }
}
