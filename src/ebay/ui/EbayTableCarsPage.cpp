/*
 * Builds the cars table page and turns its state into export options. The constructor sets the
 * defaults first, then arranges the widgets in layouts and connects the four year boxes last, so
 * that setting the defaults runs no handler. From then on the handlers keep the year list
 * (CheckBox17) apart from the single years (CheckBox20 to CheckBox22). readCarsOptions gathers the
 * state of this page and of the selection panel into one EbayCarsOptions.
 */
#include "ebay/ui/EbayTableCarsPage.h"

#include "common/ui/PageLayoutExtras.h"
#include "common/ui/RadioSet.h"
#include "ebay/ui/EbayControls.h"
#include "ebay/ui/EbaySelectionPanel.h"

#include <QGridLayout>
#include <QGroupBox>

using namespace PageLayout;

EbayTableCarsPage::EbayTableCarsPage(QWidget* parent) : PageBase(parent) {
    // Two independent choices. Qt by default treats the radio buttons of one parent as a single
    // choice, so the pairs need separate sets; otherwise checking RadioButton12 could clear
    // RadioButton7.
    radioSet(this, {RadioButton7, RadioButton8});
    radioSet(this, {RadioButton11, RadioButton12});
    setObjectName(QStringLiteral("EbayTableCarsPage"));
    EbayControls::pictureButton(SpeedButton21, QStyle::SP_MediaPlay, QStringLiteral("Export data tables cars"));
    Label138->setVisible(false);
    // K-type and make are fixed columns, ticked and disabled. readCarsOptions therefore carries
    // only their headers and no flag for them.
    for (QCheckBox* b : {CheckBox19, CheckBox12}) {
        b->setChecked(true);
        b->setEnabled(false);
    }
    // CheckBox17 is ticked here while CheckBox20 to CheckBox22 stay off. No handler is connected
    // yet, so these defaults have to satisfy the year rule by themselves.
    for (QCheckBox* b : {CheckBox13, CheckBox14, CheckBox23, CheckBox24, CheckBox15, CheckBox16, CheckBox17, CheckBox18,
                         CheckBox25})
        b->setChecked(true);
    const std::pair<QLineEdit*, const char*> headers[] = {
        {Edit25, "KType"},     {Edit18, "Car Make"},  {Edit19, "Model"},    {Edit20, "Variant"},
        {Edit21, "BodyStyle"}, {Edit22, "Cars Type"}, {Edit23, "Cars Year"}, {Edit24, "Engine"},
        {Edit26, "YearFrom"},  {Edit27, "YearTo"},    {Edit29, "YearBuilt"}, {Edit92, "Fitments"}};
    for (const auto& [edit, text] : headers)
        edit->setText(QString::fromLatin1(text));
    Edit14->setText(QStringLiteral(" | "));
    Edit15->setText(QStringLiteral(","));
    shortEdit(Edit14, 80);
    shortEdit(Edit15, 80);
    RadioButton7->setChecked(true);
    RadioButton12->setChecked(true);

    auto* fields = new QGridLayout;
    int line = 0;
    // field and modifier share line by reference: each call fills one row and moves on, so the
    // order of the calls is the order on screen. CheckBox14 lands in row 3, its modifiers
    // CheckBox23 and CheckBox24 in rows 4 and 5, CheckBox15 in row 6.
    auto field = [&](QCheckBox* box, QLineEdit* edit) {
        fields->addWidget(box, line, 0);
        if (edit) {
            fields->addWidget(new QLabel(QStringLiteral("Name column")), line, 1);
            edit->setMinimumWidth(200);
            fields->addWidget(edit, line, 2);
        }
        ++line;
    };
    auto modifier = [&](QCheckBox* box) { fields->addLayout(indented(box), line++, 0, 1, 3); };
    field(CheckBox19, Edit25);
    field(CheckBox12, Edit18);
    field(CheckBox13, Edit19);
    field(CheckBox14, Edit20);
    modifier(CheckBox23);
    modifier(CheckBox24);
    field(CheckBox15, Edit21);
    field(CheckBox16, Edit22);
    field(CheckBox17, Edit23);
    field(CheckBox18, Edit24);
    modifier(CheckBox25);
    field(CheckBox20, Edit26);
    field(CheckBox21, Edit27);
    field(CheckBox22, Edit29);
    fields->setColumnStretch(3, 1);

    auto* lineSeparator = boxed(row({RadioButton11, Edit15, RadioButton12, Item::stretch()}));
    auto* view = withLayout(
        add<QGroupBox>("GroupBoxCarsView", QStringLiteral("FORMING DATA FOR VIEWING")),
        column({RadioButton7, RadioButton8,
                indented(boxed(column(
                    {labelled(new QLabel(QStringLiteral("Name column")), Edit92),
                     labelled(new QLabel(QStringLiteral("separator between the name and value")), Edit14),
                     lineSeparator,
                     wrapped(new QLabel(QStringLiteral("This format of a single cell is also the format of the note "
                                                       "(condition of use) of a vehicle in the tables of parts.")))})))}));
    setScrolledContent(this, column({row({SpeedButton21, Label138, Item::stretch()}),
                                     new QLabel(QStringLiteral("Indicate the desired fields to display")), fields, view,
                                     Item::stretch()}));

    connect(CheckBox17, &QCheckBox::toggled, this, [this] { CheckBox17Click(); });
    connect(CheckBox20, &QCheckBox::toggled, this, [this] { CheckBox20Click(); });
    connect(CheckBox21, &QCheckBox::toggled, this, [this] { CheckBox21Click(); });
    connect(CheckBox22, &QCheckBox::toggled, this, [this] { CheckBox22Click(); });
}

