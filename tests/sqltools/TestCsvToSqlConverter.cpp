/*
 * Checks the conversion of semicolon-separated tables into SQL INSERT scripts down to the exact
 * bytes, from the text helpers up to whole files on disk. Data methods supply rows of cases to the
 * test methods of the same name; many file-level tests go through convert(), which writes a CSV
 * into a shared temporary directory, runs the converter and leaves the script beside it to be read
 * back. That directory lasts for the whole run, so tests clear or filter what earlier ones left
 * there. Later tests cover stopping, failures, leftovers of a killed run, file modes and a full
 * disk, several in a directory of their own so that a full listing is exact. The code page set in
 * initTestCase() must be in force first, as expected bytes depend on it.
 */
#include "LockHolder.h"
#include "SmallDisk.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "platform/AnsiCodec.h"
#include "platform/PartFiles.h"
#include "sqltools/CsvToSqlConverter.h"
#include "sqltools/CsvToolError.h"
#include "sqltools/SqlStatementSplitter.h"
#include "sqltools/SqlTableTemplates.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace csv_to_sql_converter {

using namespace SqlTableTemplates;
using Escaping = CsvToSqlOptions::Escaping;

namespace {

// Lines inside the block end in a lone CR, while the INSERT lines after it end in CR LF; the
// comparisons are byte for byte, so the two must not be unified. The CREATE TABLE stands inside a
// comment of its own, so running a script inserts rows but creates no table.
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

// One conversion and its expected output. The texts in parts leave out the first line of the
// script, which scripts() puts in front of them from the same options.
struct ScriptCase {
    QString fileName;
    QByteArray csv;
    CsvToSqlOptions options;
    QList<QByteArray> parts; // one script, or the parts .1, .2 ...
};

} // namespace

