/*
 * Loads the category and additional-columns workbooks into EbayReferenceData and checks the rows,
 * the category lookup and the exact log lines. Categories are read from a folder under the fixed
 * name CategoriesEbay.xls, so those tests first put a workbook of that name into a temporary
 * folder; additional columns are read from a full path. Refused, missing and unreadable workbooks
 * are expected to end in a log line, with no exception reaching the caller. Log times come from
 * the fixed clock.
 */
#include "EbayRunFixture.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "ebay/EbayReferenceWorkbooks.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace ebay_reference_workbooks {

using namespace EbayReferenceWorkbooks;

namespace {
QString data(const QString& name) {
    return QStringLiteral(TARVELO_TEST_DATA "/ebay/") + name;
}
} // namespace

// The category and additional-columns workbooks as LibreOffice writes them, in both Excel formats.
class TestEbayReferenceWorkbooks : public QObject {
    Q_OBJECT

    FixedClock m_clock;
    // Gives the bare time, without the " : " that follows it in most expected lines, because the
    // line for an unreadable cell is expected without that separator.
    QString at() const { return logDateTimeText(m_clock.at); }

private slots:
    void categories_data() {
        QTest::addColumn<QString>("extension");
        QTest::addRow("xls") << "xls";
        QTest::addRow("xlsx") << "xlsx";
    }
    void categories() {
        QFETCH(QString, extension);
        QTemporaryDir folder;
        // The .xlsx fixture is also stored under the .xls name, so the load has to tell the format
        // from the content and not from the extension.
        QVERIFY(QFile::copy(data(QStringLiteral("categories.") + extension), folder.filePath("CategoriesEbay.xls")));
        EbayReferenceData r;
        r.EbayCategories = {EbayCategory{.EbayCategoryId = 1}}; // a load starts empty
        EbayLog log;
        LoadListCategoriesEbay(r, folder.path() + u'/', log, m_clock);
        // Element i comes from sheet row i + 2, below the titles. Had the load appended to the
        // element set above, the size would be 6.
        QCOMPARE(r.EbayCategories.size(), 5); // rows 2 to 6, the blank one among them
        const EbayCategory& first = r.EbayCategories[0];
        QCOMPARE(first.Text1, QStringLiteral("eBay.de"));
        QCOMPARE(first.Text5, QStringLiteral("Brake hoses"));
        QCOMPARE(first.EbayCategoryId, 12345);
        QCOMPARE(first.GroupKey, 1);
        QCOMPARE(first.GroupText1, QStringLiteral("Brakes"));
        QCOMPARE(first.GroupText2, QStringLiteral("Brake hose"));
        // A cell that is no number costs the row its category id and nothing else: the group key
        // and texts behind it are still read. Element 1 is sheet row 3, the row named in the log
        // line below.
        QCOMPARE(r.EbayCategories[1].EbayCategoryId, 0); // "abc"
        QCOMPARE(r.EbayCategories[1].GroupKey, 2);
        QCOMPARE(r.EbayCategories[1].GroupText2, QStringLiteral("Pump \"X\""));
        // An empty id cell also gives 0, but without a log line; the single expected line belongs
        // to "abc".
        QCOMPARE(r.EbayCategories[2].EbayCategoryId, 0);
        QCOMPARE(r.EbayCategories[2].Text5, QString());
        QCOMPARE(r.EbayCategories[4].EbayCategoryId, 77777); // a text that holds a number
        QCOMPARE(r.EbayCategories[4].GroupKey, 3);
        QCOMPARE(log.lines(), QStringList{at() + QStringLiteral("[LoadListCategoriesEbay] Error read of cell[row=3|column=6] "
                                                                "in file [") +
                                          folder.path() + QStringLiteral("/CategoriesEbay.xls] : EConvertError : 'abc' is "
                                                                         "not a valid integer value")});

        // The upper of two rows of one key wins; no row or no generic article takes Edit88.
        QCOMPARE(FindEbayCategoryId(r, 1, QStringLiteral("6755")), 12345);
        QCOMPARE(FindEbayCategoryId(r, 3, QStringLiteral("6755")), 77777);
        // Key 99 has no row, so the text itself is read as the category id: "6755" becomes 6755.
        QCOMPARE(FindEbayCategoryId(r, 99, QStringLiteral("6755")), 6755);
        QCOMPARE(FindEbayCategoryId(r, std::nullopt, QStringLiteral("6755")), 6755);
        // When the fallback text is empty or no number, the result is 0, which thus stands for no
        // category.
        QCOMPARE(FindEbayCategoryId(r, 99, QString()), 0);
        QCOMPARE(FindEbayCategoryId(r, 99, QStringLiteral("x")), 0);
    }

