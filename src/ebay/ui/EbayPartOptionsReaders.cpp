/*
 * Turns the state of the eBay window into plain option structures for the parts and images tables.
 * readPartsOptions and readImagesOptions are the two entry points for a whole table; both combine
 * readPartSelection and readArticleOptions with fields of their own, and the parts table adds
 * title, price list and price column options. The readers only read: no line sets a control, so
 * their order among themselves does not matter. Texts are passed on as typed, without trimming or
 * number checks. Several controls feed more than one field, so a change to one control can reach
 * several places in the output.
 */
#include "ebay/ui/EbayPartOptionsReaders.h"

#include "ebay/EbayTableFile.h"
#include "ebay/ui/EbayCommonOptionsPanel.h"
#include "ebay/ui/EbayControls.h"
#include "ebay/ui/EbayGroupDataPage.h"
#include "ebay/ui/EbayListsController.h"
#include "ebay/ui/EbayPartImagesPage.h"
#include "ebay/ui/EbayReferencePages.h"
#include "ebay/ui/EbaySelectionPanel.h"
#include "ebay/ui/EbayShopCategoryPage.h"
#include "ebay/ui/EbayTableCarsPage.h"
#include "ebay/ui/EbayTablePartsPage.h"
#include "ebay/ui/EbayUsedPartsPage.h"
#include "ebay/ui/TForm5.h"

#include <QTableWidget>

using namespace EbayControls;

namespace {

// Keeps the order of the list and any duplicates; an empty list gives an empty result. The tick
// state is ignored, so this suits lists where being present is the choice.
QStringList listTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Pairs a tick with its prefix text. The prefix is filled in even when the box is clear, so the
// code that builds the title must look at the tick first.
EbayTitleOptions::Token token(const QCheckBox* box, const QLineEdit* prefix) {
    return {box->isChecked(), prefix->text()};
}

} // namespace

// Takes column 0 as the name and column 1 as the value. A cell that was never filled has no item,
// and the null checks turn it into an empty string. Rows are not skipped, so a grid of three rows
// with only the first filled gives three pairs, two of them empty.
QList<QPair<QString, QString>> gridRows(const QTableWidget* grid) {
    QList<QPair<QString, QString>> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QTableWidgetItem* name = grid->item(r, 0);
        const QTableWidgetItem* value = grid->item(r, 1);
        rows.append({name ? name->text() : QString(), value ? value->text() : QString()});
    }
    return rows;
}

