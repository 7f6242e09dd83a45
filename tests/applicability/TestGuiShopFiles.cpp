/*
 * Works the price-list controls of the used-parts page by clicking the buttons of a real main
 * window built by MainWindowFixture. The fixture's chooser and prompter answer in place of
 * dialogs: a test sets the answer or the expected prompt before the click, and verify() at the end
 * settles the prompts. The last test also connects the window to a ShopCatalogue, so one click
 * leads from a listed CSV file through catalogue queries to a second CSV file in the same folder.
 */
#include "../main/MainWindowFixture.h"
#include "ShopCatalogueFixture.h"
#include "TestMain.h"

#include "applicability/ui/ShopFilesController.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueQuery.h"
#include "export/ui/ExportRunPage.h"
#include "platform/Tag.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace gui_shop_files {

class TestGuiShopFiles : public QObject {
    Q_OBJECT
private slots:
    void priceListPaths();
    void notConnected();
    void updateFileFromTheWindow();
};

void TestGuiShopFiles::priceListPaths() {
    MainWindowFixture f;
    auto w = f.firstStart();
    TableUsedPartsForCarsPage& p = w->usedPartsPage();
    f.chooser.answer = QStringLiteral("/data/Stock.xls");
    p.SpeedButton323->click();
    QCOMPARE(p.Edit87->text(), QStringLiteral("/data/Stock.xls"));
    // The filter text ends with the all-files entry, so a list with another extension can still be
    // picked.
    QVERIFY(f.chooser.asked.last().endsWith(QStringLiteral("|Price-list file (*.*)|*.*")));

    p.SpeedButton324->click();
    // Outer blanks and letter case make no new path, and blanks alone add nothing. Of the four
    // clicks on SpeedButton324 only the first and the last add a row, hence the count of 2.
    p.Edit87->setText(QStringLiteral("  /DATA/stock.XLS "));
    p.SpeedButton324->click(); // the same path in other letters
    p.Edit87->setText(QStringLiteral("   "));
    p.SpeedButton324->click();
    p.Edit87->setText(QStringLiteral("/data/other.xlsx"));
    p.SpeedButton324->click();
    QCOMPARE(p.ListBox16->count(), 2);

    p.ListBox16->setCurrentRow(0);
    // The prompt is answered during the click, so it must be expected beforehand. No keeps both
    // rows; Yes removes row 0, and the other path moves up to index 0.
    f.prompter.expect(QStringLiteral("Deleting the selected position ?"), Prompter::Answer::No);
    p.SpeedButton325->click();
    QCOMPARE(p.ListBox16->count(), 2);
    f.prompter.expect(QStringLiteral("Deleting the selected position ?"), Prompter::Answer::Yes);
    p.SpeedButton325->click();
    QCOMPARE(p.ListBox16->count(), 1);
    QCOMPARE(p.ListBox16->item(0)->text(), QStringLiteral("/data/other.xlsx"));
    QVERIFY(f.prompter.verify());
}

void TestGuiShopFiles::notConnected() {
    MainWindowFixture f;
    auto w = f.firstStart();
    f.catalogue.setConnected(false);
    f.prompter.expect(QStringLiteral("No connection to the database of spare parts !"));
    w->usedPartsPage().SpeedButton340->click();
    QCOMPARE(w->PageControl1->currentIndex(), 2);
    QCOMPARE(tagOf(w->usedPartsPage().SpeedButton340), 0);
    QVERIFY(f.prompter.verify());
}

// The button writes the file beside the listed price list and gives the window back idle.
void TestGuiShopFiles::updateFileFromTheWindow() {
    ShopCatalogue catalogue;
    MainWindowFixture f;
    auto w = f.firstStart();
    f.catalogue.setConnected(true);
    f.catalogue.setExportCountryId(ShopCatalogue::Country);
    f.catalogue.setExportLanguageId(ShopCatalogue::Language);
    auto* controller = w->findChild<ShopFilesController*>(QStringLiteral("ShopFilesController"));
    QVERIFY(controller);
    const QString cs = catalogue.connectionString();
    // The connection string is captured by value, and the route is ignored: whatever is asked for,
    // the cursor opens on the same catalogue.
    f.catalogue.cursors = [cs](CatalogueRoute) { return queryCursor(cs); };
    // Gives the first column of the first row, or an invalid QVariant when the query finds no row.
    controller->setRangeQuery([cs](const QString& sql) {
        CatalogueQuery q(cs);
        q.open(sql);
        return q.eof() ? QVariant() : q.value(0);
    });
    QTemporaryDir dir;
    QFile list(dir.filePath(QStringLiteral("stock.csv")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("QVR_ART_ID;QUANTITY;PRICE\r\n9001;4;19.9\r\n");
    list.close();
    w->usedPartsPage().ListBox16->addItem(list.fileName());

    w->usedPartsPage().SpeedButton341->click();
    // The row 9001;4;19.9 comes out with the id replaced by the quoted model text, the quantity
    // unchanged and the price with a decimal comma, 19,9.
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("updatepriceandquantyti_stock.csv"))),
             QByteArray("MODEL;QUANTITY;PRICE\r\n\"BO`SCH|X 0 986\";4;19,9\r\n"));
    QCOMPARE(w->PageControl1->currentIndex(), 0);
    QCOMPARE(tagOf(w->usedPartsPage().SpeedButton341), 0);
    QCOMPARE(w->exportPage().Label7->text(), QStringLiteral("-----"));
    bool logged = false;
    for (int i = 0; i < w->exportPage().ListBox1->count(); ++i)
        logged |= w->exportPage().ListBox1->item(i)->text() ==
                  QStringLiteral("   Load file of price-list [stock.csv]. Wait ...");
    QVERIFY(logged);
    QVERIFY(f.prompter.verify());
}

TARVELO_TEST_MAIN(TestGuiShopFiles)
} // namespace gui_shop_files
#include "TestGuiShopFiles.moc"
