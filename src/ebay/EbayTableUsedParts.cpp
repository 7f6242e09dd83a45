#include "ebay/EbayTableUsedParts.h"

#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSql.h"
#include "catalogue/CursorJobs.h"
#include "common/TextHelpers.h"
#include "ebay/EbayCatalogue.h"
#include "ebay/EbayHttp.h"
#include "ebay/EbayLog.h"
#include "ebay/EbayTableFile.h"
#include "export/engine/ExportText.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <any>
#include <array>
#include <vector>

using EbayTableFile::QuoteTableText;
using EbayTableFile::textCell;
using Form = EbayUsedPartsOptions::Form;

namespace {

QString n(qint64 v) {
    return QString::number(v);
}

QString lat(const char* text) {
    return QString::fromLatin1(text);
}

QString country(const char* column, int c) {
    return CatalogueSql::CountryTest(lat(column), c);
}

// The short record holds nothing beyond the article's ids, which the brand's query gives, unless a
// box asks for more.
bool recordNeeded(const EbayUsedPartsOptions& o) {
    const EbayArticleOptions& a = o.article;
    return o.titleColumn() || a.usedPartsBrand || a.usedPartsTradeNumber || a.usedPartsEan;
}

struct Link {
    qint64 typId = 0;
    qint64 laId = 0; // the smallest linkage of the article on the type
};

// What a window of articles reads of the catalogue: their vehicle types, the notes of their
// linkages and the vehicle texts of types no window before asked for.
struct WindowData {
    QHash<qint64, QList<Link>> links;
    QHash<qint64, QString> notes; // by linkage
    QList<qint64> newTypes;       // an empty record each, unless cars holds one
    std::vector<std::pair<qint64, DataCars>> cars;
};

// The types whose vehicle texts a reader asked for so far: with windows read side by side, each
// reader asks for those it has not met (the window thread takes what an earlier window brought).
constexpr int MaxReaders = 16;
using TypesAsked = std::array<QSet<qint64>, MaxReaders + 1>;

// What one run keeps beyond its options: the window under way, the vehicle texts met so far, the
// spare-parts block of the last article and the types each reader asked for.
struct RunState {
    QHash<qint64, QList<Link>> links;
    QHash<qint64, QString> notes; // by linkage
    QHash<qint64, DataCars> cars; // vehicle texts by type
    qint64 blockArtId = 0;
    QString block;
    // By reader, the last one for the window thread reading in turn.
    std::shared_ptr<TypesAsked> typesAsked = std::make_shared<TypesAsked>();
};

// The options that change what a line holds.
struct Line {
    const EbayUsedPartsOptions& o;
    RunState& state;
    EbayTableLines& lines;
    EbayRunServices& s;
    const QString& sep;

    bool notesWanted() const { return o.vehicles ? o.noteField : o.note; }

