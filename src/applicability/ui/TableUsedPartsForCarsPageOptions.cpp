/*
 * Turns the state of the page's controls into plain option structs, one reader for each kind of
 * output. readOptions calls three of the readers and files their results in the run's options
 * under separate keys; the reader for the shop files stands apart and is not part of that call.
 * The structs are filled by value from the widgets, so later changes on the page do not alter a
 * set already read. The readers check nothing and drop nothing: hidden or disabled boxes and empty
 * texts are copied as they are. Since they touch widgets, they belong on the GUI thread.
 */
#include "applicability/ui/TableUsedPartsForCarsPageOptions.h"

#include "export/ui/ExportPages.h"
#include "selection/ui/SelectionList.h"

#include "applicability/ui/TableUsedPartsForCarsPage.h"

// Options for vehicles per part. Here makers are the car brands and brands the part brands, while
// the two readers further down use brands for the car brands and partBrands for the others.
CarsForPartsOptions readCarsForPartsOptions(const TableUsedPartsForCarsPage& p) {
    CarsForPartsOptions o;
    // The counterpart of byCar below, which reads RadioButton7.
    o.perPart = p.RadioButton8->isChecked();
    // Both boxes are hidden in the other mode but keep their ticks, so crm can be true while
    // perPart is false. Both CRM flags can also be true together if code ticked them.
    o.crm = p.CheckBox105->isChecked();
    o.crm2 = p.CheckBox166->isChecked();
    o.rowsPerPart = p.Edit11->text();
    o.filePerBrand = p.CheckBox7->isChecked();
    o.withoutVehicles = p.CheckBox49->isChecked();
    o.prices = p.CheckBox175->isChecked();
    o.imageName = p.CheckBox62->isChecked();
    o.criteria = p.CheckBox13->isChecked();
    o.terms = p.CheckBox50->isChecked();
    o.cross = p.CheckBox14->isChecked();
    // Copied without regard to cross: with CheckBox14 off and CheckBox15 on, cross is false and
    // crossUser true.
    o.crossUser = p.CheckBox15->isChecked();
    o.crossOriginal = p.CheckBox16->isChecked();
    o.crossNonOriginal = p.CheckBox17->isChecked();
    o.crossInOneCell = p.CheckBox46->isChecked();
    o.vehicleInfo = p.CheckBox12->isChecked();
    // Falls through to All when neither narrower button is checked, so a state with no button
    // checked also means all vehicles.
    o.kind = p.RadioButton18->isChecked()   ? CarsForPartsOptions::VehicleKind::Passenger
             : p.RadioButton19->isChecked() ? CarsForPartsOptions::VehicleKind::Commercial
                                            : CarsForPartsOptions::VehicleKind::All; // RadioButton17
    o.makers = SelectionList::selectionItems(p.CheckListBox2);
    o.groups = SelectionList::selectionItems(p.CheckListBox3);
    // Unticked brands are kept with their flag: three rows with the second ticked give three items
    // marked false, true, false. A receiver has to test the flag and not just the presence of an
    // item.
    for (int i = 0; i < SelectionList::count(p.CheckListBox6); ++i)
        o.brands << PartBrandItem{SelectionList::id(p.CheckListBox6, i), SelectionList::text(p.CheckListBox6, i),
                                  SelectionList::isTicked(p.CheckListBox6, i)};
    o.onlyGenericArticles = p.CheckBox70->isChecked();
    o.genericArticles = SelectionList::selectionItems(p.TntCheckListBox19);
    return o;
}

