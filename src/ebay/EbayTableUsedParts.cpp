/*
 * Writes, per part brand, which vehicles each article fits, either as one line per vehicle or as a
 * single cell holding a list or XML. For each window of article ids the vehicles are read ahead,
 * on a step reader or in load, and installed in the RunState that row then draws on. row builds
 * the cells shared by an article's lines, adds the vehicle part for the chosen form and lets its
 * finish step append the tail and write. header must name the same columns under the same
 * conditions and in the same order, so the two have to be changed together.
 */
#include "ebay/EbayTableUsedParts.h"

#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/ReaderStep.h"
#include "common/TextHelpers.h"
#include "ebay/EbayArticleRecordParts.h"
#include "ebay/EbayCatalogue.h"
#include "ebay/EbayHttp.h"
#include "ebay/EbayLog.h"
#include "ebay/EbayTableFile.h"
#include "ebay/EbayVehicleWindow.h"
#include "platform/ProgramFolder.h"
#include "run/ExportText.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <any>
#include <vector>

using EbayTableFile::QuoteTableText;
using EbayTableFile::textCell;
using Form = EbayUsedPartsOptions::Form;

namespace {

using EbayRecordParts::n;

QString latin1(const char* text) {
    return QString::fromLatin1(text);
}

// The short record holds nothing beyond the article's ids, which the brand's query gives, unless a
// box asks for more.
bool recordNeeded(const EbayUsedPartsOptions& o) {
    const EbayArticleOptions& a = o.article;
    return o.titleColumn() || a.usedPartsBrand || a.usedPartsTradeNumber || a.usedPartsEan;
}

// What one run keeps beyond its options: the window under way with the vehicle texts met so far,
// and the spare-parts block of the last article.
struct RunState {
    EbayVehicleWindow vehicles;
    // The article whose block is held; 0 until a first one is built. It lets the many lines of one
    // article share a block built once.
    qint64 blockArtId = 0;
    QString block;
};

// The options that change what a line holds.
struct Line {
    // Lives for one call of row and only refers to the objects of that call, so it must not be
    // kept beyond it.
    const EbayUsedPartsOptions& o;
    RunState& state;
    EbayTableLines& lines;
    EbayRunServices& s;
    const QString& sep;

