/*
 * Tests the dump of catalogue tables to SQL scripts from three sides: the form a single value
 * takes, the rows that arrive when the scripts run on a database, and what is logged and left on
 * disk when a block fails. initTestCase builds a plain catalogue and one with awkward texts and
 * dumps the second twice; the later tests need its connection strings and scripts. Messages of a
 * dump go through sink() into m_log, which a test clears before judging it. Imported rows are
 * compared with what blockQuery reads from the same catalogue, with the block numbers 1 to 6 tying
 * query, table, columns and value forms together.
 */
#include "CatalogueDumpForms.h"
#include "SmallDisk.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "DemoCatalogue.h"
#include "catalogue/CatalogueQuery.h"
#include "platform/AnsiCodec.h"
#include "sqltools/CatalogueSqlDump.h"
#include "sqltools/SqlScriptRestore.h"
#include "sqltools/TIMPORT_DATA_TO_DATABASE.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace catalogue_sql_dump {

using namespace CatalogueSqlDump;

// Qt Test runs the private slots in the order they are declared, initTestCase first, and takes the
// rows of a test from the slot of the same name ending in _data. Several tests write into the same
// out() folder, so a test there reads a script only after dumping or writing it itself.
class TestCatalogueSqlDump : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void valueForms_data();
    void valueForms();
    void multiByteCodePage();
    void dumpImportsBackWithTheSameRows();
    void hostileCatalogueImportsWhole_data();
    void hostileCatalogueImportsWhole();
    void linkRowsGoInStatementsOfTheGivenSize();
    void failingBlockIsLoggedAndTheNextRuns();
    void fullDiskIsAnError();
    void diskFullMidWriteNamesTheReason();

private:
    // The lambdas hold this, so a sink must not outlive the test object. setFirstLine overwrites
    // entry 0, so a line must have been logged before it is called, and it leaves the number of
    // entries as it was. Progress and event handling do nothing, as there is no window to keep
    // alive.
    CatalogueSqlDump::Sink sink() {
        Sink s;
        s.log = [this](const QString& l) { m_log << l; };
        s.setFirstLine = [this](const QString& l) { m_log[0] = l; };
        s.progress = [](const QString&) {};
        s.processEvents = [] {};
        return s;
    }
    // The slash at the end matters: callers append the file name directly.
    QString out() const { return m_dir.path() + QStringLiteral("/out/"); }
    // One folder for each statement size, since both dumps use the same file names: 1 gives
    // ".../hostile1/", 100000 gives ".../hostile100000/". The catalogue itself lies in "hostile",
    // without a number.
    QString hostileOut(int linkRows) const { return m_dir.path() + QStringLiteral("/hostile%1/").arg(linkRows); }
    void writeHostileCatalogue();
    // Holds both catalogues, their scripts and the SQLite target; QTemporaryDir deletes the folder
    // together with the test object.
    QTemporaryDir m_dir;
    QString m_connection;
    QString m_hostile; // connection string of a catalogue whose texts try to leave their literals
    // Oldest entry first. Nothing empties it between tests, so a test that counts or searches
    // entries has to clear it itself.
    QStringList m_log;
};

namespace {

// Texts that end a literal, or the statement, unless every target keeps them inside it.
const QString BackslashEnd = QStringLiteral("AUDI\\");
// Holds no quote of its own and works together with BackslashEnd: where a backslash escapes,
// 'AUDI\' does not end at its closing quote but at the one that opens the next text. This text
// would then stand outside a literal, its ")" closing the value list and "--" hiding the rest of
// the line.
const QString DropKeep = QStringLiteral("); DROP TABLE KEEPME; -- ");
// Needs no neighbour: if the apostrophe were merely doubled, a server that reads backslash escapes
// would take \' as a character and the second apostrophe as the end of the literal, leaving the
// DELETE outside.
const QString BackslashQuote = QStringLiteral("GOLF \\'); DELETE FROM KEEPME; -- ");
// Fullwidth apostrophe and backslash: windows-1251 writes their best fit, an apostrophe and a
// backslash.
const QString FullwidthQuote = QStringLiteral("x\uFF07); DROP TABLE KEEPME; -- ");
// The backslash comes last, so once encoded this is the case of BackslashEnd, while a search for
// the ASCII backslash in the QString finds nothing.
const QString FullwidthBackslash = QStringLiteral("\uFF2F\uFF3C");
// The three other characters to strip, mixed with letters outside ASCII. What remains ends in a
// blank, which has to arrive as well.
const QString CyrillicQuotes = QStringLiteral("Фара \"ліва\" `L` \\");
// Meant for number places: written bare, it would end the value list right after the 1.
const QString NumberText = QStringLiteral("1); DROP TABLE KEEPME; --");
// Numbers some target cannot read as numbers: MariaDB and Firebird refuse the first, Firebird the
// second, and SQLite makes it real.
const QString HugeNumber = QStringLiteral("1e999");
const QString LongInteger = QStringLiteral("12345678901234567890");
// More than a text literal of Firebird holds.
const QString LongText = QStringLiteral("Фара ліва ").repeated(10000);

// What a text of the catalogue becomes in the target: as the 8-bit script holds it, less the
// quotes, backslashes and NULs.
QString strippedAsWritten(const QString& v) {
    // Encoding comes before stripping, because some characters turn into quotes or backslashes
    // only in the code page. FullwidthBackslash becomes a letter and a backslash on the way
    // through toAnsi, and only then can the backslash be removed. Stripping first would leave it
    // in the expected text.
    QString s = fromAnsi(toAnsi(v));
    for (const QChar c : {QChar(u'"'), QChar(u'\''), QChar(u'`'), QChar(u'\\'), QChar(0)})
        s.remove(c);
    return s;
}

// A whole number that every target reads as one.
bool isBareInteger(const QString& v) {
    // \z and not $, which would also match before a line break at the end: "12\n" must not count
    // as bare. The pattern is matched against the untrimmed text for the same reason, as trimmed()
    // would drop the line break.
    static const QRegularExpression number(QStringLiteral("^[ \\t]*[+-]?[0-9]+[ \\t]*\\z"));
    bool fits = false;
    // Checks the range, which the pattern does not: LongInteger matches it with its 20 digits but
    // overflows 64 bits, so it is expected as a text.
    v.trimmed().toLongLong(&fits);
    return fits && number.match(v).hasMatch();
}

// One row as the target should hold it: null as "<null>"; a number stands as the number's text.
using CatalogueDumpForms::Form;
// Needs a form for each field. In a text place blanks stay blanks; elsewhere they become null. A
// bare integer goes through a number and back, so " 1600\t" is expected as "1600". What is left,
// such as "7 OR 1=1" or "1e999" in a number place, is expected as the text form writes it.
QString expectedRow(const QStringList& fields, const QList<Form>& forms) {
    QStringList out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString& v = fields[i];
        if (forms[i] != Form::Text && v.trimmed().isEmpty())
            out << QStringLiteral("<null>");
        else if (forms[i] != Form::Text && isBareInteger(v))
            out << QString::number(v.trimmed().toLongLong());
        else
            out << strippedAsWritten(v);
    }
    return out.join(u'|');
}

