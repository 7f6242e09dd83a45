/*
 * Fills the selection lists from the catalogue and remembers which rows are ticked by default. The
 * chosen language and region live in the Tags of the two combo boxes, not in their current items,
 * because the combos are cleared and refilled on each drop-down. A change stores the new Tag first
 * and then reloads what depends on it. Loaders clear their list, query recordset 1 and pass the
 * result to fill(). Default ticks go to the settings file under a key made by keyOf(), which
 * saving and restoring share.
 */
#include "ebay/ui/EbayListsController.h"

#include "common/ui/MainWindowFrame.h"
#include "ebay/EbaySettingsKeys.h"
#include "ebay/ui/EbayControls.h"
#include "ebay/ui/EbaySelectionPanel.h"
#include "ebay/ui/EbayTablePartsPage.h"
#include "ebay/ui/TForm5.h"
#include "platform/FileChooser.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/Services.h"
#include "platform/Tag.h"
#include "run/ExportError.h"

#include <QListWidget>

using namespace EbayControls;

namespace {

const char* const CharsetProperty = "FontCharset";

// Gives the settings key of a row. A row at position 3 with id 16 becomes "16" when the section is
// keyed by id and "3" otherwise. Saving and restoring must use the same form, or stored ticks will
// not be found.
QString keyOf(const QListWidget& list, int row, bool byId) {
    return byId ? QString::number(itemId(list.item(row))) : QString::number(row);
}

} // namespace

EbayListsController::EbayListsController(TForm5& window) : QObject(&window), m_w(window) {
    EbaySelectionPanel& s = *m_w.selection;
    // The combos are filled when they open, so their entries are fetched for the language in force
    // at that moment.
    s.ComboBox1->onDropDown = [this] { guarded([this] { ComboBox1DropDown(); }); };
    s.ComboBox2->onDropDown = [this] { guarded([this] { ComboBox2DropDown(); }); };
    connect(s.ComboBox1, &QComboBox::activated, this, [this](int i) { guarded([this, i] { ComboBox1Change(i); }); });
    connect(s.ComboBox2, &QComboBox::activated, this, [this](int i) { guarded([this, i] { ComboBox2Change(i); }); });

    connect(s.carBrands.loader, &QToolButton::clicked, this, [this] { guarded([this] { SpeedButton99Click(); }); });
    connect(s.partBrands.loader, &QToolButton::clicked, this, [this] { guarded([this] { SpeedButton103Click(); }); });
    connect(s.tradeGroups.loader, &QToolButton::clicked, this, [this] { guarded([this] { SpeedButton107Click(); }); });
    connect(s.partsGroups.loader, &QToolButton::clicked, this, [this] { guarded([this] { SpeedButton111Click(); }); });
    // Switching from one radio button to another emits toggled twice, once for the button going
    // off; testing "on" makes it a single reload. Nothing is loaded while settings are being read
    // or before the catalogue is open.
    for (QRadioButton* r : {s.RadioButton17, s.RadioButton18, s.RadioButton19})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !m_loading && m_w.catalogue().isOpen())
                guarded([this] { SpeedButton99Click(); });
        });
    // Both directions of the check box change the trade groups, so unlike the radio buttons it has
    // no test for the new state.
    connect(s.CheckBox1, &QCheckBox::toggled, this, [this] {
        if (!m_loading && m_w.catalogue().isOpen())
            guarded([this] { SpeedButton107Click(); });
    });
    // The clicked row's full text becomes the list's tooltip, which helps where the row is wider
    // than the list.
    for (QListWidget* l : {s.TntCheckListBox3, s.TntCheckListBox4})
        connect(l, &QListWidget::itemClicked, l, [l](QListWidgetItem* item) { l->setToolTip(item->text()); });

    // The same three actions serve the four lists. The lambdas capture the list pointer by value,
    // since the loop variables are gone by the time a button is clicked.
    for (const SelectionListPanel* p : {&s.carBrands, &s.partBrands, &s.tradeGroups, &s.partsGroups}) {
        QListWidget* list = p->list;
        connect(p->toggle, &QToolButton::clicked, this, [this, list] { tickAll(*list); });
        connect(p->save, &QToolButton::clicked, this, [this, list] { saveDefault(*list); });
        connect(p->restore, &QToolButton::clicked, this, [this, list] { restoreDefault(*list); });
    }
    connect(s.SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(s.SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
}

int EbayListsController::language() const {
    return tagOf(m_w.selection->ComboBox1);
}

int EbayListsController::region() const {
    return tagOf(m_w.selection->ComboBox2);
}

// Stands between the signal and the handler so that a std::exception ends in a message and not in
// Qt's event loop. Handlers called directly, as reloadAll() calls them, pass their exceptions to
// the caller.
void EbayListsController::guarded(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        m_w.services().prompter.message(failureMessage(e), Prompter::Kind::Error);
    }
}

