#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "TableContract.h"
#include "TestMain.h"

#include "additional/VehicleTypeArticles.h"
#include "additional/VehicleTypeSearchTree.h"

#include <QtTest>

namespace vehicle_type_tables {

using namespace DemoCatalogue::Ids;

namespace {
const char* const E = DemoCatalogueFixture::Everywhere;
const char* const N = DemoCatalogueFixture::Nowhere;

QList<CatalogueSql::SelectionItem> picks(std::initializer_list<std::pair<int, bool>> ticks) {
    QList<CatalogueSql::SelectionItem> out;
    for (const auto& [id, ticked] : ticks)
        out.append({id, ticked});
    return out;
}

TypSrtOptions srtOptions() {
    TypSrtOptions o;
    o.rowsPerPart = QStringLiteral("1000000");
    o.language = English;
    o.country = Germany;
    return o;
}

TypArtOptions artOptions(std::initializer_list<std::pair<int, bool>> makers) {
    TypArtOptions o;
    o.rowsPerPart = QStringLiteral("1000000");
    o.country = Germany;
    for (const auto& [id, ticked] : makers)
        o.makers.append({id, QString(), ticked});
    return o;
}

const QByteArray SrtHeader = "QVR_TYP_ID;STR_ID1;STR_ID2;STR_ID3;STR_ID4;STR_ID5\r\n";
const QByteArray ArtHeader = "QVR_TYP_ID;QVR_ART_ID\r\n";
} // namespace

class TestVehicleTypeTables : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DemoCatalogueFixture> m_db;

    void typRange(ExportTestContext& t) {
        t.ids.typ.min = 101;
        t.ids.typ.max = 201;
        t.ids.art.max = 100;
    }

private slots:
    void initTestCase() {
        m_db = std::make_unique<DemoCatalogueFixture>();
        DemoCatalogueFixture& db = *m_db;
        for (const char* t : {"TOF_MANUFACTURERS", "TOF_MODELS", "TOF_TYPES", "TOF_SEARCH_TREE", "TOF_LINK_GA_STR",
                              "TOF_LINK_LA_TYP", "TOF_LINK_ART", "TOF_ARTICLES", "TOF_LINK_ART_GA"})
            db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        db.exec(
            QStringLiteral("INSERT INTO TOF_MANUFACTURERS VALUES (1, 'ALPHA', 1, 1, ?, ?), (2, 'BETA', 1, 1, ?, ?)"),
            {E, E, E, E});
        const QString model = QStringLiteral("INSERT INTO TOF_MODELS (MOD_ID, MOD_MFA_ID, MOD_PC, MOD_CV, MOD_PC_CTM, "
                                             "MOD_CV_CTM) VALUES (?, ?, ?, ?, ?, ?)");
        db.exec(model, {10, 1, 1, 0, E, N}); // passenger cars of ALPHA
        db.exec(model, {11, 1, 0, 1, N, E}); // its trucks
        db.exec(model, {20, 2, 1, 0, E, N});
        const QString type = QStringLiteral("INSERT INTO TOF_TYPES (TYP_ID, TYP_MOD_ID, TYP_CTM) VALUES (?, ?, ?)");
        db.exec(type, {101, 10, E});
        db.exec(type, {102, 11, E});
        db.exec(type, {201, 20, E});

        db.designation(990001, English, QStringLiteral("Brakes 'disc' \"x\";y"));
        db.designation(990002, English, QStringLiteral("Pads"));
        db.designation(990003, English, QStringLiteral("Front"));
        db.designation(990005, Russian, QStringLiteral("Only Russian"));
        const QString node = QStringLiteral("INSERT INTO TOF_SEARCH_TREE VALUES (?, ?, 1, ?, ?, 1)");
        db.exec(node, {1, QVariant(), 1, 990001});
        db.exec(node, {2, 1, 2, 990002});
        db.exec(node, {3, 2, 3, 990003});
        db.exec(node, {9, 3, 6, QVariant()}); // deeper than five levels
        db.exec(node, {5, QVariant(), 1, 990005});
        db.exec(QStringLiteral("INSERT INTO TOF_LINK_GA_STR VALUES (1, 500), (2, 501), (3, 502), (9, 503), (5, 504)"));

        const QString article = QStringLiteral(
            "INSERT INTO TOF_ARTICLES (ART_ID, ART_ARTICLE_NR, ART_SUP_ID, ART_CTM) VALUES (?, ?, ?, ?)");
        db.exec(article, {11, QStringLiteral("A-11"), 1, E});
        db.exec(article, {12, QStringLiteral("B-12"), 2, E});
        db.exec(article, {13, QStringLiteral("A-13"), 1, N});   // not sold in the export country
        db.exec(article, {999, QStringLiteral("A-999"), 1, E}); // above MaxART_ID
        const QString linkage = QStringLiteral("INSERT INTO TOF_LINK_ART VALUES (?, ?, ?, ?)");
        for (const auto& [la, art] : {std::pair{71, 11}, {72, 12}, {73, 13}, {74, 999}, {75, 11}, {76, 999}})
            db.exec(linkage, {la, art, 500, E});
        const QString link = QStringLiteral("INSERT INTO TOF_LINK_LA_TYP VALUES (?, ?, ?, 1, ?)");
        db.exec(link, {101, 71, 501, E});
        db.exec(link, {101, 72, 502, E});
        db.exec(link, {101, 73, 501, E});
        db.exec(link, {102, 71, 503, E});
        db.exec(link, {102, 74, 500, N}); // not in the export country
        db.exec(link, {102, 76, 503, E});
        db.exec(link, {201, 75, 504, E});
    }
    void cleanupTestCase() { m_db.reset(); }