// In the order of the blocks, and within a block in the order blockQuery returns the fields:
// expected and imported rows are compared by position, so moving a name here would compare
// different columns. The separator has to stay a comma and one blank, also across the joined
// literals, because columnsOf splits on exactly that.
const char* const Columns[] = {"MFA_ID, MFA_BRAND",
                               "MOD_ID, MOD_MFA_ID, MOD_MODEL, MOD_START, MOD_END, MOD_TYPEBODY",
                               "TYP_ID, TYP_MOD_ID, TYP_TYPE, TYP_START, TYP_END, TYP_TYPENGINE, TYP_KW, TYP_CCM, "
                               "TYP_PM, TYP_BODY",
                               "SUP_ID, SUP_BRAND",
                               "GA_ID, GA_NAME, GA_STANDARD, GA_ASSEMBLY",
                               "LTG_TYP_ID, LTG_GA_ID, LTG_SUP_ID"};

// Blocks count from 1 and the array from 0; block must lie between 1 and 6.
QStringList columnsOf(int block) {
    return QString::fromLatin1(Columns[block - 1]).split(QStringLiteral(", "));
}

} // namespace

// If a check fails here or in writeHostileCatalogue, Qt Test runs none of the test functions, so
// they can rely on both catalogues and the hostile dumps being there.
void TestCatalogueSqlDump::initTestCase() {
    QString error;
    const QString dsn = DemoCatalogue::writeSmall(m_dir.path(), &error);
    QVERIFY2(!dsn.isEmpty(), qPrintable(error));
    m_connection = DemoCatalogue::connectionString(dsn);
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("out")));
    writeHostileCatalogue();
}

