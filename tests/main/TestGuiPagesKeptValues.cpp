// The window's pages leave every kept option to the key table: a page built alone shows none of them.
#include "additional/ui/ExportAdditionalPage.h"
#include "TestMain.h"
#include "applicability/ui/TableUsedPartsForCarsPage.h"
#include "catalogue/ui/SettingsPage.h"
#include "common/SettingsKeys.h"
#include "export/ui/AdditionalFilterPage.h"
#include "export/ui/ExportImagesPage.h"
#include "export/ui/ExportRunPage.h"
#include "export/ui/LinkedTableCarsPage.h"
#include "export/ui/LinkedTablePartsPage.h"
#include "export/ui/MainTablePartsPage.h"
#include "export/ui/TableBrandsPage.h"
#include "export/ui/TableCarsPage.h"
#include "export/ui/TableLinkGroupsCarsAndPartsPage.h"
#include "export/ui/TablePartsCrossReferencePage.h"
#include "export/ui/TableSpecificationsPartsPage.h"
#include "export/ui/TableTreeProductGroupPage.h"
#include "site/ui/SiteCreatorPage.h"
#include "sqltools/ui/CsvImportPage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QtTest>

#include <functional>
#include <memory>

namespace gui_pages_kept_values {

using MakePage = std::function<QWidget*()>;

// Builds each page without the main window and without loading settings, so whatever a control
// shows comes from the page's own constructor.
class TestGuiPagesKeptValues : public QObject {
    Q_OBJECT
private slots:
    void noKeptValueBeforeTheSettingsLoad_data();
    void noKeptValueBeforeTheSettingsLoad();
};

// Each row carries a function that makes the page, not the page itself. The widget is thus created
// inside the test that uses it, and filling the table builds nothing.
void TestGuiPagesKeptValues::noKeptValueBeforeTheSettingsLoad_data() {
    QTest::addColumn<MakePage>("make");
    // The lambdas return different page types; MakePage brings them to one type that a test column
    // can hold.
    const std::pair<const char*, MakePage> pages[] = {
        {"TableBrands", [] { return new TableBrandsPage; }},
        {"TableCars", [] { return new TableCarsPage; }},
        {"MainTableParts", [] { return new MainTablePartsPage; }},
        {"TablePartsCrossReference", [] { return new TablePartsCrossReferencePage; }},
        {"TableTreeProductGroup", [] { return new TableTreeProductGroupPage; }},
        {"TableLinkGroupsCarsAndParts", [] { return new TableLinkGroupsCarsAndPartsPage; }},
        {"LinkedTableParts", [] { return new LinkedTablePartsPage; }},
        {"LinkedTableCars", [] { return new LinkedTableCarsPage; }},
        {"ExportImages", [] { return new ExportImagesPage; }},
        {"TableSpecificationsParts", [] { return new TableSpecificationsPartsPage; }},
        {"AdditionalFilter", [] { return new AdditionalFilterPage; }},
        {"ExportRun", [] { return new ExportRunPage; }},
        {"TableUsedPartsForCars", [] { return new TableUsedPartsForCarsPage; }},
        {"ExportAdditional", [] { return new ExportAdditionalPage; }},
        {"Settings", [] { return new SettingsPage; }},
        {"CsvImport", [] { return new CsvImportPage; }},
        {"SiteCreator", [] { return new SiteCreatorPage; }},
    };
    // The name is passed as an argument to "%s", because addRow() takes a printf-style format
    // first.
    for (const auto& [name, make] : pages)
        QTest::addRow("%s", name) << make;
}

// A value set in a constructor would be a second place for a fact the key table holds, and a
// first start or a file would hide it only while the two agree.
void TestGuiPagesKeptValues::noKeptValueBeforeTheSettingsLoad() {
    QFETCH(MakePage, make);
    // The page has no parent to delete it, so the pointer owns it and also frees it when a failing
    // check returns early.
    const std::unique_ptr<QWidget> page(make());
    // Gathers the control names of all the tables without asking which page they belong to; the
    // loop below picks out those found on this page.
    QStringList controls;
    for (const SettingsKeys::Key& k : SettingsKeys::previousSettings())
        controls << QString::fromLatin1(k.control);
    // Goes through pointers, so the two tables are read in place and not copied into the list.
    for (const auto* keys : {&SettingsKeys::catalogueKeys(), &SettingsKeys::targetDatabaseKeys()})
        for (const SettingsKeys::SectionKey& k : *keys)
            controls << QString::fromLatin1(k.control);
    controls << QStringLiteral("CheckBox170"); // keeps the export language and country
    int kept = 0;
    for (const QString& name : controls) {
        QWidget* c = page->findChild<QWidget*>(name);
        // The control belongs to another page, which is no error.
        if (!c)
            continue;
        ++kept;
        // Starts as false, so a control of a type not handled below fails instead of slipping
        // through.
        bool blank = false;
        // Blank means unticked, without text or without items. A combo box may stand at 0, because
        // Qt selects the first item added to an empty box, or at -1 with no text; index 2, or -1
        // with text typed in, counts as a kept value.
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            blank = !b->isChecked();
        else if (auto* e = qobject_cast<QLineEdit*>(c))
            blank = e->text().isEmpty();
        else if (auto* box = qobject_cast<QComboBox*>(c))
            blank = box->currentIndex() == 0 || (box->currentIndex() == -1 && box->currentText().isEmpty());
        else if (auto* l = qobject_cast<QListWidget*>(c))
            blank = l->count() == 0;
        QVERIFY2(blank, qPrintable(name));
    }
    // Without this, a page whose controls no longer match a single name in the tables would pass
    // with nothing checked.
    QVERIFY(kept > 0);
}

TARVELO_TEST_MAIN(TestGuiPagesKeptValues)
} // namespace gui_pages_kept_values
#include "TestGuiPagesKeptValues.moc"
