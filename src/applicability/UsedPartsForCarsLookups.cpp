#include "applicability/UsedPartsForCarsCells.h"

#include "applicability/ArticleInfoList.h"
#include "applicability/FieldText.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CursorJobs.h"
#include "catalogue/ReadStop.h"
#include "common/TextHelpers.h"
#include "export/TextCell.h"
#include "export/VehicleTypeTechInfo.h"
#include "export/engine/ExportContext.h"
#include "run/CellLook.h"
#include "run/Clock.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The look-ups of article and linkage lists, and the cells made of them.

namespace UsedPartsDetail {

std::unique_ptr<CatalogueCursor> lookupCursor(ExportContext& ctx) {
    return ctx.catalogue.cursor(CatalogueRoute::Query);
}

// The seven lines of a failed catalogue query.
void logSqlFailure(ExportContext& ctx, const std::exception& e, const QString& sql) {
    if (StoppedRead::is(e))
        return;
    ctx.log.append(failureLine(e));
    ctx.log.append(logDateTimeText(ctx.clock.now()) + QStringLiteral("   [error:") + Tag +
                   QStringLiteral("] Tables  not found or internal error driver . Skipping process of exporting "
                                  "tables TableUsedPartsForCars."));
    ctx.log.append(QStringLiteral("  "));
    ctx.log.append(QStringLiteral("START SQL-ERROR ========================="));
    ctx.log.append(sql);
    ctx.log.append(QStringLiteral("END SQL-ERROR ==========================="));
    ctx.log.append(QStringLiteral("  "));
}

ArticleCells articleCells(const QByteArray& opener, bool imageName, const QString& brand, const QString& code1,
                          const QString& code2, const QString& name, const QString& ean, const QString& userNumber) {
    ArticleCells c;
    c.codes = ';' + CleanCellText(ansi(brand));
    c.codes += rawOpened(opener, code1);
    c.codes += rawOpened(opener, code2);
    c.codes += TextCell(opener, userNumber);
    c.names = quoted(name);
    c.names += rawOpened(opener, ean);
    if (imageName)
        c.names += opener + TextToHex(quoteCleaned(brand) + ' ' + quoteCleaned(code2)) + '"';
    return c;
}

// The cross numbers of an article as the row carries them: in one cell or at the row's end.
QByteArray crossCells(const UsedPartsForCarsOptions& o, const CellLook& look, const QString& cross) {
    if (o.crossCell())
        return QByteArrayLiteral(";\"") + look.FormatCrossCodeCell(quoteCleaned(cross).left(30000)) + '"';
    if (o.crossAtEnd()) {
        QByteArray end = ansi(cross);
        end.replace('\n', ';').replace("\r", "");
        return ';' + end;
    }
    return {};
}

// Multi-line texts by id turned into their cells.
QHash<qint64, QByteArray> linesCells(QHash<qint64, QString>&& texts, const CellLook& look) {
    QHash<qint64, QByteArray> cells;
    cells.reserve(texts.size());
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        cells.insert(it.key(), criteriaCell(look, it.value()));
    texts.clear();
    return cells;
}

namespace {

// The texts of the articles of an id list without a sub-select per article: the article's own
// columns, then its look-up numbers and the designations of its names, grouped by the catalogue,
// so that the least of several texts is the catalogue's own choice, as in the sub-selects.
QString articleColumnsQuery(const QString& ids) {
    return QStringLiteral("SELECT TOF_ARTICLES.ART_ID, TOF_ARTICLES.ART_SUP_ID, TOF_ARTICLES.ART_ARTICLE_NR, "
                          "TOF_ARTICLES.ART_COMPLETE_DES_ID FROM TOF_ARTICLES WHERE (TOF_ARTICLES.ART_ID IN (") +
           ids + QStringLiteral("))");
}
QString articleNumbersQuery(const QString& ids, int country) {
    return QStringLiteral("SELECT TOF_ART_LOOKUP.ARL_ART_ID, TOF_ART_LOOKUP.ARL_KIND, "
                          "MIN(TOF_ART_LOOKUP.ARL_SEARCH_NUMBER), "
                          "MIN(CASE WHEN TOF_ART_LOOKUP.ARL_SORT = 1 THEN TOF_ART_LOOKUP.ARL_DISPLAY_NR END) "
                          "FROM TOF_ART_LOOKUP WHERE (TOF_ART_LOOKUP.ARL_ART_ID IN (") +
           ids + QStringLiteral(")) AND (TOF_ART_LOOKUP.ARL_KIND IN ('1','2','5')) AND ") +
           CatalogueSql::CountryTest(QStringLiteral("TOF_ART_LOOKUP.ARL_CTM"), country) +
           QStringLiteral(" GROUP BY TOF_ART_LOOKUP.ARL_ART_ID, TOF_ART_LOOKUP.ARL_KIND");
}
QString designationTextsQuery(const QString& ids, int language) {
    return QStringLiteral("SELECT TOF_DESIGNATIONS.DES_ID, MIN(TOF_DES_TEXTS.TEX_TEXT) FROM TOF_DES_TEXTS JOIN "
                          "TOF_DESIGNATIONS ON ((TOF_DES_TEXTS.TEX_ID=TOF_DESIGNATIONS.DES_TEX_ID) AND "
                          "((TOF_DESIGNATIONS.DES_LNG_ID=") +
           QString::number(language) + QStringLiteral("))) WHERE (TOF_DESIGNATIONS.DES_ID IN (") + ids +
           QStringLiteral(")) GROUP BY TOF_DESIGNATIONS.DES_ID");
}

} // namespace

const QString SuppliersQuery =
    QStringLiteral("SELECT TOF_SUPPLIERS.SUP_ID, TOF_SUPPLIERS.SUP_BRAND FROM TOF_SUPPLIERS");

namespace {

// The text of each id of the rows (id, text), the first row of an id as a scalar sub-select takes it.
void readFirstTexts(CatalogueCursor& q, const QString& sql, QHash<qint64, QString>& out) {
    for (q.open(sql); !q.atEnd(); q.next()) {
        bool ok = false;
        const qint64 id = q.row().integer(0, &ok);
        if (ok && !out.contains(id))
            out.insert(id, q.row().text(1));
    }
    q.close();
}

// What read() fills in, the cursor closed should it throw.
template <class Texts> Texts textsRead(CatalogueCursor& q, const std::function<void(Texts&)>& read) {
    Texts texts;
    try {
        read(texts);
    } catch (...) {
        closeQuietly(q);
        throw;
    }
    return texts;
}

} // namespace

// Every supplier's brand by SUP_ID.
QHash<qint64, QString> suppliersOf(CatalogueCursor& q) {
    return textsRead<QHash<qint64, QString>>(q, [&](auto& brands) { readFirstTexts(q, SuppliersQuery, brands); });
}

namespace {

// The look-up rows of an id list of the kinds the article texts take ('1', '2', '5') and of
// `crossKinds`, unsorted: SQLite gives them in the order of its walk over IX_ARL_ART_ID.
QString articleLookupRowsQuery(const QString& ids, int country, const QString& crossKinds) {
    return QStringLiteral(
               "SELECT TOF_ART_LOOKUP.ARL_ART_ID, TOF_ART_LOOKUP.ARL_KIND, TOF_ART_LOOKUP.ARL_SEARCH_NUMBER, "
               "TOF_ART_LOOKUP.ARL_DISPLAY_NR, TOF_ART_LOOKUP.ARL_SORT, TOF_ART_LOOKUP.ARL_BRA_ID "
               "FROM TOF_ART_LOOKUP WHERE (TOF_ART_LOOKUP.ARL_ART_ID IN (") +
           ids + QStringLiteral(")) AND (TOF_ART_LOOKUP.ARL_KIND IN ('1', '2', '5', ") + crossKinds +
           QStringLiteral(")) AND ") + CatalogueSql::CountryTest(QStringLiteral("TOF_ART_LOOKUP.ARL_CTM"), country);
}
const QString CrossBrandsQuery = QStringLiteral("SELECT TOF_BRANDS.BRA_ID, TOF_BRANDS.BRA_BRAND FROM TOF_BRANDS");

// The texts of the ids of rows (id, text) as UTF-8, NULL left out: a missing id reads as NULL, as
// a scalar sub-select without a row does. The ids are keys where this reads.
void readTextBytes(CatalogueCursor& q, const QString& sql, QHash<qint64, QByteArray>& out) {
    for (q.open(sql); !q.atEnd(); q.next()) {
        const CatalogueRow& r = q.row();
        bool ok = false;
        const qint64 id = r.integer(0, &ok);
        if (ok && !r.isNull(1) && !out.contains(id))
            out.insert(id, r.utf8(1).toByteArray());
    }
    q.close();
}

// The designation texts of ids (sorted, unique) in lists the catalogue takes.
void readDesignationBytes(CatalogueCursor& q, const std::vector<qint64>& ids, int language,
                          QHash<qint64, QByteArray>& out, QString& sql) {
    for (const QString& list : idLists(ids, 8192)) {
        sql = designationTextsQuery(list, language);
        readTextBytes(q, sql, out);
    }
}

// A text of a look-up, nullptr for NULL: DISTINCT tells NULL from "".
using TextRef = const QByteArray*;
TextRef textOf(const QHash<qint64, QByteArray>& texts, bool known, qint64 id) {
    if (!known)
        return nullptr;
    const auto it = texts.constFind(id);
    return it == texts.constEnd() ? nullptr : &*it;
}
bool sameText(TextRef a, TextRef b) {
    return a == b || (a && b && *a == *b);
}
// A field as the line builders see it: trimmed to one line, "" for NULL.
QString lineText(TextRef t) {
    return t ? lineField(QString::fromUtf8(*t)) : QString();
}
// The field's bytes, nullopt for NULL.
std::optional<QByteArray> fieldBytes(const CatalogueRow& r, int index) {
    return r.isNull(index) ? std::nullopt : std::optional<QByteArray>(r.utf8(index).toByteArray());
}

// The text fields of many rows kept in one block, not one allocation each: a list's rows are
// held until their texts are known.
class FieldPool {
public:
    struct Field {
        qint32 at = 0, size = -1; // -1: NULL
    };
    Field add(const CatalogueRow& r, int index) {
        if (r.isNull(index))
            return {};
        const QByteArrayView v = r.utf8(index);
        const Field f{qint32(m_bytes.size()), qint32(v.size())};
        m_bytes.append(v.data(), v.size());
        return f;
    }
    bool same(Field a, Field b) const { return a.size == b.size && (a.size < 0 || bytes(a) == bytes(b)); }
    QByteArrayView bytes(Field f) const { return QByteArrayView(m_bytes).sliced(f.at, std::max(0, f.size)); }
    // As the line builders see it: trimmed to one line, "" for NULL.
    QString lineText(Field f) const { return f.size < 0 ? QString() : lineField(QString::fromUtf8(bytes(f))); }

private:
    QByteArray m_bytes;
};

} // namespace

CrossRead crossRead(const QString& kindsList, const QHash<qint64, QByteArray>* brands, ArticleLines store) {
    CrossRead c;
    c.store = std::move(store);
    c.kindsList = kindsList;
    for (const QString& kind : kindsList.split(QStringLiteral(", ")))
        c.kinds << kind.mid(1, kind.size() - 2).toUtf8();
    c.brands = brands;
    return c;
}

namespace {

// The cross lines of an article from its look-up rows of the cross kinds in scan order, as the
// cross query gives them: the first row of each (number, brand text), then ordered by kind (as
// text) and brand id, NULL first, keeping the scan order of ties as SQLite's sorter does.
struct CrossRow {
    qint64 art = 0;
    FieldPool::Field kind, number;
    qint64 bra = 0;
    bool hasBra = false;
    TextRef brand = nullptr;
};
QString crossLinesOf(const CrossRow* begin, const CrossRow* end, const FieldPool& pool,
                     QHash<qint64, QString>& brandFields) {
    std::vector<const CrossRow*> kept;
    kept.reserve(size_t(end - begin));
    for (const CrossRow* r = begin; r != end; ++r) {
        const bool seen = std::any_of(kept.begin(), kept.end(), [&](const CrossRow* k) {
            return pool.same(k->number, r->number) && sameText(k->brand, r->brand);
        });
        if (!seen)
            kept.push_back(r);
    }
    std::stable_sort(kept.begin(), kept.end(), [&](const CrossRow* a, const CrossRow* b) {
        const QByteArrayView ka = pool.bytes(a->kind), kb = pool.bytes(b->kind);
        if (ka != kb)
            return std::string_view(ka.data(), size_t(ka.size())) < std::string_view(kb.data(), size_t(kb.size()));
        if (a->hasBra != b->hasBra)
            return !a->hasBra;
        return a->hasBra && a->bra < b->bra;
    });
    QString lines;
    for (const CrossRow* r : kept) {
        QString brand;
        if (r->brand) {
            auto it = brandFields.find(r->bra);
            if (it == brandFields.end())
                it = brandFields.insert(r->bra, lineText(r->brand));
            brand = *it;
        }
        lines += crossLine(brand, pool.lineText(r->number));
    }
    return lines;
}

// The numbers of the article texts (the least code and EAN, the least user number in first
// place) and the cross lines of `cross`, from one read of the look-up rows. The least is taken
// over UTF-8 bytes, which order as SQLite's BINARY compares texts.
struct ArticleNumbers {
    std::array<std::optional<QByteArray>, 3> least; // code, EAN, user number
};
void readLookupRows(CatalogueCursor& q, const QString& ids, int country, CrossRead& cross,
                    QHash<qint64, ArticleNumbers>& numbers, QString& sql) {
    const auto keepLeast = [](std::optional<QByteArray>& least, const CatalogueRow& r, int index) {
        if (r.isNull(index))
            return;
        const QByteArrayView v = r.utf8(index);
        if (!least ||
            std::string_view(v.data(), size_t(v.size())) < std::string_view(least->constData(), size_t(least->size())))
            least = v.toByteArray();
    };
    std::vector<CrossRow> crossRows;
    FieldPool pool;
    sql = articleLookupRowsQuery(ids, country, cross.kindsList);
    for (q.open(sql); !q.atEnd(); q.next()) {
        const CatalogueRow& r = q.row();
        bool ok = false;
        const qint64 art = r.integer(0, &ok);
        if (!ok)
            continue;
        const QByteArrayView kind = r.utf8(1);
        if (kind == "1" || kind == "5") {
            keepLeast(numbers[art].least[kind == "1" ? 0 : 1], r, 2);
        } else if (kind == "2") {
            bool sortOk = false;
            if (r.integer(4, &sortOk) == 1 && sortOk)
                keepLeast(numbers[art].least[2], r, 3);
        }
        if (!cross.kinds.contains(kind))
            continue;
        CrossRow c;
        c.art = art;
        c.kind = pool.add(r, 1);
        c.number = pool.add(r, 2);
        c.bra = r.integer(5, &c.hasBra);
        c.brand = textOf(*cross.brands, c.hasBra, c.bra);
        crossRows.push_back(c);
    }
    q.close();
    // Walked by article, in scan order within each.
    std::stable_sort(crossRows.begin(), crossRows.end(),
                     [](const CrossRow& a, const CrossRow& b) { return a.art < b.art; });
    QHash<qint64, QString> brandFields;
    for (size_t i = 0, first = 0; i < crossRows.size(); ++i) {
        if (i + 1 == crossRows.size() || crossRows[i + 1].art != crossRows[i].art) {
            cross.store(crossRows[i].art, crossLinesOf(&crossRows[first], &crossRows[i] + 1, pool, brandFields));
            first = i + 1;
        }
    }
}

// The texts of the articles of an id list; `sql` is the query under way, for a failure. With
// `cross`, the numbers come from one read of the look-up rows that gives the cross lines too.
QHash<qint64, UsedPartsArticleTexts> articleTexts(CatalogueCursor& q, const QString& ids,
                                                  const QHash<qint64, QString>& suppliers, int language, int country,
                                                  QString& sql, CrossRead* cross = nullptr) {
    struct Texts {
        qint64 supplier = -1, designation = -1;
        QString number;
    };
    QHash<qint64, Texts> texts;
    std::vector<qint64> designations;
    sql = articleColumnsQuery(ids);
    for (q.open(sql); !q.atEnd(); q.next()) {
        const CatalogueRow& r = q.row();
        bool ok = false;
        const qint64 art = r.integer(0, &ok);
        if (!ok || texts.contains(art))
            continue;
        Texts& t = texts[art];
        bool supplier = false, designation = false;
        const qint64 sup = r.integer(1, &supplier);
        const qint64 des = r.integer(3, &designation);
        t.supplier = supplier ? sup : -1;
        t.designation = designation ? des : -1;
        t.number = r.text(2);
        if (designation)
            designations.push_back(des);
    }
    q.close();
    QHash<qint64, ArticleNumbers> numbers;
    if (cross) {
        readLookupRows(q, ids, country, *cross, numbers, sql);
    } else {
        sql = articleNumbersQuery(ids, country);
        for (q.open(sql); !q.atEnd(); q.next()) {
            const CatalogueRow& r = q.row();
            bool ok = false;
            const qint64 art = r.integer(0, &ok);
            if (!ok || !texts.contains(art))
                continue;
            const QString kind = trimmedField(r.text(1));
            if (kind == QLatin1String("1"))
                numbers[art].least[0] = fieldBytes(r, 2);
            else if (kind == QLatin1String("5"))
                numbers[art].least[1] = fieldBytes(r, 2);
            else if (kind == QLatin1String("2"))
                numbers[art].least[2] = fieldBytes(r, 3);
        }
        q.close();
    }
    std::sort(designations.begin(), designations.end());
    designations.erase(std::unique(designations.begin(), designations.end()), designations.end());
    QHash<qint64, QByteArray> names;
    readDesignationBytes(q, designations, language, names, sql);
    QHash<qint64, UsedPartsArticleTexts> out;
    out.reserve(texts.size());
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const Texts& t = it.value();
        const ArticleNumbers n = numbers.value(it.key());
        const auto text = [](const std::optional<QByteArray>& b) { return b ? QString::fromUtf8(*b) : QString(); };
        out.insert(it.key(), {suppliers.value(t.supplier), text(n.least[0]), t.number,
                              QString::fromUtf8(names.value(t.designation)), text(n.least[1]), text(n.least[2])});
    }
    return out;
}

} // namespace