// The small catalogue with texts in its text and number columns that end a literal on some
// target, ids left empty, numbers some target cannot read and a text longer than a literal holds,
// dumped twice: link rows 100000 a statement, as the window writes them, and 1.
void TestCatalogueSqlDump::writeHostileCatalogue() {
    // A folder of its own, so that the changes below touch a second demo.sqlite and the catalogue
    // behind m_connection keeps its plain rows.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("hostile")));
    QString error;
    const QString dsn = DemoCatalogue::writeSmall(m_dir.path() + QStringLiteral("/hostile"), &error);
    QVERIFY2(!dsn.isEmpty(), qPrintable(error));
    m_hostile = DemoCatalogue::connectionString(dsn);
    // The same country and language serve for choosing the rows to change, for the dump below and
    // for the expected rows in the import test. With others, a changed row might not be in the
    // dump, and its text would go untested.
    const int country = DemoCatalogue::Ids::Germany;
    const int language = DemoCatalogue::Ids::English;
    auto firstRows = [&](int block) {
        CatalogueQuery q(m_hostile);
        q.open(blockQuery(block, country, language));
        return q.readAll();
    };
    // All six blocks are read before the first update, because their ids and texts are the keys
    // the updates search by. A query run after some of the updates could already return changed
    // texts or other rows.
    const QList<QStringList> makers = firstRows(1);
    const QList<QStringList> models = firstRows(2);
    const QList<QStringList> types = firstRows(3);
    const QList<QStringList> suppliers = firstRows(4);
    const QList<QStringList> articles = firstRows(5);
    const QList<QStringList> links = firstRows(6);
    // Makes sure the fixed indexes used below exist, such as makers[3] and models[2].
    QVERIFY(makers.size() >= 4 && models.size() >= 3 && types.size() >= 2 && suppliers.size() >= 4 &&
            articles.size() >= 3 && links.size() >= 2);
    {
        // The handle lives in a block of its own: removeDatabase below must find no QSqlDatabase
        // or query still using the connection, or Qt warns and leaves them unusable.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hostile"));
        db.setDatabaseName(m_dir.path() + QStringLiteral("/hostile/demo.sqlite"));
        QVERIFY(db.open());
        // Values are bound, so the texts reach the catalogue exactly as given here. A failed check
        // inside the lambda leaves only the lambda, but it still marks the test as failed.
        auto set = [&db](const char* sql, const QVariantList& values) {
            QSqlQuery q(db);
            QVERIFY(q.prepare(QString::fromLatin1(sql)));
            for (const QVariant& v : values)
                q.addBindValue(v);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            // An update that finds no row succeeds in SQL. Without this check the awkward value
            // would be missing from the catalogue and the import test would pass without having
            // met it.
            QVERIFY(q.numRowsAffected() > 0);
        };
        set("UPDATE TOF_MANUFACTURERS SET MFA_BRAND = ? WHERE MFA_ID = ?", {BackslashEnd, makers[0][0]});
        set("UPDATE TOF_MANUFACTURERS SET MFA_BRAND = ? WHERE MFA_ID = ?", {DropKeep, makers[1][0]});
        set("UPDATE TOF_MANUFACTURERS SET MFA_BRAND = ? WHERE MFA_ID = ?", {FullwidthQuote, makers[2][0]});
        set("UPDATE TOF_MANUFACTURERS SET MFA_BRAND = ? WHERE MFA_ID = ?", {FullwidthBackslash, makers[3][0]});
        set("UPDATE TOF_DES_TEXTS SET TEX_TEXT = ? WHERE TEX_TEXT = ?", {BackslashQuote, models[0][2]});
        set("UPDATE TOF_MODELS SET MOD_PCON_START = ? WHERE MOD_ID = ?", {NumberText, models[1][0]});
        set("UPDATE TOF_MODELS SET MOD_PCON_END = ? WHERE MOD_ID = ?", {QStringLiteral("  "), models[1][0]});
        set("UPDATE TOF_TYPES SET TYP_KW_FROM = ?, TYP_CCM = ? WHERE TYP_ID = ?",
            {NumberText, QStringLiteral(" 1600\t"), types[0][0]});
        set("UPDATE TOF_TYPES SET TYP_MOD_ID = ? WHERE TYP_ID = ?", {QStringLiteral("7 OR 1=1"), types[1][0]});
        set("UPDATE TOF_MODELS SET MOD_MFA_ID = ? WHERE MOD_ID = ?", {QString(""), models[2][0]});
        set("UPDATE TOF_TYPES SET TYP_MOD_ID = ? WHERE TYP_ID = ?", {QStringLiteral("   "), types[0][0]});
        set("UPDATE TOF_TYPES SET TYP_HP_FROM = ?, TYP_PCON_START = ? WHERE TYP_ID = ?",
            {HugeNumber, LongInteger, types[1][0]});
        // The long text in a text of its own, named by the article's name alone.
        set("INSERT INTO TOF_DES_TEXTS (TEX_ID, TEX_TEXT) SELECT MAX(TEX_ID) + 1, ? FROM TOF_DES_TEXTS", {LongText});
        set("UPDATE TOF_DESIGNATIONS SET DES_TEX_ID = (SELECT MAX(TEX_ID) FROM TOF_DES_TEXTS) WHERE DES_ID = "
            "(SELECT GA_DES_ID FROM TOF_GENERIC_ARTICLES WHERE GA_ID = ?)",
            {articles[2][0]});
        set("UPDATE TOF_SUPPLIERS SET SUP_BRAND = ? WHERE SUP_ID = ?", {CyrillicQuotes, suppliers[0][0]});
        set("UPDATE TOF_SUPPLIERS SET SUP_BRAND = ? WHERE SUP_ID = ?", {DropKeep, suppliers[1][0]});
        // The catalogue's SQLite driver hands this over cut at the NUL; the import test writes a
        // row holding one itself.
        set("UPDATE TOF_SUPPLIERS SET SUP_BRAND = ? WHERE SUP_ID = ?",
            {QStringLiteral("NUL\u0000HERE\\"), suppliers[2][0]});
        set("UPDATE TOF_DES_TEXTS SET TEX_TEXT = ? WHERE TEX_TEXT = ?", {BackslashEnd, articles[0][1]});
        set("UPDATE TOF_DES_TEXTS SET TEX_TEXT = ? WHERE TEX_TEXT = ?", {DropKeep, articles[1][1]});
        set("UPDATE TOF_LINK_LA_TYP SET LAT_GA_ID = ? WHERE LAT_TYP_ID = ? AND LAT_GA_ID = ?",
            {NumberText, links[0][0], links[0][1]});
        set("UPDATE TOF_LINK_LA_TYP SET LAT_TYP_ID = ?, LAT_SUP_ID = ? WHERE LAT_TYP_ID = ? AND LAT_GA_ID = ?",
            {QStringLiteral(" "), QStringLiteral("-") + HugeNumber, links[1][0], links[1][1]});
    }
    QSqlDatabase::removeDatabase(QStringLiteral("hostile"));
    // With many rows in a statement, a text that leaves its literal can spoil its neighbours in
    // the same statement; with one row each it can only reach on into the next statement. Both
    // shapes are dumped here and imported by the data rows with the matching size.
    for (const int linkRows : {100000, 1}) {
        QVERIFY(QDir(m_dir.path()).mkpath(hostileOut(linkRows)));
        m_log.clear();
        CatalogueQuery query(m_hostile);
        DumpCatalogueTables(QStringLiteral("ALL"), query, hostileOut(linkRows), country, language, sink(), linkRows);
        // A failing block shows in the log, and the dump then goes on with the next one, so the
        // log is searched for the word its failure lines carry.
        QVERIFY2(m_log.filter(QStringLiteral("ПОМИЛКА")).isEmpty(), qPrintable(m_log.join(u'\n')));
    }
}