    void categoriesRefused_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("elements");
        QTest::addColumn<QString>("logged");
        // Seven columns reach just as far as the group key. The two group texts in columns 8 and 9
        // may be missing and then stay empty, while six columns would leave the key itself out.
        QTest::addRow("seven columns load") << "categories7.xlsx" << 1 << QString();
        QTest::addRow("six columns are refused") << "categories6.xls" << 0
                                                 << "[LoadListCategoriesEbay] File with categories for Ebay [@] have not "
                                                    "correct number of columns !";
        QTest::addRow("no workbook") << QString() << 0
                                     << "[LoadListCategoriesEbay] File with categories for Ebay [@] not found !";
    }
    void categoriesRefused() {
        QFETCH(QString, fixture);
        QFETCH(int, elements);
        QFETCH(QString, logged);
        QTemporaryDir folder;
        const QString path = folder.filePath("CategoriesEbay.xls");
        // An empty fixture name copies nothing, which leaves the folder without a workbook for the
        // "not found" case.
        if (!fixture.isEmpty())
            QVERIFY(QFile::copy(data(fixture), path));
        EbayReferenceData r;
        EbayLog log;
        LoadListCategoriesEbay(r, folder.path() + u'/', log, m_clock);
        QCOMPARE(r.EbayCategories.size(), elements);
        // The refused cases leave the list empty, so element 0 may be read only when a row is
        // expected.
        if (elements)
            QCOMPARE(r.EbayCategories[0].GroupText2, QString());
        // The data rows write @ where the path belongs, since the temporary folder gets its name
        // only when the test runs. The text is copied first because replace() changes the string
        // it is called on.
        QCOMPARE(log.lines(), logged.isEmpty() ? QStringList()
                                               : QStringList{at() + QStringLiteral(" : ") + QString(logged).replace(u'@', path)});
    }

    void additionalColumns_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("rows"); // name|value|description
        QTest::addColumn<QString>("logged");
        for (const char* ext : {"xls", "xlsx"}) {
            // Rows keep their sheet order, and the load drops neither the one with a blank name
            // nor the second "Condition".
            QTest::addRow("three columns, %s", ext)
                << QStringLiteral("columns.") + QString::fromLatin1(ext)
                << QStringList{"Condition|New|Condition of the item", "Brand|Bosch|", "|blank name|never offered",
                               "Format|FixedPrice|Listing format", "Condition|Used|second row of one name"}
                << QString();
            // With two columns the description is missing, so it stays empty and the joined text
            // ends in the separator, as in "Condition|New|".
            QTest::addRow("two columns, %s", ext) << QStringLiteral("columns2.") + QString::fromLatin1(ext)
                                                  << QStringList{"Condition|New|", "Location|Berlin|"} << QString();
        }
        QTest::addRow("one column") << "columns1.xlsx" << QStringList()
                                    << "[LoadListAdditionalColumns] File with addional columns [@] have not correct "
                                       "number of columns !";
        QTest::addRow("missing") << "none.xls" << QStringList()
                                 << "[LoadListAdditionalColumns] File with addional columns [@] not found !";
        // This exact text counts as no choice made: nothing is loaded and, unlike with a missing
        // file, nothing is logged.
        QTest::addRow("not chosen yet") << "path to file" << QStringList() << QString();
    }
    void additionalColumns() {
        QFETCH(QString, fixture);
        QFETCH(QStringList, rows);
        QFETCH(QString, logged);
        // The placeholder must reach the load unchanged; with the data folder in front it would be
        // an ordinary missing file and leave a log line.
        const QString path = fixture == QLatin1String("path to file") ? fixture : data(fixture);
        EbayReferenceData r;
        EbayLog log;
        LoadListAdditionalColumns(r, path, log, m_clock);
        QStringList got;
        for (const EbayAdditionalColumn& c : r.EbayAdditionalColumns)
            got << c.ColumnName + u'|' + c.Value + u'|' + c.Description;
        QCOMPARE(got, rows);
        QCOMPARE(log.lines(), logged.isEmpty() ? QStringList()
                                               : QStringList{at() + QStringLiteral(" : ") + QString(logged).replace(u'@', path)});
    }

    // A workbook holding the operator's own columns right of Z: the columns the rows need are read,
    // the rest left alone.
    void widerThanColumnZ() {
        QTemporaryDir folder;
        QByteArray header, row;
        // Z is column 26, so thirty columns put four beyond it. The file is semicolon-separated
        // text under an .xls name, which both loads have to accept.
        for (int c = 1; c <= 30; ++c) {
            header += (c > 1 ? ";" : "") + QByteArray("Column") + QByteArray::number(c);
            row += (c > 1 ? ";" : "") + QByteArray("x") + QByteArray::number(c);
        }
        // Cells 6 to 9 become id, group key and the two group texts, since "x6" would be logged as
        // no number. Four cells replace four, so the row still matches the header in length.
        row.replace("x6;x7;x8;x9;", "12345;1;Brakes;Brake hose;");
        const QString categories = folder.filePath("CategoriesEbay.xls");
        QVERIFY(writeBytes(categories, header + "\r\n" + row + "\r\n"));
        EbayReferenceData r;
        EbayLog log;
        LoadListCategoriesEbay(r, folder.path() + u'/', log, m_clock);
        QCOMPARE(log.lines(), QStringList());
        QCOMPARE(r.EbayCategories.size(), 1);
        QCOMPARE(r.EbayCategories[0].Text5, QStringLiteral("x5"));
        QCOMPARE(r.EbayCategories[0].EbayCategoryId, 12345);
        QCOMPARE(r.EbayCategories[0].GroupText2, QStringLiteral("Brake hose"));

        const QString columns = folder.filePath("columns.xls");
        QVERIFY(writeBytes(columns, header + "\r\n" + row + "\r\n"));
        // The same content now serves as additional columns, where the first three cells are name,
        // value and description. The log is shared with the first load and must still be empty.
        LoadListAdditionalColumns(r, columns, log, m_clock);
        QCOMPARE(log.lines(), QStringList());
        QCOMPARE(r.EbayAdditionalColumns.size(), 1);
        QCOMPARE(r.EbayAdditionalColumns[0].Description, QStringLiteral("x3"));
    }

    // A workbook that cannot be read is named by its role, not called a price list.
    void unreadableWorkbookNamedByItsRole() {
        QTemporaryDir folder;
        // The first four bytes are the signature of a zip container, as an .xlsx has, but what
        // follows cannot be unpacked. The failure must therefore come from reading the content,
        // not from a missing file.
        QVERIFY(writeBytes(folder.filePath("CategoriesEbay.xls"), "PK\x03\x04 not a zip"));
        EbayReferenceData r;
        EbayLog log;
        LoadListCategoriesEbay(r, folder.path() + u'/', log, m_clock);
        // The count is checked before element 0 is read; a failed QCOMPARE leaves the test, so an
        // empty log is not indexed.
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines()[0].contains(QStringLiteral("WorkbookError : Cannot read the workbook of eBay categories "
                                                        "[CategoriesEbay.xls]")),
                 qPrintable(log.lines()[0]));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestEbayReferenceWorkbooks)
} // namespace ebay_reference_workbooks
#include "TestEbayReferenceWorkbooks.moc"