// The criteria lines of the articles of an id list by article, as articleCriteriaQuery() read
// line by line gives them: its rows with ids in place of the designation texts, the texts read
// once for the list. Its DISTINCT is over ids, finer than the query's over texts: a row whose
// texts equal an earlier row's of its article is dropped. Equal texts hold an equal ACR_SORT and
// SQLite's sorter keeps the scan order of equal keys, so that earlier row is the one the query
// keeps and stands in the same run of equal sorts.
void criteriaTexts(CatalogueCursor& q, const QString& ids, int language, int country, QString& sql,
                   const ArticleLines& store) {
    struct Row {
        qint64 art = 0;
        FieldPool::Field value, kv, sort;
        qint64 des[3] = {0, 0, 0}; // name, unit, key value text
        bool hasDes[3] = {false, false, false};
    };
    std::vector<Row> rows;
    FieldPool pool;
    std::vector<qint64> designations;
    sql = articleCriteriaIdsQuery(ids, country);
    for (q.open(sql); !q.atEnd(); q.next()) {
        const CatalogueRow& r = q.row();
        Row row;
        bool ok = false;
        row.art = r.integer(0, &ok);
        if (!ok)
            continue;
        row.value = pool.add(r, 1);
        row.kv = pool.add(r, 2);
        row.des[0] = r.integer(3, &row.hasDes[0]);
        row.des[1] = r.integer(4, &row.hasDes[1]);
        if (!r.isNull(5) && r.utf8(5) == "K")
            row.des[2] = r.integer(2, &row.hasDes[2]);
        row.sort = pool.add(r, 6);
        for (int i = 0; i < 3; ++i)
            if (row.hasDes[i])
                designations.push_back(row.des[i]);
        rows.push_back(row);
    }
    q.close();
    std::sort(designations.begin(), designations.end());
    designations.erase(std::unique(designations.begin(), designations.end()), designations.end());
    QHash<qint64, QByteArray> texts;
    readDesignationBytes(q, designations, language, texts, sql);
    QHash<qint64, QString> fields; // lineText() of each designation
    const auto field = [&](const Row& row, int i) {
        if (!row.hasDes[i])
            return QString();
        auto it = fields.find(row.des[i]);
        if (it == fields.end())
            it = fields.insert(row.des[i], lineText(textOf(texts, true, row.des[i])));
        return *it;
    };
    const auto sameTexts = [&](const Row& a, const Row& b) {
        if (!pool.same(a.value, b.value) || !pool.same(a.kv, b.kv))
            return false;
        for (int i = 0; i < 3; ++i)
            if (!sameText(textOf(texts, a.hasDes[i], a.des[i]), textOf(texts, b.hasDes[i], b.des[i])))
                return false;
        return true;
    };
    QString lines;
    std::vector<const Row*> run; // the rows kept of the article's current sort
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (i > 0 && (row.art != rows[i - 1].art || !pool.same(row.sort, rows[i - 1].sort)))
            run.clear();
        if (std::none_of(run.begin(), run.end(), [&](const Row* k) { return sameTexts(*k, row); })) {
            run.push_back(&row);
            lines += criteriaLine(field(row, 0), field(row, 1), pool.lineText(row.value), pool.lineText(row.kv),
                                  field(row, 2));
        }
        // The query's ORDER BY keeps an article's rows together.
        if (i + 1 == rows.size() || rows[i + 1].art != row.art) {
            store(row.art, lines);
            lines.clear();
        }
    }
}