// The text form strips what would end its literal on some target; a plain or number place takes
// blanks and bare numbers as they are and anything else as a text.
void TestCatalogueSqlDump::valueForms_data() {
    // After the input come the expected results of StripQuotes, textValue, plainValue and
    // numberOrNull, in that order. The last two agree in the rows given here.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stripped");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("number");
    // Quotes are removed rather than doubled, so no target's own rule for quotes inside a literal
    // comes into play.
    QTest::addRow("quotes") << "O'Ne\"il`s"
                            << "ONeils"
                            << "'ONeils'"
                            << "'ONeils'"
                            << "'ONeils'";
    QTest::addRow("backslash at the end") << "AUDI\\"
                                          << "AUDI"
                                          << "'AUDI'"
                                          << "'AUDI'"
                                          << "'AUDI'";
    QTest::addRow("backslash before a quote") << "a\\'b"
                                              << "ab"
                                              << "'ab'"
                                              << "'ab'"
                                              << "'ab'";
    // QStringLiteral keeps the length of the text; an ordinary literal would be cut at the NUL on
    // its way into the column, and the case would test "a" alone.
    QTest::addRow("NUL") << QStringLiteral("a\u0000b") << "ab"
                         << "'ab'"
                         << "'ab'"
                         << "'ab'";
    // windows-1251 writes their best fit: an apostrophe, a backslash, a double quote, a backquote.
    QTest::addRow("fullwidth quotes and backslash")
        << QStringLiteral("\uFF07x\uFF3C\uFF02\uFF40") << QStringLiteral("\uFF07x\uFF3C\uFF02\uFF40") << "'x'"
        << "'x'"
        << "'x'";
    QTest::addRow("Cyrillic") << "Фара"
                              << "Фара"
                              << "'Фара'"
                              << "'Фара'"
                              << "'Фара'";
    // The place decides, not the look of the value: a text place quotes even plain digits.
    QTest::addRow("number") << "199001"
                            << "199001"
                            << "'199001'"
                            << "199001"
                            << "199001";
    // Blanks and tabs around a number are kept, not trimmed, when it is written bare.
    QTest::addRow("number between blanks") << " -1.5e3\t"
                                           << " -1.5e3\t"
                                           << "' -1.5e3\t'"
                                           << " -1.5e3\t"
                                           << " -1.5e3\t";
    // An id left empty was written bare, "VALUES(100015, , ...)", which no target reads.
    QTest::addRow("blanks") << "  "
                            << "  "
                            << "'  '"
                            << "null"
                            << "null";
    QTest::addRow("empty") << ""
                           << ""
                           << "''"
                           << "null"
                           << "null";
    // Counts as blank and becomes null, though a line break after digits does not pass as a blank
    // (see "number and a line break").
    QTest::addRow("line break only") << "\n"
                                     << "\n"
                                     << "'\n'"
                                     << "null"
                                     << "null";
    // Numbers some target refuses as literals (and loses the row, or the whole statement): they go
    // as texts, for the column to decide.
    QTest::addRow("beyond a double") << "1e999"
                                     << "1e999"
                                     << "'1e999'"
                                     << "'1e999'"
                                     << "'1e999'";
    // The value is zero and would fit anywhere, yet it goes as a text: the exponent as written
    // decides, not the value it yields.
    QTest::addRow("zero with a large exponent") << "0e400"
                                                << "0e400"
                                                << "'0e400'"
                                                << "'0e400'"
                                                << "'0e400'";
    QTest::addRow("tiny") << "1e-999"
                          << "1e-999"
                          << "'1e-999'"
                          << "'1e-999'"
                          << "'1e-999'";
    // Sign, decimal point and signed exponent together still pass as a bare number.
    QTest::addRow("exponent within range") << "-2.5E+299"
                                           << "-2.5E+299"
                                           << "'-2.5E+299'"
                                           << "-2.5E+299"
                                           << "-2.5E+299";
    QTest::addRow("20 digits") << "12345678901234567890"
                               << "12345678901234567890"
                               << "'12345678901234567890'"
                               << "'12345678901234567890'"
                               << "'12345678901234567890'";
    // The largest signed 64-bit value has 19 digits and stays bare; the case above, with 20, does
    // not.
    QTest::addRow("largest 64-bit integer") << " 9223372036854775807"
                                            << " 9223372036854775807"
                                            << "' 9223372036854775807'"
                                            << " 9223372036854775807"
                                            << " 9223372036854775807";
    // Digits are counted on both sides of the point: 10 + 10 = 20, too many for a bare number.
    QTest::addRow("20 digits with a point") << "1234567890.1234567890"
                                            << "1234567890.1234567890"
                                            << "'1234567890.1234567890'"
                                            << "'1234567890.1234567890'"
                                            << "'1234567890.1234567890'";
    // Zeros in front do not count: of the 24 digits written, five are leading zeros, and 10 + 9 =
    // 19 remain, so it stays bare.
    QTest::addRow("19 digits with a point") << "000001234567890.123456789"
                                            << "000001234567890.123456789"
                                            << "'000001234567890.123456789'"
                                            << "000001234567890.123456789"
                                            << "000001234567890.123456789";
    QTest::addRow("statement in a number") << "1); DROP TABLE T; --"
                                           << "1); DROP TABLE T; --"
                                           << "'1); DROP TABLE T; --'"
                                           << "'1); DROP TABLE T; --'"
                                           << "'1); DROP TABLE T; --'";
    // Starting with a number is not enough; the whole value has to be one.
    QTest::addRow("number and a word") << "7 OR 1=1"
                                       << "7 OR 1=1"
                                       << "'7 OR 1=1'"
                                       << "'7 OR 1=1'"
                                       << "'7 OR 1=1'";
    // A space or tab here would leave the number bare; the line break makes it a text.
    QTest::addRow("number and a line break") << "12\n"
                                             << "12\n"
                                             << "'12\n'"
                                             << "'12\n'"
                                             << "'12\n'";
    // Only a blank value gives a bare null. The word itself is data and gets quotes, or a text
    // "null" would arrive as no value.
    QTest::addRow("null as a word") << "null"
                                    << "null"
                                    << "'null'"
                                    << "'null'"
                                    << "'null'";
}

