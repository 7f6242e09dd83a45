/*
 * Turns the state of many pages into the options of one group data export, starts that export and
 * updates the pages after it. SpeedButton43Click() drives this: it calls readOptions(), which
 * gathers ticks, column names and, through readTemplateOptions(), the template settings, then
 * passes the result to EbayTableGroupData::run(). A stop request travels separately, as a tag on
 * the stop button. The remaining handlers write column names or a template path into the same
 * edits that the next readOptions() will read, or produce the sample and help files of the
 * template.
 */
#include "ebay/ui/EbayGroupDataController.h"

#include "common/ui/MainWindowFrame.h"
#include "ebay/EbayTableFile.h"
#include "ebay/ui/EbayCommonOptionsPanel.h"
#include "ebay/ui/EbayControls.h"
#include "ebay/ui/EbayGroupDataPage.h"
#include "ebay/ui/EbayInfoPage.h"
#include "ebay/ui/EbayListsController.h"
#include "ebay/ui/EbayPartImagesPage.h"
#include "ebay/ui/EbayPartOptionsReaders.h"
#include "ebay/ui/EbayReferenceController.h"
#include "ebay/ui/EbaySelectionPanel.h"
#include "ebay/ui/EbayTableCarsPage.h"
#include "ebay/ui/EbayTableDisplay.h"
#include "ebay/ui/EbayTablePartsPage.h"
#include "ebay/ui/EbayUsedPartsPage.h"
#include "ebay/ui/LabelClicks.h"
#include "ebay/ui/TForm5.h"
#include "platform/AnsiCodec.h"
#include "platform/FileChooser.h"
#include "platform/Opener.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/Services.h"
#include "platform/Tag.h"
#include "platform/WrittenFile.h"

#include <QFileInfo>

using namespace EbayControls;