// Collects from several pages: parts, group data, used parts, images and cars, plus the common
// panel, the categories page and the lists. Both tables call it, so the images table also receives
// options that are set on the parts page, and the parts table those of the images page. All these
// pages must exist before the call, since the pointers are followed without a check.
EbayArticleOptions readArticleOptions(TForm5& w) {
    const EbayTablePartsPage& p = *w.parts;
    EbayArticleOptions o;
    o.language = w.lists().language();
    o.country = w.lists().region();
    // The radio button and the text are resolved into one value here, so later code does not need
    // to know which of the two was chosen.
    o.inCellNewLine = EbayTableFile::inCellNewLine(w.common->RadioButton3->isChecked(), w.common->Edit89->text());
    // Comes from the categories page, not from the parts page like the fields that follow.
    o.defaultCategory = w.categories->Edit88->text();

    o.brandName = p.CheckBox30->isChecked();
    o.tradeNumber = p.CheckBox31->isChecked();
    o.replacementNumbers = p.CheckBox32->isChecked();
    o.replacementSeparator = p.Edit35->text();
    o.ean = p.CheckBox33->isChecked();
    o.status = p.CheckBox34->isChecked();
    o.ebayCategory = p.CheckBox36->isChecked();
    o.crossNumbers = p.CheckBox38->isChecked();
    o.crossBrand = p.CheckBox39->isChecked();
    o.crossDivider = p.CheckBox41->isChecked();
    o.crossDividerText = p.Edit43->text();
    o.crossSeparator = p.Edit42->text();
    o.criteria = p.CheckBox42->isChecked();
    o.criteriaName = p.CheckBox43->isChecked();
    o.criteriaDivider = p.CheckBox45->isChecked();
    o.criteriaDividerText = p.Edit46->text();
    o.criteriaSeparator = p.Edit45->text();
    // The tick and the list of names are stored separately; the names are filled in even when the
    // tick is off.
    o.titleCriteriaOnly = p.CheckBox149->isChecked();
    o.titleCriteriaNames = listTexts(p.ListBox2);
    o.shopCategories = p.CheckBox114->isChecked();
    o.shopNameCategory = p.CheckBox116->isChecked();
    o.shopStandardCategory = p.CheckBox117->isChecked();
    // The title ticks from here to titleEan are read a second time in readTitleOptions, where each
    // is joined with its prefix. Both readers must keep using the same boxes, or the two
    // structures would disagree about what the title contains.
    o.title = p.CheckBox50->isChecked();
    o.titleBrand = p.CheckBox51->isChecked();
    o.titleTradeNumber = p.CheckBox52->isChecked();
    o.titleReplacement = p.CheckBox57->isChecked();
    o.titleCarUse = p.CheckBox58->isChecked();
    o.titleCross = p.CheckBox59->isChecked();
    o.titleCriteria = p.CheckBox61->isChecked();
    o.titleEan = p.CheckBox63->isChecked();
    o.modelCar = p.CheckBox65->isChecked();
    o.description = p.CheckBox66->isChecked();
    // One radio button decides the kind of description; the service address and the frame fields
    // below are read in either case.
    o.descriptionService = p.RadioButton13->isChecked();
    o.serviceUrl = p.Edit60->text();
    // Each address parameter is a pair: a tick, and the text that goes with it. The text is kept
    // even when the tick is off.
    o.urlItemId = p.CheckBox67->isChecked();
    o.urlItemIdText = p.Edit61->text();
    o.urlCategory = p.CheckBox68->isChecked();
    o.urlCategoryText = p.Edit62->text();
    o.urlArtId = p.CheckBox69->isChecked();
    o.urlArtIdText = p.Edit63->text();
    o.urlBrandId = p.CheckBox70->isChecked();
    o.urlBrandIdText = p.Edit64->text();
    o.urlBrandName = p.CheckBox71->isChecked();
    o.urlBrandNameText = p.Edit65->text();
    o.urlMore = p.CheckBox72->isChecked();
    o.urlMoreText = p.Edit66->text();
    // The frame sizes, margins and border stay strings, so an empty field arrives as an empty
    // string and not as 0.
    o.frameId = p.Edit67->text();
    o.frameHeight = p.Edit68->text();
    o.frameWidth = p.Edit69->text();
    o.frameMarginHeight = p.Edit70->text();
    o.frameMarginWidth = p.Edit71->text();
    o.frameBorder = p.Edit72->text();
    o.frameTitle = p.Edit73->text();
    o.bannerLink = w.siteAddress();
    // The path has no leading slash because the site address already ends in one.
    o.bannerPicture = w.siteAddress() + QStringLiteral("download/designed_by_tarvelo.gif");
    o.templateBrand = p.CheckBox121->isChecked();
    o.templateTradeNumber = p.CheckBox122->isChecked();
    o.templateEan = p.CheckBox123->isChecked();
    o.templateReplacement = p.CheckBox125->isChecked();
    o.templateCriteria = p.CheckBox126->isChecked();
    // Only one radio button is read here, so false stands for any other choice. The same holds for
    // templateCrossAsText and specCriteriaInOneEntry.
    o.templateCriteriaAsText = p.RadioButton15->isChecked();
    o.templateCross = p.CheckBox127->isChecked();
    o.templateCrossAsText = p.RadioButton20->isChecked();
    o.templateCars = p.CheckBox128->isChecked();
    o.carKType = p.CheckBox129->isChecked();
    o.carMake = p.CheckBox130->isChecked();
    o.carModel = p.CheckBox131->isChecked();
    o.carVariant = p.CheckBox132->isChecked();
    o.carBody = p.CheckBox133->isChecked();
    o.carType = p.CheckBox134->isChecked();
    o.carYear = p.CheckBox135->isChecked();
    o.carEngine = p.CheckBox136->isChecked();
    o.itemSpecifics = p.CheckBox73->isChecked();
    o.specArtId = p.CheckBox75->isChecked();
    o.specBrand = p.CheckBox76->isChecked();
    o.specTradeNumber = p.CheckBox77->isChecked();
    o.specReplacement = p.CheckBox78->isChecked();
    o.specCriteria = p.CheckBox79->isChecked();
    o.specCross = p.CheckBox80->isChecked();
    o.specStatus = p.CheckBox81->isChecked();
    o.specEan = p.CheckBox82->isChecked();
    o.specSystemCategory = p.CheckBox48->isChecked();
    o.specCriteriaInOneEntry = p.RadioButton26->isChecked();
    // These name fields are the same edits that readPartsOptions uses as column headers. For
    // example, the text of Edit32 becomes both nameBrand here and brandHeader there, so renaming
    // the brand column also renames the brand entry.
    o.nameArtId = p.Edit30->text();
    o.nameBrand = p.Edit32->text();
    o.nameTradeNumber = p.Edit33->text();
    o.nameReplacement = p.Edit34->text();
    o.nameEan = p.Edit36->text();
    o.nameStatus = p.Edit37->text();
    o.nameCross = p.Edit41->text();
    o.nameCriteria = p.Edit44->text();
    // Rows with an empty name or value come through as well, because gridRows does not filter.
    o.extraSpecifics = gridRows(p.ValueListEditor3);

    const EbayGroupDataPage& g = *w.groupData;
    o.groupCategory = g.CheckBox110->isChecked();
    o.groupBrand = g.CheckBox147->isChecked();
    o.groupTradeNumber = g.CheckBox148->isChecked();
    o.groupDescription = g.CheckBox143->isChecked();
    o.groupTitle = g.CheckBox124->isChecked();
    o.groupItemSpecifics = g.CheckBox150->isChecked();

    const EbayUsedPartsPage& u = *w.usedParts;
    o.usedPartsTitle = u.CheckBox118->isChecked();
    o.usedPartsBrand = u.CheckBox88->isChecked();
    o.usedPartsTradeNumber = u.CheckBox89->isChecked();
    o.usedPartsEan = u.CheckBox91->isChecked();
    // Stays text although it sits among the ticks of the used parts page.
    o.templateCarRows = u.Edit90->text();

    // Only these three ticks of the images page are taken here; readImagesOptions reads the rest
    // of that page's options itself.
    const EbayPartImagesPage& i = *w.images;
    o.imagesBrand = i.CheckBox106->isChecked();
    o.imagesTradeNumber = i.CheckBox108->isChecked();
    o.imagesEan = i.CheckBox112->isChecked();

    const EbayTableCarsPage& c = *w.cars;
    o.modelYears = c.CheckBox23->isChecked();
    o.bodyAfterVariant = c.CheckBox24->isChecked();
    o.fuel = c.CheckBox25->isChecked();
    o.noteNameValue = c.Edit14->text();
    // True selects the separator typed in Edit15; the text is read even when this button is off.
    o.noteSeparatorText = c.RadioButton11->isChecked();
    o.noteSeparator = c.Edit15->text();
    return o;
}