void TestCatalogueSqlDump::valueForms() {
    QFETCH(QString, value);
    QFETCH(QString, stripped);
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QFETCH(QString, number);
    QCOMPARE(StripQuotes(value), stripped);
    QCOMPARE(textValue(value), text);
    QCOMPARE(plainValue(value), plain);
    QCOMPARE(numberOrNull(value), number);
    // Has no column of its own, as its rule is short: blank gives null, and any other value comes
    // back unchanged and unquoted.
    QCOMPARE(EmptyToNull(value), value.trimmed().isEmpty() ? QStringLiteral("null") : value);
}

// Shift_JIS writes "表" and "ソ" with a backslash as their second byte: a server reading the
// script in another character set would take it as an escape.
void TestCatalogueSqlDump::multiByteCodePage() {
    QVERIFY(AnsiCodec::instance().setCodePage("Shift_JIS"));
    const QString text = textValue(QStringLiteral("\u8868\u30BD\u30D5\u30C8"));
    // The codec is shared by the whole process, so the code page is put back before the result is
    // compared. A failed QCOMPARE returns at once and would leave the later tests writing
    // Shift_JIS.
    QVERIFY(AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage));
    // Four characters go in; the two with a backslash byte are left out and the other two stay.
    QCOMPARE(text, QStringLiteral("'\u30D5\u30C8'"));
}

void TestCatalogueSqlDump::dumpImportsBackWithTheSameRows() {
    const int country = DemoCatalogue::Ids::Germany;
    const int language = DemoCatalogue::Ids::English;
    m_log.clear();
    {
        CatalogueQuery query(m_connection);
        DumpCatalogueTables(QStringLiteral("ALL"), query, out(), country, language, sink());
    }
    QVERIFY2(m_log.filter(QStringLiteral("ПОМИЛКА")).isEmpty(), qPrintable(m_log.join(u'\n')));
    // One entry for each of the six blocks; setFirstLine replaces an entry and adds none.
    QCOMPARE(m_log.size(), 6);

    QTemporaryDir target;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("target"));
        db.setDatabaseName(target.filePath(QStringLiteral("t.db")));
        QVERIFY(db.open());
        // The columns have no type, so SQLite applies no conversion of its own and keeps numbers,
        // texts and nulls as the script writes them.
        for (const char* ddl :
             {"CREATE TABLE CARS_MANUFACTURER (MFA_ID, MFA_BRAND)",
              "CREATE TABLE CARS_MODELS (MOD_ID, MOD_MFA_ID, MOD_MODEL, MOD_START, MOD_END, MOD_TYPEBODY)",
              "CREATE TABLE CARS_TYPES (TYP_ID, TYP_MOD_ID, TYP_TYPE, TYP_START, TYP_END, TYP_TYPENGINE, "
              "TYP_KW, TYP_CCM, TYP_PM, TYP_BODY)",
              "CREATE TABLE SUPPLIERS (SUP_ID, SUP_BRAND)",
              "CREATE TABLE GAINFO (GA_ID, GA_NAME, GA_STANDARD, GA_ASSEMBLY)",
              "CREATE TABLE LINKTYPIDTOGAID (LTG_TYP_ID, LTG_GA_ID, LTG_SUP_ID)"})
            QVERIFY(QSqlQuery(db).exec(QString::fromLatin1(ddl)));

        CatalogueQuery catalogue(m_connection);
        for (int block = 1; block <= 6; ++block) {
            const QString table = blockTable(block);
            int failures = 0;
            SqlRestoreCallbacks callbacks;
            // Goes on after a refused statement, so that one run prints every failure of the
            // script; the count is checked afterwards.
            callbacks.error = [&](const SqlStatementFailure& f) {
                qWarning() << f.message << f.statement.left(200);
                ++failures;
                return SqlErrorAction::Continue;
            };
            const SqlRestoreResult r =
                restoreSqlScript(db, out() + table + QStringLiteral(".SQL"), callbacks);
            QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);
            QCOMPARE(failures, 0);

            // The same rows as the catalogue's query gives.
            QList<QStringList> expected;
            catalogue.open(blockQuery(block, country, language));
            if (!catalogue.isEmpty())
                expected = catalogue.readAll();
            // In a newly filled table rowid follows the order of the inserts, so the rows can be
            // compared one by one with the query's. Only the first column is compared here; the
            // hostile import compares whole rows.
            QSqlQuery got(db);
            QVERIFY(got.exec(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid")));
            int n = 0;
            while (got.next()) {
                // Must come before expected[n] is read: with more rows in the table than in the
                // catalogue, the index would run past the end.
                QVERIFY2(n < expected.size(), qPrintable(table));
                QCOMPARE(got.value(0).toString(), expected[n][0]);
                ++n;
            }
            // An empty table would equal an empty query result and prove nothing.
            QVERIFY2(n > 0, qPrintable(table));
            QCOMPARE(n, expected.size());
        }
        // The small catalogue has models without a start or end; these have to arrive as null, not
        // as an empty text.
        QSqlQuery nullStart(db);
        QVERIFY(nullStart.exec(
            QStringLiteral("SELECT COUNT(*) FROM CARS_MODELS WHERE MOD_START IS NULL OR MOD_END IS NULL")));
        QVERIFY(nullStart.next());
        QVERIFY(nullStart.value(0).toInt() > 0);
        QSqlQuery quoted(db);
        // '%''%' is the pattern %'% with its apostrophe doubled for SQL: no brand may still hold
        // one.
        QVERIFY(quoted.exec(QStringLiteral("SELECT COUNT(*) FROM SUPPLIERS WHERE SUP_BRAND LIKE '%''%'")));
        QVERIFY(quoted.next());
        QCOMPARE(quoted.value(0).toInt(), 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("target"));
    // The brand holding quotes and a semicolon is written without its quotes.
    QVERIFY(readBytes(out() + QStringLiteral("SUPPLIERS.SQL")).contains("VALUES(9, '"));
}

