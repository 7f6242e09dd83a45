/*
 * Collects the options for the parts-for-cars table from several pages of the window, runs the
 * table and passes on its stop request. The start handler makes the display and services, takes
 * one snapshot of the options and gives it to EbayTableUsedParts::run, then may update the vehicle
 * brand ticks from the result. Independently of a run, the constructor couples vehicle-field boxes
 * of this page and the parts page to those of the cars page, in one direction only.
 */
#include "ebay/ui/EbayUsedPartsController.h"

#include "ebay/ui/EbayCommonOptionsPanel.h"
#include "ebay/ui/EbayControls.h"
#include "ebay/ui/EbayListsController.h"
#include "ebay/ui/EbayPartOptionsReaders.h"
#include "ebay/ui/EbaySelectionPanel.h"
#include "ebay/ui/EbayTableCarsPage.h"
#include "ebay/ui/EbayTableDisplay.h"
#include "ebay/ui/EbayTablePartsPage.h"
#include "ebay/ui/EbayUsedPartsPage.h"
#include "ebay/ui/TForm5.h"
#include "platform/Tag.h"

using namespace EbayControls;
using Form = EbayUsedPartsOptions::Form;

namespace {

// Needs only two of the three buttons: when neither the list nor the XML button is checked, the
// form is Columns.
Form formOf(const QRadioButton* list, const QRadioButton* xml) {
    return list->isChecked() ? Form::List : xml->isChecked() ? Form::Xml : Form::Columns;
}

// A vehicle field ticked here (or on the template panel) ticks the cars table's field; unticking
// leaves it.
void couple(QObject* owner, QCheckBox* from, std::initializer_list<QCheckBox*> to) {
    // An initializer_list does not keep its elements alive after the call, so the pointers are
    // copied into a list that the lambda owns.
    const QList<QCheckBox*> targets(to);
    // The toggled signal reports changes only, so a box that is already ticked when coupled has no
    // effect on its targets until it is ticked anew. The owner as context ends the connection when
    // it is destroyed.
    QObject::connect(from, &QCheckBox::toggled, owner, [targets](bool on) {
        if (on)
            for (QCheckBox* box : targets)
                box->setChecked(true);
    });
}

} // namespace

// Edit texts are taken over as typed, numbers included, so nothing is parsed or checked at this
// point.
EbayUsedPartsOptions readUsedPartsOptions(TForm5& w) {
    const EbayUsedPartsPage& u = *w.usedParts;
    const EbayTablePartsPage& p = *w.parts;
    const EbayTableCarsPage& c = *w.cars;
    EbayUsedPartsOptions o;
    o.selection = readPartSelection(*w.selection, w.lists().region());
    o.carBrands = selectionOf(w.selection->TntCheckListBox1);
    o.useKTypeFilter = w.selection->CheckBox2->isChecked();
    o.kTypeFilterPath = w.selection->Edit1->text();
    o.lineLimit = u.Edit47->text();
    o.article = readArticleOptions(w);
    o.title = readTitleOptions(p);

    o.withoutCars = u.CheckBox5->isChecked();
    o.itemId = u.CheckBox93->isChecked();
    o.brandId = u.CheckBox87->isChecked();
    o.titleModel = u.CheckBox119->isChecked();
    o.capCars = u.CheckBox53->isChecked();
    o.carCap = u.Edit90->text();
    o.note = u.CheckBox6->isChecked();
    // Decides between the two main kinds, yet the settings of both are read below whichever is
    // chosen.
    o.vehicles = u.RadioButton35->isChecked();
    o.kTypeForm = formOf(u.RadioButton30, u.RadioButton31);
    // True selects the text in the edit as separator. The page starts with RadioButton33 checked,
    // so this is false at first although Edit95 already holds a comma.
    o.kTypeSeparatorText = u.RadioButton32->isChecked();
    o.kTypeSeparator = u.Edit95->text();
    o.kTypeBlock = u.Edit97->text();
    o.kTypeBeforeNote = u.Edit93->text();
    o.vehicleForm = formOf(u.RadioButton36, u.RadioButton37);
    o.vehicleSeparatorText = u.RadioButton38->isChecked();
    o.vehicleSeparator = u.Edit98->text();
    o.vehicleBlock = u.Edit99->text();
    o.vehicleBeforeNote = u.Edit100->text();
    o.fieldSeparator = u.Edit101->text();
    o.kTypeField = u.CheckBox92->isChecked();
    o.make = u.CheckBox94->isChecked();
    o.model = u.CheckBox95->isChecked();
    o.variant = u.CheckBox96->isChecked();
    o.body = u.CheckBox97->isChecked();
    o.type = u.CheckBox98->isChecked();
    o.year = u.CheckBox113->isChecked();
    o.engine = u.CheckBox100->isChecked();
    o.noteField = u.CheckBox101->isChecked();
    o.groupByModel = u.CheckBox137->isChecked();
    o.uniqueSku = u.CheckBox140->isChecked();
    o.additionalColumns = u.CheckBox141->isChecked();
    o.extraColumns = gridRows(u.ValueListEditor6);
    o.prices = u.CheckBox142->isChecked();
    // Prices take their separator from the parts page, as a combo index that is -1 when nothing is
    // selected.
    o.priceSeparatorIndex = p.ComboBox18->currentIndex();
    o.priceLists = readPriceLists(*w.priceLists);
    o.priceColumns = readPriceColumns(*w.priceLists);
    // The parts and image options are read only when their box is ticked; otherwise o.parts and
    // o.images keep their default values, so check the flag before using them.
    o.partsColumns = u.CheckBox144->isChecked();
    if (o.partsColumns)
        o.parts = readPartsOptions(w);
    o.pictures = u.CheckBox145->isChecked();
    if (o.pictures)
        o.images = readImagesOptions(w);

    // Column headers are not edited on this page: they come from the parts page and the cars page,
    // so a header changed there changes this table too.
    o.skuHeader = p.Edit30->text();
    o.itemIdHeader = p.Edit38->text();
    o.brandIdHeader = p.Edit31->text();
    o.brandHeader = p.Edit32->text();
    o.tradeNumberHeader = p.Edit33->text();
    o.eanHeader = p.Edit36->text();
    o.titleHeader = p.Edit51->text();
    o.kTypeHeader = c.Edit25->text();
    o.makeHeader = c.Edit18->text();
    o.modelHeader = c.Edit19->text();
    o.variantHeader = c.Edit20->text();
    o.bodyHeader = c.Edit21->text();
    o.typeHeader = c.Edit22->text();
    // The single year box of this page goes with two headers, one for each end of the range.
    o.yearFromHeader = c.Edit26->text();
    o.yearToHeader = c.Edit27->text();
    o.engineHeader = c.Edit24->text();
    o.fitmentsHeader = c.Edit92->text();
    o.startPriceHeader = p.Edit79->text();
    o.reservePriceHeader = p.Edit80->text();
    o.buyItNowHeader = p.Edit81->text();
    o.quantityHeader = p.Edit82->text();
    return o;
}