// The year list and the single years exclude each other.
void EbayTableCarsPage::CheckBox17Click() {
    // Each setChecked(false) that changes a box fires that box's handler, which finds it unticked
    // and does nothing, so the signals cannot loop. Unticking CheckBox17 brings no single year
    // back; all four boxes may be off.
    if (!CheckBox17->isChecked())
        return;
    for (QCheckBox* b : {CheckBox20, CheckBox21, CheckBox22})
        b->setChecked(false);
}

void EbayTableCarsPage::CheckBox20Click() {
    // Drops the year list but leaves the other single years alone, so YearFrom and YearTo can be
    // on together.
    if (CheckBox20->isChecked())
        CheckBox17->setChecked(false);
}

void EbayTableCarsPage::CheckBox21Click() {
    if (CheckBox21->isChecked())
        CheckBox17->setChecked(false);
}

void EbayTableCarsPage::CheckBox22Click() {
    if (CheckBox22->isChecked())
        CheckBox17->setChecked(false);
}

EbayCarsOptions readCarsOptions(const EbayTableCarsPage& p, const EbaySelectionPanel& s, int language, int region) {
    EbayCarsOptions o;
    o.language = language;
    o.country = region;
    o.brands = EbayControls::selectionOf(s.TntCheckListBox1);
    // With neither RadioButton18 nor RadioButton19 on, the kind falls back to All.
    o.kind = s.RadioButton18->isChecked()   ? EbayCarKind::Passenger
             : s.RadioButton19->isChecked() ? EbayCarKind::Trucks
                                            : EbayCarKind::All;
    o.useKTypeFilter = s.CheckBox2->isChecked();
    o.kTypeFilterPath = s.Edit1->text();
    o.model = p.CheckBox13->isChecked();
    o.variant = p.CheckBox14->isChecked();
    // Passed on as ticked even when CheckBox14 is off; nothing here ties a modifier to its column.
    o.modelYears = p.CheckBox23->isChecked();
    o.bodyAfterVariant = p.CheckBox24->isChecked();
    o.body = p.CheckBox15->isChecked();
    o.type = p.CheckBox16->isChecked();
    o.yearList = p.CheckBox17->isChecked();
    o.engine = p.CheckBox18->isChecked();
    o.fuel = p.CheckBox25->isChecked();
    o.yearFrom = p.CheckBox20->isChecked();
    o.yearTo = p.CheckBox21->isChecked();
    o.yearBuilt = p.CheckBox22->isChecked();
    o.kTypeHeader = p.Edit25->text();
    o.makeHeader = p.Edit18->text();
    o.modelHeader = p.Edit19->text();
    o.variantHeader = p.Edit20->text();
    o.bodyHeader = p.Edit21->text();
    o.typeHeader = p.Edit22->text();
    o.yearListHeader = p.Edit23->text();
    o.engineHeader = p.Edit24->text();
    o.yearFromHeader = p.Edit26->text();
    o.yearToHeader = p.Edit27->text();
    o.yearBuiltHeader = p.Edit29->text();
    o.inColumns = p.RadioButton7->isChecked();
    o.cellHeader = p.Edit92->text();
    o.nameValueSeparator = p.Edit14->text();
    // True stands for the text of Edit15, false for the line break of RadioButton12. The text is
    // handed over in both cases, so the flag has to be tested first.
    o.lineSeparatorText = p.RadioButton11->isChecked();
    o.lineSeparator = p.Edit15->text();
    return o;
}