// Needs only the parts page, so it can be called without the window.
EbayTitleOptions readTitleOptions(const EbayTablePartsPage& p) {
    EbayTitleOptions t;
    // The order of the title pieces is the order of the lines in ListBox1, so moving a line there
    // changes the title without touching any tick.
    t.order = listTexts(p.ListBox1);
    t.brandName = token(p.CheckBox51, p.Edit50);
    t.tradeNumber = token(p.CheckBox52, p.Edit52);
    t.nameOfParts = token(p.CheckBox55, p.Edit53);
    t.replacementNumbers = token(p.CheckBox57, p.Edit54);
    t.crossNumbers = token(p.CheckBox59, p.Edit55);
    t.criteria = token(p.CheckBox61, p.Edit56);
    t.ean = token(p.CheckBox63, p.Edit57);
    t.carUse = token(p.CheckBox58, p.Edit58);
    // The user's own text has a tick and a value in two separate fields instead of a Token.
    t.yourText = p.CheckBox74->isChecked();
    t.yourTextValue = p.Edit75->text();
    return t;
}

// The region comes in as an argument, so the caller can pass the same value that
// readArticleOptions stores as its country.
EbayPartSelection readPartSelection(const EbaySelectionPanel& s, int region) {
    EbayPartSelection o;
    o.country = region;
    // The ticks are counted first because whether an unticked brand belongs in the result depends
    // on the total. With brands A, B and C and only B ticked, the count is 1 and the result is B
    // alone; with no tick it is 0, noBrandTicked is true and all three are added. An empty list
    // also sets noBrandTicked, but leaves brands empty.
    const QListWidget* brands = s.TntCheckListBox2;
    int ticked = 0;
    for (int i = 0; i < brands->count(); ++i)
        if (isTicked(brands->item(i)))
            ++ticked;
    o.noBrandTicked = ticked == 0;
    // Nothing ticked walks every brand (the run ticks them all); otherwise the ticked ones.
    for (int i = 0; i < brands->count(); ++i)
        if (ticked == 0 || isTicked(brands->item(i)))
            o.brands.append({itemId(brands->item(i)), brands->item(i)->text()});
    o.tradeGroups = selectionOf(s.TntCheckListBox3);
    o.partsGroups = selectionOf(s.TntCheckListBox4);
    // The path is read whether or not the filter is on, so useArtIdFilter has to be checked before
    // the path is used.
    o.useArtIdFilter = s.CheckBox4->isChecked();
    o.artIdFilterPath = s.Edit2->text();
    return o;
}

// Unticked files are kept, with their tick state, because the header lookup in columnDropDown also
// needs them when nothing is ticked.
QList<EbayPriceListFile> readPriceLists(const EbayPriceListPage& p) {
    QList<EbayPriceListFile> files;
    for (int i = 0; i < p.TntCheckListBox5->count(); ++i)
        files.append({p.TntCheckListBox5->item(i)->text(), isTicked(p.TntCheckListBox5->item(i))});
    return files;
}