// The couplings reach into three pages, so all of them must exist before this object is made.
EbayUsedPartsController::EbayUsedPartsController(TForm5& window) : QObject(&window), m_w(window) {
    EbayUsedPartsPage& u = *m_w.usedParts;
    EbayTablePartsPage& p = *m_w.parts;
    EbayTableCarsPage& c = *m_w.cars;
    connect(u.SpeedButton24, &QToolButton::clicked, this, [this] { SpeedButton24Click(); });
    connect(u.SpeedButton25, &QToolButton::clicked, this, [this] { SpeedButton25Click(); });
    // clang-format off
    couple(this, u.CheckBox94, {c.CheckBox12});
    couple(this, p.CheckBox130, {c.CheckBox12});
    couple(this, u.CheckBox95, {c.CheckBox13});
    couple(this, p.CheckBox131, {c.CheckBox13});
    couple(this, u.CheckBox96, {c.CheckBox14});
    couple(this, p.CheckBox132, {c.CheckBox14});
    couple(this, u.CheckBox97, {c.CheckBox15});
    couple(this, p.CheckBox133, {c.CheckBox15});
    couple(this, u.CheckBox98, {c.CheckBox16});
    couple(this, p.CheckBox134, {c.CheckBox16});
    // The engine field is coupled from this page only, while the fields above have a second source
    // on the parts page.
    couple(this, u.CheckBox100, {c.CheckBox18});
    // One year box ticks two boxes of the cars table.
    couple(this, u.CheckBox113, {c.CheckBox20, c.CheckBox21});
    couple(this, p.CheckBox135, {c.CheckBox20, c.CheckBox21});
    // clang-format on
}

EbayRunOutcome EbayUsedPartsController::SpeedButton24Click() {
    EbayUsedPartsPage& u = *m_w.usedParts;
    EbayTableDisplay display(u.Label142, u.SpeedButton24, u.SpeedButton25, m_w.runLockedControls());
    display.setPartBrands(m_w.selection->TntCheckListBox2);
    EbayRunServices s = m_w.runServices(display);
    // Kept as a constant snapshot because the check after the run asks which brands were ticked at
    // the start, not which are ticked by then.
    const EbayUsedPartsOptions o = readUsedPartsOptions(m_w);
    const EbayRunOutcome out = EbayTableUsedParts::run(o, readCommonOptions(*m_w.common), s);
    // A run that started with no vehicle brand ticked took them all, and they stay ticked.
    if (out.end != EbayRunOutcome::End::Refused && o.carBrands.noneTicked()) {
        // A refused run never gets here, so its brand list stays unticked.
        QListWidget* list = m_w.selection->TntCheckListBox1;
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Checked);
    }
    return out;
}

void EbayUsedPartsController::SpeedButton25Click() {
    // The stop tag becomes -1 only if the start button's tag is -1; otherwise it returns to 0, so
    // a click outside a run leaves no request behind.
    setTag(m_w.usedParts->SpeedButton25, tagOf(m_w.usedParts->SpeedButton24) == -1 ? -1 : 0);
}