// When the catalogue has no code page for the language, the controls keep the charset they had.
void EbayListsController::loadCodePage() {
    if (const std::optional<QString> page = EbayCatalogueLists::codePage(m_w.catalogue().recordset(1), language()))
        ApplyEbayCodePage(*page);
}

// The charset is only stored as a dynamic property on the widgets bearing the listed names; the
// fonts themselves are not touched here. Several widgets may share a name, hence findChildren.
void EbayListsController::ApplyEbayCodePage(const QString& codePage) {
    const int charset = EbayCatalogueLists::fontCharset(codePage);
    for (const QString& name : EbayCatalogueLists::fontControls())
        for (QWidget* w : m_w.findChildren<QWidget*>(name))
            w->setProperty(CharsetProperty, charset);
}

// Leaves each combo with at most one entry, the name belonging to its current Tag. If the name is
// not found the combo stays empty, but the Tag and therefore the queries are unchanged.
void EbayListsController::ShowLanguageAndRegionNames() {
    EbaySelectionPanel& s = *m_w.selection;
    CatalogueCursor& rs = m_w.catalogue().recordset(1);
    s.ComboBox1->clear();
    if (const std::optional<QString> name = EbayCatalogueLists::languageName(rs, language())) {
        s.ComboBox1->addItem(*name, language());
        s.ComboBox1->setCurrentIndex(0);
    }
    s.ComboBox2->clear();
    if (const std::optional<QString> name = EbayCatalogueLists::regionName(rs, language(), region())) {
        s.ComboBox2->addItem(*name, region());
        s.ComboBox2->setCurrentIndex(0);
    }
}

void EbayListsController::reloadAll() {
    SpeedButton99Click();
    SpeedButton103Click();
    SpeedButton107Click();
    SpeedButton111Click();
}

void EbayListsController::ComboBox1DropDown() {
    QComboBox* c = m_w.selection->ComboBox1;
    c->clear();
    for (const EbayListItem& i : EbayCatalogueLists::languages(m_w.catalogue().recordset(1), language()))
        c->addItem(i.text, i.id);
}

void EbayListsController::ComboBox1Change(int index) {
    QComboBox* c = m_w.selection->ComboBox1;
    if (index < 0 || c->currentText().trimmed().isEmpty()) {
        // The popup is reopened through the event queue, so it appears after this handler has
        // returned and not from within the activation signal.
        QMetaObject::invokeMethod(c, &QComboBox::showPopup, Qt::QueuedConnection);
        return;
    }
    // The Tag has to be set before anything else: language() reads it, and all the calls below
    // query with it. The item data must also be read now, because ShowLanguageAndRegionNames()
    // clears the combo and the index loses its meaning.
    setTag(c, c->itemData(index).toInt());
    loadCodePage();
    ShowLanguageAndRegionNames();
    reloadAll();
    // The criteria names are fetched again in the new language at their next drop-down.
    m_w.parts->ComboBox20->clear();
}

void EbayListsController::ComboBox2DropDown() {
    QComboBox* c = m_w.selection->ComboBox2;
    c->clear();
    for (const EbayListItem& i : EbayCatalogueLists::regions(m_w.catalogue().recordset(1), language()))
        c->addItem(i.text, i.id);
}

void EbayListsController::ComboBox2Change(int index) {
    QComboBox* c = m_w.selection->ComboBox2;
    if (index < 0 || c->currentText().trimmed().isEmpty()) {
        QMetaObject::invokeMethod(c, &QComboBox::showPopup, Qt::QueuedConnection);
        return;
    }
    // The id is read from the item before clear() removes it; afterwards region() supplies it from
    // the Tag for the single entry that is put back.
    setTag(c, c->itemData(index).toInt());
    c->clear();
    if (const std::optional<QString> name =
            EbayCatalogueLists::regionName(m_w.catalogue().recordset(1), language(), region())) {
        c->addItem(*name, region());
        c->setCurrentIndex(0);
    }
    reloadAll();
}

// Sorting is off while rows are appended, which avoids placing each one anew, and is switched on
// once at the end. Rows therefore end up in text order, and a row number used as a settings key
// means the position in that sorted list, not the order of the query.
void EbayListsController::fill(QListWidget& list, const QList<EbayListItem>& items) {
    list.clear();
    list.setSortingEnabled(false);
    for (const EbayListItem& i : items)
        appendCheckItem(&list, i.text, i.id);
    list.setSortingEnabled(true);
    list.sortItems();
}

void EbayListsController::SpeedButton99Click() {
    EbaySelectionPanel& s = *m_w.selection;
    // Cleared before the query, not just in fill(): if the query throws, the list is left empty
    // instead of showing brands of the previous region or kind.
    s.TntCheckListBox1->clear();
    // RadioButton18 and RadioButton19 narrow the query; with neither checked, all kinds are
    // listed.
    const EbayCarKind kind = s.RadioButton18->isChecked()   ? EbayCarKind::Passenger
                             : s.RadioButton19->isChecked() ? EbayCarKind::Trucks
                                                            : EbayCarKind::All;
    fill(*s.TntCheckListBox1, EbayCatalogueLists::carBrands(m_w.catalogue().recordset(1), region(), kind));
}

