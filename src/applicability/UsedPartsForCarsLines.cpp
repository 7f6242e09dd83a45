/*
 * Builds the row lines of a brand in two stages. On a reader, readStep() gets the brand's ids and
 * look-ups, makes each row's cells after the vehicle's into BrandLines and adds the line's index
 * to the row as a last field. The thread that writes the rows then takes this over in
 * startBrand(), makes the cells of each type once in startType(), and row() joins the two. Where
 * no such step came with the row, startBrand() reads the look-ups itself and row() calls
 * articleLine() directly. prepare() comes before all of these, as it makes the blank cells and the
 * extra cursors they use.
 */
#include "applicability/UsedPartsForCarsState.h"

#include "applicability/CataloguePrices.h"
#include "applicability/VehicleInfo.h"
#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CursorJobs.h"
#include "catalogue/ReadStop.h"
#include "catalogue/ReaderStep.h"
#include "catalogue/WindowRows.h"
#include "export/TextCell.h"
#include "export/VehicleTypeTechInfo.h"
#include "export/engine/ExportContext.h"
#include "export/engine/TableExport.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"
#include "run/IdFilter.h"
#include "run/RunControl.h"

#include <charconv>
#include <exception>
#include <limits>
#include <optional>
#include <vector>

// The lines of the parts-for-cars table: a brand's step on its reader, the brand's start, and each
// row's line.

namespace UsedPartsDetail {

namespace {

// Rows whose lines a reader builds between two looks at its reads' stop (which its cursor jobs
// read under too): a few milliseconds' work, where a big brand's lines take seconds.
constexpr size_t StopTestRows = 4096;

// The field as the row writes it and as an integer, where it is one: its plain digits without a
// text made, else its trimmed text.
std::optional<int> intField(const CatalogueRow& r, int index, QByteArray* text) {
    // The text is filled even when no integer is returned: 3000000000 is a plain integer beyond
    // int, so the row still shows its digits but no look-up is made with it.
    qint64 v = 0;
    if (plainInteger(r, index, v)) {
        if (text) {
            // The longest qint64 is 20 characters with its sign, so the conversion cannot run out
            // of room.
            char digits[24];
            const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, v);
            *text = QByteArray(digits, end.ptr - digits);
        }
        if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
            return std::nullopt;
        return int(v);
    }
    // A text such as "007" is not plain, and is written with its zeros as it stands.
    const QString s = trimmedField(r.text(index));
    if (text)
        *text = ansi(s);
    return parseInteger(s);
}

// The ids of the rows, when every field of each is a plain integer.
bool idsOf(const WindowRows& rows, std::vector<UsedPartsIds>& ids) {
    ids.clear();
    ids.reserve(size_t(rows.size()));
    WindowRows::Row r(rows);
    for (int k = 0; k < rows.size(); ++k) {
        r.moveTo(k);
        UsedPartsIds row;
        if (r.fieldCount() != int(row.size()))
            return false;
        for (int i = 0; i < int(row.size()); ++i) {
            // One field that is not plain sends the whole brand through its rows as read, since
            // ids kept as integers could not give back the field's own text.
            if (!plainInteger(r, i, row[size_t(i)])) {
                ids.clear();
                return false;
            }
        }
        ids.push_back(row);
    }
    return true;
}

// A row of the brand with the index of its line after its own fields.
class LinedRow final : public CatalogueRow {
public:
    LinedRow(const CatalogueRow& r, std::optional<qint64> line) : m_r(r), m_line(line) {}
    int fieldCount() const override { return m_r.fieldCount() + 1; }
    QByteArray fieldName(int index) const override {
        return index < m_r.fieldCount() ? m_r.fieldName(index) : QByteArrayLiteral("QVR_LINE");
    }
    // A null index is how a row says that it writes no line; row() tests for it before it asks for
    // the integer.
    bool isNull(int index) const override { return index < m_r.fieldCount() ? m_r.isNull(index) : !m_line; }
    QByteArrayView utf8(int index) const override {
        if (index < m_r.fieldCount())
            return m_r.utf8(index);
        m_text = m_line ? QByteArray::number(*m_line) : QByteArray();
        return m_text;
    }
    bool heldInteger(int index, qint64& value) const override {
        if (index < m_r.fieldCount())
            return m_r.heldInteger(index, value);
        if (m_line)
            value = *m_line;
        return m_line.has_value();
    }

private:
    const CatalogueRow& m_r;
    std::optional<qint64> m_line;
    mutable QByteArray m_text;
};

} // namespace