    const DataCars& car(qint64 typId) {
        auto it = state.cars.constFind(typId);
        if (it == state.cars.constEnd()) {
            s.records.FillDataCars(typId, 0, 0);
            it = state.cars.insert(typId, s.records.dataCars());
        }
        return *it;
    }
};

QString entrySeparator(bool text, const QString& edit) {
    return text ? edit : QStringLiteral("\n");
}

QString yearOf(const QString& date) {
    return date.left(4);
}

// The picture cells of the article (CheckBox145).
QString pictureCells(const EbayUsedPartsOptions& o, const DataArticle& d, EbayTableLines& lines) {
    const QString& sep = lines.separator();
    const EbayImagesOptions& i = o.images;
    if (i.local) {
        const QString folder = EbayTablePartImages::localRoot(i) + n(d.SupId) + u'/';
        if (QFileInfo(folder).isDir())
            return textCell(EbayTablePartImages::localPictures(i, d.SupId, d.ArtId).join(sep));
        if (i.useDefault && !i.defaultPicture.trimmed().isEmpty())
            return u'"' + i.defaultPicture + u'"';
        return QStringLiteral("\"\"");
    }
    EbayRunServices& s = lines.services();
    const std::function<bool(const QString&)> exists =
        s.urlExists ? s.urlExists : [](const QString& url) { return EbayHttp::UrlExists(url); };
    const QStringList list = EbayTablePartImages::remotePictures(i, d.SupId, d.ArtId, exists);
    return textCell(list.join(sep)) + sep + textCell(list.value(0));
}

// The cells of the spare parts table that CheckBox144 adds, each after a separator.
QString partsBlock(const EbayUsedPartsOptions& o, const DataArticle& d, const QString& sep) {
    const EbayArticleOptions& a = o.article;
    QString l;
    auto bare = [&](bool on, const QString& value) {
        if (on)
            l += sep + value;
    };
    auto text = [&](bool on, const QString& value) {
        if (on)
            l += sep + textCell(value);
    };
    text(a.replacementNumbers, d.ReplacementNumbers);
    text(a.status, d.StatusProduct);
    bare(a.ebayCategory, n(d.EbayCategoryId));
    text(a.shopCategories, d.NameSystemCategory);
    text(a.shopCategories && a.shopNameCategory, d.NameCategory);
    text(a.shopCategories && a.shopStandardCategory, d.NameStandardCategory);
    text(a.crossNumbers, d.CrossNumbers);
    if (a.criteria && !o.parts.criteriaColumns) {
        text(true, EbayCriteriaText::oneCell(d.Criteria));
    } else if (a.criteria) {
        const int pairs = EbayTableParts::criteriaPairs(o.parts.criteriaPairs);
        for (int i = 1; i <= pairs; ++i) {
            text(true, EbayCriteriaText::name(d.Criteria, i));
            text(true, EbayCriteriaText::value(d.Criteria, i));
        }
    }
    text(a.description, d.Description);
    text(a.itemSpecifics, d.ItemSpecifics);
    return l;
}

// The k-types of the article in query order, passed through the k-type filter and the cap.
QList<Link> vehicleList(const EbayUsedPartsOptions& o, const RunState& state, qint64 artId,
                        const EbayIdFilter& kTypes) {
    QList<Link> list;
    const int cap = EbayTableUsedParts::carCap(o.carCap);
    for (const Link& link : state.links.value(artId)) {
        if (kTypes.high() > 0 && !kTypes.passes(link.typId))
            continue;
        // The list stops once it holds more than the cap: cap + 1 entries at most.
        if (o.capCars && list.size() > cap)
            break;
        list.append(link);
    }
    return list;
}

// The one cell of the list and XML forms; empty when the article has no vehicle data.
QString vehicleCell(Line& l, const QList<Link>& list) {
    const EbayUsedPartsOptions& o = l.o;
    QString text;
    if (!o.vehicles) {
        const QString between = entrySeparator(o.kTypeSeparatorText, o.kTypeSeparator);
        bool first = true;
        for (const Link& link : list) {
            const QString note = o.note ? l.state.notes.value(link.laId) : QString();
            if (o.kTypeForm == Form::List) {
                if (!first)
                    text += between;
                first = false;
                text += n(link.typId);
                if (o.note)
                    text += o.kTypeBeforeNote + note;
            } else {
                // Appended piece by piece: the cell is built for every article of the run.
                text += QLatin1String("<Compatibility><NameValueList><Name>KType</Name><Value><![CDATA[");
                text += n(link.typId);
                text += QLatin1String("]]></Value></NameValueList><CompatibilityNotes><![CDATA[");
                text += note.contains(QLatin1String("]]>")) ? cdataText(note) : note;
                text += QLatin1String("]]></CompatibilityNotes></Compatibility>");
            }
        }
        if (o.kTypeForm == Form::Xml && !text.trimmed().isEmpty())
            text = u'<' + o.kTypeBlock + QLatin1String("><Type>NameValue</Type>") + text + QLatin1String("</") +
                   o.kTypeBlock + u'>';
        return text;
    }

    const QString between = entrySeparator(o.vehicleSeparatorText, o.vehicleSeparator);
    bool first = true;
    for (const Link& link : list) {
        const DataCars& c = l.car(link.typId);
        if (c.BrandCar.trimmed().isEmpty())
            continue;
        const QString note = o.noteField ? l.state.notes.value(link.laId) : QString();
        auto year = [](const QString& date) { return date.trimmed().isEmpty() ? lat("~") : yearOf(date); };
        const std::pair<bool, std::pair<const QString*, QString>> fields[] = {
            {o.make, {&o.makeHeader, c.BrandCar}},         {o.model, {&o.modelHeader, c.ModelAuto}},
            {o.variant, {&o.variantHeader, c.VariantCar}}, {o.body, {&o.bodyHeader, c.BodyType}},
            {o.type, {&o.typeHeader, c.CarType}},          {o.year, {&o.yearFromHeader, year(c.TypeStart)}},
            {o.year, {&o.yearToHeader, year(c.TypeStop)}}, {o.engine, {&o.engineHeader, c.Engine}}};
        if (o.vehicleForm == Form::List) {
            if (!first)
                text += between;
            text += n(link.typId);
            for (const auto& [on, field] : fields)
                if (on)
                    text += o.fieldSeparator + field.second;
            if (o.noteField)
                text += o.vehicleBeforeNote + note;
        } else {
            text += lat("<Compatibility>");
            for (const auto& [on, field] : fields)
                if (on)
                    text += lat("<NameValueList><Name>") + *field.first + lat("</Name><Value><![CDATA[") +
                            cdataText(field.second) + lat("]]></Value></NameValueList>");
            text += lat("<CompatibilityNotes><![CDATA[") + cdataText(note) +
                    lat("]]></CompatibilityNotes></Compatibility>");
        }
        first = false;
    }
    if (o.vehicleForm == Form::Xml && !text.trimmed().isEmpty())
        text = u'<' + o.vehicleBlock + lat("><Type>NameValue</Type>") + text + lat("</") + o.vehicleBlock + u'>';
    return text;
}

void logSelections(const EbayUsedPartsOptions& o, EbayRunServices& s) {
    if (o.carBrands.noneTicked())
        s.log.append(EbayLog::stamped(
            s.clock, QStringLiteral("No selected brands  in the list of vehicles, by default take all brands !")));
    EbayPartTables::logSelections(o.selection, s);
}

std::optional<QString> rootFolderCheck(const EbayUsedPartsOptions& o) {
    if (!o.pictures || !o.images.local)
        return std::nullopt;
    const QString text = QStringLiteral("Not found root folder with the location of the folders with images [");
    if (o.images.localRoot.trimmed().isEmpty())
        return text + o.images.localRoot + u']';
    const QString root = EbayTablePartImages::localRoot(o.images);
    if (!QFileInfo(root).isDir())
        return text + root + u']';
    return std::nullopt;
}

void onStart(const EbayUsedPartsOptions& o, EbayRunServices& s) {
    s.filters.kType.load(EbayIdFilter::KType, o.useKTypeFilter, o.kTypeFilterPath, s.catalogue.recordset(1), s.log,
                         s.clock);
    EbayPartTables::loadArtIdFilter(o.selection, s);
    if (o.prices) {
        const std::unique_ptr<EbayArticleFinder> finder = EbayPriceLists::catalogueFinder(s.catalogue);
        s.prices.LoadPriceList(o.priceLists, o.priceColumns, s.catalogue, *finder, s.log, s.clock, s.waiting);
    }
    EbayArticleOptions a = o.article;
    a.run = EbayRunKind::UsedParts;
    s.records.start(a);
}

// Whether a line needs the vehicle texts of its types (make, model ...).
bool carsWanted(const EbayUsedPartsOptions& o) {
    return o.vehicles || (o.form() == Form::Columns && o.groupByModel) || (o.titleColumn() && o.titleModel);
}

// Ids in one look-up query; a window's look-ups take one query per list.
constexpr int IdsPerQuery = 1000;

// Each query of a look-up runs over the ids a list at a time, in order: its rows are those one
// query over all the ids would give.
template <class F> void readLists(CatalogueCursor& rs, const std::vector<qint64>& ascendingIds, F read) {
    for (const QString& list : idLists(ascendingIds, IdsPerQuery))
        read(rs, list);
}

std::vector<qint64> sortedIds(const QSet<qint64>& ids) {
    std::vector<qint64> list(ids.begin(), ids.end());
    std::sort(list.begin(), list.end());
    return list;
}

// The vehicle texts of the types: what FillDataCars(type, 0, 0) gives for each of them.
std::vector<std::pair<qint64, DataCars>> readCars(const EbayUsedPartsOptions& o, const QSet<qint64>& types,
                                                  CatalogueCursor& cursor) {
    const EbayArticleOptions& a = o.article;
    std::vector<std::pair<qint64, DataCars>> cars;
    readLists(cursor, sortedIds(types), [&](CatalogueCursor& rs, const QString& list) {
        rs.open(EbayVehicleRows::query(a, lat(" AND (TOF_TYPES.TYP_ID IN (") + list + lat("))")));
        if (rs.atEnd())
            return;
        const EbayVehicleRows columns(rs.row());
        QSet<qint64> done;
        for (; !rs.atEnd(); rs.next()) {
            const CatalogueRow& r = rs.row();
            const qint64 typ = columns.typId(r);
            // The first row of a type, as FillDataCars reads it.
            if (done.contains(typ))
                continue;
            done.insert(typ);
            cars.push_back({typ, DataCars{}});
            columns.fill(a, r, cars.back().second);
        }
    });
    return cars;
}

// A window of articles read on the cursors: its vehicle types, their texts and the linkage notes.
// Touches nothing but the cursors, the types asked and what it returns, so it may run beside the
// window before.
WindowData readWindow(const EbayUsedPartsOptions& o, const QList<qint64>& ids, CatalogueCursor& cursor,
                      CatalogueCursor& carCursor, QSet<qint64>& typesAsked) {
    WindowData w;
    if (ids.isEmpty())
        return w;
    const bool notes = o.vehicles ? o.noteField : o.note;
    QSet<qint64> las;
    {
        // Sorted here, and each article's type with its smallest linkage: cheaper than the
        // catalogue's grouping.
        std::vector<std::array<qint64, 3>> links;
        std::vector<qint64> artIds(ids.begin(), ids.end());
        std::sort(artIds.begin(), artIds.end());
        readLists(cursor, artIds, [&](CatalogueCursor& rs, const QString& list) {
            for (rs.open(EbayTableUsedParts::vehiclesQuery(o, list)); !rs.atEnd(); rs.next()) {
                const CatalogueRow& r = rs.row();
                links.push_back({r.integer(0), r.integer(1), r.integer(2)});
            }
        });
        std::sort(links.begin(), links.end());
        for (size_t i = 0; i < links.size(); ++i) {
            const auto& [art, typ, la] = links[i];
            if (i > 0 && links[i - 1][0] == art && links[i - 1][1] == typ)
                continue;
            w.links[art].append({typ, la});
            if (notes)
                las.insert(la);
        }
    }
    if (carsWanted(o)) {
        QSet<qint64> types;
        for (const QList<Link>& list : std::as_const(w.links))
            for (const Link& link : list)
                if (!typesAsked.contains(link.typId)) {
                    typesAsked.insert(link.typId);
                    types.insert(link.typId);
                }
        w.newTypes = QList<qint64>(types.begin(), types.end());
        if (!types.isEmpty())
            w.cars = readCars(o, types, carCursor);
    }
    if (las.isEmpty())
        return w;
    const EbayArticleOptions& a = o.article;
    const QString separator = a.noteSeparatorText ? a.noteSeparator : lat("\n");
    qint64 current = -1;
    QSet<QPair<QString, QString>> seen;
    readLists(cursor, sortedIds(las), [&](CatalogueCursor& rs, const QString& list) {
        for (rs.open(EbayTableUsedParts::notesQuery(o, list)); !rs.atEnd(); rs.next()) {
            const CatalogueRow& r = rs.row();
            const qint64 la = r.integer(0);
            if (la != current) {
                current = la;
                seen.clear();
            }
            // One note piece per distinct name and value, in the order of the linkage's criteria.
            const QPair<QString, QString> pair{r.text(2), r.text(3)};
            if (seen.contains(pair))
                continue;
            seen.insert(pair);
            QString& note = w.notes[la];
            const QString piece = pair.first + a.noteNameValue + u' ' + pair.second;
            note = seen.size() == 1 ? piece : note + separator + u' ' + piece;
        }
    });
    return w;
}

// The window's data, read ahead on a reading thread or now.
void install(const EbayUsedPartsOptions& o, RunState& state, const QList<qint64>& ids, std::any& read,
             EbayRunServices& s) {
    if (recordNeeded(o))
        s.records.prefetch(ids, o.titleColumn() ? 4 : 3);
    WindowData* ahead = std::any_cast<WindowData>(&read);
    WindowData w =
        ahead ? std::move(*ahead)
              : readWindow(o, ids, s.catalogue.recordset(2), s.catalogue.recordset(4), (*state.typesAsked)[MaxReaders]);
    // A type another reader brought before stays as it came: every reader reads it alike.
    for (auto& [typ, car] : w.cars) {
        car.TypId = typ;
        if (!state.cars.contains(typ))
            state.cars.insert(typ, std::move(car));
    }
    for (qint64 typ : std::as_const(w.newTypes))
        if (!state.cars.contains(typ)) {
            DataCars c;
            c.TypId = typ;
            state.cars.insert(typ, c);
        }
    state.links = std::move(w.links);
    state.notes = std::move(w.notes);
}

// A window read on a reading thread, on its cursor.
std::any readAhead(const EbayUsedPartsOptions& o, const std::shared_ptr<TypesAsked>& typesAsked,
                   const QList<qint64>& ids, CatalogueCursor& cursor, int reader) {
    return readWindow(o, ids, cursor, cursor, (*typesAsked)[size_t(qBound(0, reader, MaxReaders - 1))]);
}

// A window read in turn, on the window's own connection.
void prefetch(const EbayUsedPartsOptions& o, RunState& state, const QList<qint64>& ids, EbayRunServices& s) {
    std::any none;
    install(o, state, ids, none, s);
}

EbayAfterRow row(const EbayUsedPartsOptions& o, RunState& state, const CatalogueRow& r, EbayTableLines& lines) {
    EbayRunServices& s = lines.services();
    const QString& sep = lines.separator();
    Line l{o, state, lines, s, sep};
    const qint64 artId = r.integer(r.column("ARTID"));
    DataArticle d;
    if (recordNeeded(o)) {
        s.records.FillDataArticle(artId, o.titleColumn() ? 4 : 3);
        d = s.records.dataArticle();
    } else {
        d.ArtId = artId;
        d.SupId = r.integer(r.column("SUPID"));
    }

    // The start of every line of the article.
    QString start = o.uniqueSku ? u'"' + n(artId) + lat(".{qqqq}\"") : u'"' + n(artId) + u'"';
    if (o.pictures)
        start += sep + pictureCells(o, d, lines);
    if (o.itemId)
        start += sep + n(s.prices.EbayItemIdOf(artId));
    if (o.brandId)
        start += sep + n(d.SupId);
    if (o.article.usedPartsBrand)
        start += sep + textCell(d.BrandName);
    if (o.article.usedPartsTradeNumber)
        start += sep + textCell(d.TradeNumber);
    if (o.article.usedPartsEan)
        start += sep + textCell(d.Ean);
    const QString title = o.titleColumn() ? EbayTitle::trimmed(EbayTitle::compose(o.title, d)) : QString();
    if (o.titleColumn())
        start += sep + textCell(title);

    const QList<Link> list = vehicleList(o, state, artId, s.filters.kType);
    const Form form = o.form();
    const bool rows = form == Form::Columns;
    QString cell;
    if (!rows)
        cell = vehicleCell(l, list);
    const bool empty = rows ? list.isEmpty() : cell.trimmed().isEmpty();
    if (empty && !o.withoutCars)
        return EbayAfterRow::AskStop;

    int lineNumber = 0;
    // The tail of a line and its writing; titleType is the type whose make and model go before the
    // title, 0 for none.
    auto finish = [&](QString line, qint64 titleType) {
        if (o.prices) {
            s.records.CopyEbayPriceRow(artId);
            const DataArticle& p = s.records.dataArticle();
            line += sep + EbayPartTables::priceText(p.StartPrice, o.priceSeparatorIndex) + sep +
                    EbayPartTables::priceText(p.ReservePrice, o.priceSeparatorIndex) + sep +
                    EbayPartTables::priceText(p.BuyItNowPrice, o.priceSeparatorIndex) + sep + n(p.Quantity);
        }
        for (const auto& column : EbayPartTables::extraColumns(o.additionalColumns, o.extraColumns))
            line += sep + textCell(column.second);
        if (o.titleColumn() && o.titleModel && titleType != 0) {
            const DataCars& c = l.car(titleType);
            const QString quoted = QuoteTableText(title);
            line = ReplaceAllText(line, u'"' + quoted + u'"',
                                  u'"' + QuoteTableText(c.BrandCar) + u' ' + QuoteTableText(c.ModelAuto) + u' ' +
                                      quoted + u'"');
        }
        if (o.partsColumns) {
            if (state.blockArtId != artId) {
                s.records.FillDataArticle(artId, 1);
                state.block = partsBlock(o, s.records.dataArticle(), sep);
                state.blockArtId = artId;
            }
            line += state.block;
        }
        if (o.uniqueSku)
            line = ReplaceAllText(line, lat("{qqqq}"), n(++lineNumber));
        lines.write(line);
    };

    if (!rows) {
        finish(start + sep + textCell(cell), 0);
        return EbayAfterRow::AskStop;
    }

    if (!o.vehicles) {
        if (list.isEmpty()) {
            finish(start + sep + lat("0") + (o.note ? sep + lat("\"\"") : QString()), 0);
        } else if (!o.groupByModel) {
            for (const Link& link : list)
                finish(start + sep + n(link.typId) +
                           (o.note ? sep + textCell(state.notes.value(link.laId)) : QString()),
                       link.typId);
        } else {
            const QString between = entrySeparator(o.kTypeSeparatorText, o.kTypeSeparator);
            QSet<QString> met;
            for (const Link& link : list) {
                const QString model = l.car(link.typId).ModelAuto;
                if (met.contains(model))
                    continue;
                met.insert(model);
                QStringList group;
                for (const Link& other : list)
                    if (l.car(other.typId).ModelAuto == model)
                        group << n(other.typId);
                finish(start + sep + textCell(group.join(between)) + (o.note ? sep + lat("\"\"") : QString()),
                       link.typId);
            }
        }
        return EbayAfterRow::AskStop;
    }

    if (list.isEmpty()) {
        QString line = start;
        const QString empty = sep + lat("\"\"");
        if (o.kTypeField)
            line += sep;
        for (bool on : {o.make, o.model, o.variant, o.body, o.type})
            if (on)
                line += empty;
        if (o.year)
            line += sep + sep;
        if (o.engine)
            line += empty;
        if (o.noteField)
            line += empty;
        finish(line, 0);
        return EbayAfterRow::AskStop;
    }
    for (const Link& link : list) {
        const DataCars& c = l.car(link.typId);
        QString line = start;
        if (o.kTypeField)
            line += sep + n(link.typId);
        const std::pair<bool, const QString*> texts[] = {{o.make, &c.BrandCar},
                                                         {o.model, &c.ModelAuto},
                                                         {o.variant, &c.VariantCar},
                                                         {o.body, &c.BodyType},
                                                         {o.type, &c.CarType}};
        for (const auto& [on, value] : texts)
            if (on)
                line += sep + textCell(*value);
        if (o.year) {
            auto year = [](const QString& date) { return date.trimmed().isEmpty() ? QString() : yearOf(date); };
            line += sep + year(c.TypeStart) + sep + year(c.TypeStop);
        }
        if (o.engine)
            line += sep + textCell(c.Engine);
        if (o.noteField)
            line += sep + textCell(state.notes.value(link.laId));
        finish(line, link.typId);
    }
    return EbayAfterRow::AskStop;
}

} // namespace

