#include "TestSupport.h"

#include "platform/AnsiCodec.h"
#include "sqltools/CsvToSqlConverter.h"
#include "sqltools/CsvToolError.h"
#include "sqltools/SqlTableTemplates.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace SqlTableTemplates;
using Escaping = CsvToSqlOptions::Escaping;

namespace {

const QByteArray BrandsBlock = "/* START Create table [TABLEBRANDS] : Table brand parts   */\r"
                               "/*\r"
                               "SET @ENGINETYPE=InnoDB; --- for example \r"
                               "SET @DEFAULTCHARSET=utf8; --- for example \r"
                               "CREATE TABLE `TABLEBRANDS` (\r"
                               "   `BRAND` varchar(60) NOT NULL, \r"
                               "   `ADDITIONAL_DATA` text, \r"
                               "   `QVR_SUP_ID` smallint(6) NOT NULL, \r"
                               "   `QVR_BRA_ID` smallint(6) NOT NULL, \r"
                               "   KEY (`QVR_BRA_ID`, `BRAND`, `QVR_SUP_ID`)\r"
                               ") ENGINE=@ENGINETYPE DEFAULT CHARSET=@DEFAULTCHARSET;\r"
                               "*/\r"
                               "/* END Create table [TABLEBRANDS] */\r\r";

// A brand holding ', ;, ", \ and `, and a row of blanks.
const QByteArray BrandsCsv = "BRAND;ADDITIONAL_DATA;QVR_SUP_ID;QVR_BRA_ID\r\n"
                             "\"O'Neil\";=\"a;b \"\"q\"\" \\ `x`\";10;5\r\n"
                             "\"ACME\";\"\";;\r\n";

struct ScriptCase {
    QString fileName;
    QByteArray csv;
    CsvToSqlOptions options;
    QList<QByteArray> parts; // one script, or the parts .1, .2 ...
};

} // namespace

Q_DECLARE_METATYPE(ScriptCase)