// The cells of the articles of an id list into b.articles; with `cross`, its lines from the same
// read.
void readArticleTexts(BrandLookups& b, CatalogueCursor& q, const QString& ids, int language, int country,
                      const QByteArray& opener, bool imageName, QString& sql, CrossRead* cross) {
    const QHash<qint64, UsedPartsArticleTexts> texts =
        articleTexts(q, ids, *b.suppliers, language, country, sql, cross);
    b.articles.reserve(texts.size());
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const UsedPartsArticleTexts& t = it.value();
        b.articles.insert(it.key(),
                          articleCells(opener, imageName, trimmedField(t[0]), trimmedField(t[1]), trimmedField(t[2]),
                                       trimmedField(t[3]), trimmedField(t[4]), trimmedField(t[5])));
    }
}

// Moves the article texts, criteria and cross numbers of b into one entry per article, each with
// its price in b; done where the look-ups were read, off the thread that builds the rows.
void joinArticles(BrandLookups& b, QHash<qint64, ArticleEntry>& entries) {
    entries.reserve(entries.size() + std::max({b.articles.size(), b.criteria.size(), b.cross.size()}));
    const auto join = [&](qint64 art, const ArticleCells* texts, const QByteArray* criteria, const QByteArray* cross) {
        const auto it = entries.find(art);
        ArticleEntry& e = it != entries.end() ? *it : entries[art];
        if (it == entries.end())
            e.price = b.prices.price(art);
        // An article met again keeps what it had of the kinds it is not given now.
        const ArticleEntry old = e;
        e.set(texts ? QByteArrayView(texts->codes) : old.codesCell(),
              texts ? QByteArrayView(texts->names) : old.namesCell(),
              criteria ? QByteArrayView(*criteria) : old.criteriaCell(),
              cross ? QByteArrayView(*cross) : old.crossCell());
        e.texts = e.texts || texts;
        e.hasCriteria = e.hasCriteria || criteria;
        e.hasCross = e.hasCross || cross;
    };
    const auto find = [](const QHash<qint64, QByteArray>& h, qint64 art) -> const QByteArray* {
        const auto it = h.constFind(art);
        return it == h.constEnd() ? nullptr : &*it;
    };
    for (auto it = b.articles.cbegin(); it != b.articles.cend(); ++it)
        join(it.key(), &it.value(), find(b.criteria, it.key()), find(b.cross, it.key()));
    for (auto it = b.criteria.cbegin(); it != b.criteria.cend(); ++it)
        if (!b.articles.contains(it.key()))
            join(it.key(), nullptr, &it.value(), find(b.cross, it.key()));
    for (auto it = b.cross.cbegin(); it != b.cross.cend(); ++it)
        if (!b.articles.contains(it.key()) && !b.criteria.contains(it.key()))
            join(it.key(), nullptr, nullptr, &it.value());
    b.articles.clear();
    b.criteria.clear();
    b.cross.clear();
}

} // namespace UsedPartsDetail

