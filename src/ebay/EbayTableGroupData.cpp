/*
 * Builds one listing row per part, or one per vehicle model, and hands the checks, loading, query,
 * prefetch and row steps to runBrandTable as callbacks. For each part, row gathers the cells,
 * collects the fitting vehicles and passes both to writeRow. The title and the compatibility cell
 * are held apart from the other cells, because ungrouping repeats a row with new values for these
 * two. The article record, the template values and the operator's template are shared between
 * these steps, so row clears and fills them before the first line of a part is written. The column
 * order in header and the cell order in row have to be changed together.
 */
#include "ebay/EbayTableGroupData.h"

#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/ReaderStep.h"
#include "common/TextHelpers.h"
#include "ebay/EbayCatalogue.h"
#include "ebay/EbayHttp.h"
#include "ebay/EbayLog.h"
#include "ebay/EbayTableFile.h"
#include "ebay/EbayVehicleWindow.h"
#include "run/ExportText.h"
#include "site/SiteFiles.h"

#include <QFileInfo>
#include <QHash>

#include <any>

using EbayTableFile::textCell;

namespace {

using TextChars::CR;

YourTemplate& yourTemplate(const EbayGroupOptions& o) {
    // Static, because callers get a reference and one step reads what another has set:
    // pictureCells stores the photo here and writeRow the title. Every call without a template of
    // its own gets this same object.
    static YourTemplate fallback;
    return o.yourTemplate ? *o.yourTemplate : fallback;
}

// An empty result means the run may go on; a text is the reason to refuse it. afterFolder follows
// the same convention.
std::optional<QString> adListerRefused(const EbayGroupOptions& o) {
    if (o.adLister)
        return QStringLiteral("In development !!!");
    return std::nullopt;
}

// The picture root (as the images table checks it) and the template file.
std::optional<QString> afterFolder(const EbayGroupOptions& o) {
    // Remote pictures need no folder on this machine, so the root is checked for local ones only.
    // A blank root is reported as it was typed, a root that is no directory in the completed form
    // that the row code will use.
    if (o.pictures && o.images.local) {
        const QString text = QStringLiteral("Not found root folder with the location of the folders with images [");
        if (o.images.localRoot.trimmed().isEmpty())
            return text + o.images.localRoot + u']';
        const QString root = EbayTablePartImages::localRoot(o.images);
        if (!QFileInfo(root).isDir())
            return text + root + u']';
    }
    if (o.description && o.templateDescription) {
        // The values are read into a throwaway object, since no article is current yet. The result
        // of readTemplate is handed on as the result of this check, so a text from it refuses the
        // run like the folder texts above.
        EbayTemplateValues none;
        return EbayDescriptionTemplate::readTemplate(o.templ, yourTemplate(o), none);
    }
    return std::nullopt;
}

std::function<bool(const QString&)> urlExists(EbayRunServices& s) {
    // A checker supplied with the services takes precedence over the HTTP request, so the picture
    // code works with either and need not know which one it has.
    return s.urlExists ? s.urlExists : [](const QString& url) { return EbayHttp::UrlExists(url); };
}

void prepare(const EbayGroupOptions& o, EbayRunServices& s) {
    // An empty brand choice is no error: the run only logs that all brands are taken and goes on.
    if (o.carBrands.noneTicked())
        s.log.append(EbayLog::stamped(
            s.clock, QStringLiteral("No selected brands  in the list of vehicles, by default take all brands !")));
    EbayPartTables::logSelections(o.selection, s);
}

// Takes the run's own copy of the options: the trading groups' subtree goes into it.
void onStart(EbayGroupOptions& o, EbayRunServices& s) {
    // The filter has to be loaded before the first row, because row asks it about each vehicle
    // while it collects the links.
    s.filters.kType.load(EbayIdFilter::KType, o.useKTypeFilter, o.kTypeFilterPath, s.catalogue.recordset(2), s.log,
                         s.clock);
    EbayPartTables::startSelection(o.selection, s);
    // Loaded once for the whole run; row later copies the prices of one article at a time out of
    // these lists. The finder serves this load only and is released at the end of the block.
    if (o.prices) {
        const std::unique_ptr<EbayArticleFinder> finder = EbayPriceLists::catalogueFinder(s.catalogue);
        s.prices.LoadPriceList(o.priceLists, o.priceColumns, s.catalogue, *finder, s.log, s.clock, s.waiting);
    }
    if (o.description && o.templateDescription)
        EbayDescriptionTemplate::testDefaultPicture(o.templ, yourTemplate(o), urlExists(s), s.log, s.clock);
    // The record builds what the group page's boxes ask for, whatever the page gave it.
    EbayArticleOptions a = o.article;
    a.run = EbayRunKind::GroupData;
    // header and row go by the options of the page, while the record goes by this copy. A new
    // column that needs record data therefore has to be switched on here as well, or its cell has
    // nothing prepared behind it.
    a.groupCategory = o.category;
    a.groupBrand = o.brandName;
    a.groupTradeNumber = o.tradeNumber;
    a.groupDescription = o.description;
    a.groupItemSpecifics = o.specifics;
    // The two sources of a description exclude each other: with the operator's template, row
    // writes only a mark into the cell and writeRow replaces it, so the service text is not asked
    // for.
    a.descriptionService = !o.templateDescription;
    a.templateBrand = o.templ.brandName;
    a.templateTradeNumber = o.templ.tradeNumber;
    a.templateEan = o.templ.ean;
    a.templateReplacement = o.templ.replacement;
    a.templateCriteria = o.templ.criteria;
    a.templateCriteriaAsText = o.templ.criteriaAsText;
    a.templateCross = o.templ.cross;
    a.templateCrossAsText = o.templ.crossAsText;
    a.templateCars = o.templ.cars;
    // Comes last, because the records are started with the options as they stand at this point.
    s.records.start(a);
}

void beforeBrand(const EbayGroupOptions&, const EbayBrand& brand, EbayRunServices& s) {
    s.log.append(EbayLog::stamped(s.clock, QStringLiteral("BRAND [") + brand.caption + u']'));
}

// What a window reads of the vehicles: the articles' types and, as the entries ask, the notes of
// their linkages and the vehicle texts.
EbayVehicleRequest vehicleRequest(const EbayGroupOptions& o) {
    // The two kinds of entry have separate note boxes, so the box that counts depends on
    // kTypeEntries. Vehicle texts are requested for car data entries only, since a KType entry
    // needs no more than the type number and the note.
    EbayVehicleRequest r;
    r.country = o.selection.country;
    r.makers = o.carBrands.idList();
    r.article = o.article;
    r.notes = o.kTypeEntries ? o.note : o.carNote;
    r.cars = !o.kTypeEntries;
    return r;
}

// The window's records and, with compatibility, its vehicles: as a reader read them, or read now
// on the window's own connection.
void load(const EbayGroupOptions& o, EbayVehicleWindow& vehicles, const QList<qint64>& ids, std::any& work,
          EbayRunServices& s) {
    // The article records are prefetched even without compatibility, as the other cells need them
    // too.
    s.records.prefetch(ids, 4);
    if (!o.cars)
        return;
    // The pointer form of any_cast gives null instead of throwing when work is empty or holds
    // another type. That null is the sign that no reader has worked ahead, and the same read is
    // then made here, with slot -1 in place of a reader's number.
    EbayVehicleWindow::Read* ahead = std::any_cast<EbayVehicleWindow::Read>(&work);
    vehicles.install(ahead ? std::move(*ahead)
                           : EbayVehicleWindow::read(vehicleRequest(o), ids, s.catalogue.recordset(2),
                                                     s.catalogue.recordset(4),
                                                     EbayVehicleWindow::slot(*vehicles.typesAsked(), -1)));
}

// The cells of a row, the title and the compatibility cell kept apart: an ungrouped row changes
// them.
struct RowParts {
    QString beforeTitle; // columns 1 to 7
    QString title;       // the title's value
    QString afterTitle;  // columns 9 to 12, each with its separator before it
    QString tail;        // price and extra columns, each with its separator before it
};

// Joins the parts in column order. With compatibility on, its cell is written even when the text
// is empty, as a pair of quotes, so that the price and extra columns after it keep their places.
QString rowText(const EbayGroupOptions& o, const RowParts& p, const QString& title, const QString& compatibility,
                const QString& sep) {
    QString line = p.beforeTitle + sep + textCell(title) + p.afterTitle;
    if (o.cars)
        line += sep + textCell(compatibility);
    return line + p.tail;
}

// Writes a row, its description filled from the template with this title.
void writeRow(const EbayGroupOptions& o, const RowParts& p, const QString& title, const QString& compatibility,
              EbayTableLines& lines) {
    QString line = rowText(o, p, title, compatibility, lines.separator());
    if (o.description && o.templateDescription) {
        YourTemplate& t = yourTemplate(o);
        // The title holds catalogue texts: text in the operator's HTML, not markup.
        t.Title = htmlText(title);
        // The mark is replaced in the finished line, not in the cell, because the description may
        // use the title and an ungrouped part has a different title in each row. The parts in p
        // keep the mark and can be used again for the next model.
        line = EbayDescriptionTemplate::FillDescriptionTemplate(line, o.templ, t,
                                                                lines.services().records.templateValues());
    }
    lines.write(line);
}

// Both values stand in CDATA sections and pass through cdataText first. The notes element is
// written even when the note is empty, so entries with and without a note have the same shape.
QString kTypeEntry(const QString& kType, const QString& note) {
    return QStringLiteral("<Compatibility><NameValueList><Name>KType</Name><Value><![CDATA[") + cdataText(kType) +
           QStringLiteral("]]></Value></NameValueList><CompatibilityNotes><![CDATA[") + cdataText(note) +
           QStringLiteral("]]></CompatibilityNotes></Compatibility>");
}

// The vehicle's entry, empty for a vehicle without a make.
QString entry(const EbayGroupOptions& o, const EbayVehicleLink& link, EbayVehicleWindow& vehicles,
              EbayRunServices& s) {
    if (o.kTypeEntries)
        return kTypeEntry(QString::number(link.typId), o.note ? vehicles.note(link.laId) : QString());
    const DataCars& c = vehicles.car(link.typId, s.records);
    // Without a make the vehicle adds nothing at all, not even an empty Compatibility element. If
    // this holds for every vehicle of the part, wrapped gets a blank text and the cell stays
    // empty.
    if (EbayTitle::trimmed(c.BrandCar).isEmpty())
        return {};
    QString e = QStringLiteral("<Compatibility>");
    // Field names come from the page and are escaped as XML text; values go into CDATA. The make
    // has no box of its own and is always written, while the other fields follow their boxes.
    auto field = [&](bool on, const QString& name, const QString& value) {
        if (on)
            e += QStringLiteral("<NameValueList><Name>") + xmlText(name) + QStringLiteral("</Name><Value><![CDATA[") +
                 cdataText(value) + QStringLiteral("]]></Value></NameValueList>");
    };
    field(true, o.makeName, c.BrandCar);
    field(o.carModel, o.modelName, c.ModelAuto);
    field(o.carVariant, o.variantName, c.VariantCar);
    field(o.carBody, o.bodyName, c.BodyType);
    field(o.carType, o.typeName, c.CarType);
    field(o.carEngine, o.engineName, c.Engine);
    e += QStringLiteral("<CompatibilityNotes><![CDATA[") + (o.carNote ? cdataText(vehicles.note(link.laId)) : QString()) +
         QStringLiteral("]]></CompatibilityNotes></Compatibility>");
    return e;
}

QString listName(const EbayGroupOptions& o) {
    return o.kTypeEntries ? o.kTypeListName : o.carListName;
}

// The picture cells of the article; the first remote picture is the template's picture too.
QString pictureCells(const EbayGroupOptions& o, qint64 supId, qint64 artId, EbayRunServices& s, const QString& sep) {
    const EbayImagesOptions& im = o.images;
    // Local pictures give one cell and remote pictures two: the joined list and the first address
    // again. Every path for one kind has to give the same number of cells, and it has to match the
    // captions that header takes from pictureHeaders.
    if (im.local) {
        const QString folder = EbayTablePartImages::localRoot(im) + QString::number(supId) + u'/';
        if (QFileInfo(folder).isDir())
            return textCell(EbayTablePartImages::exportedImages(EbayTablePartImages::localRoot(im),
                                                                EbayTablePartImages::localPictures(im, supId, artId),
                                                                im.extension, o.article.inCellNewLine));
        // Without a folder for the brand there is nothing to list, so the cell holds the default
        // picture just as typed, without the path and XML parts that exportedImages would add.
        return im.useDefault && !im.defaultPicture.trimmed().isEmpty() ? textCell(im.defaultPicture) : textCell({});
    }
    const QStringList list = EbayTablePartImages::remotePictures(im, supId, artId, urlExists(s));
    // value(0) gives an empty string for an empty list, so a part without pictures needs no case
    // of its own.
    const QString first = list.value(0);
    // Has to happen before writeRow, which fills the description from this object. It holds
    // because row builds the picture cells before it writes any line.
    if (o.templ.photo)
        yourTemplate(o).PhotoUrl = first;
    return textCell(list.join(sep)) + sep + textCell(first);
}

} // namespace

