/*
 * Runs the used-parts table export against a small SQLite catalogue and compares the files it
 * writes byte for byte with expected CSV text. initTestCase adds rows to that catalogue once, and
 * the tests then share it. Each test starts from defaults(), changes a few options, runs
 * EbayTableUsedParts::run through a run fixture and reads the files back. The tests for several
 * readers go through runWith or a similar lambda, which put a FailingSession under the run; a run
 * with one reader, or one that is not stopped, then serves as the reference for the others. One
 * test leaves the export aside and checks the SQLite query plan of the vehicle look-up.
 */
#include "DemoCatalogueFixture.h"
#include "EbayFixture.h"
#include "EbayRunFixture.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueDialect.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueSession.h"
#include "ebay/EbayLog.h"
#include "ebay/EbayTableUsedParts.h"
#include "ebay/EbayVehicleWindow.h"
#include "platform/AnsiCodec.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <functional>

namespace ebay_used_parts {

using Form = EbayUsedPartsOptions::Form;

namespace {

const EbayBrand Bosch{10, QStringLiteral("BOSCH")};
// The quotes, semicolon and blanks are there to strain the file name: shapes() expects this
// brand's file to carry SAYHILTD, the letters alone in upper case.
const EbayBrand SayHi{12, QStringLiteral("Say \"Hi\"; Ltd")};
const EbayBrand Mann{13, QStringLiteral("MANN")};
// 3,200 articles (10000 to 13199), enough for several windows of look-ups.
const EbayBrand Bulk{14, QStringLiteral("BULK")};
// Also a bound in the checks: a complete run must give more lines than this, and a run that failed
// or was stopped must give fewer.
constexpr int BulkArticles = 3200;

// Russia in English, BOSCH (articles 100 and 101 with vehicles) and "Say "Hi"; Ltd" (103 without),
// the page's defaults: k-types as XML with their notes, one line feed between entries.
EbayUsedPartsOptions defaults() {
    // What is not set here keeps the initialisers of EbayUsedPartsOptions, and the first row of
    // shapes_data depends on them: k-types as XML, notes on, and a line for an article without
    // vehicles. A test that needs another form has to set it itself.
    EbayUsedPartsOptions o;
    o.selection.country = EbayFixture::Russia;
    o.selection.brands = {Bosch, SayHi};
    o.selection.tradeGroups.items = 6;
    o.selection.partsGroups.items = 2;
    o.carBrands.items = 3;
    o.lineLimit = QStringLiteral("10000");
    EbayArticleOptions& a = o.article;
    a.language = EbayFixture::English;
    a.country = EbayFixture::Russia;
    // These join several values in one cell. columnsAroundTheVehicles shows the effect: two cross
    // numbers come out as "2101-1012005, W 914/2".
    a.replacementSeparator = a.crossSeparator = a.criteriaSeparator = QStringLiteral(", ");
    a.templateCarRows = QStringLiteral("100");
    a.noteNameValue = QStringLiteral(" | ");
    o.title.order = {QStringLiteral("NAMEOFPARTS")};
    // The cap is kept as text, as typed in an edit, so vehicleCap can also try a value that is no
    // number. Whether it applies at all is a separate option, capCars.
    o.carCap = QStringLiteral("100");
    // The comma is used for k-types only when kTypeSeparatorText is set as well. Without it the
    // entries are parted by a line feed, which is why some tests below expect "1001\n1002\n1003"
    // and others "1001,1002".
    o.kTypeSeparator = o.vehicleSeparator = QStringLiteral(",");
    o.kTypeBlock = o.vehicleBlock = QStringLiteral("ItemCompatibilityList");
    // Stands between an entry and its note in the list forms, as in "1004::Length | ...". The XML
    // and column forms give the note an element or a column of its own.
    o.kTypeBeforeNote = o.vehicleBeforeNote = QStringLiteral("::");
    o.fieldSeparator = QStringLiteral(" | ");
    o.skuHeader = QStringLiteral("SKU");
    o.itemIdHeader = QStringLiteral("ItemID");
    o.brandIdHeader = QStringLiteral("BrandID");
    o.brandHeader = QStringLiteral("Part Manufacturer");
    o.tradeNumberHeader = QStringLiteral("Part Manufacturer Number");
    o.eanHeader = QStringLiteral("UPC");
    o.titleHeader = QStringLiteral("Title");
    o.kTypeHeader = QStringLiteral("KType");
    o.makeHeader = QStringLiteral("Make");
    o.modelHeader = QStringLiteral("Model");
    o.variantHeader = QStringLiteral("Variant");
    o.bodyHeader = QStringLiteral("BodyStyle");
    o.typeHeader = QStringLiteral("Type");
    o.yearFromHeader = QStringLiteral("Year From");
    o.yearToHeader = QStringLiteral("Year To");
    o.engineHeader = QStringLiteral("Engine");
    o.fitmentsHeader = QStringLiteral("Fitments");
    o.parts.crossHeader = QStringLiteral("Reference OE/OEM Number");
    o.parts.criteriaHeader = QStringLiteral("CriteriaPart");
    o.images.extension = QStringLiteral("jpg");
    return o;
}

// The notes of the two linkages (name, " | ", a blank, value): article 100 on its three types, 101
// on 1004, a value holding the end of a character-data section.
const QByteArray Note100 = "Fitting position |  Front axle\n Thread |  M8";
// This is the note as the list and column forms write it, unchanged. The XML form has to break it
// up, so the XML row of shapes_data spells out its own version instead of using this constant.
const QByteArray Note101 = "Length |  x]]>y";

// Builds the expected XML cell from pairs of k-type and note. Both are put in as they are: a note
// holding "]]>" must be passed already split, and nothing here doubles quotes for the CSV cell, so
// neither value may contain one.
QByteArray kTypeXml(const QList<QPair<QByteArray, QByteArray>>& entries) {
    QByteArray out = "<ItemCompatibilityList><Type>NameValue</Type>";
    // An empty note still gives a CompatibilityNotes element with an empty section. The row
    // without notes relies on this by passing "" for each type.
    for (const auto& [typ, note] : entries)
        out += "<Compatibility><NameValueList><Name>KType</Name><Value><![CDATA[" + typ +
               "]]></Value></NameValueList><CompatibilityNotes><![CDATA[" + note +
               "]]></CompatibilityNotes></Compatibility>";
    return out + "</ItemCompatibilityList>";
}

// One row of shapes(): a change to the defaults and the two complete files it must give, header
// line included. The contents are byte arrays because the files are compared as encoded bytes,
// with escapes such as \xc7 standing for single bytes of the code page.
struct ShapeCase {
    // May be empty, which means the defaults unchanged; shapes() tests for that before calling it.
    std::function<void(EbayUsedPartsOptions&)> set;
    QByteArray bosch;
    QByteArray sayHi; // the second brand's file
};

} // namespace

namespace {

// Held as a base rather than a member because bases are built in the order they are listed, and
// before any member. The data set therefore exists when it is handed to the CatalogueSession
// constructor, and it is destroyed after that base.
struct SessionData {
    CatalogueDataSet dataSet;
};

// The window's own session, with a number of readers, whose every cursor fails a query holding
// the marker, as a catalogue failing in the middle of a run does.
class FailingSession : private SessionData, public CatalogueSession {
public:
    // The connection string and the number of readers are set in the body, once both bases exist.
    // SessionData must stay first in the list of bases, or the session would be given a data set
    // that is not yet constructed.
    FailingSession(const QString& connectionString, int readers, QString marker)
        : CatalogueSession(SessionData::dataSet), m_marker(std::move(marker)) {
        SessionData::dataSet.setConnectionString(connectionString);
        setReadersSetting(readers);
    }
    // Both this and readerCursor are wrapped, so the marked query fails alike whether it is opened
    // on a cursor of the session or on one made for a reader.
    std::unique_ptr<CatalogueCursor> cursor(CatalogueRoute route) override {
        return wrap(CatalogueSession::cursor(route));
    }
    std::unique_ptr<CatalogueCursor> readerCursor() override { return wrap(CatalogueSession::readerCursor()); }

private:
    // Passes everything on to the real cursor except open(), where the failure is raised. It takes
    // over ownership of the inner cursor.
    class Failing : public WrappedCursor {
    public:
        Failing(std::unique_ptr<CatalogueCursor> inner, const QString& marker)
            : WrappedCursor(std::move(inner)), m_marker(marker) {}
        void open(const QString& sql) override {
            // An empty marker has to be ruled out first: every string contains the empty string,
            // so without that test each query would fail in the runs that want no failure. The
            // throw comes before the query is passed on, so the database never sees it.
            if (!m_marker.isEmpty() && sql.contains(m_marker))
                throw CatalogueError(QStringLiteral("disk I/O error"), sql);
            WrappedCursor::open(sql);
        }