    const DataCars& car(qint64 typId) { return state.vehicles.car(typId, s.records); }
};

// Gives what stands between two entries of one cell: the typed text when the option is on, else a
// line feed inside the cell.
QString entrySeparator(bool text, const QString& edit) {
    return text ? edit : QStringLiteral("\n");
}

// Takes the first four characters, so "199805" gives "1998". Callers deal with a blank date
// themselves, each form in its own way.
QString yearOf(const QString& date) {
    return date.left(4);
}

// The picture cells of the article (CheckBox145).
QString pictureCells(const EbayUsedPartsOptions& o, const DataArticle& d, EbayTableLines& lines) {
    // Local pictures fill one cell, remote ones two: the whole list and then the first picture by
    // itself. header passes the same local flag to pictureHeaders, so the number of cells must not
    // change here alone.
    const QString& sep = lines.separator();
    const EbayImagesOptions& i = o.images;
    if (i.local) {
        const QString folder = EbayTablePartImages::localRoot(i) + n(d.SupId) + u'/';
        if (QFileInfo(folder).isDir())
            return textCell(EbayTablePartImages::localPictures(i, d.SupId, d.ArtId).join(sep));
        // Reached only when the supplier has no folder at all. The default picture then stands in,
        // and without one an empty quoted cell keeps the columns in place.
        if (i.useDefault && !i.defaultPicture.trimmed().isEmpty())
            return u'"' + i.defaultPicture + u'"';
        return QStringLiteral("\"\"");
    }
    EbayRunServices& s = lines.services();
    // The run's own check comes first when one is set; the real request is the fallback for an
    // empty function.
    const std::function<bool(const QString&)> exists =
        s.urlExists ? s.urlExists : [](const QString& url) { return EbayHttp::UrlExists(url); };
    const QStringList list = EbayTablePartImages::remotePictures(i, d.SupId, d.ArtId, exists);
    // value(0) gives an empty text for an empty list, so an article without pictures still gets
    // both cells.
    return textCell(list.join(sep)) + sep + textCell(list.value(0));
}

// The cells of the spare parts table that CheckBox144 adds, each after a separator.
QString partsBlock(const EbayUsedPartsOptions& o, const DataArticle& d, const QString& sep) {
    // The conditions and their order repeat those of the partsColumns section in header. A cell
    // added, dropped or moved here shifts every later column unless header follows.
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
        // The count comes from the same call as in header, so names and cells agree: 3 pairs give
        // six cells, name and value in turn, whether or not the article has that many criteria.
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
QList<EbayVehicleLink> vehicleList(const EbayUsedPartsOptions& o, const RunState& state, qint64 artId,
                        const EbayIdFilter& kTypes) {
    QList<EbayVehicleLink> list;
    const int cap = EbayPartTables::vehicleCap(o.carCap);
    for (const EbayVehicleLink& link : state.vehicles.links(artId)) {
        // A filter whose high() is 0 lets every type through. Refused types are skipped before the
        // cap is tested, so they do not use it up.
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
QString vehicleCell(Line& l, const QList<EbayVehicleLink>& list) {
    // Without o.vehicles the entries are bare k-types with their notes; with it they carry the
    // ticked vehicle fields. Both halves leave the text blank when nothing was added, which row
    // relies on to recognise an article without vehicles.
    const EbayUsedPartsOptions& o = l.o;
    QString text;
    if (!o.vehicles) {
        const QString between = entrySeparator(o.kTypeSeparatorText, o.kTypeSeparator);
        bool first = true;
        for (const EbayVehicleLink& link : list) {
            const QString note = o.note ? l.state.vehicles.note(link.laId) : QString();
            if (o.kTypeForm == Form::List) {
                // Types 10 and 20 with ";" between them give "10;20"; with notes and ":" before
                // each note, "10:front;20:rear".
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
                text += cdataText(note);
                text += QLatin1String("]]></CompatibilityNotes></Compatibility>");
            }
        }
        // The outer element is added only around entries. Wrapping an empty text would make row
        // take the article for one with vehicles.
        if (o.kTypeForm == Form::Xml && !text.trimmed().isEmpty())
            text = u'<' + o.kTypeBlock + QLatin1String("><Type>NameValue</Type>") + text + QLatin1String("</") +
                   o.kTypeBlock + u'>';
        return text;
    }

    const QString between = entrySeparator(o.vehicleSeparatorText, o.vehicleSeparator);
    bool first = true;
    for (const EbayVehicleLink& link : list) {
        const DataCars& c = l.car(link.typId);
        // A vehicle without a make is left out, so the cell can end up empty although the list is
        // not. As first is cleared only at the end of the loop, a skipped vehicle leaves no stray
        // separator.
        if (c.BrandCar.trimmed().isEmpty())
            continue;
        const QString note = o.noteField ? l.state.vehicles.note(link.laId) : QString();
        // A blank date shows as "~" in these one-cell forms, where the columns form leaves its
        // cell empty.
        auto year = [](const QString& date) { return date.trimmed().isEmpty() ? latin1("~") : yearOf(date); };
        // Each entry pairs a tick with the header that names the field in XML and its value. The
        // year tick stands twice, as it gives a start and an end.
        const std::pair<bool, std::pair<const QString*, QString>> fields[] = {
            {o.make, {&o.makeHeader, c.BrandCar}},         {o.model, {&o.modelHeader, c.ModelAuto}},
            {o.variant, {&o.variantHeader, c.VariantCar}}, {o.body, {&o.bodyHeader, c.BodyType}},
            {o.type, {&o.typeHeader, c.CarType}},          {o.year, {&o.yearFromHeader, year(c.TypeStart)}},
            {o.year, {&o.yearToHeader, year(c.TypeStop)}}, {o.engine, {&o.engineHeader, c.Engine}}};
        if (o.vehicleForm == Form::List) {
            if (!first)
                text += between;
            // The k-type leads each entry whatever is ticked. With make and year on and ","
            // between fields, type 10 built from 1998 with no end date gives "10,MAKE,1998,~".
            text += n(link.typId);
            for (const auto& [on, field] : fields)
                if (on)
                    text += o.fieldSeparator + field.second;
            if (o.noteField)
                text += o.vehicleBeforeNote + note;
        } else {
            // This form carries only the ticked fields, not the k-type. Header names are escaped
            // as element text, while values go into CDATA sections and through cdataText.
            text += latin1("<Compatibility>");
            for (const auto& [on, field] : fields)
                if (on)
                    text += latin1("<NameValueList><Name>") + xmlText(*field.first) +
                            latin1("</Name><Value><![CDATA[") + cdataText(field.second) +
                            latin1("]]></Value></NameValueList>");
            // The notes element is written even with noteField off, and is then empty.
            text += latin1("<CompatibilityNotes><![CDATA[") + cdataText(note) +
                    latin1("]]></CompatibilityNotes></Compatibility>");
        }
        first = false;
    }
    if (o.vehicleForm == Form::Xml && !text.trimmed().isEmpty())
        text = u'<' + o.vehicleBlock + latin1("><Type>NameValue</Type>") + text + latin1("</") + o.vehicleBlock + u'>';
    return text;
}

void logSelections(const EbayUsedPartsOptions& o, EbayRunServices& s) {
    // This only tells the user; the makers that limit the vehicles are passed on in
    // vehicleRequest.
    if (o.carBrands.noneTicked())
        s.log.append(EbayLog::stamped(
            s.clock, QStringLiteral("No selected brands  in the list of vehicles, by default take all brands !")));
    EbayPartTables::logSelections(o.selection, s);
}

std::optional<QString> usedPartsFolderCheck(const EbayUsedPartsOptions& o) {
    // The folder matters only for local pictures, so other runs start without it. A returned text
    // refuses the start.
    if (!o.pictures || !o.images.local)
        return std::nullopt;
    const QString text = QStringLiteral("Not found root folder with the location of the folders with images [");
    if (o.images.localRoot.trimmed().isEmpty())
        return text + o.images.localRoot + u']';
    // From here the message names the path that localRoot gives, where the check above shows the
    // edit as typed.
    const QString root = EbayTablePartImages::localRoot(o.images);
    if (!QFileInfo(root).isDir())
        return text + root + u']';
    return std::nullopt;
}

// Takes the run's own copy of the options: the trading groups' subtree goes into it.
void onUsedPartsStart(EbayUsedPartsOptions& o, EbayRunServices& s) {
    s.filters.kType.load(EbayIdFilter::KType, o.useKTypeFilter, o.kTypeFilterPath, s.catalogue.recordset(1), s.log,
                         s.clock);
    EbayPartTables::startSelection(o.selection, s);
    if (o.prices) {
        // The finder is used only while the price lists load and is released at the end of this
        // block.
        const std::unique_ptr<EbayArticleFinder> finder = EbayPriceLists::catalogueFinder(s.catalogue);
        s.prices.LoadPriceList(o.priceLists, o.priceColumns, s.catalogue, *finder, s.log, s.clock, s.waiting);
    }
    // Changes go into a copy for the records; o.article keeps the user's ticks, which header, row
    // and vehicleRequest read.
    EbayArticleOptions a = o.article;
    a.run = EbayRunKind::UsedParts;
    // Only the spare-parts block writes these two; without it they would be built for nothing.
    if (!o.partsColumns)
        a.description = a.itemSpecifics = false;
    s.records.start(a);
}

// Whether a line needs the vehicle texts of its types (make, model ...).
bool carsWanted(const EbayUsedPartsOptions& o) {
    // Covers each use of Line::car: the vehicle fields, the grouping by model, and the make and
    // model before the title. A new use needs its condition here, as this decides whether the
    // window is asked for the vehicle texts.
    return o.vehicles || (o.form() == Form::Columns && o.groupByModel) || (o.titleColumn() && o.titleModel);
}

// What a window reads of the vehicles for this table.
EbayVehicleRequest vehicleRequest(const EbayUsedPartsOptions& o) {
    // load and stepWork both build their request here, so a window holds the same data whichever
    // of them read it.
    EbayVehicleRequest r;
    r.country = o.selection.country;
    r.makers = o.carBrands.idList();
    r.article = o.article;
    // Two separate ticks: noteField belongs to the vehicle fields, note to the bare k-types.
    r.notes = o.vehicles ? o.noteField : o.note;
    r.cars = carsWanted(o);
    return r;
}

// The window's data: its vehicles as a reader read them, or read now on the window's own
// connection.
void load(const EbayUsedPartsOptions& o, RunState& state, const QList<qint64>& ids, std::any& work,
          EbayRunServices& s) {
    // The 4 or 3 must be chosen as in row, which asks FillDataArticle for the same articles with
    // the same number.
    if (recordNeeded(o))
        s.records.prefetch(ids, o.titleColumn() ? 4 : 3);
    // The pointer form of any_cast gives null instead of throwing when work is empty, which is how
    // a window that no reader prepared is recognised.
    EbayVehicleWindow::Read* ahead = std::any_cast<EbayVehicleWindow::Read>(&work);
    // A result read ahead is moved out of work, which is not needed again. Otherwise the read
    // happens here on recordsets 2 and 4, with slot -1, which no step reader has, as theirs count
    // from 0.
    state.vehicles.install(ahead ? std::move(*ahead)
                                 : EbayVehicleWindow::read(vehicleRequest(o), ids, s.catalogue.recordset(2),
                                                           s.catalogue.recordset(4),
                                                           EbayVehicleWindow::slot(*state.vehicles.typesAsked(), -1)));
}

// A window's vehicles read on the reader that cut it, on its cursor.
std::any stepWork(const EbayUsedPartsOptions& o, const std::shared_ptr<EbayVehicleWindow::TypesAsked>& typesAsked,
                  const QList<qint64>& ids, ReaderStep& step) {
    // Runs off the window thread, so it uses only its arguments and the reader's own cursor, here
    // for both look-ups, and picks its slot by reader number. The result must stay an
    // EbayVehicleWindow::Read, the type load looks for.
    return EbayVehicleWindow::read(vehicleRequest(o), ids, step.cursor(), step.cursor(),
                                   EbayVehicleWindow::slot(*typesAsked, step.reader()));
}

// Turns one article into its lines: first the cells they share, then the vehicle part by form,
// with finish adding the tail and writing. Each path answers AskStop, also for an article passed
// over, so a run can be stopped during a long stretch without output.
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
        // With no record filled, the two ids from the query are enough for the picture and brand
        // id cells.
        d.ArtId = artId;
        d.SupId = r.integer(r.column("SUPID"));
    }

    // The start of every line of the article.
    QString start = o.uniqueSku ? u'"' + n(artId) + latin1(".{qqqq}\"") : u'"' + n(artId) + u'"';
    // From here to the title the cells follow the order of header.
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
    // Kept as plain text besides its cell, because finish looks for it in the line to put make and
    // model before it.
    const QString title = o.titleColumn() ? EbayTitle::trimmed(EbayTitle::compose(o.title, d)) : QString();
    if (o.titleColumn())
        start += sep + textCell(title);

    const QList<EbayVehicleLink> list = vehicleList(o, state, artId, s.filters.kType);
    const Form form = o.form();
    const bool rows = form == Form::Columns;
    QString cell;
    if (!rows)
        cell = vehicleCell(l, list);
    // The one-cell forms are judged by their text, not by the list, since vehicleCell may have
    // left out each vehicle in it.
    const bool empty = rows ? list.isEmpty() : cell.trimmed().isEmpty();
    if (empty && !o.withoutCars)
        return EbayAfterRow::AskStop;

    // Starts anew for each article, so with uniqueSku its lines are numbered from 1.
    int lineNumber = 0;
    // The tail of a line and its writing; titleType is the type whose make and model go before the
    // title, 0 for none.
    auto finish = [&](QString line, qint64 titleType) {
        if (o.prices) {
            // The price cells are read from the shared record right after this call, before the
            // spare-parts block below fills that record again.
            s.records.CopyEbayPriceRow(artId);
            line += EbayPartTables::priceCells(s.records.dataArticle(), o.priceSeparatorIndex, sep);
        }
        line += EbayPartTables::extraCells(o.additionalColumns, o.extraColumns, sep);
        // Title "Disc" with make A and model B becomes "A B Disc". This has to come before the
        // block is appended, or a cell there with the same text as the title would be changed too.
        if (o.titleColumn() && o.titleModel && titleType != 0) {
            const DataCars& c = l.car(titleType);
            const QString quoted = QuoteTableText(title);
            line = ReplaceAllText(line, u'"' + quoted + u'"',
                                  u'"' + QuoteTableText(c.BrandCar) + u' ' + QuoteTableText(c.ModelAuto) + u' ' +
                                      quoted + u'"');
        }
        if (o.partsColumns) {
            // Filled and built for the first line of an article only; its further lines append the
            // held block.
            if (state.blockArtId != artId) {
                s.records.FillDataArticle(artId, 1);
                state.block = partsBlock(o, s.records.dataArticle(), sep);
                state.blockArtId = artId;
            }
            line += state.block;
        }
        // Puts the line number in place of the marker set in the first cell: article 55 with two
        // lines gets "55.1" and "55.2".
        if (o.uniqueSku)
            line = ReplaceAllText(line, latin1("{qqqq}"), n(++lineNumber));
        lines.write(line);
    };

    // One line stands for all vehicles of the article, so the 0 keeps a single make and model out
    // of the title.
    if (!rows) {
        finish(start + sep + textCell(cell), 0);
        return EbayAfterRow::AskStop;
    }

    if (!o.vehicles) {
        if (list.isEmpty()) {
            // An article without vehicles gets k-type 0 and, where the note column exists, an
            // empty cell for it.
            finish(start + sep + latin1("0") + (o.note ? sep + latin1("\"\"") : QString()), 0);
        } else if (!o.groupByModel) {
            for (const EbayVehicleLink& link : list)
                finish(start + sep + n(link.typId) +
                           (o.note ? sep + textCell(state.vehicles.note(link.laId)) : QString()),
                       link.typId);
        } else {
            // One line per model, in the order the models first appear. If types 10 and 30 are
            // model A and 20 is model B, the lines hold "10;30" and "20" with ";" as separator.
            const QString between = entrySeparator(o.kTypeSeparatorText, o.kTypeSeparator);
            QSet<QString> met;
            for (const EbayVehicleLink& link : list) {
                const QString model = l.car(link.typId).ModelAuto;
                if (met.contains(model))
                    continue;
                met.insert(model);
                QStringList group;
                for (const EbayVehicleLink& other : list)
                    if (l.car(other.typId).ModelAuto == model)
                        group << n(other.typId);
                // The note column stays empty, as the line stands for several vehicles. The first
                // type of the group supplies make and model for the title.
                finish(start + sep + textCell(group.join(between)) + (o.note ? sep + latin1("\"\"") : QString()),
                       link.typId);
            }
        }
        return EbayAfterRow::AskStop;
    }

    // Writes one line with a blank cell for each ticked column, so that prices and later cells
    // stay under their headers. The k-type and the years are left bare, the others are quoted.
    if (list.isEmpty()) {
        QString line = start;
        const QString empty = sep + latin1("\"\"");
        if (o.kTypeField)
            line += sep;
        for (bool on : {o.make, o.model, o.variant, o.body, o.type})
            if (on)
                line += empty;
        // Two separators, because the one year tick stands for a start and an end column.
        if (o.year)
            line += sep + sep;
        if (o.engine)
            line += empty;
        if (o.noteField)
            line += empty;
        finish(line, 0);
        return EbayAfterRow::AskStop;
    }
    // Each link gets a line here, also one without a make, which vehicleCell would leave out.
    for (const EbayVehicleLink& link : list) {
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
            line += sep + textCell(state.vehicles.note(link.laId));
        finish(line, link.typId);
    }
    return EbayAfterRow::AskStop;
}

} // namespace

namespace EbayTableUsedParts {

QString header(const EbayUsedPartsOptions& o, const QString& sep) {
    // The first name has no separator before it; each later one brings its own, in the way row
    // adds its cells.
    QString h = o.skuHeader;
    auto add = [&](bool on, const QString& name) {
        if (on)
            h += sep + name;
    };
    if (o.pictures)
        h += EbayPartTables::pictureHeaders(o.images.local, sep);
    add(o.itemId, o.itemIdHeader);
    add(o.brandId, o.brandIdHeader);
    add(o.article.usedPartsBrand, o.brandHeader);
    add(o.article.usedPartsTradeNumber, o.tradeNumberHeader);
    add(o.article.usedPartsEan, o.eanHeader);
    add(o.titleColumn(), o.titleHeader);
    const QString note = latin1("\"Note\"");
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
    // The list and XML forms share one column, whichever vehicle fields are ticked.
    default:
        add(true, o.fitmentsHeader);
        break;
    }
    if (o.prices)
        h += EbayPartTables::priceHeaders(o.startPriceHeader, o.reservePriceHeader, o.buyItNowHeader, o.quantityHeader,
                                          sep);
    // Price columns, extra columns and then the spare-parts columns: the order in which finish
    // appends them.
    h += EbayPartTables::extraHeaders(o.additionalColumns, o.extraColumns, sep);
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
            // With 2 pairs the columns are the name and value headers ending in _1, then both
            // ending in _2, as partsBlock writes them.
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
    // ARTID is also the field that the filter and the prefetch name in run, so the alias must
    // change in all of these places. SUPID serves row when it fills no record.
    return EbayPartTables::brandQuery({latin1("SELECT DISTINCT "), latin1("  TOF_ARTICLES.ART_SUP_ID AS SUPID, "),
                                       latin1("  TOF_ARTICLES.ART_ID AS ARTID ")},
                                      o.selection, brand, latin1("ORDER BY ARTID"));
}

EbayRunOutcome run(const EbayUsedPartsOptions& o, const EbayCommonOptions& common, EbayRunServices& s) {
    // Must outlive the run, as the load and row hooks below refer to it; runBrandTable has
    // finished with them when it returns.
    RunState state;
    const EbayBrandTable<EbayUsedPartsOptions> t{
        .stem = QStringLiteral("TableDataUsedCarsForParts"),
        .summaryStem = QStringLiteral("TableDataUsedCarsForParts_BRAND"),
        .checkAfterFolder = usedPartsFolderCheck,
        .header = header,
        .lineLimit = [](const EbayUsedPartsOptions& opt) { return opt.lineLimit; },
        .prepare = logSelections,
        .brands = [](const EbayUsedPartsOptions& opt) { return opt.selection.brands; },
        .onStart = onUsedPartsStart,
        .beforeBrand =
            [](const EbayUsedPartsOptions&, const EbayBrand& brand, EbayRunServices& rs) {
                rs.log.append(EbayLog::stamped(rs.clock, QStringLiteral("BRAND [") + brand.caption + u']'));
            },
        .query = query,
        .filter = {&EbayFilters::artId, QByteArrayLiteral("ARTID")},
        .prefetch = {QByteArrayLiteral("ARTID"), EbayVehicleWindow::IdsPerQuery,
                     [&state](const EbayUsedPartsOptions& opt, const QList<qint64>& ids, std::any& work,
                              EbayRunServices& rs) { load(opt, state, ids, work, rs); },
                     [types = state.vehicles.typesAsked()](const EbayUsedPartsOptions& opt, const QList<qint64>& ids,
                                                           ReaderStep& step) {
                         // Is given the shared TypesAsked instead of state, since state belongs to
                         // the window thread, which may be writing an earlier window at the same
                         // time.
                         return stepWork(opt, types, ids, step);
                     }},
        .row = [&state](const EbayUsedPartsOptions& opt, const CatalogueRow& r,
                        EbayTableLines& lines) { return row(opt, state, r, lines); }};
    return runBrandTable(t, o, common, s);
}

} // namespace EbayTableUsedParts