// Adds a line and returns its index, counting from 0. A block is never filled beyond what it
// reserved, so its bytes do not move and views from at() stay good while lines are added. A line
// longer than BlockBytes gets a block of its own size.
qint64 BrandLines::add(QByteArrayView cells) {
    if (m_blocks.empty() || m_blocks.back().size() + cells.size() > m_blocks.back().capacity()) {
        m_blocks.emplace_back();
        m_blocks.back().reserve(std::max(BlockBytes, cells.size()));
    }
    QByteArray& block = m_blocks.back();
    m_refs.push_back({quint32(m_blocks.size() - 1), quint32(block.size()), quint32(cells.size())});
    block.append(cells);
    return qint64(m_refs.size()) - 1;
}

// Frees the blocks before the one that holds this line, so lines must be asked for in rising
// order. The walk back ends at the first block already freed: a line in block 3 frees 2, 1 and 0,
// and the next line of block 3 stops at once at block 2.
void BrandLines::releaseBefore(qint64 index) {
    const quint32 block = m_refs.at(size_t(index)).block;
    for (quint32 k = block; k > 0 && !m_blocks[k - 1].isNull(); --k)
        m_blocks[k - 1] = QByteArray();
}

// Takes the other's blocks without copying their bytes. Its block numbers move up by the count
// held here, and its line n becomes the line n plus the old size() of this one; readStep() moves
// its indexes by the same amount.
void BrandLines::append(BrandLines&& other) {
    const quint32 shift = quint32(m_blocks.size());
    for (QByteArray& block : other.m_blocks)
        m_blocks.push_back(std::move(block));
    m_refs.reserve(m_refs.size() + other.m_refs.size());
    for (const Ref& r : other.m_refs)
        m_refs.push_back({r.block + shift, r.offset, r.size});
    other = BrandLines();
}

// The view points into the block: copy it before releaseBefore() is called for a line of a later
// block.
QByteArrayView BrandLines::at(qint64 index) const {
    const Ref& r = m_refs.at(size_t(index));
    return QByteArrayView(m_blocks[r.block]).sliced(r.offset, r.size);
}

void UsedPartsState::prepare(const ExportContext& ctx) {
    opener = TextCellOpener(ctx);
    look = ctx.look;
    sqliteOrders = false;
    try {
        sqliteOrders = ctx.catalogueReaders > 1 && ctx.catalogue.connection().isSqlite();
    } catch (const std::exception&) {
        // A catalogue that cannot say is read in the orders it gives.
    }
    // The step's own cursor counts as one reader, so with four readers three more are opened.
    // Getting fewer is no failure: the work is shared among those there are.
    while (int(lookupCursors.size()) + 1 < ctx.catalogueReaders) {
        std::unique_ptr<CatalogueCursor> c = ctx.catalogue.readerCursor();
        if (!c)
            break;
        lookupCursors.push_back(std::move(c));
    }
    // Blank cells for rows whose look-up finds nothing, so that every column keeps its place. They
    // are made with the opener and look set above, which must come first.
    noArticle = articleCells(opener, o.imageName, {}, {}, {}, {}, {}, {});
    noCross = crossCells(o, look, QString());
    noLines = criteriaCell(look, QString());
    noGenericArticle = quoted({}) + quoted({}) + quoted({}) + quoted({});
}