// Options for the shop files. Many of the controls are shared with readOpenCartOptions, so a
// change to one of them usually has to be made in both.
ShopFilesOptions readShopFilesOptions(const TableUsedPartsForCarsPage& p) {
    ShopFilesOptions o;
    // An empty list box gives an empty list of paths, with no error here. CheckBox127 is not
    // consulted; it belongs to the shop table.
    for (int i = 0; i < p.ListBox16->count(); ++i)
        o.priceLists << p.ListBox16->item(i)->text();
    // Column names are copied untrimmed, and an empty field stays an empty name.
    o.columns.artId = p.Edit89->text();
    o.columns.quantity = p.Edit90->text();
    o.columns.price = p.Edit91->text();
    o.columns.relatedArtId = p.Edit94->text();
    o.columns.brand = p.Edit93->text();
    o.columns.numberPart = p.Edit95->text();
    o.columns.location = p.Edit103->text();
    o.sku = p.CheckBox128->isChecked();
    o.image = p.CheckBox130->isChecked();
    o.picture.root = p.Edit71->text();
    o.picture.brandFolder = p.CheckBox129->isChecked();
    o.picture.name = p.RadioButton40->isChecked()   ? ShopCells::PictureName::Hex
                     : p.RadioButton39->isChecked() ? ShopCells::PictureName::Number
                     : p.RadioButton44->isChecked() ? ShopCells::PictureName::ArtId
                                                    : ShopCells::PictureName::None;
    // The extension is the bare text of the field, without normalising the dot.
    o.picture.extension = p.Edit75->text();
    o.ean = p.CheckBox145->isChecked();
    o.status = p.CheckBox139->isChecked();
    o.statusValue = p.Edit84->text();
    o.nameWithCode = p.CheckBox144->isChecked();
    o.html = p.CheckBox141->isChecked();
    o.criteriaHeading = p.Edit81->text();
    o.crossHeading = p.Edit83->text();
    // These five flags come from the general part of the page, above the tabs, so they steer the
    // tables and the shop files alike.
    o.criteria = p.CheckBox13->isChecked();
    o.cross = p.CheckBox14->isChecked();
    o.tradeNumbers = p.CheckBox15->isChecked();
    o.originalNumbers = p.CheckBox16->isChecked();
    o.otherNumbers = p.CheckBox17->isChecked();
    // Flag and value are independent: with the box off and a text in Edit85, stockStatus is false
    // and stockStatusValue still holds the text. The same goes for status, subtract and taxClass.
    o.stockStatus = p.CheckBox146->isChecked();
    o.stockStatusValue = p.Edit85->text();
    o.subtract = p.CheckBox150->isChecked();
    o.subtractValue = p.Edit86->text();
    o.taxClass = p.CheckBox152->isChecked();
    o.taxClassValue = p.Edit88->text();
    return o;
}

// Options for parts per vehicle, read in full even when the other mode is chosen; byCar tells the
// receiver which one it is.
UsedPartsForCarsOptions readUsedPartsForCarsOptions(const TableUsedPartsForCarsPage& page) {
    UsedPartsForCarsOptions o;
    o.rowsPerPart = page.Edit11->text();
    o.byCar = page.RadioButton7->isChecked();
    // Stays true after a change to the other mode if the box was ticked, so it has to be judged
    // together with byCar.
    o.shop = page.CheckBox126->isChecked();
    o.perBrand = page.CheckBox7->isChecked();
    o.prices = page.CheckBox175->isChecked();
    o.carInfo = page.CheckBox12->isChecked();
    o.criteria = page.CheckBox13->isChecked();
    o.cross = page.CheckBox14->isChecked();
    o.userNumbers = page.CheckBox15->isChecked();
    o.originalNumbers = page.CheckBox16->isChecked();
    o.nonOriginalNumbers = page.CheckBox17->isChecked();
    o.crossInOneCell = page.CheckBox46->isChecked();
    o.termsOfUse = page.CheckBox50->isChecked();
    o.imageName = page.CheckBox62->isChecked();
    // Two flags in place of the enum used above; both false stands for all types of cars.
    o.passengerOnly = page.RadioButton18->isChecked();
    o.commercialOnly = page.RadioButton19->isChecked();
    // Car brands, again with the unticked ones and their flags.
    for (int i = 0; i < SelectionList::count(page.CheckListBox2); ++i)
        o.brands.append({SelectionList::id(page.CheckListBox2, i), SelectionList::text(page.CheckListBox2, i),
                         SelectionList::isTicked(page.CheckListBox2, i)});
    o.groups = SelectionList::selectionItems(page.CheckListBox3);
    o.partBrands = SelectionList::selectionItems(page.CheckListBox6);
    o.onlyGenericArticles = page.CheckBox70->isChecked();
    o.genericArticles = SelectionList::selectionItems(page.TntCheckListBox19);
    return o;
}

