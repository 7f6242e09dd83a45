#pragma once

#include "ExportTestContext.h"
#include "FakeCatalogue.h"

#include "export/engine/TableExport.h"
#include "run/ExportText.h"

#include <QtTest>

// The driver's common behaviour, run once on an exporter's own declaration with a row the test
// gives for every query: an empty result leaves no file, 301 rows at 300 per part keep the header
// in every part and count 301, and a stop confirmed after the first row keeps that row as the
// last part. An exporter's test calls it in one line; the driver's own suite covers the rest.
template <class O> void checkTableContract(const TableExport<O>& d, O options, const ValuesRow& row) {
    const QString stem = d.table.stem;
    options.*(d.rowsPerPart) = QStringLiteral("300");
    {
        ExportTestContext t;
        FakeCatalogue c;
        c.install(t.ctx);
        runTable(d, options, t.ctx);
        QVERIFY2(t.outputFiles().isEmpty(), qPrintable(t.outputFiles().join(',')));
        QVERIFY2(t.log.lines.contains(QStringLiteral("[0]= amount of data to exported")),
                 qPrintable(t.log.lines.join('\n')));
        QCOMPARE(c.openResults, 0);
    }
    {
        ExportTestContext t;
        FakeCatalogue c;
        bool first = true; // one result of 301 rows, then empty windows or items
        c.answer = [&](const QString&) {
            const FakeCatalogue::Rows rows = first ? FakeCatalogue::Rows(301, row) : FakeCatalogue::Rows{};
            first = false;
            return rows;
        };
        c.install(t.ctx);
        runTable(d, options, t.ctx);
        QVERIFY2(t.log.lines.contains(QStringLiteral("[301]= amount of data to exported")),
                 qPrintable(t.log.lines.join('\n')));
        const QStringList files = t.outputFiles();
        QVERIFY(files.contains(stem + QStringLiteral("_1.csv")));
        for (const QString& f : files)
            if (f.startsWith(stem + '_'))
                QVERIFY2(readBytes(t.out(f)).startsWith(d.table.header + "\r\n"), qPrintable(f));
        QVERIFY(t.prompter.verify());
    }
    {
        ExportTestContext t;
        FakeCatalogue c;
        c.serve(FakeCatalogue::Rows(3, row));
        c.install(t.ctx);
        t.run.onEvents = [](FakeRunControl& r) {
            if (r.events == 1) // pressed during the start lines: asked after the first row
                r.stop = true;
        };
        t.prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::Yes);
        runTable(d, options, t.ctx);
        QVERIFY(t.prompter.verify());
        QVERIFY(t.run.stop);
        QVERIFY(t.log.lines.contains(QStringLiteral("[1]= amount of data to exported")));
        QCOMPARE(t.outputFiles(), QStringList{stem + QStringLiteral("_1.csv")});
    }
}