namespace EbayTableGroupData {

// The first column has no box and no separator before it; each later column brings its own
// separator, so a column that is off leaves no gap. The title is always present, which is why
// RowParts can split the row around it.
QString header(const EbayGroupOptions& o, const QString& sep) {
    QString h = o.skuHeader;
    auto add = [&](bool on, const QString& name) {
        if (on)
            h += sep + name;
    };
    add(o.itemId, o.itemIdHeader);
    add(o.ean, o.eanHeader);
    add(o.category, o.categoryHeader);
    add(o.brandId, o.brandIdHeader);
    add(o.brandName, o.brandHeader);
    add(o.tradeNumber, o.tradeNumberHeader);
    add(true, o.titleHeader);
    add(o.description, o.descriptionHeader);
    add(o.specifics, o.specificsHeader);
    if (o.pictures)
        h += EbayPartTables::pictureHeaders(o.images.local, sep);
    add(o.cars, o.fitmentsHeader);
    if (o.prices)
        h += EbayPartTables::priceHeaders(o.startPriceHeader, o.reservePriceHeader, o.buyItNowHeader, o.quantityHeader,
                                          sep);
    return h + EbayPartTables::extraHeaders(o.additionalColumns, o.extraColumns, sep);
}

// row and the prefetch find the columns by the names SUPID and ARTID, so these aliases are part of
// the contract and not just labels.
QString query(const EbayGroupOptions& o, const EbayBrand& brand) {
    return EbayPartTables::brandQuery({QStringLiteral("SELECT DISTINCT "),
                                       QStringLiteral("  TOF_ARTICLES.ART_SUP_ID AS SUPID, "),
                                       QStringLiteral("  TOF_ARTICLES.ART_ID AS ARTID ")},
                                      o.selection, brand, QStringLiteral("ORDER BY ARTID"));
}

// kTypes must not be empty, as IN () is not valid SQL; row calls this with two or more. The
// sorting matters as well: row starts a new line whenever the model name changes, so the vehicles
// of a model have to come one after another.
QString modelQuery(const EbayGroupOptions& o, const QStringList& kTypes) {
    const QString c = QString::number(o.selection.country);
    return QStringList{
        QStringLiteral("SELECT DISTINCT"),
        QStringLiteral("  MFA_BRAND AS BRANDCAR, "),
        QStringLiteral("  TEX_TEXT AS MODELCAR, "),
        QStringLiteral("  TOF_TYPES.TYP_ID AS TYPID "),
        QStringLiteral("FROM TOF_TYPES "),
        QStringLiteral("     LEFT JOIN TOF_MODELS ON (MOD_ID=TYP_MOD_ID)  "),
        QStringLiteral("     LEFT JOIN TOF_MANUFACTURERS ON (MFA_ID=MOD_MFA_ID)  "),
        QStringLiteral("     INNER JOIN TOF_COUNTRY_DESIGNATIONS ON CDS_ID = MOD_CDS_ID"),
        QStringLiteral("     INNER JOIN TOF_DES_TEXTS ON TEX_ID = CDS_TEX_ID"),
        QStringLiteral("WHERE TYP_ID IN (") + kTypes.join(QStringLiteral(", ")) + QStringLiteral(") "),
        QStringLiteral("    AND (CDS_LNG_ID=") + QString::number(o.language) + u')',
        QStringLiteral(" AND (TYP_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)"),
        QStringLiteral(" AND ((MOD_PC_CTM SUBRANGE(") + c +
            QStringLiteral(" CAST INTEGER) =1) OR (MOD_CV_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1))"),
        QStringLiteral(" AND ((MFA_PC_CTM SUBRANGE(") + c +
            QStringLiteral(" CAST INTEGER) =1) OR (MFA_CV_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1))"),
        QStringLiteral("ORDER BY BRANDCAR, MODELCAR")}
        .join(CR);
}

// Blank entries give an empty string instead of a list element with nothing in it. Otherwise a
// name such as List gives <List><Type>NameValue</Type>, the entries and </List>. The name is used
// as a tag without escaping, so it has to be a valid element name.
QString wrapped(const QString& name, const QString& entries) {
    if (EbayTitle::trimmed(entries).isEmpty())
        return {};
    return u'<' + name + QStringLiteral("><Type>NameValue</Type>") + entries + QStringLiteral("</") + name + u'>';
}

namespace {

EbayAfterRow row(const EbayGroupOptions& o, EbayVehicleWindow& vehicles, const CatalogueRow& r, EbayTableLines& lines) {
    EbayRunServices& s = lines.services();
    const QString& sep = lines.separator();
    const qint64 supId = r.integer(r.column("SUPID"));
    const qint64 artId = r.integer(r.column("ARTID"));

    // Clears what the previous part left in the template and its values. It has to run before the
    // record and picture steps below, which set values for this part.
    EbayDescriptionTemplate::ClearTemplateValues(yourTemplate(o), s.records.templateValues());
    s.records.FillDataArticle(artId, 4);
    if (o.prices)
        s.records.CopyEbayPriceRow(artId);
    const DataArticle& d = s.records.dataArticle();

    RowParts p;
    p.beforeTitle = QString::number(artId);
    // Identifiers go out bare, while texts are quoted because they may contain the separator or
    // quotes. Both helpers put the separator in front, which is why the article id starts
    // beforeTitle without one.
    auto bare = [&](QString& to, bool on, const QString& value) {
        if (on)
            to += sep + value;
    };
    auto text = [&](QString& to, bool on, const QString& value) {
        if (on)
            to += sep + textCell(value);
    };
    bare(p.beforeTitle, o.itemId, QString::number(s.prices.EbayItemIdOf(artId)));
    text(p.beforeTitle, o.ean, d.Ean);
    bare(p.beforeTitle, o.category, QString::number(d.EbayCategoryId));
    bare(p.beforeTitle, o.brandId, QString::number(d.SupId));
    text(p.beforeTitle, o.brandName, d.BrandName);
    text(p.beforeTitle, o.tradeNumber, d.TradeNumber);
    p.title = EbayTitle::compose(o.title, d);
    // With the template, only a mark is stored here, since the final title of the row is not known
    // yet; writeRow puts the description in its place.
    text(p.afterTitle, o.description,
         o.templateDescription ? QString::fromLatin1(EbayDescriptionTemplate::CellMark) : d.Description);
    text(p.afterTitle, o.specifics, d.ItemSpecifics);
    if (o.pictures)
        p.afterTitle += sep + pictureCells(o, supId, artId, s, sep);
    if (o.prices)
        p.tail += EbayPartTables::priceCells(d, o.priceSeparatorIndex, sep);
    p.tail += EbayPartTables::extraCells(o.additionalColumns, o.extraColumns, sep);

    // Without compatibility there are no vehicles to collect, and so nothing to ungroup either:
    // the part gets its single row.
    if (!o.cars) {
        writeRow(o, p, p.title, {}, lines);
        return EbayAfterRow::AskStop;
    }

    // The vehicles the article fits, types ascending, at most the maximum plus one.
    QList<EbayVehicleLink> links;
    QStringList kTypes;
    {
        const int cap = EbayPartTables::vehicleCap(o.cap);
        for (const EbayVehicleLink& link : vehicles.links(artId)) {
            // Filtered vehicles are skipped before the count, so they do not use up the maximum. A
            // filter whose high() is not above zero is not applied, and every vehicle passes.
            if (s.filters.kType.high() > 0 && !s.filters.kType.passes(link.typId))
                continue;
            // The size is compared before the new link is added. With a maximum of 100, the list
            // still grows at size 100 and stops at 101.
            if (o.capOn && links.size() > cap)
                break;
            links << link;
            kTypes << QString::number(link.typId);
        }
    }

    // Ungrouping needs at least two vehicles; a part with one or none takes the plain path at the
    // end.
    if (o.ungroup && kTypes.size() >= 2) {
        struct Vehicle {
            QString brand, model;
            qint64 typId = 0;
        };
        QList<Vehicle> models;
        CatalogueCursor& rs = s.catalogue.recordset(2);
        // The whole result is copied into models before any row is written, so the cursor on
        // recordset 2 is no longer needed when the entries are built.
        rs.open(modelQuery(o, kTypes));
        for (; !rs.atEnd(); rs.next()) {
            const CatalogueRow& v = rs.row();
            models.append({v.text(v.column("BRANDCAR")), v.text(v.column("MODELCAR")), v.integer(v.column("TYPID"))});
        }
        // If the query finds none of the vehicles, the part is not lost: control falls through to
        // the single row with all its links.
        if (!models.isEmpty()) {
            // With the option on, brand A, model B and title Brake disc give "A B Brake disc". An
            // empty title stays empty and does not become a title of vehicle names alone.
            auto groupTitle = [&](const Vehicle& v) {
                return o.modelInTitle && !p.title.isEmpty() ? v.brand + u' ' + v.model + u' ' + p.title : p.title;
            };
            // The model query returns type numbers only, so this leads back to the link and with
            // it to the note. When a type occurs in several links, the last one is kept.
            QHash<qint64, EbayVehicleLink> byType;
            for (const EbayVehicleLink& link : std::as_const(links))
                byType.insert(link.typId, link);
            QString entries;
            const Vehicle* current = nullptr;
            for (const Vehicle& v : models) {
                // A changed model name closes the group before it: its row is written with the
                // entries gathered so far, then the entries start afresh. Models X, X, Y give one
                // row for the two X vehicles here and the Y row after the loop.
                if (current && v.model != current->model) {
                    writeRow(o, p, groupTitle(*current), wrapped(listName(o), entries), lines);
                    // One part can give many rows, so the line limit has to be looked at between
                    // them as well, not only between parts.
                    lines.startNextFileIfFull();
                    entries.clear();
                }
                entries += entry(o, byType.value(v.typId, EbayVehicleLink{v.typId, 0}), vehicles, s);
                current = &v;
            }
            // Writes the last group, which no change of model has closed. current cannot be null
            // here, because models was checked to be non-empty.
            writeRow(o, p, groupTitle(*current), wrapped(listName(o), entries), lines);
            return EbayAfterRow::GoOn;
        }
    }

    QString entries;
    for (const EbayVehicleLink& link : std::as_const(links))
        entries += entry(o, link, vehicles, s);
    writeRow(o, p, p.title, wrapped(listName(o), entries), lines);
    return EbayAfterRow::AskStop;
}

} // namespace

EbayRunOutcome run(const EbayGroupOptions& o, const EbayCommonOptions& common, EbayRunServices& s) {
    // The callbacks below hold this object by reference, so it has to live until runBrandTable
    // returns. It carries the vehicles of the current window from load to row.
    EbayVehicleWindow vehicles;
    const EbayBrandTable<EbayGroupOptions> t{
        .stem = QString::fromLatin1(Stem),
        .summaryStem = QString::fromLatin1(Stem),
        .filePerBrand = [](const EbayGroupOptions& opt) { return opt.filePerBrand; },
        .checkBeforeFolder = adListerRefused,
        .checkAfterFolder = afterFolder,
        .header = header,
        .lineLimit = [](const EbayGroupOptions& opt) { return opt.lineLimit; },
        .prepare = prepare,
        .brands = [](const EbayGroupOptions& opt) { return opt.selection.brands; },
        .onStart = onStart,
        .beforeBrand = beforeBrand,
        .query = query,
        .filter = {&EbayFilters::artId, QByteArrayLiteral("ARTID")},
        .prefetch = {QByteArrayLiteral("ARTID"), EbayVehicleWindow::IdsPerQuery,
                     [&vehicles](const EbayGroupOptions& opt, const QList<qint64>& ids, std::any& work,
                                 EbayRunServices& rs) { load(opt, vehicles, ids, work, rs); },
                     [types = vehicles.typesAsked()](const EbayGroupOptions& opt, const QList<qint64>& ids,
                                                     ReaderStep& step) -> std::any {
                         // This half only reads and returns its result through std::any; load then
                         // installs it in the window object. It captures just the types asked for,
                         // not the window object itself, and gives an empty value when
                         // compatibility is off.
                         if (!opt.cars)
                             return {};
                         return EbayVehicleWindow::read(vehicleRequest(opt), ids, step.cursor(), step.cursor(),
                                                        EbayVehicleWindow::slot(*types, step.reader()));
                     }},
        .row = [&vehicles](const EbayGroupOptions& opt, const CatalogueRow& r,
                           EbayTableLines& lines) { return row(opt, vehicles, r, lines); }};
    return runBrandTable(t, o, common, s);
}

} // namespace EbayTableGroupData
