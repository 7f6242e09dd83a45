/*
 * Builds the option page for image export and turns its controls into option structures. The
 * constructor lays out the tabs, embeds three selection lists and wires the naming choice to the
 * brand-folder check box. Two readers then take a snapshot of the controls: one for the table run,
 * based on the brand and group lists, the other for separate pictures, based on the ART_ID list.
 * Both use the same controls for naming, folders and conversion, so a change there affects both
 * kinds of export.
 */
#include "export/ui/ExportImagesPage.h"

#include "export/ui/ExportPages.h"
#include "selection/ui/SelectionList.h"

#include "common/ui/PageLayoutExtras.h"
#include "common/ui/RadioSet.h"
#include "platform/Tag.h"

#include <QGroupBox>

using namespace PageLayout;

ExportImagesPage::ExportImagesPage(QWidget* parent) : PageBase(parent) {
    radioSet(this, {RadioButton1, RadioButton2, RadioButton9});
    setObjectName(QStringLiteral("ExportImages"));
    ComboBox5->addItems({QStringLiteral("Name Brand"), QStringLiteral("ID Brand")});
    // Chosen before the signals below are connected, which is why paintNaming is called once by
    // hand after them.
    RadioButton9->setChecked(true);

    // Naming by article number needs the brand sub-folders.
    connect(CheckBox6, &QCheckBox::toggled, this, [this](bool on) {
        // Unticking moves the choice to RadioButton1 whichever rule was set, ART_ID included;
        // ticking leaves the choice alone.
        if (!on)
            RadioButton1->setChecked(true);
    });
    // Each toggle repaints all three buttons, so the one just left loses its colour too.
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton9})
        connect(b, &QRadioButton::toggled, this, [this](bool) { paintNaming(); });
    // Guards the same rule from the other side: with CheckBox6 off, a click on RadioButton2 ends
    // with RadioButton1 chosen.
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !CheckBox6->isChecked())
            RadioButton1->setChecked(true);
    });
    paintNaming();

    compactTabs(PageControl3);
    PageControl3->addTab(TabSheet5, QStringLiteral("Brands of parts"));
    PageControl3->addTab(TabSheet50, QStringLiteral("Product groups"));
    PageControl3->addTab(TabSheet58, QStringLiteral("Parts groups"));
    PageControl3->addTab(TabSheet6, QStringLiteral("Setting up conversion"));
    PageControl3->addTab(TabSheet99, QStringLiteral("  Export individual images  "));

    brands = SelectionListPanel::forList(TabSheet5, "CheckListBox4");
    // The field is null up to here, and readImagesOptions relies on it being set.
    CheckListBox4 = brands.list;
    TabSheet5->setLayout(column({Label82, brands.panel}));
    // The two check boxes are handed to the panel, so they do not appear again in the tab's own
    // column.
    groups = SelectionListPanel::forList(TabSheet50, "TntCheckListBox12", {CheckBox56, CheckBox57});
    TntCheckListBox12 = groups.list;
    TabSheet50->setLayout(column({groups.panel}));
    partsGroups = SelectionListPanel::forList(TabSheet58, "TntCheckListBox20", {CheckBox71, CheckBox80});
    TntCheckListBox20 = partsGroups.list;
    TabSheet58->setLayout(column({partsGroups.panel}));

    Edit12->setMinimumWidth(360);
    shortEdit(Edit13, 80);
    Label29->setToolTip(QStringLiteral("go to the website"));
    Label29->setCursor(Qt::PointingHandCursor);
    Label29->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    TabSheet6->setLayout(column({Label30, row({Edit12, SpeedButton13, Item::stretch()}), Label31,
                                 row({Edit13, Item::stretch()}), Label29, CheckBox169, Item::stretch()}));

    // Sorting compares text, not numbers: "10" comes before "9". readListImagesOptions hands the
    // articles over in that order.
    ListBox10->setSortingEnabled(true);
    ProgressBar3->setOrientation(Qt::Vertical);
    ProgressBar3->setValue(0);
    ProgressBar3->setTextVisible(false);
    setTag(SpeedButton215, 0);
    setTag(SpeedButton216, 0);
    wrapped(Label146);
    TabSheet99->setLayout(column({Label119, row({ListBox10, ProgressBar3,
                                                 column({SpeedButton173, SpeedButton214, SpeedButton215, SpeedButton216,
                                                         Label146, Item::stretch()})})}));

    auto* options =
        withLayout(add<QGroupBox>("GroupBoxImages", QStringLiteral("Images")),
                   column({row({CheckBox6, ComboBox5, Item::stretch()}), indented(RadioButton1), indented(RadioButton2),
                           indented(RadioButton9), CheckBox29, CheckBox60, CheckBox8, CheckBox173}));
    PageControl3->setMinimumHeight(360);
    setScrolledContent(this, column({options, PageControl3}));
}