class TestCsvToSqlConverter : public QObject {
    Q_OBJECT

private:
    // One directory for all test methods, so files written by one test are still there for the
    // next. A test that checks for absent files must remove old ones first or filter its listing.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
    // The script path is the full CSV name plus ".SQL", so "Bom.csv" gives "Bom.csv.SQL" and, when
    // split, "Bom.csv.1.SQL". A second call with the same name overwrites the CSV and replaces the
    // script.
    CsvToSqlResult convert(const QString& name, const QByteArray& csv, const CsvToSqlOptions& o,
                           const CsvToSqlHooks& hooks = {}) {
        writeBytes(path(name), csv);
        return ConvertCsvFileToSql(o, path(name), path(name + QStringLiteral(".SQL")), name, hooks);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // The codec is a shared instance. The windows-1251 bytes in the script cases and the code
        // page named in the first line of ANSI scripts hold only with this setting.
        AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage);
    }

    // A name is matched by its known start, and vehicle kind, shop suffix and running number fall
    // away: "TableCarsTruckCRI_3.csv" loses "Truck" and "_3" but keeps "CRI", as criteria have a
    // table of their own. hasBlock is separate from the name, since a table can be known and still
    // have no definition block.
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
        // File names are matched with their letter case. A name that fits nothing becomes the
        // table name as it stands, extension included, and such a table has no block.
        QTest::addRow("other letter case") << "tablebrands_1.csv"
                                           << "tablebrands_1.csv" << false;
        QTest::addRow("price list, no template") << "ExportAddition_PRICELIST_1.csv"
                                                 << "EXPORTADDITION_PRICELIST" << false;
        // The table name need not resemble the file name: this one is mapped to a different word
        // altogether.
        QTest::addRow("operator's cross table") << "CrossReference_1.csv"
                                                << "MASTERCROSS" << false;
        // "_CRM" names a variant of the same table and is dropped, while the "CRI" of the next
        // case leads to another table.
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
        // This name begins with the whole of the next one, "TERMSOFUSE". Matching the shorter name
        // first would send these rows to the wrong table, so both are checked.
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
        // An empty block is how TableDdlBlock() reports a table without a template; it is not an
        // error.
        QCOMPARE(!TableDdlBlock(table).isEmpty(), hasBlock);
    }

    void definitionBlocks() {
        // The block is found whatever the letter case of the table name, here mixed and below in
        // capitals, unlike the file name lookup in tableNames().
        QCOMPARE(TableDdlBlock(QStringLiteral("TableBrands")), BrandsBlock);
        // Several keys: a comma after every key line but the last.
        const QByteArray cars = TableDdlBlock(QStringLiteral("TABLECARS"));
        // The piece checked runs from the last column into the keys and on to the closing bracket,
        // so a missing comma before PRIMARY KEY or an extra one after the last KEY would show.
        QVERIFY(cars.contains("   `ENGINES` varchar(200) DEFAULT NULL, \r   PRIMARY KEY (`QVR_TYP_ID`),\r"
                              "   KEY (`CAR_BRANDS`, `MODEL_CAR`, `TYP_CAR`, `OF_THE_YEAR`),\r"
                              "   KEY (`QVR_MFA_ID`),\r   KEY (`QVR_MOD_ID`)\r) ENGINE="));
        QVERIFY(cars.startsWith("/* START Create table [TABLECARS] : table of vehicles    */\r"));
    }

    // The column decides whether a cell may go out bare and what a blank becomes: 0, null or an
    // empty text. The content of the cell can only turn a number column's value back into a quoted
    // text, never a text column's value into a bare number.
    void values_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("column");
        QTest::addColumn<QByteArray>("expected");
        QTest::addRow("blank zero number") << QByteArray(" \t") << QByteArray("PRICE") << QByteArray("0");
        QTest::addRow("blank null number") << QByteArray("") << QByteArray("CAR_KW") << QByteArray("null");
        QTest::addRow("blank text") << QByteArray("") << QByteArray("BRAND") << QByteArray("''");
        QTest::addRow("case ignored") << QByteArray("") << QByteArray("crossqvr_art_id") << QByteArray("null");
        // Blanks around a number are harmless in SQL, so the cell is copied as it is and not
        // trimmed or reformatted; digits such as the last 0 of 12.50 survive.
        QTest::addRow("number as in the cell") << QByteArray(" 12.50 ") << QByteArray("PRICE") << QByteArray(" 12.50 ");
        QTest::addRow("negative exponent") << QByteArray("-1.5e-3") << QByteArray("QUANTITY") << QByteArray("-1.5e-3");
        // Anything in a number column that is not wholly a number is quoted, so the bracket and
        // semicolon stay inside a text and cannot end the statement.
        QTest::addRow("SQL in a number cell")
            << QByteArray("1); DROP TABLE x; --") << QByteArray("QVR_ART_ID") << QByteArray("'1); DROP TABLE x; --'");
        // Only spaces and tabs count as blanks around a number. A vertical tab or a line feed
        // makes the cell a text, as this case and the next one show.
        QTest::addRow("vertical tab before a number")
            << QByteArray("\v5") << QByteArray("PRICE") << QByteArray("'\v5'");
        QTest::addRow("line feed after a number") << QByteArray("5\n") << QByteArray("CAR_KW") << QByteArray("'5\n'");
        QTest::addRow("tab around a number") << QByteArray("\t5 ") << QByteArray("KV") << QByteArray("\t5 ");
        // The comma is not taken as a decimal sign. Written bare, 12,5 would be two values and
        // shift the columns after it.
        QTest::addRow("comma decimal") << QByteArray("12,5") << QByteArray("PRICE") << QByteArray("'12,5'");
        // Numbers some target cannot read go as text: the column decides.
        QTest::addRow("exponent beyond a double") << QByteArray("1e999") << QByteArray("PRICE") << QByteArray("'1e999'");
        QTest::addRow("exponent within a double") << QByteArray("1e308") << QByteArray("PRICE") << QByteArray("1e308");
        // 12345678901234567890 is above 9223372036854775807, the largest signed 64-bit number, so
        // it is quoted. The next case is that limit itself, which still goes out bare.
        QTest::addRow("twenty digits")
            << QByteArray("12345678901234567890") << QByteArray("QVR_ART_ID") << QByteArray("'12345678901234567890'");
        QTest::addRow("largest whole number")
            << QByteArray("9223372036854775807") << QByteArray("QVR_ART_ID") << QByteArray("9223372036854775807");
        // A column name that is not known is treated as text, so digits in a user's own column
        // keep their form, leading zeros included.
        QTest::addRow("unknown column is text") << QByteArray("7") << QByteArray("SKU") << QByteArray("'7'");
        QTest::addRow("text untouched") << QByteArray(" x ") << QByteArray("EAN") << QByteArray("' x '");
    }
    void values() {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, column);
        QFETCH(QByteArray, expected);
        QCOMPARE(FormatSqlValue(value, column, "'"), expected);
    }

    // The style travels through the table as an int and is turned back into Escaping in
    // escaping(). The results are the inner text alone, without the quotes around it.
    void escaping_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("style");
        QTest::addColumn<QByteArray>("quote");
        QTest::addColumn<QByteArray>("expected");
        const int my = int(Escaping::MySql), ms = int(Escaping::MsSql);
        QTest::addRow("MySql apostrophe") << QByteArray("O'Neil") << my << QByteArray("'") << QByteArray("O\\'Neil");
        // Left single, the last backslash would escape the closing quote: 'C:\' does not end there
        // for MySQL, and the rest of the statement would be read as text.
        QTest::addRow("MySql backslash at the end")
            << QByteArray("C:\\") << my << QByteArray("'") << QByteArray("C:\\\\");
        QTest::addRow("MySql backquote") << QByteArray("a`b") << my << QByteArray("'") << QByteArray("a\\`b");
        // Line breaks as escapes: the clients that read scripts line by line turn a raw CR LF
        // inside a value into LF.
        QTest::addRow("MySql CR and LF") << QByteArray("a\r\nb\rc\nd") << my << QByteArray("'")
                                         << QByteArray("a\\r\\nb\\rc\\nd");
        QTest::addRow("MSSQL apostrophe") << QByteArray("O'Neil") << ms << QByteArray("'") << QByteArray("O''Neil");
        // In this style a backslash is an ordinary character and only the quote in use is doubled.
        // Adding backslashes here would change the stored data.
        QTest::addRow("MSSQL keeps backquote and backslash")
            << QByteArray("a`b\\") << ms << QByteArray("'") << QByteArray("a`b\\");
        QTest::addRow("MSSQL other quote doubled")
            << QByteArray("say \"hi\"") << ms << QByteArray("\"") << QByteArray("say \"\"hi\"\"");
        // Text between dollar tags is taken literally, so a doubled quote would reach the table as
        // two characters.
        QTest::addRow("MSSQL dollar quote doubles nothing")
            << QByteArray("O'Neil \"$\"") << ms << QByteArray("$a$") << QByteArray("O'Neil \"$\"");
    }

    // A dollar-quoted value in which the closing tag would come early takes the standard quote.
    void dollarQuotedValues_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("quote");
        QTest::addColumn<QByteArray>("expected");
        QTest::addRow("apostrophe") << QByteArray("O'Neil") << QByteArray("$a$") << QByteArray("$a$O'Neil$a$");
        // Another tag inside is no problem, and neither is the dollar at the end: in y$$a$ the
        // first place where $a$ can be read is the real closing tag.
        QTest::addRow("another tag") << QByteArray("x $b$ y$") << QByteArray("$a$") << QByteArray("$a$x $b$ y$$a$");
        QTest::addRow("the tag itself") << QByteArray("O'N $a$") << QByteArray("$a$") << QByteArray("'O''N $a$'");
        // The text does not contain the tag, but text and closing tag together do: x$a followed by
        // $a$ reads x$a$a$, where the first $a$ would close the value after x and leave a$ behind.
        // The check must therefore cover the join.
        QTest::addRow("ends with the tag's start") << QByteArray("x$a") << QByteArray("$a$") << QByteArray("'x$a'");
        // The same with the empty tag: 5$ followed by $$ gives three dollars, of which the first
        // two would close the value as 5.
        QTest::addRow("empty tag, a dollar at the end") << QByteArray("5$") << QByteArray("$$") << QByteArray("'5$'");
        QTest::addRow("empty") << QByteArray() << QByteArray("$$") << QByteArray("$$$$");
        // A tag cannot start with a digit, so $1$ is handled as an ordinary quote string and
        // doubled where it occurs in the text.
        QTest::addRow("not a dollar quote") << QByteArray("a$1$b") << QByteArray("$1$") << QByteArray("$1$a$1$$1$b$1$");
    }
    void dollarQuotedValues() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, quote);
        QFETCH(QByteArray, expected);
        // Dollar quotes are checked in the MsSql style only, which is also the style whose doubled
        // apostrophe appears when the standard quote takes over.
        QCOMPARE(quoteSqlValue(text, Escaping::MsSql, quote), expected);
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
            // Traced for the first row: the equals sign before a quoted cell is dropped, "" inside
            // it becomes one ", and the semicolon stays part of the value. MySql style then puts a
            // backslash before both kinds of quotes, the backquote and the backslash itself,
            // though only the apostrophe encloses the value.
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
            // The closing line counts statements, not rows: two rows in one multi-row statement
            // give COUNT INSERT : 1, where the single-row case above gives 2.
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
            // The trailing semicolon leaves LAT_GA_ID blank, so each row also shows the 0 a blank
            // number gets in this column.
            for (int i = 1; i <= 7; ++i)
                csv += QByteArray::number(i) + ";" + QByteArray::number(i * 10) + ";\r\n";
            ScriptCase c{"LinkedTableCars_1.csv", csv, {}, {}};
            c.options.multiRow = true;
            c.options.rowsPerStatement = QStringLiteral("3");
            c.options.split = true;
            c.options.statementsPerPart = QStringLiteral("2");
            // Each part repeats the definition block and carries a count of its own statements,
            // not a running total.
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
            // STR_TYPE is blank in the CSV and comes out as null, while blank numbers in some
            // other columns become 0.
            auto line = [](int i) {
                return "INSERT INTO `TABLETREEPRODUCTGROUP` (`STR_ID`, `STR_ID_PARENT`, `STR_TYPE`, `STR_LEVEL`, "
                       "`STR_TEXT`) VALUES (" +
                       QByteArray::number(i) + ", 1, null, 2, 'G');\r\n";
            };
            c.parts << block + line(1) + line(2) + "\r/* COUNT INSERT : 2 */\r\n";
            c.parts << block + line(3) + line(4) + "\r/* COUNT INSERT : 2 */\r\n";
            // The number of parts is the statements divided by the limit, rounded down, plus one:
            // 4 / 2 + 1 = 3 here, and 3 / 2 + 1 = 2 in the case before. A full part is followed by
            // a new one even if no row is left for it.
            c.parts << block + "\r/* COUNT INSERT : 0 */\r\n";
            QTest::addRow("split at an exact multiple: a last part of the block alone") << c;
        }
        {
            // Statements too long for the writer's buffer (3 rows of 100 KB) go straight to the
            // file, yet after the first line and the block it holds: 13 rows at 3 a statement,
            // the last statement short.
            const QByteArray big(100 * 1024, 'x');
            QByteArray csv = "BRAND;ADDITIONAL_DATA;QVR_SUP_ID;QVR_BRA_ID\r\n";
            QByteArrayList rows;
            for (int i = 1; i <= 13; ++i) {
                csv += "\"a\\b\";\"" + big + "\";" + QByteArray::number(i) + ";1\r\n";
                rows << "('a\\\\b', '" + big + "', " + QByteArray::number(i) + ", 1)";
            }
            QByteArrayList statements;
            // mid() stops at the end of the list, so the fifth statement, from index 12, holds the
            // one remaining row.
            for (qsizetype i = 0; i < rows.size(); i += 3)
                statements << insert + " VALUES " + rows.mid(i, 3).join(", ") + ";\r\n";
            ScriptCase c{"TableBrands_1.csv", csv, {}, {}};
            c.options.multiRow = true;
            c.options.rowsPerStatement = QStringLiteral("3");
            c.parts << BrandsBlock + "\r\n" + statements.join() + "\r/* COUNT INSERT : 5 */\r\n";
            QTest::addRow("long statements") << c;
            // The same case is reused with the split on; the row added before keeps its own copy
            // of the values. Five statements at three per part give parts of 3 and 2.
            c.options.split = true;
            c.options.statementsPerPart = QStringLiteral("3");
            c.parts = {BrandsBlock + "\r\n" + statements.mid(0, 3).join() + "\r/* COUNT INSERT : 3 */\r\n",
                       BrandsBlock + "\r\n" + statements.mid(3).join() + "\r/* COUNT INSERT : 2 */\r\n"};
            QTest::addRow("long statements, split") << c;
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
                           "`QVR_ART_ID`, `PARTS_INFO`) VALUES (5, 'AUDI', null, 7, 'line1\\nline2');\r\n"
                           "\r/* COUNT INSERT : 1 */\r\n";
            QTest::addRow("use table, line feed as an escape") << c;
        }
        {
            // Subsystem 4 in UTF-8, line feeds replaced: Cyrillic "Фара" in windows-1251.
            ScriptCase c{"ExportAddition_ARTINFO_1.csv",
                         "QVR_ART_ID;ARTINFO\r\n"
                         "3;\"\xD4\xE0\xF0\xE0\n2\"\r\n",
                         {},
                         {}};
            // The cell is decoded from the ANSI code page and encoded again: the four bytes for
            // the word become eight in UTF-8. The default replacement for the line feed comes out
            // as the four characters \r\n, with single backslashes.
            c.options.utf8 = true;
            c.options.replaceLineFeeds = true;
            c.parts << TableDdlBlock(QStringLiteral("ExportAddition_ARTINFO")) +
                           "\r\nINSERT INTO `EXPORTADDITION_ARTINFO` (`QVR_ART_ID`, `ARTINFO`) VALUES "
                           "(3, '\xD0\xA4\xD0\xB0\xD1\x80\xD0\xB0\\r\\n2');\r\n\r/* COUNT INSERT : 1 */\r\n";
            QTest::addRow("additional data, UTF8, line feeds replaced") << c;
        }
        {
            ScriptCase c{"TableBrands_9.csv", "BRAND\r\n\"x\"\r\n", {}, {}};
            // Working without name quotes is accepted here because the table and column names are
            // plain words; failures_data() shows names for which the same option is refused.
            c.options.nameQuote.clear();
            c.parts << BrandsBlock +
                           "\r\nINSERT INTO TABLEBRANDS (BRAND) VALUES ('x');\r\n\r/* COUNT INSERT : 1 */\r\n";
            QTest::addRow("no name quote") << c;
        }
        {
            // A line break in MySql style goes as \r\n escapes; with the replacement on, a line
            // feed takes the replacement text as before.
            ScriptCase c{"Notes.csv", "ARTINFO;TEXT1\r\n\"a\r\nb\";\"c\nd\"\r\n", {}, {}};
            c.parts << "\r\nINSERT INTO `Notes.csv` (`ARTINFO`, `TEXT1`) VALUES ('a\\r\\nb', 'c\\nd');\r\n"
                       "\r/* COUNT INSERT : 1 */\r\n";
            QTest::addRow("MySql, line breaks escaped") << c;
            // The replacement acts on the line feed alone. The CR before it is still written as an
            // escape, so CR LF becomes \r<br> and not a single <br>.
            c.options.replaceLineFeeds = true;
            c.options.lineFeedText = QStringLiteral("<br>");
            c.parts = {"\r\nINSERT INTO `Notes.csv` (`ARTINFO`, `TEXT1`) VALUES ('a\\r<br>b', 'c<br>d');\r\n"
                       "\r/* COUNT INSERT : 1 */\r\n"};
            QTest::addRow("MySql, line feeds replaced") << c;
        }
        {
            // A byte-order mark is no part of the first name; the UTF-8 cells are written in the
            // chosen code page.
            ScriptCase c{"Bom.csv",
                         "\xEF\xBB\xBF"
                         "BRAND;KV\r\n\"\xD0\xA4\xD0\xB0\xD1\x80\xD0\xB0\";1\r\n",
                         {},
                         {}};
            c.parts << "\r\nINSERT INTO `Bom.csv` (`BRAND`, `KV`) VALUES ('\xD4\xE0\xF0\xE0', 1);\r\n"
                       "\r/* COUNT INSERT : 1 */\r\n";
            QTest::addRow("UTF-8 with a byte-order mark, ANSI script") << c;
            // With a UTF-8 script the same cell leaves with the bytes it came in with, while the
            // ANSI script above holds four bytes for it.
            c.options.utf8 = true;
            c.parts = {"\r\nINSERT INTO `Bom.csv` (`BRAND`, `KV`) VALUES ('\xD0\xA4\xD0\xB0\xD1\x80\xD0\xB0', 1);\r\n"
                       "\r/* COUNT INSERT : 1 */\r\n"};
            QTest::addRow("UTF-8 with a byte-order mark, UTF8 script") << c;
        }
        {
            // Number cells whose white space is not a blank are texts.
            ScriptCase c{"Num.csv", "PRICE;KV\r\n\"\v5\";\"\r\n\"\r\n", {}, {}};
            c.options.escaping = Escaping::MsSql;
            c.parts << "\r\nINSERT INTO `Num.csv` (`PRICE`, `KV`) VALUES ('\v5', 0);\r\n\r/* COUNT INSERT : 1 */\r\n";
            QTest::addRow("vertical tab before a number, a blank line break") << c;
        }
        {
            // Without a data row the script has neither the definition block nor the empty line
            // that precedes the statements, only the count. This differs from the last part of an
            // exact split, where rows came before and the block is repeated.
            ScriptCase c{"TableBrands_2.csv", "BRAND;ADDITIONAL_DATA;QVR_SUP_ID;QVR_BRA_ID\r\n", {}, {}};
            c.parts << "\r/* COUNT INSERT : 0 */\r\n";
            QTest::addRow("header only") << c;
        }
        {
            ScriptCase c{"TableBrands_3.csv", "", {}, {}};
            c.options.split = true;
            // Even with nothing to write, a split conversion leaves one part, so there is always a
            // script to show that the file was handled.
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
            // The names C1 to C30 are unknown columns, so all values are quoted. The conditional
            // separators keep a semicolon or comma from standing before the first item.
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
        // Several cases use the same file name, some split and some not. Output of an earlier case
        // would otherwise hide a missing file or fail the checks for absent ones.
        QFile::remove(out);
        // Four is one more than the largest number of parts a case expects, so the check below for
        // a part beyond the last is not misled by an old file. A case with four parts or more
        // needs a higher limit here.
        for (int k = 1; k <= 4; ++k)
            QFile::remove(scriptPartPath(out, k));
        const CsvToSqlResult r = convert(c.fileName, c.csv, c.options);
        // Every script and part opens with the line that says how it reads (headerLine).
        const QByteArray first = sqlScriptHeaderLine(scriptHeader(c.options)) + "\r\n";
        // Zero statements per script means no split. The script then has the plain name; otherwise
        // only the numbered names may exist.
        if (c.options.statementsPerScript() == 0) {
            QCOMPARE(readBytes(out), first + c.parts.value(0));
        } else {
            QVERIFY(!QFile::exists(out));
            for (int k = 1; k <= c.parts.size(); ++k)
                QCOMPARE(readBytes(scriptPartPath(out, k)), first + c.parts[k - 1]);
            QVERIFY(!QFile::exists(scriptPartPath(out, c.parts.size() + 1)));
            QCOMPARE(r.parts, c.parts.size());
        }
        QVERIFY(!r.stopped);
    }

    // The first line says the code page of the bytes and the reading the texts are written for:
    // backslash escapes in the "MySql" style, and how double quotes read where the script
    // writes them.
    void headerLine_data() {
        QTest::addColumn<CsvToSqlOptions>("options");
        QTest::addColumn<QByteArray>("line");
        CsvToSqlOptions o;
        // Names in backquotes and texts in apostrophes leave no double quotes for the script to
        // write, so the line says nothing about how they read.
        QTest::addRow("MySql, backquoted names, ANSI")
            << o << QByteArray("-- TARVELO script: version 1, code page windows-1251, strings: backslash escapes");
        o.valueQuote = QStringLiteral("\"");
        QTest::addRow("MySql, texts in double quotes")
            << o
            << QByteArray("-- TARVELO script: version 1, code page windows-1251, strings: backslash escapes, double "
                          "quotes: texts");
        // Resetting the options matters, as the double quote set for texts above would otherwise
        // carry over and compete with the one for names.
        o = {};
        o.escaping = Escaping::MsSql;
        o.nameQuote = QStringLiteral("\"");
        o.utf8 = true;
        QTest::addRow("MSSQL, names in double quotes, UTF8")
            << o
            << QByteArray("-- TARVELO script: version 1, code page UTF-8, strings: standard, double quotes: names");
    }
    void headerLine() {
        QFETCH(CsvToSqlOptions, options);
        QFETCH(QByteArray, line);
        convert(QStringLiteral("Head.csv"), "KV\r\n1\r\n", options);
        // Two more bytes than the line are compared, so the line must end right there with CR LF
        // and have nothing appended.
        QCOMPARE(readBytes(path("Head.csv.SQL")).left(line.size() + 2), line + "\r\n");
        QString unreadable;
        // The line is also read back and compared with the header built from the options, so
        // writer and reader must change together.
        const std::optional<SqlScriptHeader> read = readSqlScriptHeader(readBytes(path("Head.csv.SQL")), &unreadable);
        QVERIFY2(read, qPrintable(unreadable));
        QCOMPARE(*read, scriptHeader(options));
    }

    void stopEndsTheFileNormally() {
        QByteArray csv = "KV\r\n";
        for (int i = 0; i < 5; ++i)
            csv += "1\r\n";
        int asked = 0;
        CsvToSqlHooks hooks;
        // The hook is asked after a statement is written: yes on the second call leaves two
        // statements, not one. The other three rows are not converted, yet the closing count line
        // is still written and matches what the file holds.
        hooks.stopConfirmed = [&] { return ++asked == 2; };
        const CsvToSqlResult r = convert(QStringLiteral("Stop.csv"), csv, {}, hooks);
        QVERIFY(r.stopped);
        QCOMPARE(r.statements, 2);
        QCOMPARE(readBytes(path("Stop.csv.SQL")),
                 QByteArray("-- TARVELO script: version 1, code page windows-1251, strings: backslash escapes\r\n"
                            "\r\nINSERT INTO `Stop.csv` (`KV`) VALUES (1);\r\n"
                            "INSERT INTO `Stop.csv` (`KV`) VALUES (1);\r\n\r/* COUNT INSERT : 2 */\r\n"));
    }

    // A file that fails leaves the script of an earlier run as it was.
    void failures_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("nameQuote");
        QTest::addColumn<QString>("valueQuote");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("why");
        QTest::addRow("name needing a quote")
            << "Bad.csv" << QString() << "'" << QByteArray("A B\r\n1\r\n") << "The name \"A B\" needs a name quote";
        // The letter case does not match a known table, so the whole file name serves as the table
        // name, and its dot cannot stand in a bare name.
        QTest::addRow("file name needing a quote")
            << "tablebrands_1.csv" << QString() << "'" << QByteArray("BRAND\r\n\"x\"\r\n")
            << "The name \"tablebrands_1.csv\" needs a name quote";
        // A dollar may be part of a bare name, but $a$ written bare would open a dollar-quoted
        // text that swallows the rest of the script.
        QTest::addRow("dollar name opens no quoted body")
            << "Bad.csv" << QString() << "'" << QByteArray("$a$;B\r\n1;2\r\n") << "The name \"$a$\" needs a name quote";
        // With brackets as name quotes, A]B would end at its own bracket. The name is refused
        // instead of being altered.
        QTest::addRow("name in brackets")
            << "Bad.csv"
            << "["
            << "'" << QByteArray("A]B\r\n1\r\n") << "cannot stand between the name quotes [";
        QTest::addRow("no text quote") << "Bad.csv"
                                       << "`" << QString() << QByteArray("A\r\n1\r\n")
                                       << "The text data quote is empty";
        // Cells of a space, a tab and nothing all count as blank. With every column dropped there
        // would be an INSERT without names, so the file is refused.
        QTest::addRow("blank header cells")
            << "Bad.csv"
            << "`"
            << "'" << QByteArray(" ;\t;\r\n1;2;3\r\n") << "the header row names no column";
        QByteArray stray = "KV;BRAND\r\n1;\"a\"\r\n2;\"stray\r\n";
        for (int i = 3; i <= 1000; ++i)
            stray += QByteArray::number(i) + ";b\r\n";
        QTest::addRow("stray quote") << "Bad.csv"
                                     << "`"
                                     << "'" << stray << "The file ends inside quotes opened on line 3";
    }
    void failures() {
        QFETCH(QString, fileName);
        QFETCH(QString, nameQuote);
        QFETCH(QString, valueQuote);
        QFETCH(QByteArray, csv);
        QFETCH(QString, why);
        CsvToSqlOptions o;
        o.nameQuote = nameQuote;
        o.valueQuote = valueQuote;
        const QString script = path(fileName + QStringLiteral(".SQL"));
        // The target already exists before the conversion starts, so the test can tell a converter
        // that truncates it early from one that replaces it on success.
        writeBytes(script, "earlier script");
        QString text;
        // If nothing is thrown, text stays empty and the check for the reason fails, so a
        // conversion that wrongly succeeds is caught too.
        try {
            convert(fileName, csv, o);
        } catch (const CsvToolError& e) {
            text = e.text();
        }
        QVERIFY2(text.contains(why), qPrintable(text));
        QCOMPARE(readBytes(script), QByteArray("earlier script"));
        QCOMPARE(QDir(m_dir.path()).entryList({fileName + QStringLiteral(".SQL.*")}, QDir::Files), QStringList());
    }

    // Header cells are names as the target reads them: a quote and, where MySQL reads backslash
    // escapes, a backslash cannot end the name early.
    void names_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("quote");
        QTest::addColumn<int>("style");
        QTest::addColumn<QByteArray>("expected");
        const int my = int(Escaping::MySql), ms = int(Escaping::MsSql);
        const QByteArray attack = "A\\\";\"x\"\";CREATE TABLE t (x int);--";
        QTest::addRow("MySql, double quotes: backslash and quote doubled")
            << attack << QByteArray("\"") << my << QByteArray("\"A\\\\\"\";\"\"x\"\"\"\";CREATE TABLE t (x int);--\"");
        // Between backquotes MySQL knows no backslash escapes, so doubling the backslash would
        // change the name. Only the backquote is doubled.
        QTest::addRow("MySql, backquotes: backslash stays")
            << QByteArray("a\\`b") << QByteArray("`") << my << QByteArray("`a\\``b`");
        QTest::addRow("MSSQL, double quotes: backslash stays")
            << attack << QByteArray("\"") << ms << QByteArray("\"A\\\"\";\"\"x\"\"\"\";CREATE TABLE t (x int);--\"");
        QTest::addRow("plain name without a quote")
            << QByteArray("QVR_ART_ID") << QByteArray() << my << QByteArray("QVR_ART_ID");
        // Windows-1251 letters above the ASCII range count as name characters, so such a name may
        // go out bare.
        QTest::addRow("Cyrillic name without a quote")
            << QByteArray("\xD6\xE5\xED\xE0") << QByteArray() << ms << QByteArray("\xD6\xE5\xED\xE0");
    }
    void names() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, quote);
        QFETCH(int, style);
        QFETCH(QByteArray, expected);
        QCOMPARE(quoteSqlName(name, quote, Escaping(style)), expected);
    }

    // The attack of a header cell, run on the targets' own lexers: one statement, one row.
    void headerCellAddsNoStatement() {
        QByteArray cell = "A\\\";\"x\"\";CREATE TABLE t (x int);--";
        // replace() changes cell itself, doubling its quotes as CSV requires, so the converter
        // reads back the text exactly as first given.
        const QByteArray csv = "\"" + cell.replace("\"", "\"\"") + "\"\r\n1\r\n";
        for (const bool mysql : {true, false}) {
            CsvToSqlOptions o;
            o.nameQuote = QStringLiteral("\"");
            o.escaping = mysql ? Escaping::MySql : Escaping::MsSql;
            convert(QStringLiteral("Attack.csv"), csv, o);
            // Latin-1 turns each byte into one character, which keeps the script unchanged for the
            // splitter whatever the code page.
            const QString script = QString::fromLatin1(readBytes(path("Attack.csv.SQL")));
            const QList<SqlStatement> statements =
                SqlStatementSplitter::split(script, mysql ? SqlDialect::MySql : SqlDialect::PostgreSql);
            // One statement also means that the comment line at the head and the count at the end
            // are not taken for statements.
            QCOMPARE(statements.size(), 1);
            QVERIFY(statements[0].text.endsWith(QStringLiteral("VALUES ('1')")));
        }
    }

    void extraCellsAreCounted() {
        const CsvToSqlResult r =
            convert(QStringLiteral("Extra.csv"), "A;B\r\n1;2;\r\n3;4;5\r\n\"x\ny\";6\r\n7;8;;9\r\n", {});
        QCOMPARE(r.columns, 2);
        QCOMPARE(r.rowsWithExtraCells, 2); // a trailing ";" adds nothing
        QCOMPARE(r.firstExtraCellsLine, 3);
    }

    // Earlier scripts of the same file in the other form or with other part numbers go, so
    // that an import never takes their rows beside the new ones; other files stay.
    void earlierScriptsOfTheFileGo() {
        const QByteArray csv = "KV\r\n1\r\n2\r\n3\r\n";
        // "Keep.csv.SQL.1.SQL" looks like a script of Keep.csv but is part 1 of a file called
        // "Keep.csv.SQL", so it must stay. Parts 1, 2 and 7 and the whole script belong to the
        // file, whichever form is written next.
        for (const char* name : {"Keep.csv.SQL", "Keep.csv.SQL.1.SQL", "Other.csv.1.SQL", "Keep.csv.1.SQL",
                                 "Keep.csv.2.SQL", "Keep.csv.7.SQL"})
            writeBytes(path(QString::fromLatin1(name)), "old");
        CsvToSqlOptions split;
        split.split = true;
        split.statementsPerPart = QStringLiteral("2");
        const CsvToSqlResult r = convert(QStringLiteral("Keep.csv"), csv, split);
        QCOMPARE(r.parts, 2);
        // The directory also holds scripts from other test methods, so the listing is narrowed to
        // the two names this test uses.
        auto present = [this] {
            QStringList names = QDir(m_dir.path()).entryList({QStringLiteral("*.SQL")}, QDir::Files);
            names.removeIf([](const QString& n) {
                return !n.startsWith(QLatin1String("Keep")) && !n.startsWith(QLatin1String("Other"));
            });
            return names;
        };
        QCOMPARE(present(), (QStringList{"Keep.csv.1.SQL", "Keep.csv.2.SQL", "Keep.csv.SQL.1.SQL", "Other.csv.1.SQL"}));
        QVERIFY(readBytes(path("Keep.csv.2.SQL")).contains("VALUES (3);"));
        // Going back to the unsplit form must take away both parts just written; three rows would
        // otherwise be present twice for an import.
        convert(QStringLiteral("Keep.csv"), csv, {});
        QCOMPARE(present(), (QStringList{"Keep.csv.SQL", "Keep.csv.SQL.1.SQL", "Other.csv.1.SQL"}));
    }

    // A conversion killed half-way leaves its hidden parts; the next conversion of that file
    // removes them and any other form's before it writes, and says so, with the same script as
    // ever. Another file's leftovers stay, and so does a script another copy is writing.
    void killedConversionIsRemovedByTheNext() {
        // A directory of its own lets the test compare the complete listing, hidden files
        // included.
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("TableBrands_1.csv"));
        const QString script = dir.filePath(QStringLiteral("TableBrands_1.SQL"));
        QByteArray rows = "KV\r\n";
        for (int i = 0; i < 5; ++i)
            rows += QByteArray::number(i) + "\r\n";
        QVERIFY(writeBytes(csv, rows));
        // A real process is needed: SIGKILL ends the child without running destructors, which
        // would remove the unfinished parts during an ordinary failure.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            CsvToSqlOptions split;
            split.split = true;
            split.statementsPerPart = QStringLiteral("2");
            int statements = 0;
            CsvToSqlHooks hooks;
            // At two statements per part the third one lies in part 2. Part 1 is then complete but
            // still under its hidden name, since the names are changed only at the end, so two
            // leftovers are expected.
            hooks.stopConfirmed = [&] {
                if (++statements == 3)
                    ::raise(SIGKILL); // in the second part
                return false;
            };
            // Should the conversion end without being killed, _exit(1) makes WIFSIGNALED fail in
            // the parent. It also keeps the child from running on into the rest of the test
            // program.
            ConvertCsvFileToSql(split, csv, script, QStringLiteral("TableBrands_1.csv"), hooks);
            ::_exit(1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QStringList killed =
            QDir(dir.path()).entryList({QStringLiteral(".TableBrands_1.*")}, QDir::Files | QDir::Hidden);
        QCOMPARE(killed.size(), 2);
        QVERIFY(killed.at(0).startsWith(QLatin1String(".TableBrands_1.1.SQL.tarvelo-")));
        QVERIFY(killed.at(1).startsWith(QLatin1String(".TableBrands_1.2.SQL.tarvelo-")));
        // A leftover of the unsplit form is added by hand, to show that both forms are cleared
        // whichever one is converted next.
        killed << QStringLiteral(".TableBrands_1.SQL.tarvelo-Ab12Cd");
        // The first name fits the converted file just as the killed ones do and is spared only
        // because another process holds it. The second belongs to the CSV itself and the third to
        // TableBrands_10, whose name merely starts alike. The order is the sorted one, as the
        // final comparison needs.
        const QStringList kept = {".TableBrands_1.SQL.tarvelo-Zz9Zz9", ".TableBrands_1.csv.tarvelo-Ab12Cd",
                                  ".TableBrands_10.SQL.tarvelo-Ab12Cd", "TableBrands_1.csv"};
        QVERIFY(writeBytes(dir.filePath(killed.last()), "half"));
        LockHolder otherCopy;
        QVERIFY(otherCopy.start(dir.filePath(kept.at(0))));
        QVERIFY(writeBytes(dir.filePath(kept.at(1)), "the table's own"));
        QVERIFY(writeBytes(dir.filePath(kept.at(2)), "another file's"));

        // The options are now the unsplit ones, although two of the leftovers come from a split
        // run.
        const CsvToSqlResult r = ConvertCsvFileToSql({}, csv, script, QStringLiteral("TableBrands_1.csv"));
        QStringList removed;
        for (const QString& name : std::as_const(killed))
            removed << dir.filePath(name);
        // The result is compared as a list, so the expected paths are put in sorted order, the
        // order in which the converter reports them.
        removed.sort();
        QCOMPARE(r.removedLeftovers, removed);
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        left.removeOne(QStringLiteral("TableBrands_1.SQL"));
        left.sort();
        QCOMPARE(left, kept);
        // The same rows are converted where no leftovers lie, and the two scripts must be equal
        // byte for byte: cleaning up may not influence the content.
        writeBytes(path("TableBrands_1.csv"), rows);
        ConvertCsvFileToSql({}, path("TableBrands_1.csv"), path("Clean.SQL"), QStringLiteral("TableBrands_1.csv"));
        QCOMPARE(readBytes(script), readBytes(path("Clean.SQL")));
    }

    // Parts already closed stay held up to the commit: a clean-up meanwhile (another copy's)
    // takes none of them.
    void cleanUpLeavesAConversionUnderWay() {
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("Busy.csv")), "KV\r\n1\r\n2\r\n3\r\n"));
        CsvToSqlOptions split;
        split.split = true;
        split.statementsPerPart = QStringLiteral("2");
        // The starting text proves that the hook really ran: an empty list at the end can only
        // come from removeLeftovers() having found nothing to take.
        QStringList swept{QStringLiteral("not asked")};
        int statements = 0;
        CsvToSqlHooks hooks;
        hooks.stopConfirmed = [&] {
            // At the third statement part 1 is already closed and part 2 is open, so the sweep
            // meets one part in each state. Both must be held, or the commit would find a file
            // missing.
            if (++statements == 3)
                swept = PartFiles::removeLeftovers(dir.path(), false);
            return false;
        };
        const CsvToSqlResult r =
            ConvertCsvFileToSql(split, dir.filePath(QStringLiteral("Busy.csv")),
                                dir.filePath(QStringLiteral("Busy.SQL")), QStringLiteral("Busy.csv"), hooks);
        QCOMPARE(swept, QStringList());
        QCOMPARE(r.parts, 2);
        // Part 1 was the closed one during the sweep; its second row under the final name shows
        // that it came through whole.
        QVERIFY(readBytes(dir.filePath(QStringLiteral("Busy.1.SQL"))).contains("VALUES (2);"));
    }

    // Scripts end with the mode a new file gets under the umask, not a temporary file's private
    // one, and no hidden part stays behind.
    void scriptsHaveTheModeOfANewFile_data() {
        QTest::addColumn<int>("mask");
        QTest::addRow("umask 022") << 022;
        QTest::addRow("umask 027") << 027;
    }
    void scriptsHaveTheModeOfANewFile() {
        QFETCH(int, mask);
        // The umask belongs to the whole process. The guard restores it even when a failing check
        // returns early, so later tests do not create files with the wrong mode.
        const mode_t old = ::umask(mode_t(mask));
        const auto restore = qScopeGuard([old] { ::umask(old); });
        QTemporaryDir dir;
        writeBytes(dir.filePath(QStringLiteral("Mode.csv")), "KV\r\n1\r\n2\r\n3\r\n");
        CsvToSqlOptions split;
        split.split = true;
        split.statementsPerPart = QStringLiteral("2");
        // Both forms are converted, since a split run puts several files in place and an unsplit
        // one a single file, and the mode must be right for each.
        ConvertCsvFileToSql(split, dir.filePath(QStringLiteral("Mode.csv")), dir.filePath(QStringLiteral("Mode.csv.SQL")),
                            QStringLiteral("Mode.csv"));
        ConvertCsvFileToSql({}, dir.filePath(QStringLiteral("Mode.csv")), dir.filePath(QStringLiteral("One.csv.SQL")),
                            QStringLiteral("Mode.csv"));
        const QStringList scripts = {"Mode.csv.1.SQL", "Mode.csv.2.SQL", "One.csv.SQL"};
        for (const QString& name : scripts) {
            struct stat st {};
            QVERIFY2(::stat(QFile::encodeName(dir.filePath(name)).constData(), &st) == 0, qPrintable(name));
            // A new file gets 0666 less the mask: 0644 for 022 and 0640 for 027. A temporary
            // file's own 0600 would keep other users from reading the script.
            QCOMPARE(int(st.st_mode & 0777), 0666 & ~mask);
        }
        // The listing includes hidden files and must hold the three scripts and Mode.csv, four in
        // all.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), scripts.size() + 1);
    }

    void unwritableScriptFails() {
        writeBytes(path("In.csv"), "KV\r\n1\r\n");
        // A target folder that does not exist and, below, a source file that does not exist are
        // reported through the same exception type, so callers need one handler for both.
        QVERIFY_THROWS_EXCEPTION(CsvToolError, ConvertCsvFileToSql({}, path("In.csv"), path("no/such/In.csv.SQL"),
                                                                   QStringLiteral("In.csv")));
        QVERIFY_THROWS_EXCEPTION(CsvToolError, ConvertCsvFileToSql({}, path("Missing.csv"), path("Missing.csv.SQL"),
                                                                   QStringLiteral("Missing.csv")));
    }

    void diskFullIsReported_data() {
        QTest::addColumn<int>("room"); // bytes the disk still takes
        QTest::addColumn<int>("rows");
        QTest::addRow("no room") << 0 << 1;
        // The disk takes the first bytes of the write and then is full: the write comes back short
        // without a text of its own.
        QTest::addRow("room for part of the script") << 6 * 1024 << 2000;
    }
    // A full disk names the script and the system's text, and leaves nothing in place.
    void diskFullIsReported() {
        QFETCH(int, room);
        QFETCH(int, rows);
        SmallDisk disk(256);
        SMALL_DISK_OR_SKIP(disk);
        // The order makes the gap: a file of the wanted size is written first, the remaining space
        // is filled, and then that file is removed, which leaves about its size free.
        if (room > 0)
            QVERIFY(writeBytes(disk.path() + QStringLiteral("room"), QByteArray(room, 'r')));
        disk.fill();
        if (room > 0)
            QVERIFY(QFile::remove(disk.path() + QStringLiteral("room")));
        QByteArray csv = "KV\r\n";
        for (int i = 1; i <= rows; ++i)
            csv += QByteArray::number(i) + "\r\n";
        // The CSV lies in the ordinary directory, so reading it is unaffected and the script is
        // the one file that meets the full disk.
        writeBytes(path("Full.csv"), csv);
        const QString script = disk.path() + QStringLiteral("Full.csv.SQL");
        QString text;
        try {
            ConvertCsvFileToSql({}, path("Full.csv"), script, QStringLiteral("Full.csv"));
        } catch (const CsvToolError& e) {
            text = e.text();
        }
        // The message must begin with the path of the script the user asked for, in the platform's
        // notation, and not with that of a temporary file.
        QVERIFY2(text.startsWith(QDir::toNativeSeparators(script) + QStringLiteral(": ")), qPrintable(text));
        // The system's text is expected in both cases, including the short write, which sets no
        // error text of its own; the cause has to be found out separately there.
        QVERIFY2(text.endsWith(qt_error_string(ENOSPC)), qPrintable(text));
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList());
    }
};

// The class with Q_OBJECT is defined in a source file, not a header, so the generated .moc file
// must be included after it, as is done below.
TARVELO_TEST_GUILESS_MAIN(TestCsvToSqlConverter)
} // namespace csv_to_sql_converter
#include "TestCsvToSqlConverter.moc"