// Gives the brand's ids, with `read` telling whether they can be used: an empty list with `read`
// true is a brand without rows, while with `read` false the caller must take the step's own rows.
std::vector<UsedPartsIds> UsedPartsState::scanBrand(qint64 mfaId, CatalogueCursor& q, QByteArrayList& names,
                                                    bool& read) {
    read = false;
    try {
        if (!scansLinkages(q, mfaId, country))
            return {};
        // On SQLite the pass is parted by the linkage table's rows, read side by side.
        const QString whole = usedPartsBrandIdsScanQuery(o, filters, mfaId, country);
        QStringList sqls;
        // Two ranges are asked for per cursor: three extra cursors and q make four, so eight
        // ranges. Each range is a piece of text put after the same query.
        if (sqliteOrders && !lookupCursors.empty())
            for (const QString& range : linkageRowRanges(q, int(lookupCursors.size() + 1) * 2))
                sqls << whole + range;
        if (sqls.isEmpty())
            sqls << whole;
        std::vector<std::vector<UsedPartsIds>> parts(size_t(sqls.size()));
        std::vector<QByteArrayList> partNames(parts.size());
        // Chars and not bools: a vector of bools packs its items into shared words, and jobs
        // writing neighbouring items at once would then race.
        std::vector<char> plain(parts.size(), 0);
        std::vector<CursorJob> jobs;
        for (size_t i = 0; i < parts.size(); ++i)
            jobs.push_back([&, i](CatalogueCursor& c) {
                try {
                    plain[i] = readUsedPartsBrandIds(c, sqls[qsizetype(i)], parts[i], partNames[i]);
                } catch (...) {
                    // The cursor is closed before the failure goes on, because it is used again
                    // for later reads.
                    closeQuietly(c);
                    throw;
                }
            });
        std::vector<CatalogueCursor*> cursors{&q};
        for (const std::unique_ptr<CatalogueCursor>& c : lookupCursors)
            cursors.push_back(c.get());
        // One failed part gives up the whole scan, as a brand with some of its rows missing would
        // look complete.
        for (const std::exception_ptr& e : runCursorJobs(jobs, cursors))
            if (e)
                return {};
        std::vector<UsedPartsIds> ids;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (!plain[i])
                return {};
            if (names.isEmpty())
                names = partNames[i];
            ids.insert(ids.end(), parts[i].begin(), parts[i].end());
            parts[i] = {};
        }
        // The ranges' rows come one range after another and two ranges may give the same four ids.
        // Sorting by type, generic article, article and linkage brings equal keys together, which
        // articleLine() needs to see a repeat, since it compares with the row before only.
        if (parts.size() > 1) {
            std::sort(ids.begin(), ids.end());
            ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        }
        read = true;
        return ids;
    } catch (...) {
        // The rows are read as the step's text gives them, so that it fails as it always did.
        closeQuietly(q);
        return {};
    }
}