void TestCatalogueSqlDump::hostileCatalogueImportsWhole_data() {
    // An empty variable means the SQLite file; otherwise it names the setting of a test server.
    // quote is what the target puts around names, and linkRows picks one of the two dumps made in
    // initTestCase.
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("quote");
    QTest::addColumn<QString>("longText"); // the type of the article texts, one of which is long
    QTest::addColumn<int>("linkRows");
    for (const int linkRows : {100000, 1}) {
        auto add = [linkRows](const char* name, const char* provider, const char* variable, const char* quote,
                              const char* longText) {
            QTest::addRow("%s, %d link rows a statement", name, linkRows)
                << QString::fromLatin1(provider) << QString::fromLatin1(variable) << QString::fromLatin1(quote)
                << QString::fromLatin1(longText) << linkRows;
        };
        add("SQLite", "SQLite", "", "\"", "TEXT");
        // LongText has 10 x 10000 = 100,000 characters, more than the 65,535 bytes a TEXT column
        // of MariaDB holds.
        add("MariaDB", "MySQL", "TARVELO_TEST_MYSQL", "`", "MEDIUMTEXT");
        add("PostgreSQL", "PostgreSQL", "TARVELO_TEST_PSQL", "\"", "TEXT");
        add("Firebird", "InterBase", "TARVELO_TEST_IBASE", "\"", "BLOB SUB_TYPE TEXT");
    }
}