void ExportImagesPage::paintNaming() {
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton9}) {
        // Changes one colour in a copy of the button's palette, so its other colours survive.
        QPalette p = b->palette();
        p.setColor(QPalette::WindowText, b->isChecked() ? QColor(0x00, 0x00, 0xFF) : QColor(0x80, 0x00, 0x00));
        b->setPalette(p);
    }
}

ImagesOptions readImagesOptions(const ExportImagesPage& p) {
    ImagesOptions o;
    o.brands = brandSeries(p.CheckListBox4);
    // The flag and the list are read independently: the groups are filled in even when the flag is
    // off.
    o.onlyGroups = p.CheckBox57->isChecked();
    o.groups = SelectionList::selectionItems(p.TntCheckListBox12);
    o.onlyPartsGroups = p.CheckBox71->isChecked();
    o.partsGroups = SelectionList::selectionItems(p.TntCheckListBox20);
    o.brandFolders = p.CheckBox6->isChecked();
    // An index, not a text: 0 is "Name Brand" and 1 is "ID Brand", so the order in addItems has to
    // stay. It is read even with brand folders off.
    o.brandLabel = p.ComboBox5->currentIndex();
    // ART_ID is the fallback: it results whenever neither of the first two buttons is checked.
    o.naming = p.RadioButton1->isChecked()   ? ImageFiles::Naming::Hex
               : p.RadioButton2->isChecked() ? ImageFiles::Naming::PartNumber
                                             : ImageFiles::Naming::ArtId;
    o.furtherPictures = p.CheckBox29->isChecked();
    o.countryOnly = p.CheckBox60->isChecked();
    o.convert = p.CheckBox8->isChecked();
    o.converterPath = p.Edit12->text();
    o.targetFormat = p.Edit13->text();
    o.convertAfterAll = p.CheckBox169->isChecked();
    return o;
}

// Carries no brand label and no convert-after-all flag, so ComboBox5 and CheckBox169 have no
// effect on these options.
ListImagesOptions readListImagesOptions(const ExportImagesPage& p) {
    ListImagesOptions o;
    // Takes each row of the list, not just the selected ones; an empty list gives no articles.
    for (int i = 0; i < p.ListBox10->count(); ++i)
        o.articles << p.ListBox10->item(i)->text();
    o.brandFolders = p.CheckBox6->isChecked();
    // The same mapping as in readImagesOptions; a new naming rule has to be added in both.
    o.naming = p.RadioButton1->isChecked()   ? ImageFiles::Naming::Hex
               : p.RadioButton2->isChecked() ? ImageFiles::Naming::PartNumber
                                             : ImageFiles::Naming::ArtId;
    o.furtherPictures = p.CheckBox29->isChecked();
    o.countryOnly = p.CheckBox60->isChecked();
    o.convert = p.CheckBox8->isChecked();
    o.converterPath = p.Edit12->text();
    o.targetFormat = p.Edit13->text();
    return o;
}

void ExportImagesPage::readOptions(ExportRunOptions& o) const {
    // Stored under the key of this table, leaving options held under other keys to their own
    // pages.
    o.setTable(ExportImagesKey, readImagesOptions(*this));
}