// Dereferences the group data, parts and info pages at once, so the window must have created them
// before this controller. Each button connection has the controller as its context object and ends
// with it.
EbayGroupDataController::EbayGroupDataController(TForm5& window) : QObject(&window), m_w(window) {
    EbayGroupDataPage& g = *m_w.groupData;
    EbayTablePartsPage& p = *m_w.parts;
    connect(g.SpeedButton43, &QToolButton::clicked, this, [this] { SpeedButton43Click(); });
    connect(g.SpeedButton116, &QToolButton::clicked, this, [this] { SpeedButton116Click(); });
    connect(p.SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(p.SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(p.SpeedButton11, &QToolButton::clicked, this, [this] { SpeedButton11Click(); });
    // QLabel has no clicked signal, so the four link labels get their handlers through this
    // helper.
    auto* clicks = new LabelClicks(this);
    clicks->on(g.Label146, [this] { Label146Click(); });
    clicks->on(g.Label168, [this] { Label168Click(); });
    clicks->on(m_w.info->Label169, [this] { Label169Click(); });
    clicks->on(m_w.info->Label167, [this] { Label167Click(); });
}

QString EbayGroupDataController::turboListerPage() {
    return QStringLiteral("https://pages.ebay.com/turbo_lister/download.html");
}

QString EbayGroupDataController::adListerPage() {
    return QStringLiteral("https://www.ad-lister.co.uk/");
}

// Reads the widgets afresh on each call, so both the export and the help text reflect what is on
// the pages at that moment, saved or not. The names come from the edits that also hold the column
// headers: Edit36, for instance, gives eanName here and eanHeader in readOptions(), so renaming a
// column renames it for the template too.
EbayTemplateOptions EbayGroupDataController::readTemplateOptions() {
    const EbayTablePartsPage& p = *m_w.parts;
    EbayTemplateOptions t;
    t.path = p.Edit102->text();
    t.inCellNewLine = EbayTableFile::inCellNewLine(m_w.common->RadioButton3->isChecked(), m_w.common->Edit89->text());
    t.photo = p.CheckBox138->isChecked();
    t.defaultPhoto = p.Edit103->text();
    t.brandName = p.CheckBox121->isChecked();
    t.tradeNumber = p.CheckBox122->isChecked();
    t.ean = p.CheckBox123->isChecked();
    t.replacement = p.CheckBox125->isChecked();
    t.criteria = p.CheckBox126->isChecked();
    t.criteriaAsText = p.RadioButton15->isChecked();
    t.cross = p.CheckBox127->isChecked();
    t.crossAsText = p.RadioButton20->isChecked();
    t.cars = p.CheckBox128->isChecked();
    t.titleName = p.Edit51->text();
    t.brandNameName = p.Edit32->text();
    t.tradeNumberName = p.Edit33->text();
    t.eanName = p.Edit36->text();
    t.replacementName = p.Edit34->text();
    t.criteriaName = p.Edit44->text();
    t.crossName = p.Edit41->text();
    t.carsName = m_w.cars->Edit92->text();
    t.bannerLink = m_w.siteAddress();
    // The path is appended without a slash of its own, so siteAddress() has to end with one.
    t.bannerPicture = m_w.siteAddress() + QStringLiteral("download/designed_by_tarvelo.gif");
    return t;
}

// Collects a run's settings from the pages so that the export works from one set of values. Apart
// from the template, the group tab decides which columns are written, while their headers and
// details come from the parts, cars, used parts and price list pages. A new option needs its line
// here to reach the run.
EbayGroupOptions EbayGroupDataController::readOptions() {
    const EbayGroupDataPage& g = *m_w.groupData;
    const EbayTablePartsPage& p = *m_w.parts;
    const EbayUsedPartsPage& u = *m_w.usedParts;
    const EbayTableCarsPage& c = *m_w.cars;
    const EbaySelectionPanel& s = *m_w.selection;
    EbayGroupOptions o;
    o.selection = readPartSelection(s, m_w.lists().region());
    o.adLister = g.ComboBox19->currentIndex() == 1;
    // Handed on as typed, like the cap below; text that is no number is not caught here.
    o.lineLimit = g.Edit40->text();
    o.filePerBrand = g.CheckBox37->isChecked();
    o.article = readArticleOptions(m_w);
    o.title = readTitleOptions(p);
    o.images = readImagesOptions(m_w);
    o.itemId = g.CheckBox109->isChecked();
    o.ean = g.CheckBox107->isChecked();
    o.category = g.CheckBox110->isChecked();
    o.brandId = g.CheckBox146->isChecked();
    o.brandName = g.CheckBox147->isChecked();
    o.tradeNumber = g.CheckBox148->isChecked();
    o.description = g.CheckBox143->isChecked();
    o.specifics = g.CheckBox150->isChecked();
    o.pictures = g.CheckBox46->isChecked();
    o.cars = g.CheckBox47->isChecked();
    o.ungroup = g.CheckBox56->isChecked();
    o.modelInTitle = g.CheckBox62->isChecked();
    o.prices = g.CheckBox160->isChecked();
    o.priceSeparatorIndex = p.ComboBox18->currentIndex();
    o.priceLists = readPriceLists(*m_w.priceLists);
    o.priceColumns = readPriceColumns(*m_w.priceLists);
    o.additionalColumns = g.CheckBox159->isChecked();
    o.extraColumns = gridRows(g.ValueListEditor5);
    o.templateDescription = p.RadioButton14->isChecked();
    o.templ = readTemplateOptions();
    // An address, not a copy: the options must not outlive this controller, and a later change to
    // m_template shows through them.
    o.yourTemplate = &m_template;

    o.language = m_w.lists().language();
    // Ticked ids and the item count are both kept, as in selectionOf(). With ids 5, 16 and 36 in
    // the list and the last two ticked, ticked holds 16 and 36 and items is 3.
    for (int i = 0; i < s.TntCheckListBox1->count(); ++i)
        if (isTicked(s.TntCheckListBox1->item(i)))
            o.carBrands.ticked << itemId(s.TntCheckListBox1->item(i));
    o.carBrands.items = s.TntCheckListBox1->count();
    o.useKTypeFilter = s.CheckBox2->isChecked();
    o.kTypeFilterPath = s.Edit1->text();
    o.kTypeEntries = u.RadioButton34->isChecked();
    o.note = u.CheckBox6->isChecked();
    o.capOn = u.CheckBox53->isChecked();
    o.cap = u.Edit90->text();
    o.kTypeListName = u.Edit97->text();
    o.carListName = u.Edit99->text();
    o.carModel = u.CheckBox95->isChecked();
    o.carVariant = u.CheckBox96->isChecked();
    o.carBody = u.CheckBox97->isChecked();
    o.carType = u.CheckBox98->isChecked();
    o.carEngine = u.CheckBox100->isChecked();
    o.carNote = u.CheckBox101->isChecked();
    o.makeName = c.Edit18->text();
    o.modelName = c.Edit19->text();
    o.variantName = c.Edit20->text();
    o.bodyName = c.Edit21->text();
    o.typeName = c.Edit22->text();
    o.engineName = c.Edit24->text();

    // These edits are shared with the pages of the separate tables, and the presets in
    // Label146Click() and Label168Click() overwrite eight of them. Changing which edit feeds a
    // header means changing the presets as well.
    o.skuHeader = p.Edit30->text();
    o.itemIdHeader = p.Edit38->text();
    o.eanHeader = p.Edit36->text();
    o.categoryHeader = p.Edit39->text();
    o.brandIdHeader = p.Edit31->text();
    o.brandHeader = p.Edit32->text();
    o.tradeNumberHeader = p.Edit33->text();
    o.titleHeader = p.Edit51->text();
    o.descriptionHeader = p.Edit59->text();
    o.specificsHeader = p.Edit74->text();
    o.fitmentsHeader = c.Edit92->text();
    o.startPriceHeader = p.Edit79->text();
    o.reservePriceHeader = p.Edit80->text();
    o.buyItNowHeader = p.Edit81->text();
    o.quantityHeader = p.Edit82->text();
    return o;
}

// Refuses the Ad-Lister format first, then prepares the pages, reads the options, runs the export
// and finally adjusts the ticks. The outcome is returned as well as shown, so a caller can tell a
// refusal from a run.
EbayRunOutcome EbayGroupDataController::SpeedButton43Click() {
    EbayGroupDataPage& g = *m_w.groupData;
    Prompter& prompter = m_w.services().prompter;
    // Index 1 is the second entry that EbayGroupDataPage adds, Ad-Lister. The return comes before
    // any option is read or any tick changed.
    if (g.ComboBox19->currentIndex() == 1) {
        prompter.message(QStringLiteral("In development !!!"), Prompter::Kind::Information);
        return {EbayRunOutcome::End::Refused, 0, 0, QStringLiteral("In development !!!")};
    }
    // The record assembly builds the description only with the parts page's box; it stays ticked.
    if (g.CheckBox143->isChecked() && !m_w.exportRunning().isSet())
        m_w.parts->CheckBox66->setChecked(true);
    // Must follow the tick set above, or the options would still carry the old state of
    // CheckBox66. The copy is also what the steps after the run look at, so they go by the choices
    // made at the start.
    const EbayGroupOptions o = readOptions();
    EbayTableDisplay display(g.Label128, g.SpeedButton43, g.SpeedButton116, m_w.runLockedControls());
    display.setPartBrands(m_w.selection->TntCheckListBox2);
    // Built on display, which is declared first and therefore outlives it.
    EbayRunServices s = m_w.runServices(display);
    const EbayRunOutcome out = EbayTableGroupData::run(o, readCommonOptions(*m_w.common), s);
    // A refused run leaves the brand list and the radio buttons as the user had them.
    if (out.end != EbayRunOutcome::End::Refused) {
        // No vehicle brand ticked takes them all, and they stay ticked.
        QListWidget* carBrands = m_w.selection->TntCheckListBox1;
        // Judged by the options read before the run. With 40 brands and no tick, all 40 are ticked
        // now, and the next readOptions() lists 40 ids instead of none.
        if (o.carBrands.noneTicked())
            for (int i = 0; i < carBrands->count(); ++i)
                carBrands->item(i)->setCheckState(Qt::Checked);
        if (o.cars) {
            m_w.usedParts->RadioButton31->setChecked(true);
            m_w.usedParts->RadioButton37->setChecked(true);
        }
    }
    return out;
}

// Stops nothing by itself: it only leaves a tag on the stop button, which the run was given
// through EbayTableDisplay. The tag becomes -1 if the export button carries -1 at the time of the
// click; otherwise it is set to 0, so such a click leaves no -1 behind.
void EbayGroupDataController::SpeedButton116Click() {
    EbayGroupDataPage& g = *m_w.groupData;
    setTag(g.SpeedButton116, tagOf(g.SpeedButton43) == -1 ? -1 : 0);
}

// Overwrites the edits only after a yes. The headers not named here, such as those for brand and
// trade number, keep their text. Since Edit36 and Edit51 also feed readTemplateOptions(), the
// preset changes the template's EAN and title names too.
void EbayGroupDataController::Label146Click() {
    if (!m_w.services().prompter.askYesNo(QStringLiteral("Set main column names by default for TurboLister ?")))
        return;
    EbayTablePartsPage& p = *m_w.parts;
    p.Edit30->setText(QStringLiteral("SKU"));
    p.Edit36->setText(QStringLiteral("UPC"));
    p.Edit39->setText(QStringLiteral("Category 1"));
    p.Edit51->setText(QStringLiteral("Title"));
    p.Edit79->setText(QStringLiteral("Starting Price"));
    p.Edit80->setText(QStringLiteral("Reserve Price"));
    p.Edit81->setText(QStringLiteral("Buy It Now Price"));
    p.Edit82->setText(QStringLiteral("Quantity"));
    m_w.common->Edit89->setText(QStringLiteral("%0d%0a"));
}

// Fills the same eight edits as the TurboLister preset, so the later of the two wins; the newline
// text in Edit89 is left alone here.
void EbayGroupDataController::Label168Click() {
    if (!m_w.services().prompter.askYesNo(QStringLiteral("Set main column names by default for Ad-Lister ?")))
        return;
    EbayTablePartsPage& p = *m_w.parts;
    p.Edit30->setText(QStringLiteral("SKU"));
    p.Edit36->setText(QStringLiteral("Ref Id"));
    p.Edit39->setText(QStringLiteral("eBay Category Id"));
    p.Edit51->setText(QStringLiteral("Title"));
    p.Edit79->setText(QStringLiteral("Starting price"));
    p.Edit80->setText(QStringLiteral("Reserve price"));
    p.Edit81->setText(QStringLiteral("BIN price"));
    p.Edit82->setText(QStringLiteral("QTY"));
}

void EbayGroupDataController::Label169Click() {
    m_w.services().opener.openUrl(turboListerPage());
}

void EbayGroupDataController::Label167Click() {
    m_w.services().opener.openUrl(adListerPage());
}

void EbayGroupDataController::SpeedButton4Click() {
    const QString file =
        m_w.services().fileChooser.openFile(&m_w, QString(), QStringLiteral("html or txt file (*.*)|*.*"));
    // An empty result keeps the path already entered.
    if (!file.isEmpty())
        m_w.parts->Edit102->setText(file);
}

// Asks before overwriting, then downloads the sample into the program folder; answering no ends it
// before any request is made.
void EbayGroupDataController::SpeedButton5Click() {
    const QString name = QString::fromLatin1(EbayDescriptionTemplate::SampleFileName);
    const QString target = ProgramFolder::file(name);
    Services& services = m_w.services();
    // The operator's own edits of an earlier sample are not replaced without a question.
    if (QFileInfo::exists(target) &&
        !services.prompter.askYesNo(QStringLiteral("The file [") + target +
                                    QStringLiteral("] already exists. Replace it with the sample from the site ?")))
        return;
    // mid(1) drops the first character of the site path, its leading slash, because the address
    // already ends with one: "/a/b.htm" would be appended as "a/b.htm".
    const QString page = m_w.siteAddress() + QString::fromLatin1(EbayDescriptionTemplate::SampleSitePath).mid(1);
    // The callback copies page and target and refers to the window's services, so it needs none of
    // this method's locals if it is called after the return.
    m_w.referenceFiles().DownloadSampleFile(QString::fromLatin1(EbayDescriptionTemplate::SampleSitePath), name,
                                            EbayHttp::FileKind::Text, 0, [&services, page, target] {
                                                services.opener.openUrl(page);
                                                services.opener.openFile(target);
                                            });
}

// Builds the help from the names now on the pages, so it shows the user's own column names rather
// than the defaults.
void EbayGroupDataController::SpeedButton11Click() {
    const QStringList lines = EbayDescriptionTemplate::helpText(readTemplateOptions());
    QByteArray bytes;
    // Every line gets its line end, the last one included: "a" and "b" give the six bytes a, CR,
    // LF, b, CR, LF.
    for (const QString& line : lines)
        bytes += toAnsi(line) + "\r\n";
    Services& services = m_w.services();
    writeFileAndOpen(bytes, ProgramFolder::file(QString::fromLatin1(EbayDescriptionTemplate::HelpFileName)),
                     services.opener, services.prompter);
}
