// The one 8-bit code page setting: read from the settings file before anything else of it, and
// used by every ANSI file, the CSV tables included.
#include "ExportTestContext.h"
#include "TestMain.h"

#include "catalogue/CatalogueDataSet.h"
#include "export/tables/TableBrands.h"
#include "main/CodePageSetting.h"
#include "platform/AnsiCodec.h"
#include "platform/IniFile.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace code_page_setting {

// The codec is one object for the whole process, so a code page set by one row would carry over to
// the next if nothing put it back. The tests follow the setting from the settings file into the
// codec, and from the codec into an exported CSV table.
class TestCodePageSetting : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row, also after one that failed, so the next row starts
    // under the default.
    void cleanup() { AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage); }

    void appliedBeforeTheFileIsDecoded_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QString>("value"); // byte 0xF6 of the file as read
        const QByteArray options = "[PREVIOUS_SETTINGS]\r\nTableBrands_Edit1=B\xF6hm\r\n";
        // clang-format off
        QTest::addRow("file of the Windows program") << options << QByteArray("windows-1251") << QStringLiteral("Bцhm");
        // The + binds tighter than <<, so the section and the options are joined into one file
        // before they reach the column. Byte 0xF6 is ö in windows-1252, windows-1250 and
        // ISO-8859-1, but ц in windows-1251.
        QTest::addRow("western")      << "[SETANSI]\r\nCODEPAGE=windows-1252\r\n" + options << QByteArray("windows-1252") << QStringLiteral("Böhm");
        // The section stands after the value it governs, in another case and with blanks around
        // the name. A reader that decoded while going down the file would reach the 0xF6 before it
        // knew the page.
        QTest::addRow("key after the values") << options + "[SetAnsi]\r\ncodepage = Windows-1250 \r\n" << QByteArray("windows-1250") << QStringLiteral("Böhm");
        QTest::addRow("latin-1")      << "[SETANSI]\r\nCODEPAGE=ISO-8859-1\r\n" + options << QByteArray("iso-8859-1") << QStringLiteral("Böhm");
        // An unknown name, like the empty one in the next row, must end in the default and not in
        // the page that was set before.
        QTest::addRow("unknown name") << "[SETANSI]\r\nCODEPAGE=klingon\r\n" + options << QByteArray("windows-1251") << QStringLiteral("Bцhm");
        QTest::addRow("empty value")  << "[SETANSI]\r\nCODEPAGE=\r\n" + options << QByteArray("windows-1251") << QStringLiteral("Bцhm");
        // clang-format on
    }

    void appliedBeforeTheFileIsDecoded() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, codePage);
        QFETCH(QString, value);
        TempProgramFolder folder;
        const QString path = folder.file(QStringLiteral("SetAdminDorventa.ini"));
        QVERIFY(writeBytes(path, file));
        // cleanup() leaves the default in place, so without this step the rows that expect
        // windows-1251 would pass even if apply() did nothing.
        AnsiCodec::instance().setCodePage("koi8-r"); // whatever an earlier start left
        CodePageSetting::apply(path);
        QCOMPARE(AnsiCodec::instance().codePage(), codePage);
        IniFile ini(path);
        QVERIFY(ini.load());
        QCOMPARE(ini.readString(QStringLiteral("PREVIOUS_SETTINGS"), QStringLiteral("TableBrands_Edit1")), value);
        // The close writes it back, so the key is there to be changed.
        CodePageSetting::save(ini);
        QVERIFY(ini.save());
        // The content is lowered because the spelling of the key differs between the rows; the
        // expected names are lower case already. For the klingon row this asks for
        // codepage=windows-1251, the page in effect and not the name that was read.
        QVERIFY(readBytes(path).toLower().contains("codepage=" + codePage));
        // A missing file leaves the default.
        CodePageSetting::apply(folder.file(QStringLiteral("none.ini")));
        QCOMPARE(AnsiCodec::instance().codePage(), QByteArray("windows-1251"));
    }

    // A Western catalogue under windows-1252 keeps its umlauts in the CSV table; under the default
    // they become their best fit.
    void brandsTableUnderWindows1252_data() {
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QByteArray>("row");
        // The escape \xF6 ends after two digits only because h is no hex digit; a letter from a to
        // f right behind it would be read as part of the number.
        QTest::addRow("windows-1252") << QByteArray("windows-1252")
                                      << QByteArray("\"B\xF6hm & S\xF6hne\";\"\";0;1\r\n");
        QTest::addRow("windows-1251") << QByteArray("windows-1251") << QByteArray("\"Bohm & Sohne\";\"\";0;1\r\n");
    }

    void brandsTableUnderWindows1252() {
        QFETCH(QByteArray, codePage);
        QFETCH(QByteArray, row);
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("brands.sqlite"));
        {
            // The inner block destroys q and sql before removeDatabase() below. Qt wants no handle
            // on a connection left when it is removed, and otherwise reports it as still in use.
            QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("codepage"));
            sql.setDatabaseName(db);
            QVERIFY(sql.open());
            QSqlQuery q(sql);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE TOF_BRANDS (BRA_ID INTEGER PRIMARY KEY, BRA_BRAND TEXT)")));
            // The supplier tables get no rows; the expected line has an empty second field,
            // supplier id 0 and the brand id 1 at its end.
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE TOF_SUPPLIERS (SUP_ID INTEGER PRIMARY KEY, SUP_BRAND TEXT)")));
            QVERIFY(q.exec(QStringLiteral(
                "CREATE TABLE TOF_SUPPLIER_ADDRESSES (SAD_SUP_ID INTEGER, SAD_COU_ID INTEGER, SAD_NAME1 TEXT, "
                "SAD_NAME2 TEXT, SAD_STREET1 TEXT, SAD_STREET2 TEXT, SAD_POB TEXT, SAD_POSTAL_CODE_PLACE TEXT, "
                "SAD_POSTAL_CODE_POB TEXT, SAD_CITY1 TEXT, SAD_CITY2 TEXT, SAD_TEL TEXT, SAD_FAX TEXT, SAD_EMAIL TEXT, "
                "SAD_WEB TEXT)")));
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO TOF_BRANDS VALUES (1, ?)")));
            q.addBindValue(QStringLiteral("Böhm & Söhne"));
            QVERIFY(q.exec());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("codepage"));

        QVERIFY(AnsiCodec::instance().setCodePage(codePage));
        ExportTestContext t;
        t.catalogue.use(QStringLiteral("Driver={SQLite3};Database=") + db + QLatin1Char(';'));
        ExportTableBrands({QStringLiteral("1000000"), false}, t.ctx);
        QVERIFY2(t.outputFiles() == QStringList{QStringLiteral("TableBrands_1.csv")},
                 qPrintable(t.log.lines.join('\n')));
        QCOMPARE(readBytes(t.out(QStringLiteral("TableBrands_1.csv"))),
                 "BRAND;ADDITIONAL_DATA;QVR_SUP_ID;QVR_BRA_ID\r\n" + row);
        QVERIFY(t.prompter.verify());
    }
};

TARVELO_TEST_GUILESS_MAIN(TestCodePageSetting)
} // namespace code_page_setting
#include "TestCodePageSetting.moc"