    // The path of each linked node from the top, a node below level 5 with empty cells; the
    // maker and node lists narrow only with some of their items ticked.
    void treePaths_data() {
        QTest::addColumn<TypSrtOptions>("o");
        QTest::addColumn<int>("listedType"); // marked in a vehicle list up to 150; 0: no list
        QTest::addColumn<QByteArray>("rows");
        const QByteArray all = "101;1;2;;;\r\n101;1;2;3;;\r\n102;;;;;\r\n201;5;;;;\r\n";
        QTest::addRow("no lists") << srtOptions() << 0 << all;
        TypSrtOptions o = srtOptions();
        o.onlySelectedMakers = true;
        o.makers = picks({{1, true}, {2, true}});
        o.passenger = true;
        QTest::addRow("every maker ticked") << o << 0 << all;
        o.makers = picks({{1, true}, {2, false}});
        QTest::addRow("passenger cars of one maker") << o << 0 << QByteArray("101;1;2;;;\r\n101;1;2;3;;\r\n");
        o.passenger = false;
        QTest::addRow("every kind of one maker") << o << 0 << QByteArray("101;1;2;;;\r\n101;1;2;3;;\r\n102;;;;;\r\n");
        o = srtOptions();
        o.onlySelectedNodes = true;
        o.nodes = picks({{1, false}, {3, true}});
        QTest::addRow("one node") << o << 0 << QByteArray("101;1;2;3;;\r\n");
        QTest::addRow("listed vehicle") << srtOptions() << 101
                                        << QByteArray("101;1;2;;;\r\n101;1;2;3;;\r\n201;5;;;;\r\n");
    }
    void treePaths() {
        QFETCH(TypSrtOptions, o);
        QFETCH(int, listedType);
        QFETCH(QByteArray, rows);
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        typRange(t);
        if (listedType) {
            t.ids.typ.prepare(150);
            t.ids.typ.mark(listedType);
        }
        ExportAddition_TYPID_SRTID(o, t.ctx);
        QCOMPARE(readBytes(t.out(QStringLiteral("ExportAddition_TYPID_SRTID_1.csv"))), SrtHeader + rows);
        QVERIFY(t.log.lines.contains(QStringLiteral("[%1]= amount of data to exported").arg(rows.count('\n'))));
    }

    // Names in the export language, cleaned; a node without one gets an empty quoted cell.
    void treePathTexts() {
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        typRange(t);
        TypSrtOptions o = srtOptions();
        o.withTexts = true;
        ExportAddition_TYPID_SRTID(o, t.ctx);
        const QByteArray brakes = "1;\"Brakes `disc` `x`|y\"";
        QCOMPARE(readBytes(t.out(QStringLiteral("ExportAddition_TYPID_SRTID_1.csv"))),
                 "QVR_TYP_ID;STR_ID1;TEXT1;STR_ID2;TEXT2;STR_ID3;TEXT3;STR_ID4;TEXT4;STR_ID5;TEXT5\r\n"
                 "101;" +
                     brakes +
                     ";2;\"Pads\";;\"\";;\"\";;\"\"\r\n"
                     "101;" +
                     brakes +
                     ";2;\"Pads\";3;\"Front\";;\"\";;\"\"\r\n"
                     "102;;\"\";;\"\";;\"\";;\"\";;\"\"\r\n"
                     "201;5;\"\";;\"\";;\"\";;\"\";;\"\"\r\n");
    }

    void treeContract() {
        checkTableContract(
            typSrtExport(), srtOptions(),
            ValuesRow{{"LAT_TYP_ID", "101"}, {"STR1", "1"}, {"STR2", "2"}, {"STR3", {}}, {"STR4", {}}, {"STR5", {}}});
    }

    // A range whose top is below its bottom asks nothing and writes nothing.
    void emptyRange() {
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        t.ids.typ.min = 10;
        t.ids.typ.max = 9;
        FakeCatalogue c;
        c.install(t.ctx);
        ExportAddition_TYPID_SRTID(srtOptions(), t.ctx);
        QCOMPARE(c.queries.size(), 0);
        QVERIFY(t.outputFiles().isEmpty());
        QVERIFY(t.log.lines.contains(QStringLiteral("[0]= amount of data to exported")));
    }

