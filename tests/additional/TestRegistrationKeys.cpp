/*
 * Runs the exports of KBA keys, MIME keys and number plates in a test context and compares the CSV
 * bytes, log lines and progress texts with fixed expectations. One small database, filled before
 * the first test, serves the tests of which rows are chosen and in what order. Where a failure, a
 * stop or a part limit must be forced, a fake catalogue is installed over it and answers by
 * fragments of the SQL text. Rewording an export query can therefore break those tests even though
 * the exported rows stay right.
 */
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "FakeCatalogue.h"
#include "TestMain.h"

#include "additional/RegistrationKeys.h"
#include "catalogue/CatalogueError.h"
#include "run/Clock.h"

#include <QtTest>

namespace registration_keys {

using namespace DemoCatalogue::Ids;

namespace {
// The two values bound to the _CTM columns below. The options ask for Germany, so a row bound to
// Nowhere counts as not valid there.
const char* const E = DemoCatalogueFixture::Everywhere;
const char* const N = DemoCatalogueFixture::Nowhere;

// The part limit is text, which lets failures() pass one that is not a number. One million keeps a
// test in a single part unless it lowers the limit itself. Makers keep the order of the argument,
// and that order decides the order of the exported rows.
RegistrationKeyOptions makers(std::initializer_list<std::pair<int, bool>> ticks) {
    RegistrationKeyOptions o;
    o.rowsPerPart = QStringLiteral("1000000");
    o.country = Germany;
    for (const auto& [id, ticked] : ticks)
        o.makers.append({id, id == 1 ? QStringLiteral("ALPHA") : QStringLiteral("BETA"), ticked});
    return o;
}
} // namespace

// QtTest runs the private slots in order of declaration, with initTestCase first and
// cleanupTestCase last. It pairs a test with its _data method by name, so both must be renamed
// together.
class TestRegistrationKeys : public QObject {
    Q_OBJECT
private:
    // Shared by all tests, which take only its connection string. Rows added for one test would
    // show up in the expected bytes of the others.
    std::unique_ptr<DemoCatalogueFixture> m_db;

private slots:
    void initTestCase() {
        m_db = std::make_unique<DemoCatalogueFixture>();
        DemoCatalogueFixture& db = *m_db;
        // Emptied first, so that the expected bytes depend on nothing but the rows inserted below.
        // A table name cannot be a bound value in SQL, hence the concatenation.
        for (const char* t :
             {"TOF_MANUFACTURERS", "TOF_MODELS", "TOF_TYPES", "TOF_TYPE_NUMBERS", "TOF_NUMBERPLATES_NL"})
            db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        db.exec(
            QStringLiteral("INSERT INTO TOF_MANUFACTURERS VALUES (1, 'ALPHA', 1, 1, ?, ?), (2, 'BETA', 1, 1, ?, ?)"),
            {E, E, E, E});
        // The kind is held twice, as a 1 or 0 flag and as a country value of its own. Model 11 is
        // the only one with MOD_PC 0, which is what takes type 102 out of the passenger car
        // export.
        const QString model = QStringLiteral("INSERT INTO TOF_MODELS (MOD_ID, MOD_MFA_ID, MOD_PC, MOD_CV, MOD_PC_CTM, "
                                             "MOD_CV_CTM) VALUES (?, ?, ?, ?, ?, ?)");
        db.exec(model, {10, 1, 1, 0, E, N}); // passenger cars of ALPHA
        db.exec(model, {11, 1, 0, 1, N, E}); // its trucks
        db.exec(model, {20, 2, 1, 0, E, N});
        const QString type = QStringLiteral("INSERT INTO TOF_TYPES (TYP_ID, TYP_MOD_ID, TYP_CTM) VALUES (?, ?, ?)");
        db.exec(type, {101, 10, E});
        db.exec(type, {102, 11, E});
        db.exec(type, {103, 10, N}); // not sold in the export country
        db.exec(type, {201, 20, E});
        // The second column is the kind of key: 1 comes out in the KBA table, 2 in the MIME table.
        // Type 101 gets '0600 ABC' before '0005;XY', so the sorted output cannot come from
        // insertion order.
        db.exec(QStringLiteral("INSERT INTO TOF_TYPE_NUMBERS VALUES (101, 1, '0600 ABC'), (101, 1, '0005;XY'), "
                               "(101, 2, 'M10XYZ'), (102, 1, '0603 DEF'), (103, 1, 'HIDDEN'), (201, 1, '0588 B'), "
                               "(201, 2, 'M20')"));
        // Four plates begin with a digit or a capital and two do not. Plate '0-HIDDEN' belongs to
        // type 103, which is not valid for the country, and so shows whether a type list was
        // applied.
        db.exec(QStringLiteral("INSERT INTO TOF_NUMBERPLATES_NL VALUES (101, 'AB-12-CD'), (102, '12-XY-34'), "
                               "(201, 'ZZ-99-AA'), (201, '-NOPASS'), (101, 'ab-lower'), (103, '0-HIDDEN')"));
    }
    void cleanupTestCase() { m_db.reset(); }