namespace EbayTableUsedParts {

int carCap(const QString& edit90) {
    return parseInteger(edit90).value_or(100);
}

QString header(const EbayUsedPartsOptions& o, const QString& sep) {
    QString h = o.skuHeader;
    auto add = [&](bool on, const QString& name) {
        if (on)
            h += sep + name;
    };
    if (o.pictures) {
        if (o.images.local) {
            add(true, lat("Item.ExportedImages"));
        } else {
            add(true, lat("PicURL"));
            add(true, lat("PhotoOneURL"));
        }
    }
    add(o.itemId, o.itemIdHeader);
    add(o.brandId, o.brandIdHeader);
    add(o.article.usedPartsBrand, o.brandHeader);
    add(o.article.usedPartsTradeNumber, o.tradeNumberHeader);
    add(o.article.usedPartsEan, o.eanHeader);
    add(o.titleColumn(), o.titleHeader);
    const QString note = lat("\"Note\"");
    switch (o.form()) {
    case Form::Columns:
        if (!o.vehicles) {
            add(true, o.kTypeHeader);
            add(o.note, note);
        } else {
            add(o.kTypeField, o.kTypeHeader);
            add(o.make, o.makeHeader);
            add(o.model, o.modelHeader);
            add(o.variant, o.variantHeader);
            add(o.body, o.bodyHeader);
            add(o.type, o.typeHeader);
            add(o.year, o.yearFromHeader);
            add(o.year, o.yearToHeader);
            add(o.engine, o.engineHeader);
            add(o.noteField, note);
        }
        break;
    default:
        add(true, o.fitmentsHeader);
        break;
    }
    add(o.prices, o.startPriceHeader);
    add(o.prices, o.reservePriceHeader);
    add(o.prices, o.buyItNowHeader);
    add(o.prices, o.quantityHeader);
    for (const auto& column : EbayPartTables::extraColumns(o.additionalColumns, o.extraColumns))
        add(true, column.first);
    if (o.partsColumns) {
        const EbayArticleOptions& a = o.article;
        const EbayPartsOptions& p = o.parts;
        add(a.replacementNumbers, p.replacementHeader);
        add(a.status, p.statusHeader);
        add(a.ebayCategory, p.categoryHeader);
        add(a.shopCategories, p.systemCategoryHeader);
        add(a.shopCategories && a.shopNameCategory, p.nameCategoryHeader);
        add(a.shopCategories && a.shopStandardCategory, p.standardCategoryHeader);
        add(a.crossNumbers, p.crossHeader);
        if (a.criteria && !p.criteriaColumns) {
            add(true, p.criteriaHeader);
        } else if (a.criteria) {
            const int pairs = EbayTableParts::criteriaPairs(p.criteriaPairs);
            for (int i = 1; i <= pairs; ++i) {
                add(true, p.criteriaNameHeader + u'_' + n(i));
                add(true, p.criteriaValueHeader + u'_' + n(i));
            }
        }
        add(a.description, p.descriptionHeader);
        add(a.itemSpecifics, p.specificsHeader);
    }
    return h;
}

QString query(const EbayUsedPartsOptions& o, const EbayBrand& brand) {
    return EbayPartTables::brandQuery(
        {lat("SELECT DISTINCT "), lat("  TOF_ARTICLES.ART_SUP_ID AS SUPID, "), lat("  TOF_ARTICLES.ART_ID AS ARTID ")},
        o.selection, brand, lat("ORDER BY ARTID"));
}

QString vehiclesQuery(const EbayUsedPartsOptions& o, const QString& artIds) {
    const int c = o.selection.country;
    QStringList q{lat("SELECT  "),
                  lat(" TOF_LINK_ART.LA_ART_ID AS ARTID, TOF_LINK_LA_TYP.LAT_TYP_ID as TYPID, "
                      "TOF_LINK_LA_TYP.LAT_LA_ID AS LAID"),
                  lat("FROM  TOF_LINK_ART join TOF_LINK_LA_TYP ON (TOF_LINK_ART.LA_ID = TOF_LINK_LA_TYP.LAT_LA_ID)"),
                  lat("WHERE ") + country("TOF_LINK_LA_TYP.LAT_CTM", c),
                  lat(" AND ") + country("TOF_LINK_ART.LA_CTM", c),
                  lat(" AND (TOF_LINK_ART.LA_ART_ID IN (") + artIds + lat("))")};
    const QString makers = o.carBrands.idList();
    if (!makers.isEmpty())
        q << lat(" AND (TOF_LINK_LA_TYP.LAT_TYP_ID  IN (SELECT TYP_ID FROM TOF_TYPES WHERE (TYP_MOD_ID IN (SELECT "
                 "MOD_ID "
                 "FROM TOF_MODELS WHERE (MOD_MFA_ID IN (") +
                 makers + lat(")) GROUP BY MOD_ID)) GROUP BY TYP_ID))");
    return q.join(u'\r');
}

QString notesQuery(const EbayUsedPartsOptions& o, const QString& laIds) {
    const QString language = n(o.article.language);
    return QStringList{
        lat("SELECT  DISTINCT "),
        lat("    TOF_LA_CRITERIA.LAC_LA_ID AS LAID, TOF_LA_CRITERIA.LAC_SORT AS SORT, "),
        lat("    TOF_DES_TEXTS.TEX_TEXT AS CRITERIANAME, "),
        lat("    CASE WHEN TOF_DES_TEXTS2.TEX_TEXT IS NOT NULL THEN TOF_DES_TEXTS2.TEX_TEXT ELSE "
            "TOF_LA_CRITERIA.LAC_VALUE END AS CRITERIAVALUE"),
        lat("FROM TOF_LA_CRITERIA"),
        lat("  LEFT JOIN TOF_DESIGNATIONS TOF_DESIGNATIONS2 ON "
            "(TOF_DESIGNATIONS2.DES_ID=TOF_LA_CRITERIA.LAC_KV_DES_ID)"),
        lat("  LEFT JOIN TOF_DES_TEXTS TOF_DES_TEXTS2 ON (TOF_DES_TEXTS2.TEX_ID=TOF_DESIGNATIONS2.DES_TEX_ID)"),
        lat("  LEFT JOIN TOF_CRITERIA ON (TOF_CRITERIA.CRI_ID=TOF_LA_CRITERIA.LAC_CRI_ID)"),
        lat("  LEFT JOIN TOF_DESIGNATIONS ON (TOF_DESIGNATIONS.DES_ID=TOF_CRITERIA.CRI_DES_ID)"),
        lat("  LEFT JOIN TOF_DES_TEXTS ON (TOF_DES_TEXTS.TEX_ID=TOF_DESIGNATIONS.DES_TEX_ID)"),
        lat("WHERE ") + country("TOF_LA_CRITERIA.LAC_CTM", o.selection.country) +
            lat(" AND (TOF_LA_CRITERIA.LAC_LA_ID IN (") + laIds + lat("))"),
        lat(" AND ((TOF_DESIGNATIONS.DES_LNG_ID IS NULL) OR (TOF_DESIGNATIONS.DES_LNG_ID = ") + language + lat("))"),
        lat(" AND ((TOF_DESIGNATIONS2.DES_LNG_ID IS NULL) OR (TOF_DESIGNATIONS2.DES_LNG_ID = ") + language + lat("))"),
        lat("ORDER BY LAID, SORT")}
        .join(u'\r');
}

EbayRunOutcome run(const EbayUsedPartsOptions& o, const EbayCommonOptions& common, EbayRunServices& s) {
    RunState state;
    const EbayBrandTable<EbayUsedPartsOptions> t{
        .stem = QStringLiteral("TableDataUsedCarsForParts"),
        .summaryStem = QStringLiteral("TableDataUsedCarsForParts_BRAND"),
        .checkAfterFolder = rootFolderCheck,
        .header = header,
        .lineLimit = [](const EbayUsedPartsOptions& opt) { return opt.lineLimit; },
        .prepare = logSelections,
        .brands = [](const EbayUsedPartsOptions& opt) { return opt.selection.brands; },
        .onStart = onStart,
        .beforeBrand =
            [](const EbayUsedPartsOptions&, const EbayBrand& brand, EbayRunServices& rs) {
                rs.log.append(EbayLog::stamped(rs.clock, QStringLiteral("BRAND [") + brand.caption + u']'));
            },
        .query = query,
        .filter = {&EbayFilters::artId, QByteArrayLiteral("ARTID")},
        .prefetch = {QByteArrayLiteral("ARTID"), IdsPerQuery,
                     [&state](const EbayUsedPartsOptions& opt, const QList<qint64>& ids, EbayRunServices& rs) {
                         prefetch(opt, state, ids, rs);
                     },
                     [types = state.typesAsked](const EbayUsedPartsOptions& opt, const QList<qint64>& ids,
                                                CatalogueCursor& cursor,
                                                int reader) { return readAhead(opt, types, ids, cursor, reader); },
                     [&state](const EbayUsedPartsOptions& opt, const QList<qint64>& ids, std::any& read,
                              EbayRunServices& rs) { install(opt, state, ids, read, rs); }},
        .row = [&state](const EbayUsedPartsOptions& opt, const CatalogueRow& r,
                        EbayTableLines& lines) { return row(opt, state, r, lines); }};
    return runBrandTable(t, o, common, s);
}

} // namespace EbayTableUsedParts