// Runs on a reader and returns the brand's look-ups and lines for startBrand(), or an empty value
// when the read was stopped midway.
std::any UsedPartsState::readStep(qint64 mfaId, ReaderStep& step) {
    CatalogueCursor& q = step.cursor();
    QByteArrayList names;
    bool scanned = false;
    std::vector<UsedPartsIds> ids = scanBrand(mfaId, q, names, scanned);
    const WindowRows* textRows = scanned ? nullptr : &step.rows();
    const bool known = scanned || idsOf(*textRows, ids);
    auto out = std::make_shared<BrandStep>();
    BrandLookups& b = out->lookups;
    b.mfaId = mfaId;
    readBrand(b, q, known ? &ids : nullptr);
    // A failed brand writes nothing: its rows go through without lines.
    const bool failed = b.textsError || b.termsError;
    // Each row's line, -1 where it writes none. Rows of plain ids are built in ranges side by side
    // on the threads of the reader's connections, each range starting from its row before's key.
    std::vector<qint64> lineOf;
    if (known && !failed) {
        const size_t n = ids.size();
        std::vector<CatalogueCursor*> cursors = readerCursors(q);
        // A range has at least 16 rows, unless the brand itself has fewer: 100 rows on eight
        // cursors make 6 ranges, and 10 rows make one.
        const size_t ranges = std::max<size_t>(1, std::min(cursors.size(), n / 16));
        std::vector<BrandLines> parts(ranges);
        lineOf.assign(n, -1);
        std::vector<CursorJob> jobs;
        for (size_t j = 0; j < ranges; ++j) {
            // The bounds meet without gap or overlap: 100 rows in 6 ranges give 0 to 16, 16 to 33,
            // and so on to 83 to 100.
            const size_t from = n * j / ranges, to = n * (j + 1) / ranges;
            jobs.push_back([&, j, from, to](CatalogueCursor&) {
                RowKey last;
                QByteArray line;
                // Sets `last` as if the rows before had been built here, so that a key running
                // over the bound is not written twice. Rows whose type is no int are passed over,
                // because articleLine() leaves `last` alone for them. The line made here is thrown
                // away.
                for (size_t k = from; k > 0; --k) {
                    if (intField(IdsRow(names, ids[k - 1]), 0, nullptr)) {
                        articleLine(b, IdsRow(names, ids[k - 1]), last, line);
                        break;
                    }
                }
                for (size_t k = from; k < to; ++k) {
                    if (k % StopTestRows == 0 && ReadStop::threadStopped())
                        return;
                    line.clear();
                    // The index counts within this range's own part for now. Each job writes only
                    // its own part and its own stretch of lineOf, so no lock is needed.
                    if (articleLine(b, IdsRow(names, ids[k]), last, line))
                        lineOf[k] = parts[j].add(line);
                }
            });
        }
        for (const std::exception_ptr& e : runCursorJobs(jobs, cursors))
            if (e)
                std::rethrow_exception(e);
        // A stopped job returns early without an error, so its rows would pass for rows without a
        // line; the whole step is given up instead.
        if (ReadStop::threadStopped())
            return {};
        for (size_t j = 0; j < ranges; ++j) {
            const qint64 shift = out->lines.size();
            for (size_t k = n * j / ranges, to = n * (j + 1) / ranges; k < to; ++k)
                if (lineOf[k] >= 0)
                    lineOf[k] += shift;
            out->lines.append(std::move(parts[j]));
        }
    }
    WindowRows lined;
    RowKey last;
    QByteArray line;
    size_t row = 0;
    // Must be called once per row in the order of lineOf, as `row` is the place in it. It returns
    // false when the read was stopped.
    const auto add = [&](const CatalogueRow& r) {
        if (row % StopTestRows == 0 && ReadStop::threadStopped())
            return false;
        std::optional<qint64> index;
        // lineOf is empty when the brand failed or its ids are not plain. In the second case the
        // lines are built here one after another, with `last` carried from row to row.
        if (!lineOf.empty()) {
            if (lineOf[row] >= 0)
                index = lineOf[row];
        } else if (!failed) {
            line.clear();
            if (articleLine(b, r, last, line))
                index = out->lines.add(line);
        }
        ++row;
        lined.append(LinedRow(r, index));
        return true;
    };
    if (scanned) {
        lined.reserve(int(ids.size()), int(std::tuple_size_v<UsedPartsIds>) + 1);
        for (const UsedPartsIds& i : ids)
            if (!add(IdsRow(names, i)))
                return {};
    } else {
        lined.reserve(textRows->size(), 5);
        WindowRows::Row r(*textRows);
        for (int k = 0; k < textRows->size(); ++k) {
            r.moveTo(k);
            if (!add(r))
                return {};
        }
    }
    ids = {};
    // textRows points at the rows being replaced, so it must not be used from here on.
    step.setRows(std::move(lined));
    // The window thread needs only the brand's vehicles and failures from now on.
    b.entries = {};
    b.terms = {};
    b.prices = {};
    b.genericArticles.reset();
    return out;
}

void UsedPartsState::dropBrand() {
    // Asked before the members are reset, since afterwards nothing shows that a reader's memory
    // was held.
    const bool held = linesBuilt || !brand.entries.parts.empty();
    brand = {};
    lines = {};
    vehicleCells = {};
    lastKey = {};
    linesBuilt = false;
    // Its cells were made on a reader: their memory goes back now, not only when the same
    // thread allocates again.
    if (held)
        trimWorkingSet();
}