// Options for the shop table. It repeats the general choices and adds the fields of the additional
// tab, but leaves out CheckBox46 and CheckBox62.
OpenCartOptions readOpenCartOptions(const TableUsedPartsForCarsPage& p) {
    OpenCartOptions o;
    o.byCar = p.RadioButton7->isChecked();
    o.shop = p.CheckBox126->isChecked();
    o.rowsPerPart = p.Edit11->text();
    o.perBrand = p.CheckBox7->isChecked();
    o.passengerOnly = p.RadioButton18->isChecked();
    o.commercialOnly = p.RadioButton19->isChecked();
    for (int i = 0; i < p.CheckListBox2->count(); ++i) {
        o.brands.append({SelectionList::id(p.CheckListBox2, i), SelectionList::text(p.CheckListBox2, i),
                         SelectionList::isTicked(p.CheckListBox2, i)});
    }
    o.groups = SelectionList::selectionItems(p.CheckListBox3);
    o.partBrands = SelectionList::selectionItems(p.CheckListBox6);
    o.genericArticles = SelectionList::selectionItems(p.TntCheckListBox19);
    o.onlyGenericArticles = p.CheckBox70->isChecked();
    o.carInfo = p.CheckBox12->isChecked();
    o.criteria = p.CheckBox13->isChecked();
    o.terms = p.CheckBox50->isChecked();
    o.cross = p.CheckBox14->isChecked();
    o.tradeNumbers = p.CheckBox15->isChecked();
    o.originalNumbers = p.CheckBox16->isChecked();
    o.otherNumbers = p.CheckBox17->isChecked();
    // Separate from priceLists below: one asks for the supplier prices, the other for those of the
    // user's lists, and both may be true.
    o.cataloguePrice = p.CheckBox175->isChecked();
    o.sku = p.CheckBox128->isChecked();
    o.separator = p.Edit70->text();
    o.assemblyGroup = p.CheckBox168->isChecked();
    o.nameWithCode = p.CheckBox144->isChecked();
    o.image = p.CheckBox130->isChecked();
    o.picture.root = p.Edit71->text();
    o.picture.brandFolder = p.CheckBox129->isChecked();
    o.picture.name = p.RadioButton40->isChecked()   ? ShopCells::PictureName::Hex
                     : p.RadioButton39->isChecked() ? ShopCells::PictureName::Number
                     : p.RadioButton44->isChecked() ? ShopCells::PictureName::ArtId
                                                    : ShopCells::PictureName::None;
    o.picture.extension = p.Edit75->text();
    o.html = p.CheckBox141->isChecked();
    o.criteriaHeading = p.Edit81->text();
    o.termsHeading = p.Edit82->text();
    o.crossHeading = p.Edit83->text();
    o.ean = p.CheckBox145->isChecked();
    o.status = p.CheckBox139->isChecked();
    o.statusValue = p.Edit84->text();
    o.priceLists = p.CheckBox127->isChecked();
    o.stockStatus = p.CheckBox146->isChecked();
    o.stockStatusValue = p.Edit85->text();
    o.subtract = p.CheckBox150->isChecked();
    o.subtractValue = p.Edit86->text();
    o.taxClass = p.CheckBox152->isChecked();
    o.taxClassValue = p.Edit88->text();
    // Paths and column names are filled in even when priceLists is false, so a filled list does
    // not mean that it is wanted.
    for (int i = 0; i < p.ListBox16->count(); ++i)
        o.priceListPaths << p.ListBox16->item(i)->text();
    o.columns.artId = p.Edit89->text();
    o.columns.quantity = p.Edit90->text();
    o.columns.price = p.Edit91->text();
    o.columns.relatedArtId = p.Edit94->text();
    o.columns.brand = p.Edit93->text();
    o.columns.numberPart = p.Edit95->text();
    o.columns.location = p.Edit103->text();
    return o;
}

// The three sets are read one after another from the same page state, so shared fields such as
// Edit11 agree among them.
void TableUsedPartsForCarsPage::readOptions(ExportRunOptions& o) const {
    o.setTable(TableUsedPartsForCarsKey, readUsedPartsForCarsOptions(*this));
    o.setTable(TableUsedPartsForCarsOpenCartKey, readOpenCartOptions(*this));
    // This key differs from the first one only in the order of Cars and Parts; each must stay with
    // its own reader.
    o.setTable(TableUsedCarsForPartsKey, readCarsForPartsOptions(*this));
}
