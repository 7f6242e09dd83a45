#include "ExportTestContext.h"
#include "FakeCatalogue.h"
#include "TestMain.h"

#include "additional/AdditionalExports.h"
#include "additional/ArticleInfo.h"
#include "additional/ExportBrandLogos.h"
#include "additional/GenericArticleInfo.h"
#include "export/engine/ExportRun.h"
#include "main/ExportTables.h"

#include <QtTest>

#include <stdexcept>

// A failure as the catalogue layer raises it: the log names it by its class, so it stays
// outside the test's namespace.
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace additional_exports {

namespace {

const QStringList Boxes{"CheckBox33", "CheckBox58", "CheckBox63", "CheckBox53", "CheckBox54",
                        "CheckBox55", "CheckBox35", "CheckBox36", "CheckBox42", "CheckBox52",
                        "CheckBox94", "CheckBox96", "CheckBox151"};

// Item 11 ticked, with the boxes of these steps on (a recording entry's stem is its box).
ExportRunOptions tickedSteps(const QList<int>& steps) {
    ExportRunOptions o;
    o.connected = true;
    o.ticked[ItemExportAdditional] = true;
    for (int s : steps)
        o.setSwitch(Boxes[s], true);
    return o;
}

// The item-11 rows of the registry.
std::vector<ExportRunEntry> additionalEntries() {
    std::vector<ExportRunEntry> out;
    for (const ExportRunEntry& e : exportTables())
        if (e.items == std::vector<int>{ItemExportAdditional})
            out.push_back(e);
    return out;
}

} // namespace

class TestAdditionalExports : public QObject {
    Q_OBJECT

    ExportTestContext* t = nullptr;
    QStringList calls;
    std::function<void(int, ExportContext&)> during; // runs inside the exporter of that step

    // One recording exporter per step, named by its box.
    std::vector<ExportRunEntry> recording() {
        std::vector<ExportRunEntry> list;
        for (int i = 0; i < Boxes.size(); ++i) {
            ExportRunEntry e;
            e.items = {ItemExportAdditional};
            e.stem = Boxes[i];
            e.tag = QStringLiteral("Tag") + Boxes[i];
            e.switched = true;
            e.exporter = [this, i](const ExportRunOptions&, ExportContext& ctx) {
                calls << Boxes[i];
                if (during)
                    during(i, ctx);
            };
            list.push_back(e);
        }
        return list;
    }

    // The export run over these entries, the id ranges answered at once.
    void run(std::vector<ExportRunEntry> entries, ExportRunOptions o) {
        ExportRun r(
            t->ctx, [](const QString& sql) { return QVariant(sql.contains(QLatin1String("MIN(")) ? 1 : 2); },
            std::move(entries));
        QCOMPARE(r.run(o), ExportRun::Result::Done);
    }

    template <class O>
    static void switchOn(ExportRunOptions& o, const TableKey<O>& key, std::type_identity_t<O> options) {
        o.setSwitch(key.text(), true);
        o.setTable(key, std::move(options));
    }

private slots:
    void init() {
        t = new ExportTestContext;
        calls.clear();
        during = nullptr;
    }
    void cleanup() {
        QVERIFY2(t->prompter.verify(), qPrintable(t->prompter.asked().join('\n')));
        delete t;
        t = nullptr;
    }

    void fixedOrder_data() {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("expected");
        QTest::addRow("nothing ticked") << QList<int>{} << QStringList{};
        QTest::addRow("tab order is not run order")
            << QList<int>{12, 10, 6, 1} << QStringList{"CheckBox58", "CheckBox35", "CheckBox94", "CheckBox151"};
        QTest::addRow("everything") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12} << Boxes;
    }
    void fixedOrder() {
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, expected);
        run(recording(), tickedSteps(ticked));
        QCOMPARE(calls, expected);
        QVERIFY(t->log.lines.filter(QStringLiteral("error")).isEmpty());
    }

    // The registry: one row per box of the page, in run order, each behind its own box.
    void registryOrder() {
        const std::vector<ExportRunEntry> entries = additionalEntries();
        QCOMPARE(int(entries.size()), Boxes.size());
        for (const ExportRunEntry& e : entries)
            QVERIFY2(e.switched && e.exporter, qPrintable(e.stem));
        QCOMPARE(entries.front().stem, BrandLogosKey.text());
        QCOMPARE(entries.back().stem, QStringLiteral("ExportAddition_GAINFO"));
        QCOMPARE(entries.back().tag, QStringLiteral("ExportTableGAINFO"));
        // Nothing of item 11 runs with its box off.
        ExportRunOptions o = tickedSteps({});
        for (const ExportRunEntry& e : entries)
            QVERIFY(!e.serves(o));
    }

    // The flag is tested before every table: set inside one (a stop confirmed, or No to a
    // failure prompt), it keeps every later one from starting; cleared again (No to the stop
    // question) the next ones run.
    void stopFlag_data() {
        QTest::addColumn<bool>("staysSet");
        QTest::addColumn<QStringList>("expected");
        QTest::addRow("stop confirmed") << true << QStringList{"CheckBox58", "CheckBox35"};
        QTest::addRow("stop answered No")
            << false << QStringList{"CheckBox58", "CheckBox35", "CheckBox94", "CheckBox151"};
    }
    void stopFlag() {
        QFETCH(bool, staysSet);
        QFETCH(QStringList, expected);
        during = [&](int step, ExportContext& ctx) {
            if (step == 6) {
                ctx.run.setStopRequested(true);
                if (!staysSet)
                    ctx.run.setStopRequested(false);
            }
        };
        run(recording(), tickedSteps({1, 6, 10, 12}));
        QCOMPARE(calls, expected);
    }

    // A stop confirmed in a table of an earlier item: no table of item 11 starts.
    void stopPendingRunsNothing() {
        ExportRunEntry earlier;
        earlier.items = {ItemTableSpecificationsParts};
        earlier.stem = QStringLiteral("earlier");
        earlier.exporter = [](const ExportRunOptions&, ExportContext& ctx) { ctx.run.setStopRequested(true); };
        std::vector<ExportRunEntry> entries{earlier};
        for (const ExportRunEntry& e : recording())
            entries.push_back(e);
        ExportRunOptions o = tickedSteps({0, 12});
        o.ticked[ItemTableSpecificationsParts] = true;
        run(entries, o);
        QVERIFY(calls.isEmpty());
    }

    // A failure no exporter handled is logged under that exporter's tag and ends the run there.
    void escapedFailureEndsTheRun() {
        during = [](int step, ExportContext&) {
            if (step == 6)
                throw DriverError("cannot open the connection");
        };
        run(recording(), tickedSteps({1, 6, 12}));
        QCOMPARE(calls, QStringList({"CheckBox58", "CheckBox35"}));
        QCOMPARE(t->log.lines.mid(t->log.lines.size() - 2),
                 QStringList({"DriverError : cannot open the connection",
                              "   [error:TagCheckBox35] Unknown error. The exit of the export process."}));
    }

    // A bad rows-per-file value skips that table without touching the flag, so the next ticked
    // table still runs.
    void badRowsPerFileSkipsOnlyThatTable() {
        FakeCatalogue c;
        c.serve({ValuesRow{{"GA_ID", "7"}, {"T1", "Brake pad"}, {"T2", std::nullopt}, {"T3", "a"}, {"T4", "b"}}});
        c.install(t->ctx);
        ExportRunOptions o = tickedSteps({});
        ArticleInfoOptions info;
        info.rowsPerPart = QStringLiteral("1e6");
        info.brands = {{31, "A", true}};
        switchOn(o, ArticleInfoKey, info);
        switchOn(o, GenericArticlesKey, GenericArticleOptions{QStringLiteral("1000000"), 4});
        run(additionalEntries(), o);
        QVERIFY(t->log.lines.contains(
            "   [error:ExportAddition_ARTINFO] maxRowCountFileCsv=0, The maximum number of lines in the file is zero "
            "or is not correct type of value to be able to export the data, change the value"));
        QVERIFY(!t->run.stop);
        QCOMPARE(c.queries.size(), 1);
        QCOMPARE(t->outputFiles(), QStringList{"ExportAddition_GAINFO_1.csv"});
        QCOMPARE(readBytes(t->out(QStringLiteral("ExportAddition_GAINFO_1.csv"))),
                 QByteArray("QVR_GA_ID;GA_NAME;GA_STANDARD;GA_ASSEMBLY;GA_INTENDED\r\n"
                            "7;\"Brake pad\";\"\";\"a\";\"b\"\r\n"));
    }

    // A stop confirmed in the article-information table: its last part is copied and its end
    // lines written, and no later table starts.
    void stopConfirmedInOneTable() {
        FakeCatalogue c;
        c.serve({ValuesRow{{"AIN_ART_ID", "1"}, {"TMT_TEXT", "a"}}, ValuesRow{{"AIN_ART_ID", "2"}, {"TMT_TEXT", "b"}}});
        c.install(t->ctx);
        // The first look at the stop flag inside the table (the run looks at it before, too).
        t->run.onEvents = [this](FakeRunControl& r) {
            if (!r.stop && !t->log.lines.filter(QStringLiteral("START EXPORT TABLE INFO")).isEmpty())
                r.stop = true;
        };
        t->prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::Yes);
        ExportRunOptions o = tickedSteps({});
        ArticleInfoOptions info;
        info.rowsPerPart = QStringLiteral("1000000");
        info.brands = {{31, "A", true}};
        switchOn(o, ArticleInfoKey, info);
        switchOn(o, GenericArticlesKey, GenericArticleOptions{QStringLiteral("1000000"), 4});
        run(additionalEntries(), o);
        QCOMPARE(t->outputFiles(), QStringList{"ExportAddition_ARTINFO_1.csv"});
        QCOMPARE(readBytes(t->out(QStringLiteral("ExportAddition_ARTINFO_1.csv"))),
                 QByteArray("QVR_ART_ID;ARTINFO\r\n1;\"a\"\r\n"));
        QCOMPARE(t->log.lines.filter(QStringLiteral(" END EXPORT TABLE INFO FOR PARTS ...")).size(), 1);
        QVERIFY(t->log.lines.filter(QStringLiteral("GROUPS OF SPARE PARTS")).isEmpty());
        QCOMPARE(c.queries.size(), 1);
    }

    // A registry row of item 11 runs with its box on and the options its page filled under its
    // key; item 11 ticked without the box (or the page never read) runs nothing.
    void throughTheRegistryRow() {
        FakeCatalogue c;
        c.serve({ValuesRow{{"GA_ID", "7"}, {"T1", "x"}, {"T2", "y"}, {"T3", "z"}, {"T4", "w"}}});
        c.install(t->ctx);
        const ExportRunEntry entry = genericArticlesExport();
        ExportRunOptions o = tickedSteps({});
        QVERIFY(!entry.serves(o));
        switchOn(o, GenericArticlesKey, GenericArticleOptions{QStringLiteral("10"), 4});
        QVERIFY(entry.serves(o));
        entry.exporter(o, t->ctx);
        QCOMPARE(t->outputFiles(), QStringList{"ExportAddition_GAINFO_1.csv"});
    }
};

TARVELO_TEST_GUILESS_MAIN(TestAdditionalExports)
} // namespace additional_exports
#include "TestAdditionalExports.moc"