// Takes the text shown in each drop-down, not its index, since the lists are refilled whenever
// they open. A column that was not chosen gives an empty string.
EbayPriceColumns readPriceColumns(const EbayPriceListPage& p) {
    EbayPriceColumns c;
    c.artId = p.ComboBox4->currentText();
    c.brandId = p.ComboBox5->currentText();
    c.brandName = p.ComboBox6->currentText();
    c.tradeNumber = p.ComboBox7->currentText();
    c.ean = p.ComboBox8->currentText();
    c.itemId = p.ComboBox13->currentText();
    c.startPrice = p.ComboBox9->currentText();
    c.reservePrice = p.ComboBox10->currentText();
    c.buyItNowPrice = p.ComboBox11->currentText();
    c.quantity = p.ComboBox15->currentText();
    return c;
}

// Joins the part options with the header texts for the columns. Eight of the headers share their
// edits with the item specifics names in readArticleOptions.
EbayPartsOptions readPartsOptions(TForm5& w) {
    const EbayTablePartsPage& p = *w.parts;
    EbayPartsOptions o;
    o.selection = readPartSelection(*w.selection, w.lists().region());
    o.lineLimit = p.Edit49->text();
    o.article = readArticleOptions(w);
    o.title = readTitleOptions(p);
    o.itemId = p.CheckBox35->isChecked();
    o.brandId = p.CheckBox29->isChecked();
    o.criteriaColumns = p.CheckBox99->isChecked();
    o.criteriaPairs = p.Edit91->text();
    o.prices = p.CheckBox84->isChecked();
    // The position in the list is stored, not its text, so reordering the entries of ComboBox18
    // changes the meaning. Nothing chosen gives -1.
    o.priceSeparatorIndex = p.ComboBox18->currentIndex();
    o.additionalColumns = p.CheckBox83->isChecked();
    o.extraColumns = gridRows(p.ValueListEditor4);
    o.priceLists = readPriceLists(*w.priceLists);
    o.priceColumns = readPriceColumns(*w.priceLists);
    o.skuHeader = p.Edit30->text();
    o.itemIdHeader = p.Edit38->text();
    o.brandIdHeader = p.Edit31->text();
    o.brandHeader = p.Edit32->text();
    o.tradeNumberHeader = p.Edit33->text();
    o.replacementHeader = p.Edit34->text();
    o.eanHeader = p.Edit36->text();
    o.statusHeader = p.Edit37->text();
    o.categoryHeader = p.Edit39->text();
    // These three headers are on the shop category page, while the others come from the parts
    // page.
    o.systemCategoryHeader = w.shopCategory->Edit17->text();
    o.nameCategoryHeader = w.shopCategory->Edit13->text();
    o.standardCategoryHeader = w.shopCategory->Edit28->text();
    o.crossHeader = p.Edit41->text();
    o.criteriaHeader = p.Edit44->text();
    o.criteriaNameHeader = p.Edit96->text();
    o.criteriaValueHeader = p.Edit94->text();
    o.titleHeader = p.Edit51->text();
    o.descriptionHeader = p.Edit59->text();
    o.specificsHeader = p.Edit74->text();
    o.startPriceHeader = p.Edit79->text();
    o.reservePriceHeader = p.Edit80->text();
    o.buyItNowHeader = p.Edit81->text();
    o.quantityHeader = p.Edit82->text();
    return o;
}

// Reads its ticks and paths from the images page but its column headers from the parts page, so a
// column such as the brand has the same title in both tables.
EbayImagesOptions readImagesOptions(TForm5& w) {
    const EbayPartImagesPage& i = *w.images;
    const EbayTablePartsPage& p = *w.parts;
    EbayImagesOptions o;
    o.selection = readPartSelection(*w.selection, w.lists().region());
    o.lineLimit = i.Edit48->text();
    o.article = readArticleOptions(w);
    o.itemId = i.CheckBox103->isChecked();
    o.brandId = i.CheckBox105->isChecked();
    // False means remote pictures. Both roots are filled in below, and this flag tells which one
    // applies.
    o.local = i.RadioButton28->isChecked();
    o.localRoot = i.Edit104->text();
    o.remoteRoot = i.Edit87->text();
    o.extension = i.Edit11->text();
    o.withoutPictures = i.CheckBox3->isChecked();
    o.checkExists = i.CheckBox54->isChecked();
    o.onlyOne = i.CheckBox85->isChecked();
    // The default picture is read even when this is false, so the flag must be checked before the
    // path is used.
    o.useDefault = i.CheckBox139->isChecked();
    o.defaultPicture = i.Edit105->text();
    o.skuHeader = p.Edit30->text();
    o.itemIdHeader = p.Edit38->text();
    o.brandIdHeader = p.Edit31->text();
    o.brandHeader = p.Edit32->text();
    o.tradeNumberHeader = p.Edit33->text();
    o.eanHeader = p.Edit36->text();
    return o;
}