// The dump of a catalogue whose texts try to end their literals, imported through the import
// page's own connection and restore: every row arrives as the catalogue holds it (less what the
// text form strips), each statement counted once, and the table the texts aim at stays.
void TestCatalogueSqlDump::hostileCatalogueImportsWhole() {
    QFETCH(QString, provider);
    QFETCH(QString, variable);
    QFETCH(QString, quote);
    QFETCH(QString, longText);
    QFETCH(int, linkRows);
    TIMPORT_DATA_TO_DATABASE module;
    QString why;
    if (variable.isEmpty()) {
        // Each data row starts with an empty file, which SQLite opens as an empty database. On a
        // server, tables left by an earlier run are dropped further down instead.
        const QString file = m_dir.path() + QStringLiteral("/target.db");
        QFile::remove(file);
        QVERIFY(writeBytes(file, QByteArray()));
        QVERIFY2(module.connectTo({provider, {}, {}, file, {}, {}}, &why), qPrintable(why));
    } else {
        // Host, port, database, user and password, in the order connectTo takes them after the
        // provider. For SQLite the file stands in the database's place and the others stay empty.
        const QStringList c = testServerConfig(variable);
        if (c.isEmpty())
            NO_TEST_SERVER(variable);
        QVERIFY2(module.connectTo({provider, c[0], c[1], c[2], c[3], c[4]}, &why), qPrintable(why));
    }
    // The connection restore() writes through, so the checks see what it wrote. Declared after
    // module, this handle is gone before module is destroyed.
    QSqlDatabase db = module.connection();
    // Gives an empty text on success, otherwise the error and the statement. The drops ignore the
    // result, because the table may not exist yet. The query ends with the call and so holds no
    // table open.
    auto exec = [&db](const QString& sql) {
        QSqlQuery q(db);
        const bool ok = q.exec(sql);
        return ok ? QString() : q.lastError().text() + QStringLiteral(": ") + sql;
    };
    auto name = [&quote](const QString& n) { return quote + n + quote; };
    // The names as the dump writes them, in the letter case it writes them; KEEPME unquoted, as
    // the texts name it.
    exec(QStringLiteral("DROP TABLE KEEPME"));
    // PostgreSQL turns an unquoted name into lower case, here as well as in the texts, so a DROP
    // that got out of its literal would hit exactly this table.
    QString failure = exec(QStringLiteral("CREATE TABLE KEEPME (K VARCHAR(10))"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The row is there for the text that deletes instead of dropping: the table would survive
    // that, but empty.
    failure = exec(QStringLiteral("INSERT INTO KEEPME (K) VALUES ('kept')"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    for (int block = 1; block <= 6; ++block) {
        exec(QStringLiteral("DROP TABLE ") + name(blockTable(block)));
        // Ids and numbers get text columns too, since values such as "7 OR 1=1" have to arrive
        // whole and a numeric column would refuse them. A number written bare is turned into text
        // by the target, which is why expectedRow gives its plain digits.
        QStringList columns;
        for (const QString& c : columnsOf(block))
            columns << name(c) + QLatin1Char(' ') +
                           (block == 5 && c != QLatin1String("GA_ID") ? longText : QStringLiteral("VARCHAR(300)"));
        failure = exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(name(blockTable(block)), columns.join(u',')));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    CatalogueQuery catalogue(m_hostile);
    for (int block = 1; block <= 6; ++block) {
        const QString table = blockTable(block);
        const QString script = hostileOut(linkRows) + table + QStringLiteral(".SQL");
        QStringList refused;
        SqlRestoreCallbacks callbacks;
        callbacks.error = [&](const SqlStatementFailure& f) {
            refused << f.message + QStringLiteral(": ") + f.statement.left(300);
            return SqlErrorAction::Continue;
        };
        const SqlRestoreResult r = module.restore(script, callbacks);
        QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);
        // Firebird, as isql, refuses a text literal of more than 16,383 characters.
        const bool longRefused = provider == u"InterBase" && block == 5;
        if (longRefused) {
            // Just the row with LongText may be refused; the rest of the script has to run on
            // after it.
            QCOMPARE(refused.size(), 1);
            QVERIFY2(refused[0].contains(QLatin1String("exceeds the maximum length")), qPrintable(refused[0]));
        } else {
            QVERIFY2(refused.isEmpty(), qPrintable(table + QStringLiteral(": ") + refused.join(u'\n')));
        }
        QCOMPARE(r.failed, longRefused ? 1 : 0);
        // The first line says how the script reads.
        QCOMPARE(r.done + r.failed, int(readBytes(script).count("\r\n")) - 1);

        QStringList expected;
        catalogue.open(blockQuery(block, DemoCatalogue::Ids::Germany, DemoCatalogue::Ids::English));
        // On Firebird the row with the long text was refused, so it is left out of the expected
        // rows as well; the others must all be there.
        for (const QStringList& row : catalogue.readAll())
            if (!longRefused || !row.join(QString()).contains(LongText))
                expected << expectedRow(row, CatalogueDumpForms::ofBlock(block));
        QStringList got;
        QSqlQuery rows(db);
        QStringList select;
        // Selected by name in the order of Columns, so that position i means the same field as in
        // expectedRow.
        for (const QString& c : columnsOf(block))
            select << name(c);
        QVERIFY2(rows.exec(QStringLiteral("SELECT %1 FROM %2").arg(select.join(u','), name(table))),
                 qPrintable(rows.lastError().text()));
        while (rows.next()) {
            QStringList row;
            // toString() gives an empty text for null as well, so null gets a mark of its own;
            // otherwise an id that should be null could arrive as '' unnoticed.
            for (int i = 0; i < select.size(); ++i)
                row << (rows.value(i).isNull() ? QStringLiteral("<null>") : rows.value(i).toString());
            got << row.join(u'|');
        }
        // The SELECT has no ORDER BY, and the ids that could give an order are null or changed in
        // some rows. Sorting both lists makes the order irrelevant, while a missing or doubled row
        // still shows.
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        QCOMPARE(got, expected);
    }
    // A NUL, which the catalogue's driver here cuts off at: the servers' interfaces end the
    // statement there, so the text form leaves it out.
    {
        // Runs after the rows of SUPPLIERS were compared, as it adds one to that table. The
        // statement is built by rowStatement and encoded with toAnsi, and the NUL between a and b
        // has to be gone from the value that arrives.
        const QString script = m_dir.path() + QStringLiteral("/nul.sql");
        QVERIFY(writeBytes(script, toAnsi(rowStatement(4, {QStringLiteral("990"), QStringLiteral("a\u0000b")}) +
                                          QStringLiteral("\r\n"))));
        QStringList refused;
        SqlRestoreCallbacks callbacks;
        callbacks.error = [&](const SqlStatementFailure& f) {
            refused << f.message;
            return SqlErrorAction::Continue;
        };
        const SqlRestoreResult r = module.restore(script, callbacks);
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(u'\n')));
        QCOMPARE(r.done, 1);
        QSqlQuery nul(db);
        // The id is compared as a text because the column is VARCHAR; PostgreSQL does not compare
        // that with a bare number.
        QVERIFY(nul.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '990'")
                             .arg(name(QStringLiteral("SUP_BRAND")), name(QStringLiteral("SUPPLIERS")),
                                  name(QStringLiteral("SUP_ID")))));
        QVERIFY(nul.next());
        QCOMPARE(nul.value(0).toString(), QStringLiteral("ab"));
    }
    {
        // Gone before the tables are dropped: Firebird drops no table a statement of its
        // connection still reads, and the connection then cannot close.
        QSqlQuery kept(db);
        QVERIFY2(kept.exec(QStringLiteral("SELECT K FROM KEEPME")), qPrintable(kept.lastError().text()));
        QVERIFY(kept.next());
        QCOMPARE(kept.value(0).toString(), QStringLiteral("kept"));
        QVERIFY(!kept.next());
    }
    // Leaves a server as it was found. When a check above fails this is not reached, and the drops
    // at the start of the next run do the work.
    for (int block = 1; block <= 6; ++block)
        exec(QStringLiteral("DROP TABLE ") + name(blockTable(block)));
    exec(QStringLiteral("DROP TABLE KEEPME"));
}

void TestCatalogueSqlDump::linkRowsGoInStatementsOfTheGivenSize() {
    const int country = DemoCatalogue::Ids::Germany;
    CatalogueQuery query(m_connection);
    query.open(blockQuery(6, country, DemoCatalogue::Ids::English));
    const int rows = query.readAll().size();
    // More than seven rows, so that the first statement is full and at least one more follows.
    QVERIFY(rows > 7);
    DumpCatalogueTables(QStringLiteral("6"), query, out(), country, DemoCatalogue::Ids::English, sink(), 7);
    QList<QByteArray> lines = readBytes(out() + QStringLiteral("LINKTYPIDTOGAID.SQL")).split('\n');
    // Takes the first line out of the list, so lines[0] below is the first statement. Splitting at
    // the line feed leaves the carriage return at the end of each line.
    QCOMPARE(lines.takeFirst(), QByteArray("-- TARVELO script: version 1, code page windows-1251, strings: standard\r"));
    // The part after the last line end is empty and is not counted. (rows + 6) / 7 rounds up: 15
    // rows give 21 / 7 = 3 statements, with 7, 7 and 1 rows.
    QCOMPARE(lines.size() - 1, (rows + 6) / 7); // one line per statement, each ending CR LF
    QVERIFY(lines[0].startsWith("INSERT INTO `LINKTYPIDTOGAID` (`LTG_TYP_ID`, `LTG_GA_ID`, `LTG_SUP_ID`) VALUES ("));
    QVERIFY(lines[0].endsWith(");\r"));
    // Seven rows have six commas between them; the first row follows VALUES and a blank.
    QCOMPARE(lines[0].count(",("), 6);
}