void EbayListsController::SpeedButton103Click() {
    m_w.selection->TntCheckListBox2->clear();
    fill(*m_w.selection->TntCheckListBox2, EbayCatalogueLists::partBrands(m_w.catalogue().recordset(1)));
}

void EbayListsController::SpeedButton107Click() {
    EbaySelectionPanel& s = *m_w.selection;
    s.TntCheckListBox3->clear();
    // The state of CheckBox1 is read at each load, so reloadAll() respects it too.
    fill(*s.TntCheckListBox3,
         EbayCatalogueLists::tradeGroups(m_w.catalogue().recordset(1), language(), s.CheckBox1->isChecked()));
}

void EbayListsController::SpeedButton111Click() {
    m_w.selection->TntCheckListBox4->clear();
    fill(*m_w.selection->TntCheckListBox4, EbayCatalogueLists::partsGroups(m_w.catalogue().recordset(1), language()));
}

void EbayListsController::SpeedButton1Click() {
    const QString path =
        m_w.services().fileChooser.openFile(&m_w, ProgramFolder::path(), QStringLiteral("All files (*.*)|*.*"));
    if (!path.isEmpty())
        m_w.selection->Edit1->setText(path);
}

void EbayListsController::SpeedButton3Click() {
    const QString path =
        m_w.services().fileChooser.openFile(&m_w, ProgramFolder::path(), QStringLiteral("All files (*.*)|*.*"));
    if (!path.isEmpty())
        m_w.selection->Edit2->setText(path);
}

// Sets all rows to one state, the opposite of the focused row, or of the first row when none is
// focused. With rows ticked, unticked, ticked and the focus on the second, all three become
// ticked; with the focus on the first, all are cleared.
void EbayListsController::tickAll(QListWidget& list) {
    if (list.count() == 0)
        return;
    const QListWidgetItem* focused = list.currentItem() ? list.currentItem() : list.item(0);
    const Qt::CheckState state = isTicked(focused) ? Qt::Unchecked : Qt::Checked;
    for (int i = 0; i < list.count(); ++i)
        list.item(i)->setCheckState(state);
}

void EbayListsController::saveDefault(QListWidget& list) {
    Prompter& prompter = m_w.services().prompter;
    // The settings section is looked up by the list's object name, so renaming the widget cuts it
    // off from its saved ticks. A list without a section is passed over silently.
    const EbaySettingsKeys::SelectionSection* s = EbaySettingsKeys::selectionSection(list.objectName());
    if (!s)
        return;
    if (list.count() == 0) {
        prompter.message(QStringLiteral("The list is empty !"));
        return;
    }
    if (!prompter.askYesNo(QStringLiteral("Save the selected positions in the list as an example of the default ?")))
        return;
    IniFile ini(TForm5::settingsFilePath());
    // Loaded before the change, so that saving writes the file's other settings back along with
    // the new section.
    ini.load();
    const QString section = QString::fromLatin1(s->section);
    // Only ticked rows are written, so the old section has to go first; otherwise a row ticked in
    // the last default and unticked now would come back at the next restore.
    ini.eraseSection(section);
    for (int i = 0; i < list.count(); ++i)
        if (isTicked(list.item(i)))
            ini.writeString(section, keyOf(list, i, s->byId), QStringLiteral("1"));
    QString error;
    if (!ini.save(&error))
        prompter.message(QStringLiteral("Unable to write to ") + ini.path() + QStringLiteral(" : ") + error,
                         Prompter::Kind::Error);
}

void EbayListsController::restoreDefault(QListWidget& list) {
    Prompter& prompter = m_w.services().prompter;
    const EbaySettingsKeys::SelectionSection* s = EbaySettingsKeys::selectionSection(list.objectName());
    if (!s)
        return;
    if (list.count() == 0) {
        prompter.message(QStringLiteral("The list is empty !"));
        return;
    }
    if (!prompter.askYesNo(QStringLiteral("Specify selected positions according to an example of default ?\r"
                                          "Note, if you have changed the language of exports or region exports, "
                                          "selected items may differ from the original !")))
        return;
    IniFile ini(TForm5::settingsFilePath());
    ini.load();
    const QString section = QString::fromLatin1(s->section);
    // Restoring only adds ticks: a row without a stored key keeps the state it has, so ticks set
    // by hand beforehand remain. Keys that match no present row have no effect.
    for (int i = 0; i < list.count(); ++i)
        if (ini.readBool(section, keyOf(list, i, s->byId), false))
            list.item(i)->setCheckState(Qt::Checked);
}