    // Each article of each type of the ticked makers; the list holds every used article once,
    // ascending, up to MaxART_ID.
    void typeArticles_data() {
        QTest::addColumn<TypArtOptions>("o");
        QTest::addColumn<int>("listedPart"); // marked in a part list up to 50; 0: no list
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QByteArray>("used");
        TypArtOptions o = artOptions({{1, true}, {2, true}});
        QTest::addRow("every maker") << o << 0 << QByteArray("101;11\r\n101;12\r\n102;11\r\n102;999\r\n201;11\r\n")
                                     << QByteArray("11\r\n12\r\n");
        o.onlySelectedBrands = true;
        o.brands = picks({{1, true}, {2, false}});
        QTest::addRow("one part brand") << o << 0 << QByteArray("101;11\r\n102;11\r\n102;999\r\n201;11\r\n")
                                        << QByteArray("11\r\n");
        o = artOptions({{1, true}, {2, false}});
        o.passenger = true;
        QTest::addRow("passenger cars of one maker")
            << o << 0 << QByteArray("101;11\r\n101;12\r\n") << QByteArray("11\r\n12\r\n");
        QTest::addRow("listed part") << artOptions({{1, true}}) << 12 << QByteArray("101;12\r\n102;999\r\n")
                                     << QByteArray("12\r\n");
    }
    void typeArticles() {
        QFETCH(TypArtOptions, o);
        QFETCH(int, listedPart);
        QFETCH(QByteArray, rows);
        QFETCH(QByteArray, used);
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        typRange(t);
        if (listedPart) {
            t.ids.art.prepare(50);
            t.ids.art.mark(listedPart);
        }
        ExportAddition_TYPID_ARTID(o, t.ctx);
        QCOMPARE(readBytes(t.out(QStringLiteral("ExportAddition_TYPID_ARTID_1.csv"))), ArtHeader + rows);
        QCOMPARE(readBytes(t.out(QLatin1String(UsedArticlesFileName))), used);
        QVERIFY(t.log.lines.contains(QStringLiteral("[%1]= amount of data to exported").arg(rows.count('\n'))));
    }

    // No maker ticked: no row, and the list of an earlier export stays as it was.
    void noMakerKeepsOldList() {
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        typRange(t);
        QFile old(t.out(QLatin1String(UsedArticlesFileName)));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("7\r\n");
        old.close();
        ExportAddition_TYPID_ARTID(artOptions({{1, false}, {2, false}}), t.ctx);
        QCOMPARE(t.outputFiles(), QStringList{QLatin1String(UsedArticlesFileName)});
        QCOMPARE(readBytes(t.out(QLatin1String(UsedArticlesFileName))), QByteArray("7\r\n"));
        QVERIFY(t.log.lines.contains(QStringLiteral("[0]= amount of data to exported")));
    }

    // A confirmed stop keeps the part under way, writes the list of what was written and the end
    // lines, and leaves the flag set for the dispatcher.
    void stopKeepsListAndPart() {
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        typRange(t);
        t.run.onEvents = [](FakeRunControl& r) {
            if (r.events == 2) // after the first maker's types were read
                r.stop = true;
        };
        t.prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::Yes);
        ExportAddition_TYPID_ARTID(artOptions({{1, true}, {2, true}}), t.ctx);
        QVERIFY(t.prompter.verify());
        QVERIFY(t.run.stop);
        QCOMPARE(readBytes(t.out(QStringLiteral("ExportAddition_TYPID_ARTID_1.csv"))), ArtHeader + "101;11\r\n");
        QCOMPARE(readBytes(t.out(QLatin1String(UsedArticlesFileName))), QByteArray("11\r\n"));
        QVERIFY(t.log.lines.last().startsWith(QLatin1Char('-')));
    }

    void usedArticles_data() {
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QByteArray>("list");
        QTest::addRow("each once, ascending") << QStringList{"9", "3", "9", "3"} << QByteArray("3\r\n9\r\n");
        QTest::addRow("0, above the top and no number")
            << QStringList{"0", "11", "x", "-1", "10"} << QByteArray("10\r\n");
        QTest::addRow("nothing") << QStringList{"0"} << QByteArray();
    }
    void usedArticles() {
        QFETCH(QStringList, marked);
        QFETCH(QByteArray, list);
        UsedArticles used(10);
        for (const QString& id : marked)
            used.mark(id);
        QCOMPARE(used.any(), !list.isEmpty());
        QCOMPARE(used.listText(), list);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestVehicleTypeTables)
} // namespace vehicle_type_tables
#include "TestVehicleTypeTables.moc"