class TestCsvToSqlConverter : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
    CsvToSqlResult convert(const QString& name, const QByteArray& csv, const CsvToSqlOptions& o,
                           const CsvToSqlHooks& hooks = {}) {
        writeBytes(path(name), csv);
        return ConvertCsvFileToSql(o, path(name), path(name + QStringLiteral(".SQL")), name, hooks);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage);
    }

    void tableNames_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("hasBlock");
        QTest::addRow("truck criteria") << "TableCarsTruckCRI_3.csv"
                                        << "TABLECARSCRI" << true;
        QTest::addRow("passenger criteria") << "TableCarsPassengerCRI_1.csv"
                                            << "TABLECARSCRI" << true;
        QTest::addRow("truck") << "TableCarsTruck_3.csv"
                               << "TABLECARS" << true;
        QTest::addRow("other letter case") << "tablebrands_1.csv"
                                           << "tablebrands_1.csv" << false;
        QTest::addRow("price list, no template") << "ExportAddition_PRICELIST_1.csv"
                                                 << "EXPORTADDITION_PRICELIST" << false;
        QTest::addRow("operator's cross table") << "CrossReference_1.csv"
                                                << "MASTERCROSS" << false;
        QTest::addRow("shop variant") << "MainTableParts_CRM_2.csv"
                                      << "MAINTABLEPARTS" << true;
        QTest::addRow("parts criteria") << "MainTablePartsCRI_1.csv"
                                        << "MAINTABLEPARTSCRI" << true;
        QTest::addRow("OE cross numbers") << "TablePartsCrossReference_OE_1.csv"
                                          << "TABLEPARTSCROSSREFERENCE" << true;
        QTest::addRow("shop use table") << "TableUsedPartsForCarsOPENCART_1.csv"
                                        << "TABLEUSEDPARTSFORCARS" << true;
        QTest::addRow("CRM2") << "TableUsedCarsForPartsCRM2_1.csv"
                              << "TABLEUSEDCARSFORPARTS" << true;
        QTest::addRow("part to group") << "LinkedTablePartToGA_1.csv"
                                       << "LINKEDTABLEPARTTOGA" << true;
        QTest::addRow("terms of use columns") << "ExportAddition_TERMSOFUSECRI_1.csv"
                                              << "EXPORTADDITION_TERMSOFUSECRI" << true;
        QTest::addRow("terms of use") << "ExportAddition_TERMSOFUSE_1.csv"
                                      << "EXPORTADDITION_TERMSOFUSE" << true;
    }
    void tableNames() {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(bool, hasBlock);
        QCOMPARE(tableNameForFile(file), table);
        QCOMPARE(!TableDdlBlock(table).isEmpty(), hasBlock);
    }

    void definitionBlocks() {
        QCOMPARE(TableDdlBlock(QStringLiteral("TableBrands")), BrandsBlock);
        // Several keys: a comma after every key line but the last.
        const QByteArray cars = TableDdlBlock(QStringLiteral("TABLECARS"));
        QVERIFY(cars.contains("   `ENGINES` varchar(200) DEFAULT NULL, \r   PRIMARY KEY (`QVR_TYP_ID`),\r"
                              "   KEY (`CAR_BRANDS`, `MODEL_CAR`, `TYP_CAR`, `OF_THE_YEAR`),\r"
                              "   KEY (`QVR_MFA_ID`),\r   KEY (`QVR_MOD_ID`)\r) ENGINE="));
        QVERIFY(cars.startsWith("/* START Create table [TABLECARS] : table of vehicles    */\r"));
    }

    void values_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("column");
        QTest::addColumn<QByteArray>("expected");
        QTest::addRow("blank zero number") << QByteArray(" \t") << QByteArray("PRICE") << QByteArray("0");
        QTest::addRow("blank null number") << QByteArray("") << QByteArray("CAR_KW") << QByteArray("null");
        QTest::addRow("blank text") << QByteArray("") << QByteArray("BRAND") << QByteArray("''");
        QTest::addRow("case ignored") << QByteArray("") << QByteArray("crossqvr_art_id") << QByteArray("null");
        QTest::addRow("number as in the cell") << QByteArray(" 12.50 ") << QByteArray("PRICE") << QByteArray(" 12.50 ");
        QTest::addRow("negative exponent") << QByteArray("-1.5e-3") << QByteArray("QUANTITY") << QByteArray("-1.5e-3");
        QTest::addRow("SQL in a number cell")
            << QByteArray("1); DROP TABLE x; --") << QByteArray("QVR_ART_ID") << QByteArray("'1); DROP TABLE x; --'");
        QTest::addRow("comma decimal") << QByteArray("12,5") << QByteArray("PRICE") << QByteArray("'12,5'");
        QTest::addRow("unknown column is text") << QByteArray("7") << QByteArray("SKU") << QByteArray("'7'");
        QTest::addRow("text untouched") << QByteArray(" x ") << QByteArray("EAN") << QByteArray("' x '");
    }
    void values() {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, column);
        QFETCH(QByteArray, expected);
        QCOMPARE(FormatSqlValue(value, column, "'"), expected);
    }

    void escaping_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("style");
        QTest::addColumn<QByteArray>("quote");
        QTest::addColumn<QByteArray>("expected");
        const int my = int(Escaping::MySql), ms = int(Escaping::MsSql);
        QTest::addRow("MySql apostrophe") << QByteArray("O'Neil") << my << QByteArray("'") << QByteArray("O\\'Neil");
        QTest::addRow("MySql backslash at the end")
            << QByteArray("C:\\") << my << QByteArray("'") << QByteArray("C:\\\\");
        QTest::addRow("MySql backquote") << QByteArray("a`b") << my << QByteArray("'") << QByteArray("a\\`b");
        QTest::addRow("MSSQL apostrophe") << QByteArray("O'Neil") << ms << QByteArray("'") << QByteArray("O''Neil");
        QTest::addRow("MSSQL keeps backquote and backslash")
            << QByteArray("a`b\\") << ms << QByteArray("'") << QByteArray("a`b\\");
        QTest::addRow("MSSQL other quote doubled")
            << QByteArray("say \"hi\"") << ms << QByteArray("\"") << QByteArray("say \"\"hi\"\"");
    }
    void escaping() {
        QFETCH(QByteArray, text);
        QFETCH(int, style);
        QFETCH(QByteArray, quote);
        QFETCH(QByteArray, expected);
        QCOMPARE(escapeSqlValue(text, Escaping(style), quote), expected);
    }

    void scripts_data() {
        QTest::addColumn<ScriptCase>("c");
        const QByteArray insert = "INSERT INTO `TABLEBRANDS` (`BRAND`, `ADDITIONAL_DATA`, `QVR_SUP_ID`, `QVR_BRA_ID`)";
        {
            ScriptCase c{"TableBrands_1.csv", BrandsCsv, {}, {}};
            c.parts << BrandsBlock + "\r\n" + insert + R"( VALUES ('O\'Neil', 'a;b \"q\" \\ \`x\`', 10, 5);)" + "\r\n" +
                           insert + " VALUES ('ACME', '', 0, 0);\r\n\r/* COUNT INSERT : 2 */\r\n";
            QTest::addRow("brands, MySql") << c;
        }
        {
            ScriptCase c{"TableBrands_1.csv", BrandsCsv, {}, {}};
            c.options.escaping = Escaping::MsSql;
            c.options.nameQuote = QStringLiteral("\"");
            c.options.multiRow = true;
            c.options.rowsPerStatement = QStringLiteral("abc"); // not a number: 1000 rows
            c.parts << BrandsBlock +
                           "\r\n"
                           R"(INSERT INTO "TABLEBRANDS" ("BRAND", "ADDITIONAL_DATA", "QVR_SUP_ID", "QVR_BRA_ID"))"
                           R"( VALUES ('O''Neil', 'a;b "q" \ `x`', 10, 5), ('ACME', '', 0, 0);)"
                           "\r\n\r/* COUNT INSERT : 1 */\r\n";
            QTest::addRow("brands, MSSQL, multi-row") << c;
        }
        {
            // 7 rows, 3 per statement: 3, 3, 1; two statements per part: parts of 2, 1.
            QByteArray csv = "LAT_TYP_ID;LAT_LA_ID;LAT_GA_ID\r\n";
            for (int i = 1; i <= 7; ++i)
                csv += QByteArray::number(i) + ";" + QByteArray::number(i * 10) + ";\r\n";
            ScriptCase c{"LinkedTableCars_1.csv", csv, {}, {}};
            c.options.multiRow = true;
            c.options.rowsPerStatement = QStringLiteral("3");
            c.options.split = true;
            c.options.statementsPerPart = QStringLiteral("2");
            const QByteArray block = TableDdlBlock(QStringLiteral("LINKEDTABLECARS")) + "\r\n";
            const QByteArray head = "INSERT INTO `LINKEDTABLECARS` (`LAT_TYP_ID`, `LAT_LA_ID`, `LAT_GA_ID`) VALUES ";
            c.parts << block + head + "(1, 10, 0), (2, 20, 0), (3, 30, 0);\r\n" + head +
                           "(4, 40, 0), (5, 50, 0), (6, 60, 0);\r\n\r/* COUNT INSERT : 2 */\r\n";
            c.parts << block + head + "(7, 70, 0);\r\n\r/* COUNT INSERT : 1 */\r\n";
            QTest::addRow("multi-row and split") << c;
        }
        {
            // Exactly 4 statements at 2 per part: the third part holds the block and a count of 0.
            QByteArray csv = "STR_ID;STR_ID_PARENT;STR_TYPE;STR_LEVEL;STR_TEXT\r\n";
            for (int i = 1; i <= 4; ++i)
                csv += QByteArray::number(i) + ";1;;2;\"G\"\r\n";
            ScriptCase c{"TableTreeProductGroup_1.csv", csv, {}, {}};
            c.options.split = true;
            c.options.statementsPerPart = QStringLiteral("2");
            const QByteArray block = TableDdlBlock(QStringLiteral("TableTreeProductGroup")) + "\r\n";
            auto line = [](int i) {
                return "INSERT INTO `TABLETREEPRODUCTGROUP` (`STR_ID`, `STR_ID_PARENT`, `STR_TYPE`, `STR_LEVEL`, "
                       "`STR_TEXT`) VALUES (" +
                       QByteArray::number(i) + ", 1, null, 2, 'G');\r\n";
            };
            c.parts << block + line(1) + line(2) + "\r/* COUNT INSERT : 2 */\r\n";
            c.parts << block + line(3) + line(4) + "\r/* COUNT INSERT : 2 */\r\n";
            c.parts << block + "\r/* COUNT INSERT : 0 */\r\n";
            QTest::addRow("split at an exact multiple") << c;
        }
        {
            // Subsystem 3: null default numbers, a line feed inside a text kept in the statement.
            ScriptCase c{"TableUsedPartsForCars_1.csv",
                         "QVR_TYP_ID;CAR_BRAND;CAR_KW;QVR_ART_ID;PARTS_INFO;\r\n"
                         "5;\"AUDI\";;7;\"line1\nline2\";\r\n",
                         {},
                         {}};
            c.parts << TableDdlBlock(QStringLiteral("TableUsedPartsForCars")) +
                           "\r\nINSERT INTO `TABLEUSEDPARTSFORCARS` (`QVR_TYP_ID`, `CAR_BRAND`, `CAR_KW`, "
                           "`QVR_ART_ID`, `PARTS_INFO`) VALUES (5, 'AUDI', null, 7, 'line1\nline2');\r\n"
                           "\r/* COUNT INSERT : 1 */\r\n";
            QTest::addRow("use table, line feed kept") << c;
        }
        {
            // Subsystem 4 in UTF-8, line feeds replaced: Cyrillic "Фара" in windows-1251.
            ScriptCase c{"ExportAddition_ARTINFO_1.csv",
                         "QVR_ART_ID;ARTINFO\r\n"
                         "3;\"\xD4\xE0\xF0\xE0\n2\"\r\n",
                         {},
                         {}};
            c.options.utf8 = true;
            c.options.replaceLineFeeds = true;
            c.parts << TableDdlBlock(QStringLiteral("ExportAddition_ARTINFO")) +
                           "\r\nINSERT INTO `EXPORTADDITION_ARTINFO` (`QVR_ART_ID`, `ARTINFO`) VALUES "
                           "(3, '\xD0\xA4\xD0\xB0\xD1\x80\xD0\xB0\\r\\n2');\r\n\r/* COUNT INSERT : 1 */\r\n";
            QTest::addRow("additional data, UTF8, line feeds replaced") << c;
        }
        {
            ScriptCase c{"tablebrands_1.csv", "BRAND\r\n\"x\"\r\n", {}, {}};
            c.options.nameQuote.clear();
            c.parts << "\r\nINSERT INTO tablebrands_1.csv (BRAND) VALUES ('x');\r\n\r/* COUNT INSERT : 1 */\r\n";
            QTest::addRow("unmapped, no name quote") << c;
        }
        {
            ScriptCase c{"TableBrands_2.csv", "BRAND;ADDITIONAL_DATA;QVR_SUP_ID;QVR_BRA_ID\r\n", {}, {}};
            c.parts << "\r/* COUNT INSERT : 0 */\r\n";
            QTest::addRow("header only") << c;
        }
        {
            ScriptCase c{"TableBrands_3.csv", "", {}, {}};
            c.options.split = true;
            c.parts << "\r/* COUNT INSERT : 0 */\r\n";
            QTest::addRow("empty file, split") << c;
        }
        {
            // A blank header cell drops its column with its values; a short row gets blanks; a
            // name quote inside a name is doubled.
            ScriptCase c{"Mine.csv", "A`B;;PRICE\r\n\"1\";\"dropped\"\r\n", {}, {}};
            c.parts << "\r\nINSERT INTO `Mine.csv` (`A``B`, `PRICE`) VALUES ('1', 0);\r\n\r/* COUNT INSERT : 1 */\r\n";
            QTest::addRow("blank header, short row, quote in a name") << c;
        }
        {
            // More columns than a worksheet's 26 letters.
            QByteArray header, row, names, values;
            for (int i = 1; i <= 30; ++i) {
                header += (i > 1 ? ";C" : "C") + QByteArray::number(i);
                row += (i > 1 ? ";" : "") + QByteArray::number(i);
                names += (i > 1 ? ", `C" : "`C") + QByteArray::number(i) + "`";
                values += (i > 1 ? ", '" : "'") + QByteArray::number(i) + "'";
            }
            ScriptCase c{"Wide.csv", header + "\r\n" + row + "\r\n", {}, {}};
            c.parts << "\r\nINSERT INTO `Wide.csv` (" + names + ") VALUES (" + values +
                           ");\r\n\r/* COUNT INSERT : 1 */\r\n";
            QTest::addRow("30 columns") << c;
        }
    }
    void scripts() {
        QFETCH(ScriptCase, c);
        const QString out = path(c.fileName + QStringLiteral(".SQL"));
        QFile::remove(out);
        for (int k = 1; k <= 4; ++k)
            QFile::remove(scriptPartPath(out, k));
        const CsvToSqlResult r = convert(c.fileName, c.csv, c.options);
        if (c.options.statementsPerScript() == 0) {
            QCOMPARE(readBytes(out), c.parts.value(0));
        } else {
            QVERIFY(!QFile::exists(out));
            for (int k = 1; k <= c.parts.size(); ++k)
                QCOMPARE(readBytes(scriptPartPath(out, k)), c.parts[k - 1]);
            QVERIFY(!QFile::exists(scriptPartPath(out, c.parts.size() + 1)));
            QCOMPARE(r.parts, c.parts.size());
        }
        QVERIFY(!r.stopped);
    }

    void stopEndsTheFileNormally() {
        QByteArray csv = "KV\r\n";
        for (int i = 0; i < 5; ++i)
            csv += "1\r\n";
        int asked = 0;
        CsvToSqlHooks hooks;
        hooks.stopConfirmed = [&] { return ++asked == 2; };
        const CsvToSqlResult r = convert(QStringLiteral("Stop.csv"), csv, {}, hooks);
        QVERIFY(r.stopped);
        QCOMPARE(r.statements, 2);
        QCOMPARE(readBytes(path("Stop.csv.SQL")),
                 QByteArray("\r\nINSERT INTO `Stop.csv` (`KV`) VALUES (1);\r\n"
                            "INSERT INTO `Stop.csv` (`KV`) VALUES (1);\r\n\r/* COUNT INSERT : 2 */\r\n"));
    }

    void failures_data() {
        QTest::addColumn<QString>("nameQuote");
        QTest::addColumn<QString>("valueQuote");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QByteArray>("script"); // what the script keeps
        QTest::addRow("name needing a quote")
            << QString() << "'" << QByteArray("A B\r\n1\r\n") << QByteArray("\r\n\r/* COUNT INSERT : 0 */\r\n");
        QTest::addRow("no text quote") << "`" << QString() << QByteArray("A\r\n1\r\n")
                                       << QByteArray("\r/* COUNT INSERT : 0 */\r\n");
    }
    void failures() {
        QFETCH(QString, nameQuote);
        QFETCH(QString, valueQuote);
        QFETCH(QByteArray, csv);
        QFETCH(QByteArray, script);
        CsvToSqlOptions o;
        o.nameQuote = nameQuote;
        o.valueQuote = valueQuote;
        QVERIFY_THROWS_EXCEPTION(CsvToolError, convert(QStringLiteral("Bad.csv"), csv, o));
        QCOMPARE(readBytes(path("Bad.csv.SQL")), script);
    }

    void unwritableScriptFails() {
        writeBytes(path("In.csv"), "KV\r\n1\r\n");
        QVERIFY_THROWS_EXCEPTION(CsvToolError, ConvertCsvFileToSql({}, path("In.csv"), path("no/such/In.csv.SQL"),
                                                                   QStringLiteral("In.csv")));
        QVERIFY_THROWS_EXCEPTION(CsvToolError, ConvertCsvFileToSql({}, path("Missing.csv"), path("Missing.csv.SQL"),
                                                                   QStringLiteral("Missing.csv")));
    }

    void diskFullIsReported() {
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        writeBytes(path("Full.csv"), "KV\r\n1\r\n");
        QVERIFY_THROWS_EXCEPTION(CsvToolError, ConvertCsvFileToSql({}, path("Full.csv"), QStringLiteral("/dev/full"),
                                                                   QStringLiteral("Full.csv")));
    }
};

QTEST_GUILESS_MAIN(TestCsvToSqlConverter)
#include "TestCsvToSqlConverter.moc"