    // Makers in list order, types of the kind only, keys of the key's kind; a ";" in a key cannot
    // add a column.
    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("passenger");
        QTest::addColumn<QByteArray>("expected");
        // ALPHA's types 101 and 102 come before BETA's 201, and the keys of 101 are sorted. HIDDEN
        // is missing because type 103 never enters the type list.
        QTest::addRow("KBA, all kinds") << int(RegistrationKey::Kba) << false
                                        << QByteArray("QVR_TYP_ID;KEYNUMBER\r\n101;0005|XY\r\n101;0600 ABC\r\n"
                                                      "102;0603 DEF\r\n201;0588 B\r\n");
        // Only 102 drops out against the row above, since its model is a truck.
        QTest::addRow("KBA, passenger cars") << int(RegistrationKey::Kba) << true
                                             << QByteArray("QVR_TYP_ID;KEYNUMBER\r\n101;0005|XY\r\n101;0600 ABC\r\n"
                                                           "201;0588 B\r\n");
        QTest::addRow("MIME") << int(RegistrationKey::Mime) << false
                              << QByteArray("QVR_TYP_ID;KEYNUMBER\r\n101;M10XYZ\r\n201;M20\r\n");
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(bool, passenger);
        QFETCH(QByteArray, expected);
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        RegistrationKeyOptions o = makers({{1, true}, {2, true}});
        o.passenger = passenger;
        // The key travels through the data table as an int, a type QtTest already handles, and is
        // cast back here to choose the export.
        if (RegistrationKey(key) == RegistrationKey::Kba)
            ExportAddition_KBA(o, t.ctx);
        else
            ExportAddition_MIME(o, t.ctx);
        const QString stem = registrationKeyTable(RegistrationKey(key)).stem;
        QCOMPARE(t.outputFiles(), QStringList{stem + QStringLiteral("_1.csv")});
        QCOMPARE(readBytes(t.out(stem + QStringLiteral("_1.csv"))), expected);
        // The fixed clock of the context makes the time stamp predictable. The start line is the
        // third log line, and failures() counts on this when it compares everything from index 3
        // on.
        QCOMPARE(t.log.lines.at(2), logDateTimeText(t.clock.when) + QStringLiteral(" START EXPORT TABLE [") + stem +
                                        QStringLiteral("] ..."));
        QVERIFY(t.prompter.verify());
    }

    // A maker whose types the vehicle list refuses asks with the list "0" and gives nothing.
    void listedVehicles() {
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        // The list covers ids up to 150 and marks only 102. Of the three types answered below, 101
        // is refused, 102 is accepted, and 160 is accepted because it lies beyond the prepared
        // range.
        t.ids.typ.prepare(150);
        t.ids.typ.mark(102);
        FakeCatalogue c;
        c.answer = [](const QString& sql) {
            if (sql.contains(QLatin1String("FROM  TOF_TYPES")))
                return FakeCatalogue::Rows{ValuesRow{{"TYP_ID", "101"}}, ValuesRow{{"TYP_ID", "102"}},
                                           ValuesRow{{"TYP_ID", "160"}}};
            return FakeCatalogue::Rows{};
        };
        c.install(t.ctx);
        ExportAddition_KBA(makers({{1, true}}), t.ctx);
        // One maker costs two queries, first its types and then the keys of those types. The index
        // 1 used here and below relies on that order.
        QCOMPARE(c.queries.size(), 2);
        QVERIFY2(c.queries.at(1).contains(QLatin1String("WHERE (TYN_TYP_ID  IN  (102, 160))")),
                 qPrintable(c.queries.at(1)));
        // Now 101 is the only type answered and it is not marked, so no id is left. The list "0"
        // keeps the SQL valid, because an empty IN () is a syntax error in many databases.
        t.ids.typ.prepare(150);
        t.ids.typ.mark(5);
        c.answer = [](const QString& sql) {
            if (sql.contains(QLatin1String("FROM  TOF_TYPES")))
                return FakeCatalogue::Rows{ValuesRow{{"TYP_ID", "101"}}};
            return FakeCatalogue::Rows{};
        };
        // Without this, index 1 would still be the key query of the first export.
        c.queries.clear();
        ExportAddition_KBA(makers({{1, true}}), t.ctx);
        QVERIFY(c.queries.at(1).contains(QLatin1String("WHERE (TYN_TYP_ID  IN  (0))")));
    }

