/*
 * Builds the page for the parts-for-cars table: it groups the radio buttons, sets the starting
 * values and lays out the controls. The starting values matter beyond looks, since
 * readUsedPartsOptions reads these controls directly when a run starts. Two main kinds of output
 * each get their own block of form and separator settings, both built by one local function. No
 * signals are connected here; the controllers do that.
 */
#include "ebay/ui/EbayUsedPartsPage.h"

#include "common/ui/PageLayoutExtras.h"
#include "common/ui/RadioSet.h"

#include <QGridLayout>
#include <QGroupBox>

using namespace PageLayout;
using namespace EbayControls;

EbayUsedPartsPage::EbayUsedPartsPage(QWidget* parent) : PageBase(parent) {
    // Each set answers one question: the main kind, then form and separator for either kind. They
    // are listed explicitly because Qt's own exclusivity goes by parent widget, not by question.
    radioSet(this, {RadioButton34, RadioButton35});
    radioSet(this, {RadioButton30, RadioButton31, RadioButton9});
    radioSet(this, {RadioButton32, RadioButton33});
    radioSet(this, {RadioButton36, RadioButton37, RadioButton10});
    radioSet(this, {RadioButton38, RadioButton39});
    setObjectName(QStringLiteral("EbayUsedPartsPage"));
    pictureButton(SpeedButton24, QStyle::SP_MediaPlay, QStringLiteral("Export data tables use of spare parts for cars"));
    pictureButton(SpeedButton25, QStyle::SP_MediaStop, QStringLiteral("Stop the export"));
    pictureButton(SpeedButton51, QStyle::SP_MessageBoxInformation, QStringLiteral("SHOW INFO"));
    pictureButton(SpeedButton50, QStyle::SP_DialogDiscardButton, QStringLiteral("DELETE THE SELECTED ROW"));
    pictureButton(SpeedButton52, QStyle::SP_TrashIcon, QStringLiteral("CLEAR THE LIST"));
    // The name has to stay in the first column, where the row handlers of the title controller
    // look it up.
    valueList(ValueListEditor6, QStringLiteral("Name"), QStringLiteral("Value"));
    ComboBox17->setMinimumWidth(220);
    ComboBox17->setMaxVisibleItems(30);
    // Hidden at the start; the start handler passes this label to the run's display.
    Label142->setVisible(false);
    // Ticked and disabled, so the user cannot turn them off. CheckBox94 is read as the make
    // option, which therefore stays on.
    for (QCheckBox* b : {CheckBox49, CheckBox86, CheckBox90, CheckBox94}) {
        b->setChecked(true);
        b->setEnabled(false);
    }
    // Starting choices the user may change: they are read as withoutCars, capCars and note.
    for (QCheckBox* b : {CheckBox5, CheckBox53, CheckBox6})
        b->setChecked(true);
    // Read back, these defaults give the RadioButton34 kind, the XML form for both kinds and a
    // line feed rather than the typed text as separator.
    RadioButton34->setChecked(true);
    RadioButton31->setChecked(true);
    RadioButton33->setChecked(true);
    RadioButton37->setChecked(true);
    RadioButton39->setChecked(true);
    // Plain char literals converted with fromLatin1, so new entries must stay within Latin-1.
    // Edit47 gives the line limit of 10000 and Edit90 the car cap of 100.
    const std::pair<QLineEdit*, const char*> texts[] = {
        {Edit47, "10000"}, {Edit90, "100"}, {Edit95, ","}, {Edit97, "ItemCompatibilityList"}, {Edit93, "::"},
        {Edit98, ","}, {Edit99, "ItemCompatibilityList"}, {Edit100, "::"}, {Edit101, " | "}};
    for (const auto& [edit, text] : texts)
        edit->setText(QString::fromLatin1(text));
    // Every preset edit except Edit97 and Edit99, which hold the longer block names.
    for (QLineEdit* e : {Edit47, Edit90, Edit95, Edit93, Edit98, Edit100, Edit101})
        shortEdit(e, 80);

    // Each main option with its own three forms and separators.
    auto forms = [](QRadioButton* list, QRadioButton* xml, QRadioButton* columns, QRadioButton* symbol, QLineEdit* text,
                    QRadioButton* lineFeed, QLineEdit* block, QLineEdit* beforeNote, QLineEdit* betweenFields) {
        auto* grid = new QGridLayout;
        grid->addWidget(label("separator between entries"), 0, 0);
        // The edit sits between the two radio buttons because its text applies only when the first
        // is checked.
        grid->addWidget(boxed(row({symbol, text, lineFeed, Item::stretch()})), 0, 1);
        grid->addWidget(label("name of the block"), 1, 0);
        grid->addWidget(block, 1, 1);
        grid->addWidget(label("separator before the note"), 2, 0);
        grid->addWidget(beforeNote, 2, 1, Qt::AlignLeft);
        // A null edit leaves out the fourth grid row, for the kind whose entries are not made up
        // of several fields.
        if (betweenFields) {
            grid->addWidget(label("separator between the fields"), 3, 0);
            grid->addWidget(betweenFields, 3, 1, Qt::AlignLeft);
        }
        return boxed(column({boxed(row({list, xml, columns, Item::stretch()})), grid}));
    };
    // The first call passes null for the field separator. The second passes Edit101 and is
    // followed by the boxes that choose the fields it separates.
    auto* kinds = boxed(column({RadioButton34,
                                indented(forms(RadioButton30, RadioButton31, RadioButton9, RadioButton32, Edit95,
                                               RadioButton33, Edit97, Edit93, nullptr)),
                                RadioButton35,
                                indented(forms(RadioButton36, RadioButton37, RadioButton10, RadioButton38, Edit98,
                                               RadioButton39, Edit99, Edit100, Edit101)),
                                indented(boxed(row({CheckBox92, CheckBox94, CheckBox95, CheckBox96, CheckBox97, CheckBox98,
                                                    CheckBox113, CheckBox100, CheckBox101, Item::stretch()})))}));
    auto* shape = withLayout(add<QGroupBox>("GroupBoxUsedPartsShape",
                                            QStringLiteral("Specify the required parameters for the formation of values")),
                             column({kinds, CheckBox137}));
    // The drop-down and its three buttons act on the grid below them, whose rows are read together
    // with the CheckBox141 flag.
    auto* extra = withLayout(add<QGroupBox>("GroupBoxUsedPartsColumns", QString()),
                             column({CheckBox141, row({ComboBox17, SpeedButton51, SpeedButton50, SpeedButton52,
                                                       Item::stretch()}),
                                     ValueListEditor6}));
    // Indented boxes refine the one above: CheckBox119 belongs to CheckBox118, and the car cap to
    // CheckBox90.
    setScrolledContent(
        this,
        column({row({SpeedButton24, SpeedButton25, Label142, Item::stretch(),
                     label("maximum number of lines to write to the file"), Edit47}),
                CheckBox49, CheckBox5, CheckBox86, CheckBox93, CheckBox87, CheckBox88, CheckBox89, CheckBox91,
                CheckBox118, indented(CheckBox119), CheckBox90, indented(boxed(row({CheckBox53, Edit90, Item::stretch()}))),
                CheckBox6, shape, CheckBox140, CheckBox142, CheckBox144, CheckBox145, extra}));
}