    private:
        // Each cursor keeps its own QString rather than a reference into the session, so it does
        // not depend on the session's member while it is in use.
        QString m_marker;
    };
    // A null cursor stays null instead of being wrapped, so the caller can still tell that it got
    // none.
    std::unique_ptr<CatalogueCursor> wrap(std::unique_ptr<CatalogueCursor> c) const {
        return c ? std::make_unique<Failing>(std::move(c), m_marker) : nullptr;
    }
    QString m_marker;
};

// What a run leaves: its end, message, files and log.
struct RunResult {
    // Starts as Failed, so a result that was never filled in cannot pass for a finished run.
    EbayRunOutcome::End end = EbayRunOutcome::End::Failed;
    QString message;
    QList<QByteArray> files;
    QStringList log;

    // Counts ends of line over all files, header lines included. Only "\r\n" counts: notes and
    // grouped k-types put a lone "\n" inside a cell, and that must not look like another line. The
    // file "SKU;Fitments\r\n\"103\";\"\"\r\n" gives 2.
    qsizetype lines() const {
        qsizetype n = 0;
        for (const QByteArray& f : files)
            n += f.count("\r\n");
        return n;
    }
};

} // namespace

// The use-of-parts-for-cars table on a small catalogue: each shape byte for byte, the cap, the
// columns around the vehicle data.
class TestEbayUsedParts : public QObject {
    Q_OBJECT

    EbayFixture m_catalogue;

    // Gives each test a run fixture of its own over the shared catalogue, with the session that
    // the program itself would open.
    EbayRunFixture fixture() { return EbayRunFixture(EbayCatalogue::ownSession(), m_catalogue.connectionString()); }