    // Every maker ticked: one series of passes over every type, without the type list; a plate
    // that begins otherwise than 0-9 or A-Z, or in lower case, is in no pass.
    void numberPlates_data() {
        QTest::addColumn<bool>("betaTicked");
        QTest::addColumn<QByteArray>("expected");
        // Type 103 appears here although it is not valid for the country, because no type list is
        // applied. The order is that of the passes: 0, 1, A, Z.
        QTest::addRow("every maker") << true
                                     << QByteArray("QVR_TYP_ID;KEYNUMBER\r\n103;0-HIDDEN\r\n102;12-XY-34\r\n"
                                                   "101;AB-12-CD\r\n201;ZZ-99-AA\r\n");
        // With BETA unticked the type list is back, which removes 103 along with BETA's 201.
        QTest::addRow("one maker") << false << QByteArray("QVR_TYP_ID;KEYNUMBER\r\n102;12-XY-34\r\n101;AB-12-CD\r\n");
    }
    void numberPlates() {
        QFETCH(bool, betaTicked);
        QFETCH(QByteArray, expected);
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        ExportAddition_NPLATE(makers({{1, true}, {2, betaTicked}}), t.ctx);
        QCOMPARE(readBytes(t.out(QStringLiteral("ExportAddition_NPLATE_1.csv"))), expected);
        QCOMPARE(t.progress.text(Progress::Waiting), QString()); // hidden again
        // The same text is expected for both data rows, although they write four and two plates,
        // so this is not a count of written rows.
        QCOMPARE(t.progress.text(Progress::StepRows), QStringLiteral("90"));
    }

