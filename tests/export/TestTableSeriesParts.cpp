// The driver's file series per list item (a table per vehicle brand), the exporter's own failed-row
// key and query-failure lines, and a table ended by its row builder.
#include "ExportTestContext.h"
#include "FakeCatalogue.h"
#include "TestMain.h"

#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueRow.h"
#include "export/engine/TableExport.h"

#include <QtTest>

namespace table_series_parts {

namespace {

struct Options {
    QString rowsPerPart = QStringLiteral("300");
};

FakeCatalogue::Rows rows(int first, int last) {
    FakeCatalogue::Rows r;
    for (int i = first; i <= last; ++i)
        r.push_back(ValuesRow{{"ID", QByteArray::number(i)}});
    return r;
}

// Items A (rows 1-2), B (ticked, no rows), C (unticked), D (row 3); each item's query is its id.
TableExport<Options> brandTable() {
    TableExport<Options> d;
    d.table = {.stem = QStringLiteral("TableSeries"),
               .header = "ID",
               .tag = QStringLiteral("ExportTableSeries"),
               .name = QStringLiteral("Series"),
               .startText = QStringLiteral(" START ..."),
               .endText = QStringLiteral(" END ...")};
    d.rowsPerPart = &Options::rowsPerPart;
    d.key = {QStringLiteral("ID"), "ID"};
    d.source = series<Options>(
        [](const Options&) {
            return QList<SeriesItem>{{1, "Al-pha", true}, {2, "Beta", true}, {3, "Gamma", false}, {4, "De.lta", true}};
        },
        [](const Options&, const IdWindow& w) { return QString::number(w.id); });
    d.row = [](const Options&, const CatalogueRow& r, TableRow&) -> std::optional<QByteArray> {
        return r.utf8(0).toByteArray();
    };
    d.itemPartCode = [](const QString& text) { return text.toUpper().remove('-').remove('.'); };
    return d;
}

FakeCatalogue::Rows brandRows(const QString& sql) {
    if (sql == QLatin1String("1"))
        return rows(1, 2);
    if (sql == QLatin1String("4"))
        return rows(3, 3);
    return {};
}

} // namespace

class TestTableSeriesParts : public QObject {
    Q_OBJECT

private slots:
    // An item without rows makes no file and takes no number; numbers run on across items.
    void partsPerItem() {
        ExportTestContext t;
        FakeCatalogue c;
        c.answer = brandRows;
        c.install(t.ctx);
        runTable(brandTable(), Options{}, t.ctx);
        QCOMPARE(t.outputFiles(), (QStringList{"TableSeries_ALPHA_1.csv", "TableSeries_DELTA_2.csv"}));
        QCOMPARE(readBytes(t.out("TableSeries_ALPHA_1.csv")), QByteArray("ID\r\n1\r\n2\r\n"));
        QCOMPARE(readBytes(t.out("TableSeries_DELTA_2.csv")), QByteArray("ID\r\n3\r\n"));
        QVERIFY(t.log.lines.contains(QStringLiteral("[3]= amount of data to exported")));
    }

    // A stop confirmed inside an item: the rows so far are its last part, under its code.
    void stopInsideItemKeepsItsName() {
        ExportTestContext t;
        FakeCatalogue c;
        c.answer = brandRows;
        c.install(t.ctx);
        int written = 0;
        TableExport<Options> d = brandTable();
        d.row = [&](const Options&, const CatalogueRow& r, TableRow& row) -> std::optional<QByteArray> {
            if (++written == 1)
                static_cast<FakeRunControl&>(row.ctx.run).stop = true;
            return r.utf8(0).toByteArray();
        };
        t.prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::Yes);
        runTable(d, Options{}, t.ctx);
        QVERIFY(t.prompter.verify());
        QCOMPARE(t.outputFiles(), QStringList{"TableSeries_ALPHA_1.csv"});
        QCOMPARE(readBytes(t.out("TableSeries_ALPHA_1.csv")), QByteArray("ID\r\n1\r\n"));
    }

    // Without a code per item the series is one numbered file set, as before.
    void withoutCodeOneSeries() {
        ExportTestContext t;
        FakeCatalogue c;
        c.answer = brandRows;
        c.install(t.ctx);
        TableExport<Options> d = brandTable();
        d.itemPartCode = {};
        runTable(d, Options{}, t.ctx);
        QCOMPARE(t.outputFiles(), QStringList{"TableSeries_1.csv"});
        QCOMPARE(readBytes(t.out("TableSeries_1.csv")), QByteArray("ID\r\n1\r\n2\r\n3\r\n"));
    }

    // The exporter's own lines for a query that fails; the table ends without its closing lines.
    void ownQueryFailureLines() {
        ExportTestContext t;
        FakeCatalogue c;
        c.answer = [](const QString& sql) -> FakeCatalogue::Rows {
            if (sql == QLatin1String("4"))
                throw CatalogueError(QStringLiteral("broken"), sql);
            return brandRows(sql);
        };
        c.install(t.ctx);
        TableExport<Options> d = brandTable();
        d.onQueryFailure = [](ExportContext& ctx, const std::exception&, const QString& sql) {
            ctx.log.append(QStringLiteral("failed: ") + sql);
        };
        runTable(d, Options{}, t.ctx);
        QVERIFY(t.log.lines.contains(QStringLiteral("failed: 4")));
        QVERIFY(!t.log.lines.join('\n').contains(QStringLiteral("amount of data")));
        QCOMPARE(t.outputFiles(), QStringList{"TableSeries_ALPHA_1.csv"}); // finished before the failure
    }

    // A row builder that ends the table: nothing more is written or copied.
    void rowEndsTable() {
        ExportTestContext t;
        FakeCatalogue c;
        c.answer = brandRows;
        c.install(t.ctx);
        TableExport<Options> d = brandTable();
        d.itemPartCode = {};
        d.row = [](const Options&, const CatalogueRow& r, TableRow& row) -> std::optional<QByteArray> {
            if (r.utf8(0) == "2") {
                row.end();
                return std::nullopt;
            }
            return r.utf8(0).toByteArray();
        };
        runTable(d, Options{}, t.ctx);
        QVERIFY(t.outputFiles().isEmpty());
        QVERIFY(!t.log.lines.join('\n').contains(QStringLiteral("amount of data")));
    }

    // The failed row's line names what the exporter's key text says.
    void keyText() {
        ExportTestContext t;
        FakeCatalogue c;
        c.answer = brandRows;
        c.install(t.ctx);
        TableExport<Options> d = brandTable();
        d.keyText = [](const CatalogueRow& r, const TableRow&) { return r.text(0) + QStringLiteral("] OTHER:[x"); };
        d.row = [](const Options&, const CatalogueRow& r, TableRow&) -> std::optional<QByteArray> {
            if (r.utf8(0) == "2")
                throw std::runtime_error("cell");
            return r.utf8(0).toByteArray();
        };
        runTable(d, Options{}, t.ctx);
        QVERIFY2(t.log.lines.contains(QStringLiteral("   [error:ExportTableSeries] ID:[2] OTHER:[x] Error in the "
                                                     "assignment of variable data for writing in a file .")),
                 qPrintable(t.log.lines.join('\n')));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestTableSeriesParts)
} // namespace table_series_parts
#include "TestTableSeriesParts.moc"