void UsedPartsState::startBrand(qint64 mfaId, TableRow& t) {
    typId = -1;
    // The brand before is done: its look-ups go before this one's are taken.
    dropBrand();
    BrandLookups b;
    bool built = false;
    // The pointer form of the cast gives null, not an exception, when the row carries no step; the
    // brand is then read here on the table's own cursor.
    if (auto* step = std::any_cast<std::shared_ptr<BrandStep>>(&t.lookups); step && *step) {
        b = std::move((*step)->lookups);
        lines = std::move((*step)->lines);
        t.lookups.reset();
        built = true;
    } else {
        b.mfaId = mfaId;
        readBrand(b, cursor(t.ctx), nullptr);
    }
    // The queries are counted here for both ways, also when a reader made them.
    if (o.cross && o.anyCrossKind())
        ++counters->lookupQueries;
    if (o.criteria)
        ++counters->lookupQueries;
    t.ctx.run.processEvents();
    if (o.termsOfUse)
        ++counters->lookupQueries;
    if (o.carInfo)
        counters->lookupQueries += 2;
    counters->lookupQueries += 2;
    brand = std::move(b);
    linesBuilt = built;
    if (brand.pricesError && !pricesFailureTold) {
        // Told once, as the load of all prices tells its failure.
        pricesFailureTold = true;
        try {
            std::rethrow_exception(brand.pricesError);
        } catch (const std::exception& e) {
            if (!StoppedRead::is(e))
                t.ctx.log.append(failureLine(e));
        } catch (...) {
        }
    }
    brandFailed = false;
    if (brand.textsError) {
        try {
            std::rethrow_exception(brand.textsError);
        } catch (const std::exception& e) {
            // A catalogue error carries the text of its own query; for others the text noted
            // during the read is logged.
            const auto* ce = dynamic_cast<const CatalogueError*>(&e);
            logSqlFailure(t.ctx, e, ce ? ce->sql() : brand.textsSql);
        } catch (...) {
        }
        // Makes startType() skip each type of the brand, so none of its rows is written.
        brandFailed = true;
    } else if (brand.termsError) {
        // The brand's lines are dropped, as a type's are when its query fails.
        try {
            std::rethrow_exception(brand.termsError);
        } catch (const std::exception& e) {
            const auto* ce = dynamic_cast<const CatalogueError*>(&e);
            logSqlFailure(t.ctx, e, ce ? ce->sql() : brand.linkages);
        } catch (...) {
        }
        brandFailed = true;
    }
}

void UsedPartsState::startType(qint64 typ, TableRow& t) {
    // Set before the type is judged, so that the further rows of a skipped type do not judge it
    // again.
    typId = typ;
    vehicleCells.clear();
    const auto found = brand.vehicles.constFind(typ);
    const IdFilter& listed = t.ctx.ids.typ;
    typeSkipped = brandFailed || found == brand.vehicles.constEnd() || (listed.loaded() && listed.refuses(typ));
    if (typeSkipped)
        return;
    ++counters->types;
    const VehicleFields& v = *found;
    // The first cell has no separator before it, as it opens the line; the cells after it bring
    // their own. The result is reused for each row of the type.
    vehicleCells = ansi(v[0]);
    vehicleCells += quoted(v[1]);
    vehicleCells += TextCell(opener, v[2]);
    vehicleCells += TextCell(opener, v[3]);
    vehicleCells += quoted(v[4]);
    for (int i = 5; i <= 9; ++i)
        vehicleCells += bare(v[size_t(i)]);
    if (o.carInfo)
        vehicleCells += criteriaCell(look, brand.vehicleInfo.text(typ, {v[10], v[11], v[12], v[13], v[14]},
                                                                  t.ctx.windowLanguage(), t.ctx.log, Tag));
}