    // The plate table asks to stop only between passes: No goes on with the next character, Yes
    // keeps the rows written so far.
    void numberPlateStop() {
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        FakeCatalogue c;
        c.answer = [](const QString& sql) {
            if (sql.contains(QLatin1String("FROM  TOF_TYPES")))
                return FakeCatalogue::Rows{ValuesRow{{"TYP_ID", "101"}}};
            // The first two passes get the same two rows and later ones get none. A pass cut
            // short, or a third one with rows, would change the bytes compared below.
            if (sql.contains(QLatin1String("LIKE '0'")) || sql.contains(QLatin1String("LIKE '1'")))
                return FakeCatalogue::Rows{ValuesRow{{"NNL_TYP_ID", "101"}, {"NNL_NUMBERPLATE", "0A"}},
                                           ValuesRow{{"NNL_TYP_ID", "101"}, {"NNL_NUMBERPLATE", "0B"}}};
            return FakeCatalogue::Rows{};
        };
        c.install(t.ctx);
        // One answer for each press of stop, in the order in which the questions come.
        t.prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::No);
        t.prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::Yes);
        // The numbers count how often the export lets events through. They fit two rows per pass,
        // so a change to the fake rows or to the event calls of the export can move a press into
        // another pass.
        t.run.onEvents = [](FakeRunControl& r) {
            if (r.events == 3 || r.events == 8) // pressed during the first and the second pass
                r.stop = true;
        };
        ExportAddition_NPLATE(makers({{1, true}, {2, false}}), t.ctx);
        QVERIFY(t.prompter.verify());
        // The flag is still set after Yes. After No the export had gone on to the second pass,
        // where the press at event 8 set it again.
        QVERIFY(t.run.stop);
        // Both passes whole: the stop waited for the end of each.
        QCOMPARE(readBytes(t.out(QStringLiteral("ExportAddition_NPLATE_1.csv"))),
                 QByteArray("QVR_TYP_ID;KEYNUMBER\r\n101;0A\r\n101;0B\r\n101;0A\r\n101;0B\r\n"));
        // A stop answered with Yes still writes the end line with the count, unlike a failed type
        // query.
        QVERIFY(t.log.lines.contains(QStringLiteral("[4]= amount of data to exported")));
    }

    // A failed key query costs that maker its rows only; a failed type query ends the table
    // without its end lines; a bad rows-per-part edit ends it before any query.
    void failures() {
        {
            ExportTestContext t;
            t.catalogue.use(m_db->connectionString());
            FakeCatalogue c;
            // The return type must be spelled out, because a lambda cannot deduce it from a braced
            // list. The text "= 1)" tells the type query of maker 1 from that of maker 2.
            c.answer = [](const QString& sql) -> FakeCatalogue::Rows {
                if (sql.contains(QLatin1String("FROM  TOF_TYPES")))
                    return {ValuesRow{{"TYP_ID", sql.contains(QLatin1String("= 1)")) ? "101" : "201"}}};
                if (sql.contains(QLatin1String("(101)")))
                    throw CatalogueError(QStringLiteral("no such table: TOF_TYPE_NUMBERS"));
                return {ValuesRow{{"TYN_TYP_ID", "201"}, {"TYN_SEARCH_TEXT", "K"}}};
            };
            c.install(t.ctx);
            ExportAddition_KBA(makers({{1, true}, {2, true}}), t.ctx);
            QVERIFY(t.log.lines.contains(QStringLiteral("CatalogueError : no such table: TOF_TYPE_NUMBERS")));
            // ALPHA's key query throws, yet BETA's row arrives below a normal header and the count
            // is 1.
            QCOMPARE(readBytes(t.out(QStringLiteral("ExportAddition_KBA_1.csv"))),
                     QByteArray("QVR_TYP_ID;KEYNUMBER\r\n201;K\r\n"));
            QVERIFY(t.log.lines.contains(QStringLiteral("[1]= amount of data to exported")));
        }
        {
            ExportTestContext t;
            t.catalogue.use(m_db->connectionString());
            FakeCatalogue c;
            // With nothing but a throw in the body, the deduced type would be void, so it is named
            // here.
            c.answer = [](const QString&) -> FakeCatalogue::Rows { throw CatalogueError(QStringLiteral("gone")); };
            c.install(t.ctx);
            ExportAddition_MIME(makers({{1, true}}), t.ctx);
            // Comparing the whole rest of the log also proves that no end line follows the two
            // messages.
            QCOMPARE(
                t.log.lines.mid(3),
                (QStringList{QStringLiteral("CatalogueError : gone"),
                             QStringLiteral("   [error:ExportAddition_MIME] Table MIME  not found or internal error "
                                            "driver . Skipping process of exporting tables MIME.")}));
        }
        {
            ExportTestContext t;
            t.catalogue.use(m_db->connectionString());
            FakeCatalogue c;
            c.install(t.ctx);
            RegistrationKeyOptions o = makers({{1, true}});
            // Text that is not a number is reported as 0 in the log line below.
            o.rowsPerPart = QStringLiteral("abc");
            ExportAddition_NPLATE(o, t.ctx);
            QCOMPARE(c.queries.size(), 0);
            QVERIFY(
                t.log.lines.last().startsWith(QStringLiteral("   [error:ExportAddition_NPLATE] maxRowCountFileCsv=0")));
        }
    }

    // A full part is copied before the next row, also across makers: 100 gives parts of 300.
    void parts() {
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        FakeCatalogue c;
        c.answer = [](const QString& sql) -> FakeCatalogue::Rows {
            if (sql.contains(QLatin1String("FROM  TOF_TYPES")))
                return {ValuesRow{{"TYP_ID", "101"}}};
            // Each maker yields 200 rows, 400 in all. The first part takes 200 of ALPHA and 100 of
            // BETA, and the second takes the remaining 100.
            return FakeCatalogue::Rows(200, ValuesRow{{"TYN_TYP_ID", "101"}, {"TYN_SEARCH_TEXT", "K"}});
        };
        c.install(t.ctx);
        RegistrationKeyOptions o = makers({{1, true}, {2, true}});
        o.rowsPerPart = QStringLiteral("100");
        ExportAddition_KBA(o, t.ctx);
        QCOMPARE(t.outputFiles(),
                 (QStringList{QStringLiteral("ExportAddition_KBA_1.csv"), QStringLiteral("ExportAddition_KBA_2.csv")}));
        // The header adds one line to each part: 300 + 1 and 100 + 1.
        QCOMPARE(readBytes(t.out(QStringLiteral("ExportAddition_KBA_1.csv"))).count('\n'), 301);
        QCOMPARE(readBytes(t.out(QStringLiteral("ExportAddition_KBA_2.csv"))).count('\n'), 101);
    }
};

// Q_OBJECT stands in a source file here, so the generated .moc has to be included after the class.
// Without it the meta-object code is not compiled in and the program does not link.
TARVELO_TEST_GUILESS_MAIN(TestRegistrationKeys)
} // namespace registration_keys
#include "TestRegistrationKeys.moc"