using namespace UsedPartsDetail;

QHash<qint64, QString> usedPartsSuppliers(CatalogueCursor& q) {
    return suppliersOf(q);
}

QHash<qint64, QByteArray> usedPartsCrossBrands(CatalogueCursor& q) {
    return textsRead<QHash<qint64, QByteArray>>(q, [&](auto& brands) { readTextBytes(q, CrossBrandsQuery, brands); });
}

UsedPartsArticleLookups readUsedPartsArticleLookups(CatalogueCursor& q, const QString& ids,
                                                    const QHash<qint64, QString>& suppliers,
                                                    const QHash<qint64, QByteArray>& brands, int language, int country,
                                                    const QString& crossKinds) {
    UsedPartsArticleLookups l;
    CrossRead cross = crossRead(crossKinds, &brands, [&](qint64 art, const QString& lines) { l.cross[art] += lines; });
    QString sql;
    l.texts = articleTexts(q, ids, suppliers, language, country, sql, &cross);
    return l;
}

QHash<qint64, QString> readUsedPartsCriteria(CatalogueCursor& q, const QString& ids, int language, int country) {
    QHash<qint64, QString> lines;
    QString sql;
    criteriaTexts(q, ids, language, country, sql, [&](qint64 art, const QString& l) { lines[art] += l; });
    return lines;
}

QHash<qint64, UsedPartsArticleTexts> readUsedPartsArticleTexts(CatalogueCursor& q, const QString& ids,
                                                               const QHash<qint64, QString>& suppliers, int language,
                                                               int country) {
    QString sql;
    return articleTexts(q, ids, suppliers, language, country, sql);
}