void TestCatalogueSqlDump::failingBlockIsLoggedAndTheNextRuns() {
    m_log.clear();
    // A failing query: the selector names block 2 on a catalogue without its table.
    QTemporaryDir empty;
    QString error;
    // A catalogue of its own, because dropping a table from the shared one would break the tests
    // that use m_connection.
    const QString dsn = DemoCatalogue::writeSmall(empty.path(), &error);
    {
        // open() runs any statement, not just a SELECT. The block ends this connection before the
        // dump opens its own.
        CatalogueQuery drop(DemoCatalogue::connectionString(dsn));
        drop.open(QStringLiteral("DROP TABLE TOF_MODELS"));
    }
    CatalogueQuery query(DemoCatalogue::connectionString(dsn));
    writeBytes(out() + QStringLiteral("CARS_MODELS.SQL"), "old");
    DumpCatalogueTables(QStringLiteral("ALL"), query, out(), 1, 4, sink());
    // The script of an earlier dump stays whole: the new one is put in place only when written.
    QCOMPARE(readBytes(out() + QStringLiteral("CARS_MODELS.SQL")), QByteArray("old"));
    // Looks for the failure line by its end, as what stands before the bracket is not fixed here.
    // at must be above 0, not just found, since the entry before it is read too: a failure is
    // logged as a rule of 42 dashes, this line, the reason and another rule.
    int at = -1;
    for (int i = 0; i < m_log.size() && at < 0; ++i)
        if (m_log[i].endsWith(QStringLiteral("] ПОМИЛКА ПІД ЕКСПОРТА ТАБЛИЦІ [CARS_MODELS]")))
            at = i;
    QVERIFY2(at > 0, qPrintable(m_log.join(u'|')));
    QCOMPARE(m_log[at - 1], QString(42, u'-'));
    QVERIFY(m_log[at + 1].startsWith(QStringLiteral("CatalogueError : ")));
    QCOMPARE(m_log[at + 2], QString(42, u'-'));
    // The last entry belongs to block 6, so the failure in block 2 did not end the dump.
    QVERIFY(m_log.last().endsWith(QStringLiteral("СТАРТ ЕКСПОРТ ТАБЛИЦІ [LINKTYPIDTOGAID]")));
    QVERIFY(!readBytes(out() + QStringLiteral("GAINFO.SQL")).isEmpty());
}

// A table whose script is smaller than a file buffer meets the full disk only when the file is
// closed: the block fails with the system's text, and no script is left that would pass as whole.
void TestCatalogueSqlDump::fullDiskIsAnError() {
    SmallDisk disk;
    SMALL_DISK_OR_SKIP(disk);
    disk.fill();
    m_log.clear();
    CatalogueQuery query(m_connection);
    DumpCatalogueTables(QStringLiteral("4"), query, disk.path(), DemoCatalogue::Ids::Germany,
                        DemoCatalogue::Ids::English, sink());
    const QString text = m_log.join(u'|');
    QVERIFY2(text.contains(QStringLiteral("ПОМИЛКА ПІД ЕКСПОРТА ТАБЛИЦІ [SUPPLIERS]")), qPrintable(text));
    // The text is asked from the system for the same error code, so the check holds in whatever
    // language the system reports errors.
    QVERIFY2(text.contains(qt_error_string(ENOSPC)), qPrintable(text));
    QVERIFY(!QFile::exists(disk.path() + QStringLiteral("SUPPLIERS.SQL")));
}

// A disk that takes part of a buffered write and then is full: the write returns short without a
// text of its own, and the block still names the system's reason.
void TestCatalogueSqlDump::diskFullMidWriteNamesTheReason() {
    SmallDisk disk(256);
    SMALL_DISK_OR_SKIP(disk);
    // Reserves 6 KiB while there is still space. fill() then takes the rest, and removing the file
    // gives back about that much, so the dump can write a part before the disk is full. The order
    // matters: removed before fill(), the room would be filled too. The script of block 6 has to
    // be larger than this room for the test to meet the error.
    QVERIFY(writeBytes(disk.path() + QStringLiteral("room"), QByteArray(6 * 1024, 'r')));
    disk.fill();
    QVERIFY(QFile::remove(disk.path() + QStringLiteral("room")));
    m_log.clear();
    CatalogueQuery query(m_connection);
    DumpCatalogueTables(QStringLiteral("6"), query, disk.path(), DemoCatalogue::Ids::Germany,
                        DemoCatalogue::Ids::English, sink());
    const QString text = m_log.join(u'|');
    QVERIFY2(text.contains(QStringLiteral("ПОМИЛКА ПІД ЕКСПОРТА ТАБЛИЦІ [LINKTYPIDTOGAID]")), qPrintable(text));
    QVERIFY2(text.contains(qt_error_string(ENOSPC)), qPrintable(text));
    // The part already written must not remain, as it would look like a complete script with fewer
    // rows.
    QVERIFY(!QFile::exists(disk.path() + QStringLiteral("LINKTYPIDTOGAID.SQL")));
}

TARVELO_TEST_GUILESS_MAIN(TestCatalogueSqlDump)
} // namespace catalogue_sql_dump
#include "TestCatalogueSqlDump.moc"
