#include "EbayFixture.h"
#include "EbayFrameFixture.h"
#include "LocalHttpServer.h"
#include "TestMain.h"

#include "ebay/EbaySettingsKeys.h"
#include "ebay/ui/EbayCommonOptionsPanel.h"
#include "ebay/ui/EbayPartImagesPage.h"
#include "ebay/ui/EbayPriceListController.h"
#include "ebay/ui/EbayReferenceController.h"
#include "ebay/ui/EbayReferencePages.h"
#include "ebay/ui/EbaySelectionPanel.h"
#include "ebay/ui/EbayTablePartsPage.h"
#include "ebay/ui/EbayTitleController.h"
#include "ebay/ui/TForm5.h"
#include "platform/IniFile.h"
#include "platform/XlsWorkbookWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace gui_ebay_editors {

namespace {

QStringList texts(const QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

QStringList items(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

void tickOnly(QListWidget* l, const QString& text) {
    for (int i = 0; i < l->count(); ++i)
        l->item(i)->setCheckState(l->item(i)->text() == text ? Qt::Checked : Qt::Unchecked);
}

QStringList rows(const QTableWidget* t) {
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << t->item(r, 0)->text() + u'=' + t->item(r, 1)->text();
    return out;
}

// The eBay window open on a small catalogue, English texts for Russia.
struct Opened {
    EbayFrameFixture frame;
    EbayFixture catalogue;
    std::unique_ptr<TForm5> w;

    Opened() {
        frame.session.use(catalogue.connectionString());
        IniFile ini(frame.programFolder.file(QString::fromLatin1(EbaySettingsKeys::FileName)));
        ini.writeInteger(QStringLiteral("SetLocalization"), QStringLiteral("LangID"), EbayFixture::English);
        ini.writeInteger(QStringLiteral("SetLocalization"), QStringLiteral("RegionID"), EbayFixture::Russia);
        ini.save();
        frame.window.show();
        w = std::make_unique<TForm5>(frame);
        w->show();
    }
};

} // namespace

// The editors of the title composer, the additional-row grids and the sample download of the
// category workbook, driven through the window's controls.
class TestGuiEbayEditors : public QObject {
    Q_OBJECT

private slots:
    // Ticking a token box puts its token last, every time; the move buttons move the selected
    // token and keep it selected, and do nothing without a selection or at the list's ends.
    void titleTokens() {
        Opened o;
        EbayTablePartsPage& p = *o.w->parts;
        QListWidget* list = p.ListBox1;
        QCOMPARE(texts(list), QStringList{"NAMEOFPARTS"});
        p.CheckBox51->click();
        p.CheckBox52->click();
        p.CheckBox51->click();
        QCOMPARE(texts(list), (QStringList{"NAMEOFPARTS", "TRADENUMBER"}));
        p.CheckBox51->click();
        p.CheckBox63->click();
        QCOMPARE(texts(list), (QStringList{"NAMEOFPARTS", "TRADENUMBER", "BRANDNAME", "EAN"}));

        list->clearSelection();
        list->setCurrentRow(-1);
        p.SpeedButton29->click();
        p.SpeedButton30->click();
        QCOMPARE(texts(list), (QStringList{"NAMEOFPARTS", "TRADENUMBER", "BRANDNAME", "EAN"}));

        list->setCurrentRow(3);
        p.SpeedButton30->click(); // down on the last
        for (int i = 0; i < 3; ++i)
            p.SpeedButton29->click();
        QCOMPARE(texts(list), (QStringList{"EAN", "NAMEOFPARTS", "TRADENUMBER", "BRANDNAME"}));
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(list->currentItem()->isSelected());
        p.SpeedButton29->click(); // up on the first
        p.SpeedButton30->click();
        QCOMPARE(texts(list), (QStringList{"NAMEOFPARTS", "EAN", "TRADENUMBER", "BRANDNAME"}));
        QCOMPARE(list->currentItem()->text(), QStringLiteral("EAN"));
        QVERIFY(o.frame.prompter.verify());
    }

    // The criteria names come from the catalogue in the window's language, once; a name the
    // list holds in other letter case is not added again; delete and clear ask first, clear on
    // an empty list asks nothing.
    void titleCriteriaNames() {
        Opened o;
        EbayTablePartsPage& p = *o.w->parts;
        o.w->titleEditors().ComboBox20DropDown();
        QCOMPARE(items(p.ComboBox20), (QStringList{"Diameter", "Fitting position", "Length", "Material", "Thread"}));
        p.ListBox2->addItem(QStringLiteral("diameter")); // as the settings left it
        p.ComboBox20->setCurrentIndex(4);
        p.SpeedButton16->click();
        p.ComboBox20->setCurrentIndex(0);
        p.SpeedButton16->click();
        p.ComboBox20->setCurrentIndex(4);
        p.SpeedButton16->click();
        QStringList names = texts(p.ListBox2);
        names.sort(Qt::CaseInsensitive);
        QCOMPARE(names, (QStringList{"diameter", "Thread"}));

        p.ListBox2->clearSelection();
        p.SpeedButton46->click(); // nothing selected: no question
        p.ListBox2->setCurrentItem(p.ListBox2->findItems(QStringLiteral("Thread"), Qt::MatchExactly).value(0));
        o.frame.prompter.expect(QStringLiteral("Deleting the selected position ?"), Prompter::Answer::Yes);
        p.SpeedButton46->click();
        QCOMPARE(texts(p.ListBox2), QStringList{"diameter"});
        o.frame.prompter.expect(QStringLiteral("Deleting the all position ?"), Prompter::Answer::No);
        p.SpeedButton47->click();
        o.frame.prompter.expect(QStringLiteral("Deleting the all position ?"), Prompter::Answer::Yes);
        p.SpeedButton47->click();
        QCOMPARE(p.ListBox2->count(), 0);
        p.SpeedButton47->click();
        QVERIFY(o.frame.prompter.verify());
    }

    // The drop-down of a grid offers the names of the additional columns that are not blank and
    // not in the grid yet; a choice shows the first record of the name and adds it on Yes. Delete
    // asks even on an empty grid; clear on an empty grid asks nothing.
    void additionalRows() {
        Opened o;
        EbayTablePartsPage& p = *o.w->parts;
        o.w->reference().EbayAdditionalColumns = {{"Condition", "New", "state"},
                                                  {" ", "blank", ""},
                                                  {"Format", "FixedPrice", "listing"},
                                                  {"Condition", "Used", "second"}};
        const EbayTitleController::RowList grid{p.ValueListEditor4, p.ComboBox14};
        EbayTitleController& c = o.w->titleEditors();
        c.rowsDropDown(grid);
        QCOMPARE(items(p.ComboBox14), (QStringList{"Condition", "Condition", "Format"}));

        o.frame.prompter.expect(QStringLiteral("Name columns : Condition\r------\rValue column : New\r------\r"
                                               "Description : state\r-------------------------------------\r\r"
                                               "Add data to the list ?"),
                                Prompter::Answer::Yes);
        c.rowsChange(grid, QStringLiteral("Condition"));
        o.frame.prompter.expect(QStringLiteral("Name columns : Format"), Prompter::Answer::No);
        c.rowsChange(grid, QStringLiteral("Format"));
        QCOMPARE(rows(p.ValueListEditor4), QStringList{"Condition=New"});
        c.rowsDropDown(grid);
        QCOMPARE(items(p.ComboBox14), QStringList{"Format"});

        p.ValueListEditor4->setCurrentCell(0, 1);
        o.frame.prompter.expect(QStringLiteral("Name columns : Condition\r------\rValue column : New"));
        p.SpeedButton35->click();
        o.frame.prompter.expect(QStringLiteral("Deleting the selected position ?"), Prompter::Answer::Yes);
        p.SpeedButton34->click();
        QCOMPARE(p.ValueListEditor4->rowCount(), 0);
        o.frame.prompter.expect(QStringLiteral("Deleting the selected position ?"), Prompter::Answer::Yes);
        p.SpeedButton34->click();
        p.SpeedButton36->click();
        QVERIFY(o.frame.prompter.verify());
    }

    // The two part tables from their pages: what the controls say reaches the files (columns,
    // title tokens in their order, a ticked price list with its column names, the extra columns
    // of the grid as edited; the picture root, extension and existence check).
    void partTablesFromTheirPages() {
        Opened o;
        TForm5& w = *o.w;
        QTemporaryDir out;
        w.common->Edit4->setText(out.path());
        tickOnly(w.selection->TntCheckListBox2, QStringLiteral("BOSCH"));
        EbayTablePartsPage& p = *w.parts;
        p.CheckBox35->setChecked(true);
        p.CheckBox30->setChecked(true);
        p.CheckBox33->setChecked(true);
        p.CheckBox51->click();
        p.ListBox1->setCurrentRow(1);
        p.SpeedButton29->click();
        p.Edit53->setText(QStringLiteral("-"));
        auto* book =
            new QListWidgetItem(QStringLiteral(TARVELO_TEST_DATA "/ebay/prices.xlsx"), w.priceLists->TntCheckListBox5);
        book->setFlags(book->flags() | Qt::ItemIsUserCheckable);
        book->setCheckState(Qt::Checked);
        w.priceLists->ComboBox4->setEditText(QStringLiteral("ArtID"));
        w.priceLists->ComboBox13->setEditText(QStringLiteral("ItemID"));
        w.priceLists->ComboBox9->setEditText(QStringLiteral("Start"));
        w.priceLists->ComboBox15->setEditText(QStringLiteral("Qty"));
        p.CheckBox84->setChecked(true);
        p.CheckBox83->setChecked(true);
        w.reference().EbayAdditionalColumns = {{"Condition", "New", ""}};
        o.frame.prompter.expect(QStringLiteral("Name columns : Condition"), Prompter::Answer::Yes);
        w.titleEditors().rowsChange({p.ValueListEditor4, p.ComboBox14}, QStringLiteral("Condition"));
        p.ValueListEditor4->item(0, 1)->setText(QStringLiteral("Used"));
        const QString folder = QDir(out.path()).absolutePath() + u'/';
        o.frame.prompter.expect(QStringLiteral("Files [") + folder +
                                QStringLiteral("TableDataParts_BRAND[1]..[1].csv] successfully exported !"));
        p.SpeedButton37->click();
        QCOMPARE(readBytes(folder + QStringLiteral("TableDataParts_BOSCH_1.csv")),
                 QByteArray("SKU;ItemID;Part Manufacturer;UPC;Title;Starting Price;Reserve Price;Buy It Now Price;"
                            "Quantity;Condition\r\n"
                            "100;123456789012;\"BOSCH\";\"4047024123456\";\"BOSCH - Oil filter\";7,5;0;0;7;\"Used\"\r\n"
                            "101;0;\"BOSCH\";\"5901234123457\";\"BOSCH - Brake hose \"\"front\"\"\";0;0;0;0;"
                            "\"Used\"\r\n"));
        QVERIFY(!p.Label140->isVisible());

        // Pictures of BOSCH (10): 100.jpg and 100.3.jpg; checked, so only those two.
        const QString pictures = folder + QStringLiteral("Data");
        QVERIFY(QDir().mkpath(pictures + QStringLiteral("/10")));
        QVERIFY(writeBytes(pictures + QStringLiteral("/10/100.jpg"), "x"));
        QVERIFY(writeBytes(pictures + QStringLiteral("/10/100.3.jpg"), "x"));
        EbayPartImagesPage& i = *w.images;
        i.Edit104->setText(pictures);
        i.CheckBox103->setChecked(true);
        i.CheckBox54->setChecked(true);
        i.CheckBox3->setChecked(false);
        o.frame.prompter.expect(QStringLiteral("Files [") + folder +
                                QStringLiteral("TableDataImagesForParts_BRAND[1]..[1].csv] successfully exported !"));
        i.SpeedButton26->click();
        const QByteArray root = (pictures + u'/').toUtf8();
        QCOMPARE(
            readBytes(folder + QStringLiteral("TableDataImagesForParts_BOSCH_1.csv")),
            "SKU;ItemID;Item.ExportedImages\r\n100;123456789012;\"" + root + "10/100.jpg*" + root +
                "10/100.3.jpg*|"
                "<Image Extension=\"\"jpg\"\" Url=\"\"\"\" Position=\"\"1\"\" PST_Url=\"\"Data/10/100.jpg\"\" "
                "PictureStorageType=\"\"1\"\"/>%0d%0a*"
                "<Image Extension=\"\"jpg\"\" Url=\"\"\"\" Position=\"\"2\"\" PST_Url=\"\"Data/10/100.3.jpg\"\" "
                "PictureStorageType=\"\"1\"\"/>%0d%0a*\"\r\n");
        QVERIFY(o.frame.prompter.verify());
    }

    // The price-list page: a chosen workbook is added once, unticked; the column drop-downs offer
    // the titles of the first ticked workbook, else of the first; delete asks; open names a
    // missing file. The additional-columns page takes a chosen workbook and shows it at once.
    void workbookPages() {
        Opened o;
        TForm5& w = *o.w;
        EbayPriceListPage& p = *w.priceLists;
        const QString prices = QStringLiteral(TARVELO_TEST_DATA "/ebay/prices.xlsx");
        const QString byEan = QStringLiteral(TARVELO_TEST_DATA "/ebay/prices-ean.xls");
        for (const QString& path : {prices, byEan, prices}) {
            o.frame.chooser.file = path;
            p.SpeedButton19->click();
        }
        QCOMPARE(texts(p.TntCheckListBox5), (QStringList{prices, byEan}));
        QCOMPARE(p.TntCheckListBox5->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(o.frame.chooser.asked.last(), QStringLiteral("|Price-list file (*.*)|*.*"));

        w.priceListPage().columnDropDown(*p.ComboBox4);
        const QStringList first = items(p.ComboBox4);
        QVERIFY(first.contains(QStringLiteral("ArtID")));
        p.TntCheckListBox5->item(1)->setCheckState(Qt::Checked);
        w.priceListPage().columnDropDown(*p.ComboBox8);
        QVERIFY(items(p.ComboBox8) != first);
        QVERIFY(items(p.ComboBox8).contains(QStringLiteral("EAN")));
        QCOMPARE(p.ComboBox8->currentText(), QString());

        p.TntCheckListBox5->setCurrentRow(0);
        o.frame.prompter.expect(QStringLiteral("Deleting the selected position ?"), Prompter::Answer::Yes);
        p.SpeedButton20->click();
        QCOMPARE(texts(p.TntCheckListBox5), QStringList{byEan});
        p.SpeedButton23->click();
        QCOMPARE(o.frame.opener.opened.last(), QStringLiteral("file:") + byEan);
        p.TntCheckListBox5->item(0)->setText(QStringLiteral("/no/such.xlsx"));
        o.frame.prompter.expect(QStringLiteral("File [/no/such.xlsx] not found !"));
        p.SpeedButton23->click();

        o.frame.chooser.file = QStringLiteral(TARVELO_TEST_DATA "/ebay/columns.xlsx");
        w.additionalColumns->SpeedButton10->click();
        QCOMPARE(w.additionalColumns->Edit3->text(), o.frame.chooser.file);
        QCOMPARE(w.additionalColumns->ValueListEditor1->rowCount(), w.reference().EbayAdditionalColumns.size());
        QVERIFY(w.additionalColumns->ValueListEditor1->rowCount() > 0);
        QVERIFY(o.frame.prompter.verify());
    }

    // Downloading the category workbook over one that is there: declined, nothing is asked of
    // the site; accepted, the file is replaced, the page reloaded and the file opened.
    void categoriesDownload() {
        LocalHttpServer site;
        QVERIFY(site.start());
        QFile book(QStringLiteral(TARVELO_TEST_DATA "/ebay/categories.xls"));
        QVERIFY(book.open(QIODevice::ReadOnly));
        site.route(QStringLiteral("/download/CategoriesEbay.xls"), LocalHttpServer::Route{200, book.readAll()});
        Opened o;
        TForm5& w = *o.w;
        w.setSiteAddress(site.url(QString()));
        const QString path = o.frame.programFolder.file(QStringLiteral("CategoriesEbay.xls"));
        const QByteArray before = readBytes(path);
        QCOMPARE(w.categories->ValueListEditor2->rowCount(), 1);

        const QString question = QStringLiteral("In the folder [") + o.frame.programFolder.path() +
                                 QStringLiteral("] found file [CategoriesEbay.xls]. Rewrite old file by new file ?");
        o.frame.prompter.expect(question, Prompter::Answer::No);
        w.categories->SpeedButton15->click();
        QCOMPARE(readBytes(path), before);
        QVERIFY(site.requests().isEmpty());

        // What a killed download left goes with the next one, and the window's log says so.
        const QString killed = o.frame.programFolder.file(QStringLiteral(".CategoriesEbay.xls.tarvelo-Ab12Cd"));
        QVERIFY(writeBytes(killed, "half"));
        o.frame.prompter.expect(question, Prompter::Answer::Yes);
        w.categories->SpeedButton15->click();
        QCOMPARE(site.requests().size(), 1);
        QVERIFY(!QFile::exists(killed));
        const QStringList removed = w.ebayLog().lines().filter(QStringLiteral("Removed the unfinished file"));
        QCOMPARE(removed.size(), 1);
        QVERIFY2(removed.first().endsWith(QStringLiteral(" : Removed the unfinished file of an interrupted write [") +
                                          killed + u']'),
                 qPrintable(removed.first()));
        QCOMPARE(readBytes(path), book.seek(0) ? book.readAll() : QByteArray());
        QCOMPARE(w.categories->ValueListEditor2->rowCount(), 5);
        QCOMPARE(o.frame.opener.opened.last(), QStringLiteral("file:") + path);
        QVERIFY(w.isEnabled());
        QVERIFY(o.frame.prompter.verify());
    }

    // A download that brings no workbook keeps the earlier one and the list read from it: an error
    // page sent with 200, or the first bytes of a workbook alone, is told to the operator and
    // nothing is opened; a silent server is ended by closing the window, which stays open, long
    // before the deadline, and without a message.
    void categoriesDownloadKeepsTheEarlierWorkbook_data() {
        QTest::addColumn<LocalHttpServer::Route>("route");
        QTest::addColumn<bool>("close");
        QTest::addColumn<QString>("message");
        QTest::addRow("an error page with 200")
            << LocalHttpServer::Route{.body = "<html><body><h1>Service unavailable</h1></body></html>",
                                      .contentType = {}}
            << false
            << "The server sent no Excel workbook (perhaps a page of an error), the file [CategoriesEbay.xls] is not "
               "replaced !";
        QTest::addRow("the first bytes of a workbook alone")
            << LocalHttpServer::Route{200, "PK\x03\x04"} << false
            << "The server sent an Excel workbook that cannot be read, the file [CategoriesEbay.xls] is not "
               "replaced !\rCannot read the downloaded workbook [CategoriesEbay.xls]: ";
        QTest::addRow("a silent server, the window closed")
            << LocalHttpServer::Route{.mode = LocalHttpServer::Mode::Silent} << true
            << "The download was stopped, the file [CategoriesEbay.xls] is not replaced !";
        // Real workbooks, but the lists read from them would come up empty.
        QTemporaryDir dir;
        const QString empty = dir.filePath(QStringLiteral("empty.xls"));
        QVERIFY(XlsWorkbookWriter().save(empty));
        QTest::addRow("a workbook whose sheet is empty")
            << LocalHttpServer::Route{200, readBytes(empty)} << false
            << "The server sent an Excel workbook that cannot be read, the file [CategoriesEbay.xls] is not "
               "replaced !\rThe first sheet of the downloaded workbook [CategoriesEbay.xls] has 0 of the 7 columns "
               "that are read";
        QTest::addRow("a workbook of six columns")
            << LocalHttpServer::Route{200, readBytes(QStringLiteral(TARVELO_TEST_DATA "/ebay/categories6.xls"))}
            << false
            << "The server sent an Excel workbook that cannot be read, the file [CategoriesEbay.xls] is not "
               "replaced !\rThe first sheet of the downloaded workbook [CategoriesEbay.xls] has 6 of the 7 columns "
               "that are read";
    }
    void categoriesDownloadKeepsTheEarlierWorkbook() {
        QFETCH(LocalHttpServer::Route, route);
        QFETCH(bool, close);
        QFETCH(QString, message);
        LocalHttpServer site;
        QVERIFY(site.start());
        site.route(QStringLiteral("/download/CategoriesEbay.xls"), route);
        Opened o;
        TForm5& w = *o.w;
        w.setSiteAddress(site.url(QString()));
        w.referenceFiles().setDownloadDeadline(std::chrono::seconds(30));
        const QString path = o.frame.programFolder.file(QStringLiteral("CategoriesEbay.xls"));
        const QByteArray before = readBytes(path);
        QVERIFY(!before.isEmpty());
        const int rows = w.categories->ValueListEditor2->rowCount();
        o.frame.prompter.expect(QStringLiteral("In the folder ["), Prompter::Answer::Yes);
        if (!message.isEmpty())
            o.frame.prompter.expect(message);
        const qsizetype opened = o.frame.opener.opened.size();
        const QString caption = w.windowTitle();
        QString during; // the caption while the file comes, which tells how to stop it
        if (close)
            QTimer::singleShot(300, &w, [&w, &during] {
                during = w.windowTitle();
                w.close();
            });
        QElapsedTimer t;
        t.start();
        w.categories->SpeedButton15->click();
        QVERIFY(t.elapsed() < 10000);
        QCOMPARE(readBytes(path), before);
        QCOMPARE(w.categories->ValueListEditor2->rowCount(), rows);
        QCOMPARE(o.frame.opener.opened.size(), opened);
        QVERIFY(w.isVisible() && w.isEnabled());
        QCOMPARE(w.windowTitle(), caption);
        if (close)
            QCOMPARE(during, QStringLiteral("Downloading [CategoriesEbay.xls] .... (closing the window stops it)"));
        QStringList left = QDir(o.frame.programFolder.path())
                               .entryList({QStringLiteral(".CategoriesEbay.xls.*")}, QDir::Files | QDir::Hidden);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
        QString why;
        QVERIFY2(o.frame.prompter.verify(&why), qPrintable(why));
        // The window's log keeps the reason the box gave.
        const QStringList logged = w.ebayLog().lines().filter(QStringLiteral(" : [DownloadSampleFile] ") + message);
        QVERIFY2(logged.size() == 1, qPrintable(w.ebayLog().lines().join(u'\n')));
    }
};

TARVELO_TEST_MAIN(TestGuiEbayEditors)
} // namespace gui_ebay_editors
#include "TestGuiEbayEditors.moc"