std::optional<QByteArray> UsedPartsState::row(const CatalogueRow& r, TableRow& t) {
    const std::optional<int> typ = intField(r, 0, nullptr);
    if (!typ)
        return std::nullopt;
    if (*typ != typId)
        startType(*typ, t);
    if (typeSkipped)
        return std::nullopt;
    QByteArray line;
    if (linesBuilt) {
        const int last = r.fieldCount() - 1;
        if (r.isNull(last))
            return std::nullopt;
        const qint64 index = r.integer(last);
        const QByteArrayView cells = lines.at(index);
        line.reserve(vehicleCells.size() + cells.size());
        // The cells are copied before releaseBefore(), and the index only rises from row to row,
        // as that call needs.
        line += vehicleCells;
        line += cells;
        lines.releaseBefore(index);
        ++counters->rowsBuiltOnReaders;
        return line;
    }
    line.reserve(1024);
    line += vehicleCells;
    if (!articleLine(brand, r, lastKey, line))
        return std::nullopt;
    return line;
}

// Appends the cells after the vehicle's and returns true, or returns false with the line untouched
// when the type is no int or the key repeats. It changes nothing but `last` and `line`, so several
// threads can share one `b` as long as each has its own two.
bool UsedPartsState::articleLine(const BrandLookups& b, const CatalogueRow& r, RowKey& last, QByteArray& line) const {
    RowKey key;
    key.typ = intField(r, 0, nullptr);
    if (!key.typ)
        return false;
    key.set = true;
    // Plain ids are kept as integers, which spares making two texts for each row; the texts are
    // read only when one of the two is not plain.
    key.plain = plainInteger(r, 1, key.ga) && plainInteger(r, 2, key.art);
    if (!key.plain) {
        intField(r, 1, &key.gaText);
        intField(r, 2, &key.artText);
    }
    // Further linkages of the article to the type under one generic article: the first one only
    // (rows of one type, generic article and article come together).
    if (key == last)
        return false;
    last = std::move(key);
    QByteArray gaText, artText;
    const std::optional<int> gaId = intField(r, 1, &gaText);
    const std::optional<int> artId = intField(r, 2, &artText);
    const QByteArray& art = artText;
    const QByteArray& ga = gaText;
    const std::optional<int> la = o.termsOfUse ? intField(r, 3, nullptr) : std::nullopt;
    const ArticleEntry* e = artId ? b.entries.find(*artId) : nullptr;
    const bool texts = e && e->texts;
    line += ';';
    line += art;
    line += texts ? e->codesCell() : QByteArrayView(noArticle.codes);
    // The order of the tests matters: no usable id gives an empty cell, then the run's own price
    // table answers if prices are not read per brand. Otherwise an id above the limit is empty,
    // and the entry's price comes before the brand's table. An entry without a price holds -1,
    // which priceText() turns into an empty cell.
    if (o.prices)
        line += quoted(!artId                                 ? QString()
                       : !pricesPerBrand                      ? PriceText(*prices, *artId)
                       : *artId > prices->MaxPRI_ART_ID       ? QString()
                       : e                                    ? priceText(e->price)
                                                              : priceText(b.prices.price(*artId)));
    line += texts ? e->namesCell() : QByteArrayView(noArticle.names);
    if (o.criteria)
        line += e && e->hasCriteria ? e->criteriaCell() : QByteArrayView(noLines);
    if (o.termsOfUse) {
        const auto it = la ? b.terms.constFind(*la) : b.terms.constEnd();
        line += it == b.terms.constEnd() ? noLines : *it;
    }
    // Chosen once and written in one of two places, by the options: before the generic article or
    // at the row's end.
    const QByteArrayView cross = o.cross && e && e->hasCross ? e->crossCell() : QByteArrayView(noCross);
    if (o.crossCell())
        line += cross;
    line += ';';
    line += ga;
    const QHash<qint64, QByteArray>* gas = b.genericArticles.get();
    // Without a table or an id the iterator is a blank one, so the next line tests both again
    // before it compares or reads it.
    const auto foundGa = gas && gaId ? gas->constFind(*gaId) : QHash<qint64, QByteArray>::const_iterator();
    line += gas && gaId && foundGa != gas->constEnd() ? *foundGa : noGenericArticle;
    if (o.crossAtEnd())
        line += cross;
    return true;
}

} // namespace UsedPartsDetail
