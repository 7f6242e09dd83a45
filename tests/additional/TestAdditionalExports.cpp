#include "ExportTestContext.h"
#include "FakeCatalogue.h"

#include "additional/AdditionalExports.h"
#include "additional/ArticleInfo.h"
#include "additional/GenericArticleInfo.h"
#include "export/ExportRun.h"

#include <QtTest>

#include <stdexcept>

// A failure as the catalogue layer raises it: the log names it by its class.
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace {

const QStringList Boxes{"CheckBox33", "CheckBox58", "CheckBox63", "CheckBox53", "CheckBox54",
                        "CheckBox55", "CheckBox35", "CheckBox36", "CheckBox42", "CheckBox52",
                        "CheckBox94", "CheckBox96", "CheckBox151"};

AdditionalOptions tickedSteps(const QList<int>& steps) {
    AdditionalOptions o;
    o.ticked.assign(size_t(Boxes.size()), false);
    o.options.resize(size_t(Boxes.size()));
    for (int s : steps)
        o.ticked[size_t(s)] = true;
    return o;
}

} // namespace

class TestAdditionalExports : public QObject {
    Q_OBJECT

    ExportTestContext* t = nullptr;
    QStringList calls;
    std::function<void(int, ExportContext&)> during; // runs inside the exporter of that step

    // One recording exporter per step, named by its box.
    std::vector<AdditionalExport> recording() {
        std::vector<AdditionalExport> list;
        for (int i = 0; i < Boxes.size(); ++i) {
            AdditionalExport e{Boxes[i], QStringLiteral("Tag") + Boxes[i]};
            e.run = [this, i](const std::any&, ExportContext& ctx) {
                calls << Boxes[i];
                if (during)
                    during(i, ctx);
            };
            list.push_back(e);
        }
        return list;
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
        RunAdditionalExports(recording(), tickedSteps(ticked), t->ctx);
        QCOMPARE(calls, expected);
        QVERIFY(t->log.lines.isEmpty()); // the dispatcher itself writes nothing
    }

    // The registry: one row per box of the page, in run order, each giving an exporter.
    void registryOrder() {
        const std::vector<AdditionalExport> exporters = additionalExporters();
        QCOMPARE(int(exporters.size()), Boxes.size());
        QCOMPARE(int(additionalSteps().size()), Boxes.size());
        QCOMPARE(exporters.back().name, QStringLiteral("ExportAddition_GAINFO"));
        QCOMPARE(exporters.back().tag, QStringLiteral("ExportTableGAINFO"));
        // Item 11 of the run reaches the dispatcher.
        const std::vector<ExportRunEntry> entries = ExportRun::defaultEntries();
        const auto it = std::find_if(entries.begin(), entries.end(), [](const ExportRunEntry& e) {
            return e.items == std::vector<int>{ItemExportAdditional};
        });
        QVERIFY(it != entries.end());
        QCOMPARE(it->stem, QStringLiteral("ExportAdditional"));
    }

    // The flag is tested before every exporter: set inside one (a stop confirmed, or No to a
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
        RunAdditionalExports(recording(), tickedSteps({1, 6, 10, 12}), t->ctx);
        QCOMPARE(calls, expected);
        QCOMPARE(t->run.stop, staysSet);
    }

    void stopPendingRunsNothing() {
        t->run.stop = true;
        RunAdditionalExports(recording(), tickedSteps({0, 12}), t->ctx);
        QVERIFY(calls.isEmpty());
    }

    // A failure no exporter handled is logged under that exporter's tag and ends the run there.
    void escapedFailureEndsTheRun() {
        during = [](int step, ExportContext&) {
            if (step == 6)
                throw DriverError("cannot open the connection");
        };
        RunAdditionalExports(recording(), tickedSteps({1, 6, 12}), t->ctx);
        QCOMPARE(calls, QStringList({"CheckBox58", "CheckBox35"}));
        QCOMPARE(t->log.lines,
                 QStringList({"DriverError : cannot open the connection",
                              "   [error:TagCheckBox35] Unknown error. The exit of the export process."}));
        QVERIFY(t->run.stop);
    }

    // A bad rows-per-file value skips that table without touching the flag, so the next ticked
    // table still runs.
    void badRowsPerFileSkipsOnlyThatTable() {
        FakeCatalogue c;
        c.serve({ValuesRow{{"GA_ID", "7"}, {"T1", "Brake pad"}, {"T2", std::nullopt}, {"T3", "a"}, {"T4", "b"}}});
        c.install(t->ctx);
        AdditionalOptions o = tickedSteps({1, 12});
        ArticleInfoOptions info;
        info.rowsPerPart = QStringLiteral("1e6");
        info.brands = {{31, "A", true}};
        o.options[1] = info;
        o.options[12] = GenericArticleOptions{QStringLiteral("1000000"), 4};
        RunAdditionalExports(additionalExporters(), o, t->ctx);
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
        t->run.onEvents = [](FakeRunControl& r) {
            if (r.events == 1)
                r.stop = true;
        };
        t->prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::Yes);
        AdditionalOptions o = tickedSteps({1, 12});
        ArticleInfoOptions info;
        info.rowsPerPart = QStringLiteral("1000000");
        info.brands = {{31, "A", true}};
        o.options[1] = info;
        o.options[12] = GenericArticleOptions{QStringLiteral("1000000"), 4};
        RunAdditionalExports(additionalExporters(), o, t->ctx);
        QCOMPARE(t->outputFiles(), QStringList{"ExportAddition_ARTINFO_1.csv"});
        QCOMPARE(readBytes(t->out(QStringLiteral("ExportAddition_ARTINFO_1.csv"))),
                 QByteArray("QVR_ART_ID;ARTINFO\r\n1;\"a\"\r\n"));
        QCOMPARE(t->log.lines.filter(QStringLiteral(" END EXPORT TABLE INFO FOR PARTS ...")).size(), 1);
        QVERIFY(t->log.lines.filter(QStringLiteral("GROUPS OF SPARE PARTS")).isEmpty());
        QCOMPARE(c.queries.size(), 1);
        QVERIFY(t->run.stop);
    }

    // The run's own row for item 11, with the options it keeps for the dispatcher.
    void throughTheExportRunEntry() {
        FakeCatalogue c;
        c.serve({ValuesRow{{"GA_ID", "7"}, {"T1", "x"}, {"T2", "y"}, {"T3", "z"}, {"T4", "w"}}});
        c.install(t->ctx);
        ExportRunOptions run;
        AdditionalOptions o = tickedSteps({12});
        o.options[12] = GenericArticleOptions{QStringLiteral("10"), 4};
        run.tables[QStringLiteral("ExportAdditional")] = o;
        exportAdditionalEntry().exporter(run, t->ctx);
        QCOMPARE(t->outputFiles(), QStringList{"ExportAddition_GAINFO_1.csv"});
        // Without options read (item ticked, page never read) nothing runs.
        ExportTestContext other;
        exportAdditionalEntry().exporter(ExportRunOptions(), other.ctx);
        QVERIFY(other.log.lines.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAdditionalExports)
#include "TestAdditionalExports.moc"