    // The table run with that many readers; the run is stopped (Yes) at that row when given.
    RunResult runWith(const EbayUsedPartsOptions& o, int readers, const QString& marker = {}, int stopAt = 0) {
        // The factory captures the number of readers and the marker by value, so it does not lean
        // on the parameters of this call. Every call of runWith gets a fresh session and a fresh
        // fixture, so two runs can be compared without one touching the other.
        EbayRunFixture f(
            [readers, marker](const QString& cs) { return std::make_unique<FailingSession>(cs, readers, marker); },
            m_catalogue.connectionString());
        int rows = 0;
        // The stop is tied to a count of handled events rather than to time, so runs with
        // different numbers of readers are stopped at the same point. Testing with == presses the
        // button just once.
        if (stopAt > 0) {
            f.display.onEvents = [&] {
                if (++rows == stopAt)
                    f.display.setStopRequested(true);
            };
            f.prompter.expect(QStringLiteral("Stop the create files"), Prompter::Answer::Yes);
        }
        // The closing summary is also a question to the prompter, so it has to be expected in
        // every run, after the stop question if there is one.
        f.prompter.expect(QStringLiteral("Files ["));
        EbayRunServices s = f.services();
        const EbayRunOutcome out = EbayTableUsedParts::run(o, f.common(), s);
        // The folder is cut out of the message, because messages of different runs are compared
        // and only the text around the folder should count. The files start empty and are added
        // below in the order f.files() lists them.
        RunResult r{out.end, QString(out.message).replace(f.folder(), QString()), {}, f.log.lines()};
        for (const QString& name : f.files())
            r.files << f.file(name);
        return r;
    }

private slots:
    // Qt Test calls this once before the first test. The rows go straight into the database file
    // of the shared catalogue, through a named connection of its own, and every later test sees
    // them.
    void initTestCase() {
        // A note value that closes a character-data section, and article 105 (MANN) fitting 150
        // types.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("used-parts"));
        db.setDatabaseName(m_catalogue.databasePath());
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Hangs a criterion on linkage 2, the one behind article 101. Its value "x]]>y" is what
        // turns up as the "Length" note in the expected files.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO TOF_LA_CRITERIA VALUES (2, 4, 'x]]>y', NULL, 1, '1111111111')")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO TOF_ARTICLES VALUES (105, 'CAP', 13, 700, '1111111111')")));
        // BULK: every seventh article without vehicles, the others on one or two types, some with a
        // second, larger linkage on a type, every third linkage with notes (one repeated).
        db.transaction();
        // The remainders overlap on purpose, giving many mixtures. For i = 1 the article has type
        // 1002 alone, for i = 2 types 1003 and 1002, and for i = 22 types 1003, 1002 and 1001.
        for (int i = 0; i < BulkArticles; ++i) {
            // Articles get five digits and linkages six, so a number in a query's text shows which
            // of the two it is. failureOrStopAhead depends on this: 12345 can only be an article
            // here, and 102346 only the linkage of article 12346.
            const int art = 10000 + i, la = 100000 + i;
            QVERIFY(
                q.exec(QStringLiteral("INSERT INTO TOF_ARTICLES VALUES (%1, 'B%1', 14, 700, '1111111111')").arg(art)));
            // No linkage at all, for 458 of the 3200 articles. They still get a line of their own
            // unless withoutCars is turned off.
            if (i % 7 == 0)
                continue;
            QVERIFY(
                q.exec(QStringLiteral("INSERT INTO TOF_LINK_ART VALUES (%1, %2, 1, '1111111111')").arg(la).arg(art)));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO TOF_LINK_LA_TYP VALUES (%1, %2, 1, 14, '1111111111')")
                               .arg(1001 + i % 4)
                               .arg(la)));
            // An even i has its first type at 1001 or 1003, never 1002, so this always adds a
            // different type on the same linkage.
            if (i % 2 == 0)
                QVERIFY(q.exec(
                    QStringLiteral("INSERT INTO TOF_LINK_LA_TYP VALUES (1002, %1, 1, 14, '1111111111')").arg(la)));
            // The second linkage has the number 200000 + i and always goes to type 1001. When i is
            // also divisible by 4 that type already hangs on the first linkage: article 10044
            // reaches 1001 through both 100044 and 200044.
            if (i % 11 == 0) {
                QVERIFY(q.exec(QStringLiteral("INSERT INTO TOF_LINK_ART VALUES (%1, %2, 1, '1111111111')")
                                   .arg(la + 100000)
                                   .arg(art)));
                QVERIFY(q.exec(QStringLiteral("INSERT INTO TOF_LINK_LA_TYP VALUES (1001, %1, 1, 14, '1111111111')")
                                   .arg(la + 100000)));
            }
            // Only the first linkage gets notes, so where two linkages lead to one type it matters
            // which of them supplies the note. The rows with order 1 and 3 are equal, with another
            // criterion between them; for i = 3 both say M3.
            if (i % 3 == 0) {
                QVERIFY(
                    q.exec(QStringLiteral("INSERT INTO TOF_LA_CRITERIA VALUES (%1, 2, 'M%2', NULL, 1, '1111111111'), "
                                          "(%1, 5, NULL, 741, 2, '1111111111'), (%1, 2, 'M%2', NULL, 3, '1111111111')")
                               .arg(la)
                               .arg(i % 5)));
            }
        }
        db.commit();
        QVERIFY(q.exec(QStringLiteral("INSERT INTO TOF_LINK_ART VALUES (3, 105, 1, '1111111111')")));
        db.transaction();
        // Inserted from 2150 down to 2001, while vehicleCap expects the k-types in rising order. A
        // list that merely followed the order of insertion would fail there.
        for (int typ = 2150; typ > 2000; --typ)
            QVERIFY(q.exec(QStringLiteral("INSERT INTO TOF_LINK_LA_TYP VALUES (%1, 3, 1, 13, '1111111111')").arg(typ)));
        db.commit();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("used-parts"));
    }
    // Qt Test calls this after every test function. The codec is one shared instance, so a code
    // page set during a run would otherwise carry over into the next test.
    void cleanup() { AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage); }

    // With car brands ticked, a list of articles finds its vehicles from the articles: led by the
    // brands' types, SQLite walked every linkage of those types for each list (a second a list on
    // the large catalogue, the table twenty times slower than without brands).
    void vehicleLinksLedByTheArticles() {
        EbayVehicleRequest r;
        r.country = 1;
        r.makers = QStringLiteral("1,2");
        QStringList ids; // a whole list, as a window asks: the planner weighs its length
        for (int i = 0; i < EbayVehicleWindow::IdsPerQuery; ++i)
            ids << QString::number(101 + i);
        // The plan is asked for the text SQLite would really be given, so the query goes through
        // the dialect conversion first.
        const QString sql = CatalogueDialect::toSqliteDialect(EbayVehicleWindow::linksQuery(r, ids.join(u',')));
        // The generated catalogue, with its indexes.
        DemoCatalogueFixture demo;
        QSqlQuery q(demo.database());
        QVERIFY(q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql));
        QStringList plan;
        // Column 3 of EXPLAIN QUERY PLAN is the readable detail of a step; the columns before it
        // are numbers that link the steps.
        while (q.next())
            plan << q.value(3).toString();
        // Needed before first() below, which must not be called on an empty list.
        QVERIFY(!plan.isEmpty());
        // The first step is the outermost loop of the join. SEARCH says that an index narrows the
        // rows, where SCAN would mean walking the whole table. On failure the whole plan is
        // printed.
        QVERIFY2(plan.first().startsWith(QStringLiteral("SEARCH TOF_LINK_ART")), qPrintable(plan.join(u'\n')));
    }

    void shapes_data() {
        QTest::addColumn<ShapeCase>("c");
        // What several forms write for article 103, which has no vehicles: the line is kept, with
        // an empty quoted cell.
        const QByteArray noVehicle = "SKU;Fitments\r\n\"103\";\"\"\r\n";
        // The empty braces leave the defaults as they are. The note of 101 shows how "]]>" is kept
        // from ending the section early: the first section ends after "x]]" and a second one opens
        // with ">y", so a parser reads "x]]>y" again.
        QTest::addRow("k-type XML with the notes of the linkages") << ShapeCase{
            {},
            "SKU;Fitments\r\n\"100\";\"" + kTypeXml({{"1001", Note100}, {"1002", Note100}, {"1003", Note100}}) +
                "\"\r\n\"101\";\"" + kTypeXml({{"1004", "Length |  x]]]]><![CDATA[>y"}}) + "\"\r\n",
            noVehicle};
        // With its only article left out, the second brand still gets a file, holding just the
        // header line.
        QTest::addRow("k-type XML without notes, no line without vehicles")
            << ShapeCase{[](EbayUsedPartsOptions& o) {
                             o.note = false;
                             o.withoutCars = false;
                         },
                         "SKU;Fitments\r\n\"100\";\"" + kTypeXml({{"1001", ""}, {"1002", ""}, {"1003", ""}}) +
                             "\"\r\n\"101\";\"" + kTypeXml({{"1004", ""}}) + "\"\r\n",
                         "SKU;Fitments\r\n"};
        // A list is plain text, so the "]]>" in the note of 101 stays as it is, unlike in the XML
        // form.
        QTest::addRow("k-type list joined by a symbol")
            << ShapeCase{[](EbayUsedPartsOptions& o) {
                             o.kTypeForm = Form::List;
                             o.kTypeSeparatorText = true;
                         },
                         "SKU;Fitments\r\n\"100\";\"1001::" + Note100 + ",1002::" + Note100 + ",1003::" + Note100 +
                             "\"\r\n\"101\";\"1004::" + Note101 + "\"\r\n",
                         noVehicle};
        // The number after the dot starts again at 1 for every article and is added even when
        // there is one row only, as in 101.1. An article without vehicles gets one row with k-type
        // 0, unquoted like the other k-types here.
        QTest::addRow("k-type rows with unique SKUs")
            << ShapeCase{[](EbayUsedPartsOptions& o) {
                             o.kTypeForm = Form::Columns;
                             o.uniqueSku = true;
                         },
                         "SKU;KType;\"Note\"\r\n\"100.1\";1001;\"" + Note100 + "\"\r\n\"100.2\";1002;\"" + Note100 +
                             "\"\r\n\"100.3\";1003;\"" + Note100 + "\"\r\n\"101.1\";1004;\"" + Note101 + "\"\r\n",
                         "SKU;KType;\"Note\"\r\n\"103.1\";0;\"\"\r\n"};
        // Types 1001 and 1002 share make and model, so they become one row with both k-types in a
        // quoted cell; 1003 is another model and gets its own. Type 1004 has neither make nor
        // model, which leaves two blanks before the title of 101. The title of 103, which has no
        // vehicle, gets no blanks.
        QTest::addRow("k-type rows by model, the title led by make and model")
            << ShapeCase{[](EbayUsedPartsOptions& o) {
                             o.kTypeForm = Form::Columns;
                             o.groupByModel = true;
                             o.note = false;
                             o.article.usedPartsTitle = true;
                             o.titleModel = true;
                         },
                         "SKU;Title;KType\r\n\"100\";\"AUDI A4 \"\"B8\"\" Oil filter\";\"1001\n1002\"\r\n"
                         "\"100\";\"\xc7\xc8\xcb 130 Oil filter\";\"1003\"\r\n"
                         "\"101\";\"  Brake hose \"\"front\"\"\";\"1004\"\r\n",
                         "SKU;Title;KType\r\n\"103\";\"Oil filter\";0\r\n"};
        // Type 1004 has no vehicle data and is left out of the list, so the cell of 101 is empty
        // although the article is linked. A model still being built has "~" as its last year.
        QTest::addRow("vehicle list with years and notes")
            << ShapeCase{[](EbayUsedPartsOptions& o) {
                             o.vehicles = true;
                             o.vehicleForm = Form::List;
                             o.model = o.year = o.noteField = true;
                         },
                         "SKU;Fitments\r\n\"100\";\"1001 | AUDI | A4 \"\"B8\"\" | 2009 | 2013::" + Note100 +
                             "\n1002 | AUDI | A4 \"\"B8\"\" | 2011 | ~::" + Note100 +
                             "\n1003 | \xc7\xc8\xcb | 130 | 1964 | 1990::" + Note100 + "\"\r\n\"101\";\"\"\r\n",
                         noVehicle};
        // The quotes of the model are doubled even inside the character-data section, because the
        // whole XML is one quoted CSV cell. As in the list, "~" marks an open end, and 101 has an
        // empty cell.
        QTest::addRow("vehicle XML") << ShapeCase{
            [](EbayUsedPartsOptions& o) {
                o.vehicles = true;
                o.model = o.year = o.engine = true;
            },
            "SKU;Fitments\r\n\"100\";\"<ItemCompatibilityList><Type>NameValue</Type><Compatibility>"
            "<NameValueList><Name>Make</Name><Value><![CDATA[AUDI]]></Value></NameValueList>"
            "<NameValueList><Name>Model</Name><Value><![CDATA[A4 \"\"B8\"\"]]></Value></NameValueList>"
            "<NameValueList><Name>Year From</Name><Value><![CDATA[2009]]></Value></NameValueList>"
            "<NameValueList><Name>Year To</Name><Value><![CDATA[2013]]></Value></NameValueList>"
            "<NameValueList><Name>Engine</Name><Value><![CDATA[1984ccm 211HP 155KW]]></Value></NameValueList>"
            "<CompatibilityNotes><![CDATA[]]></CompatibilityNotes></Compatibility><Compatibility>"
            "<NameValueList><Name>Make</Name><Value><![CDATA[AUDI]]></Value></NameValueList>"
            "<NameValueList><Name>Model</Name><Value><![CDATA[A4 \"\"B8\"\"]]></Value></NameValueList>"
            "<NameValueList><Name>Year From</Name><Value><![CDATA[2011]]></Value></NameValueList>"
            "<NameValueList><Name>Year To</Name><Value><![CDATA[~]]></Value></NameValueList>"
            "<NameValueList><Name>Engine</Name><Value><![CDATA[1798ccm 160HP 118KW]]></Value></NameValueList>"
            "<CompatibilityNotes><![CDATA[]]></CompatibilityNotes></Compatibility><Compatibility>"
            "<NameValueList><Name>Make</Name><Value><![CDATA[\xc7\xc8\xcb]]></Value></NameValueList>"
            "<NameValueList><Name>Model</Name><Value><![CDATA[130]]></Value></NameValueList>"
            "<NameValueList><Name>Year From</Name><Value><![CDATA[1964]]></Value></NameValueList>"
            "<NameValueList><Name>Year To</Name><Value><![CDATA[1990]]></Value></NameValueList>"
            "<NameValueList><Name>Engine</Name><Value><![CDATA[6000ccm 150HP 110KW]]></Value></NameValueList>"
            "<CompatibilityNotes><![CDATA[]]></CompatibilityNotes></Compatibility></ItemCompatibilityList>\"\r\n"
            "\"101\";\"\"\r\n",
            noVehicle};
        // Here type 1004 does get a row, with its k-type and note but blank vehicle fields. An
        // open last year is an empty cell, not "~", and the k-type of 103 is empty, not 0. Years
        // and k-types are unquoted, while text cells are quoted even when empty.
        QTest::addRow("vehicle rows with every field") << ShapeCase{
            [](EbayUsedPartsOptions& o) {
                o.vehicles = true;
                o.vehicleForm = Form::Columns;
                o.kTypeField = o.model = o.variant = o.body = o.type = o.year = o.engine = o.noteField = true;
            },
            "SKU;KType;Make;Model;Variant;BodyStyle;Type;Year From;Year To;Engine;\"Note\"\r\n"
            "\"100\";1001;\"AUDI\";\"A4 \"\"B8\"\"\";\"B8 \"\"Avant\"\"\";\"Coupe\";\"2.0 TFSI\";2009;2013;"
            "\"1984ccm 211HP 155KW\";\"" +
                Note100 +
                "\"\r\n"
                "\"100\";1002;\"AUDI\";\"A4 \"\"B8\"\"\";\"B8 \"\"Avant\"\"\";\"Saloon\";\"1.8\";2011;;"
                "\"1798ccm 160HP 118KW\";\"" +
                Note100 +
                "\"\r\n"
                "\"100\";1003;\"\xc7\xc8\xcb\";\"130\";\"\";\"\";\"6.0\";1964;1990;\"6000ccm 150HP 110KW\";\"" +
                Note100 + "\"\r\n\"101\";1004;\"\";\"\";\"\";\"\";\"\";;;\"\";\"" + Note101 + "\"\r\n",
            "SKU;KType;Make;Model;Variant;BodyStyle;Type;Year From;Year To;Engine;\"Note\"\r\n"
            "\"103\";;\"\";\"\";\"\";\"\";\"\";;;\"\";\"\"\r\n"};
        // These options live with the article options but change the vehicle columns too. A
        // vehicle without a known fuel keeps the empty brackets, as 1002 does, yet the row of 101
        // without engine data stays fully empty. Without a variant, as for 1003, no years or body
        // are added either.
        QTest::addRow("vehicle rows with the cars page's variant and engine options") << ShapeCase{
            [](EbayUsedPartsOptions& o) {
                o.vehicles = true;
                o.vehicleForm = Form::Columns;
                o.variant = o.engine = true;
                o.article.modelYears = o.article.bodyAfterVariant = o.article.fuel = true;
            },
            "SKU;Make;Variant;Engine\r\n"
            "\"100\";\"AUDI\";\"B8 \"\"Avant\"\" [2007 - 2015] Coupe\";\"1984ccm 211HP 155KW (Petrol)\"\r\n"
            "\"100\";\"AUDI\";\"B8 \"\"Avant\"\" [2007 - 2015] Saloon\";\"1798ccm 160HP 118KW ()\"\r\n"
            "\"100\";\"\xc7\xc8\xcb\";\"\";\"6000ccm 150HP 110KW (Diesel)\"\r\n"
            "\"101\";\"\";\"\";\"\"\r\n",
            "SKU;Make;Variant;Engine\r\n\"103\";\"\";\"\";\"\"\r\n"};
    }

    void shapes() {
        QFETCH(ShapeCase, c);
        EbayRunFixture f = fixture();
        EbayUsedPartsOptions o = defaults();
        // Calling an empty std::function throws std::bad_function_call, and the first row has one.
        if (c.set)
            c.set(o);
        EbayRunServices s = f.services();
        const EbayRunOutcome out = EbayTableUsedParts::run(o, f.common(), s);
        QCOMPARE(out.end, EbayRunOutcome::End::Finished);
        // The number at the end of the name goes on from one brand to the next: the second brand's
        // file is 2, not 1. The summary below names the first and last number.
        QCOMPARE(f.files(),
                 (QStringList{"TableDataUsedCarsForParts_BOSCH_1.csv", "TableDataUsedCarsForParts_SAYHILTD_2.csv"}));
        QVERIFY(sameBytes(f.file("TableDataUsedCarsForParts_BOSCH_1.csv"), c.bosch));
        QVERIFY(sameBytes(f.file("TableDataUsedCarsForParts_SAYHILTD_2.csv"), c.sayHi));
        QCOMPARE(out.message,
                 "Files [" + f.folder() + "TableDataUsedCarsForParts_BRAND[1]..[2].csv] successfully exported !");
    }

    // With several readers the brand's windows and their look-ups are read ahead on connections of
    // their own: the files and the log are those of one reader reading in turn.
    void readersAhead_data() {
        QTest::addColumn<int>("readers");
        QTest::addColumn<std::function<void(EbayUsedPartsOptions&)>>("set");
        // Spelled out as std::function because the data row must receive exactly the type its
        // column was declared with; a bare lambda has a type of its own.
        const std::function<void(EbayUsedPartsOptions&)> xml = [](EbayUsedPartsOptions&) {};
        const std::function<void(EbayUsedPartsOptions&)> vehicleRows = [](EbayUsedPartsOptions& o) {
            o.vehicles = true;
            o.vehicleForm = Form::Columns;
            o.model = o.year = o.noteField = o.kTypeField = true;
        };
        // The low line limit makes the run change files in the middle of a brand, so the splitting
        // of files is compared as well.
        const std::function<void(EbayUsedPartsOptions&)> groupedList = [](EbayUsedPartsOptions& o) {
            o.kTypeForm = Form::Columns;
            o.groupByModel = true;
            o.lineLimit = QStringLiteral("700");
        };
        for (int readers : {2, 4}) {
            QTest::addRow("k-types as XML, %d readers", readers) << readers << xml;
            QTest::addRow("vehicle rows, %d readers", readers) << readers << vehicleRows;
            QTest::addRow("k-types grouped by model, files of 700 lines, %d readers", readers)
                << readers << groupedList;
        }
    }
    void readersAhead() {
        QFETCH(int, readers);
        QFETCH(std::function<void(EbayUsedPartsOptions&)>, set);
        EbayUsedPartsOptions o = defaults();
        // The large brand comes first, so reading ahead also has to get across the change from one
        // brand to the next.
        o.selection.brands = {Bulk, Bosch};
        set(o);
        const RunResult inTurn = runWith(o, 1);
        QCOMPARE(inTurn.end, EbayRunOutcome::End::Finished);
        // Makes sure the reference is worth comparing with. For the XML form it has 3204 lines: a
        // header and 3200 articles for the large brand, a header and 2 articles for the other.
        QVERIFY(inTurn.files.size() >= 2);
        QVERIFY(inTurn.lines() > BulkArticles);
        const RunResult ahead = runWith(o, readers);
        QCOMPARE(ahead.end, inTurn.end);
        QCOMPARE(ahead.message, inTurn.message);
        QCOMPARE(ahead.log, inTurn.log);
        // QCOMPARE leaves the test function when it fails, so the loop below cannot index past the
        // end of the shorter list.
        QCOMPARE(ahead.files.size(), inTurn.files.size());
        for (qsizetype i = 0; i < inTurn.files.size(); ++i)
            QVERIFY(sameBytes(ahead.files[i], inTurn.files[i]));
    }

    // A query of the third window failing, or a stop in the second: the run ends there with the
    // lines before it, as when one reader reads in turn (after a failure, those of the files put
    // in place: files of 300 lines, so that some are whole before it).
    void failureOrStopAhead_data() {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<int>("end");
        // The commas on both sides make the marker match a whole number inside a list of ids, not
        // part of a longer one. The article itself has no vehicles, since 2345 is 7 times 335, but
        // it is looked up along with its neighbours.
        QTest::addRow("vehicle query fails") << ",12345," << 0 << int(EbayRunOutcome::End::Failed);
        // The linkage of article 12346. With i = 2346 it exists, as that is not divisible by 7,
        // and it has notes, as that is divisible by 3.
        QTest::addRow("notes query fails") << ",102346," << 0 << int(EbayRunOutcome::End::Failed);
        // No marker, so no query fails, and the stop is pressed at the 1500th handled event.
        QTest::addRow("stopped") << QString() << 1500 << int(EbayRunOutcome::End::Stopped);
    }
    void failureOrStopAhead() {
        QFETCH(QString, marker);
        QFETCH(int, stopAt);
        QFETCH(int, end);
        EbayUsedPartsOptions o = defaults();
        o.selection.brands = {Bulk, Bosch};
        o.lineLimit = QStringLiteral("300");
        const RunResult inTurn = runWith(o, 1, marker, stopAt);
        QCOMPARE(int(inTurn.end), end);
        const int lines = int(inTurn.lines());
        // Checks that the end fell in the middle: more than two files' worth of 300 lines came
        // before it, and fewer lines than there are articles. Otherwise the comparison below might
        // be of empty or complete runs.
        QVERIFY2(lines > 600 && lines < BulkArticles, qPrintable(QString::number(lines)));
        // Every number of readers is compared with the same reference, with the same marker and
        // stop.
        for (int readers : {2, 4}) {
            const RunResult ahead = runWith(o, readers, marker, stopAt);
            QCOMPARE(ahead.end, inTurn.end);
            QCOMPARE(ahead.message, inTurn.message);
            QCOMPARE(ahead.log, inTurn.log);
            QCOMPARE(ahead.files, inTurn.files);
        }
    }

    // A stop answered Yes wherever it is asked, in the windows' reads and waits included (the
    // window's events handled at every chance there): the run is told stopped and nothing as
    // failed, its log is the unstopped run's so far, and its files hold whole articles, each a
    // beginning of what the unstopped run writes.
    void stopInReadsLeavesWholeRows_data() {
        QTest::addColumn<int>("readers");
        for (int readers : {1, 2, 4})
            QTest::addRow("%d readers", readers) << readers;
    }
    void stopInReadsLeavesWholeRows() {
        QFETCH(int, readers);
        EbayUsedPartsOptions o = defaults();
        o.selection.brands = {Bulk, Bosch};
        o.lineLimit = QStringLiteral("300");
        // Runs the table once and hands back the number of events, the questions asked and the
        // files by name. It adds to events and files without clearing them, so the caller passes
        // fresh ones. With stopAt 0 the stop is never pressed, as the count is already 1 at the
        // first event.
        const auto run = [&](int stopAt, int& events, QStringList& asked, QMap<QString, QByteArray>& files) {
            EbayRunFixture f(
                [readers](const QString& cs) { return std::make_unique<FailingSession>(cs, readers, QString()); },
                m_catalogue.connectionString());
            // No pause between chances to handle events, so a stop can also fall inside the reads
            // and waits.
            f.readPaceMs = 0;
            f.display.onEvents = [&] {
                if (++events == stopAt)
                    f.display.setStopRequested(true);
            };
            f.prompter.expect(QStringLiteral("Stop the create files"), Prompter::Answer::Yes);
            EbayRunServices s = f.services();
            const EbayRunOutcome out = EbayTableUsedParts::run(o, f.common(), s);
            asked = f.prompter.asked();
            for (const QString& name : f.files())
                files[name] = f.file(name);
            // The files are left empty in this result; they go back through the map, since a
            // stopped run may have fewer and must be matched by name.
            return RunResult{out.end, QString(out.message).replace(f.folder(), QString()), {}, f.log.lines()};
        };
        int events = 0;
        QStringList asked;
        QMap<QString, QByteArray> wholeFiles;
        // The complete run is both the measure of how many events there are and the text that the
        // stopped runs must be a beginning of.
        const RunResult whole = run(0, events, asked, wholeFiles);
        QCOMPARE(whole.end, EbayRunOutcome::End::Finished);
        for (int i = 1; i <= 8; ++i) {
            int seen = 0;
            // Eight points spread evenly over the run, leaving out its start and its end. With 900
            // events they are 100, 200 and so on up to 800. Multiplying before dividing keeps the
            // fraction from being lost.
            const int at = events * i / 9;
            QMap<QString, QByteArray> files;
            const RunResult stopped = run(at, seen, asked, files);
            const QString where = QStringLiteral("stopped at event %1 of %2").arg(at).arg(events);
            QVERIFY2(stopped.end == EbayRunOutcome::End::Stopped, qPrintable(where + ": " + stopped.message));
            // The question, unless the press came after a brand's last row, and the summary alone.
            QVERIFY2(asked.size() <= 2 && asked.last().startsWith(QLatin1String("Files [")) &&
                         (asked.size() == 1 || asked.first().startsWith(QLatin1String("Stop the create files"))),
                     qPrintable(where + ": " + asked.join(" | ")));
            QVERIFY2(stopped.message.contains(QLatin1String(" : the export was stopped, ")), qPrintable(where));
            // The last log line of each stopped run is left out of the comparison; every line
            // before it must equal the complete run's line at the same place.
            QVERIFY2(whole.log.mid(0, stopped.log.size() - 1) == stopped.log.mid(0, stopped.log.size() - 1),
                     qPrintable(where + ":\n" + stopped.log.join('\n')));
            // A name the complete run does not have gives an empty value, which begins with no
            // text, so an unexpected file fails too. Ending in "\r\n" shows that the last line is
            // whole, as a line feed inside a cell has no "\r" before it.
            for (auto it = files.cbegin(); it != files.cend(); ++it)
                QVERIFY2(wholeFiles.value(it.key()).startsWith(it.value()) && it.value().endsWith("\r\n"),
                         qPrintable(where + ", " + it.key()));
        }
    }

    // At most the cap plus one vehicle, as the page has always listed them.
    void vehicleCap_data() {
        QTest::addColumn<bool>("capped");
        QTest::addColumn<QString>("cap");
        QTest::addColumn<int>("listed");
        // The cap of 100 gives 101 entries, and by the same rule 0 gives one. The last row shows
        // that text which is no number counts as 100.
        QTest::addRow("100 lists 101") << true << "100" << 101;
        // With the cap unticked its text is ignored, and all 150 types of article 105 are listed.
        QTest::addRow("unticked lists all 150") << false << "100" << 150;
        QTest::addRow("0 lists one") << true << "0" << 1;
        QTest::addRow("abc lists 101") << true << "abc" << 101;
    }
    void vehicleCap() {
        QFETCH(bool, capped);
        QFETCH(QString, cap);
        QFETCH(int, listed);
        EbayRunFixture f = fixture();
        EbayUsedPartsOptions o = defaults();
        o.selection.brands = {Mann};
        o.kTypeForm = Form::List;
        o.kTypeSeparatorText = true;
        o.note = false;
        o.capCars = capped;
        o.carCap = cap;
        EbayRunServices s = f.services();
        QCOMPARE(EbayTableUsedParts::run(o, f.common(), s).end, EbayRunOutcome::End::Finished);
        QByteArrayList ids;
        // The lowest k-types are the ones kept: with 101 listed the cell runs from 2001 to 2101.
        for (int typ = 2001; typ <= 2000 + listed; ++typ)
            ids << QByteArray::number(typ);
        QVERIFY(sameBytes(f.file("TableDataUsedCarsForParts_MANN_1.csv"),
                          "SKU;Fitments\r\n\"105\";\"" + ids.join(',') + "\"\r\n"));
    }

    // The part's own columns before the vehicle data and the spare-parts block after it, the same
    // on every line of the article; the vehicle-brand list and the k-type filter narrow the list.
    void columnsAroundTheVehicles() {
        EbayRunFixture f = fixture();
        // Stays empty, so no article has a picture of its own and each line shows the default
        // picture instead.
        QTemporaryDir pictures;
        EbayUsedPartsOptions o = defaults();
        o.selection.brands = {Bosch};
        // Keeps types 1001 and 1002 for article 100 and drops 1003. Type 1004 has no make and
        // drops out as well, so article 101 is written like one without vehicles, with k-type 0.
        o.carBrands.ticked = {1};
        o.kTypeForm = Form::Columns;
        o.note = false;
        o.uniqueSku = true;
        o.itemId = o.brandId = true;
        o.article.usedPartsBrand = o.article.usedPartsTradeNumber = o.article.usedPartsEan = true;
        o.pictures = true;
        o.images.localRoot = pictures.path();
        o.images.useDefault = true;
        o.images.defaultPicture = QStringLiteral("none.jpg");
        o.additionalColumns = true;
        // The pair with the blank name gives no column. The two with the same name give two
        // columns, and both hold the value of the first, New.
        o.extraColumns = {{"Condition", "New"}, {"  ", "x"}, {"Condition", "Used"}};
        o.partsColumns = true;
        o.article.crossNumbers = true;
        o.article.criteria = o.article.criteriaName = true;
        o.article.criteriaDividerText = QStringLiteral(" : ");
        o.article.criteriaDivider = true;
        EbayRunServices s = f.services();
        QCOMPARE(EbayTableUsedParts::run(o, f.common(), s).end, EbayRunOutcome::End::Finished);
        // The cells every line has between its SKU and its trade number: default picture, item id,
        // brand id and brand name.
        const QByteArray start = ";\"none.jpg\";0;10;\"BOSCH\";";
        const QByteArray block = ";\"New\";\"New\";\"2101-1012005, W 914/2\";"
                                 "\"Diameter : 76, Thread : M20x1.5, Material : Steel\"";
        QVERIFY(sameBytes(f.file("TableDataUsedCarsForParts_BOSCH_1.csv"),
                          "SKU;Item.ExportedImages;ItemID;BrandID;Part Manufacturer;Part Manufacturer Number;UPC;"
                          "KType;Condition;Condition;Reference OE/OEM Number;CriteriaPart\r\n"
                          "\"100.1\"" +
                              start + "\"0 986 452 041\";\"4047024123456\";1001" + block +
                              "\r\n"
                              "\"100.2\"" +
                              start + "\"0 986 452 041\";\"4047024123456\";1002" + block +
                              "\r\n"
                              "\"101.1\"" +
                              start +
                              "\"F 026 \"\"X\"\"\";\"5901234123457\";0;\"New\";\"New\";\"\";"
                              "\"Thread : M10 \"\"fine\"\"\"\r\n"));
    }

    // The spare-parts block writes the description and the item specifics the spare-parts page asks
    // for, as the spare parts table writes them.
    void partsBlockDescriptionAndSpecifics() {
        EbayRunFixture f = fixture();
        EbayUsedPartsOptions o = defaults();
        o.selection.brands = {Bosch};
        // kTypeSeparatorText is not set, so the k-types in the expected cell are parted by line
        // feeds.
        o.kTypeForm = Form::List;
        o.note = false;
        o.partsColumns = true;
        EbayArticleOptions& a = o.article;
        a.description = a.itemSpecifics = a.specBrand = true;
        // The description cell is built from these two: the link becomes the href and the picture
        // the src inside it.
        a.bannerLink = QStringLiteral("https://tarvelo.example/");
        a.bannerPicture = QStringLiteral("https://tarvelo.example/b.gif");
        // The name given to the brand's entry in the item specifics; its value is the brand name
        // from the selection.
        a.nameBrand = QStringLiteral("Brand");
        o.parts.descriptionHeader = QStringLiteral("Description");
        o.parts.specificsHeader = QStringLiteral("SellerTags");
        EbayRunServices s = f.services();
        QCOMPARE(EbayTableUsedParts::run(o, f.common(), s).end, EbayRunOutcome::End::Finished);
        // Both lines end in this block. The quotes of the HTML attributes are doubled because the
        // markup sits in a quoted CSV cell, while the line itself holds no vehicle data.
        const QByteArray block = ";\"<P align=\"\"center\"\"><a href=\"\"https://tarvelo.example/\"\"><IMG border=0 "
                                 "src=\"\"https://tarvelo.example/b.gif\"\"></a></P>\";\"<ItemSpecifics><NameValueList>"
                                 "<Name><![CDATA[Brand]]></Name><Value><![CDATA[BOSCH]]></Value><Source>ItemSpecific"
                                 "</Source></NameValueList></ItemSpecifics>\"";
        QVERIFY(sameBytes(f.file("TableDataUsedCarsForParts_BOSCH_1.csv"),
                          "SKU;Fitments;Description;SellerTags\r\n"
                          "\"100\";\"1001\n1002\n1003\"" + block + "\r\n"
                          "\"101\";\"1004\"" + block + "\r\n"));
    }

    // The names of the vehicle fields come from the header edits: element text, escaped.
    void vehicleXmlEscapesTheNames() {
        EbayRunFixture f = fixture();
        EbayUsedPartsOptions o = defaults();
        o.selection.brands = {Bosch};
        o.vehicles = true;
        o.vehicleForm = Form::Xml;
        // Has both an ampersand and angle brackets. The name is written as element text and needs
        // entities, whereas the values beside it stand in character-data sections and do not.
        o.makeHeader = QStringLiteral("Make & <Model>");
        EbayRunServices s = f.services();
        QCOMPARE(EbayTableUsedParts::run(o, f.common(), s).end, EbayRunOutcome::End::Finished);
        const QByteArray bytes = f.file("TableDataUsedCarsForParts_BOSCH_1.csv");
        QVERIFY(bytes.contains("<Name>Make &amp; &lt;Model&gt;</Name><Value><![CDATA[AUDI]]>"));
        // Together with the check above, this shows that the unescaped name appears nowhere in the
        // file, not just that an escaped one exists somewhere.
        QVERIFY(!bytes.contains("Make & <Model>"));
    }

    // Remote pictures: every address in one cell and the first in its own, before the vehicles.
    void remotePictures() {
        EbayRunFixture f = fixture();
        EbayUsedPartsOptions o = defaults();
        o.selection.brands = {Bosch};
        o.kTypeForm = Form::List;
        o.note = false;
        o.pictures = true;
        o.images.local = false;
        // The blank in the root must come out as %20. Below the root an address has the brand id
        // as a folder and the article id as the file name, as in "/10/100.jpg".
        o.images.remoteRoot = QStringLiteral("http://pics.example/a b");
        o.images.checkExists = true;
        QStringList asked;
        // Stands in for the check over the network: only the first and second picture of article
        // 100 exist. The addresses asked for are kept, to be looked at after the run.
        f.urlExists = [&](const QString& url) {
            asked << url;
            return url.endsWith(QLatin1String("/100.jpg")) || url.endsWith(QLatin1String("/100.2.jpg"));
        };
        EbayRunServices s = f.services();
        QCOMPARE(EbayTableUsedParts::run(o, f.common(), s).end, EbayRunOutcome::End::Finished);
        // The addresses are joined by a semicolon, which does not split the column because the
        // cell is quoted. Article 101 has no picture and keeps its line, with both picture cells
        // empty.
        QVERIFY(sameBytes(f.file("TableDataUsedCarsForParts_BOSCH_1.csv"),
                          "SKU;PicURL;PhotoOneURL;Fitments\r\n"
                          "\"100\";\"http://pics.example/a%20b/10/100.jpg;http://pics.example/a%20b/10/100.2.jpg\";"
                          "\"http://pics.example/a%20b/10/100.jpg\";\"1001\n1002\n1003\"\r\n"
                          "\"101\";\"\";\"\";\"1004\"\r\n"));
        // The address is encoded before it is checked, so the one that is tested is the same as
        // the one written to the file.
        QCOMPARE(asked.first(), QStringLiteral("http://pics.example/a%20b/10/100.jpg"));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestEbayUsedParts)
} // namespace ebay_used_parts
#include "TestEbayUsedParts.moc"
