#pragma once

#include "FakeCatalogue.h"
#include "ValuesRow.h"

#include "catalogue/CatalogueRow.h"
#include "export/engine/TableExport.h"

#include <functional>

// A table whose lines the test builds itself, for the writer's rules on any table: its query gives
// rows numbered from 1 (the number in the field ID), and each row writes the line the test builds
// for its number, with the key "ID:[n]".
struct LineOptions {
    QString rowsPerPart = QStringLiteral("300");
};

inline FakeCatalogue::Rows numberedRows(int first, int last) {
    FakeCatalogue::Rows rows;
    for (int i = first; i <= last; ++i)
        rows.push_back(ValuesRow{{"ID", QByteArray::number(i)}});
    return rows;
}

inline TableExport<LineOptions> lineTable(ExportTableFile::Table table, std::function<QByteArray(int n)> line,
                                          RowSource<LineOptions> source = oneQuery<LineOptions>([](const LineOptions&) {
                                              return QStringLiteral("SELECT ID FROM LINES");
                                          })) {
    TableExport<LineOptions> d;
    d.table = std::move(table);
    d.rowsPerPart = &LineOptions::rowsPerPart;
    d.key = {QStringLiteral("ID"), "ID"};
    d.source = std::move(source);
    d.row = [line = std::move(line)](const LineOptions&, const CatalogueRow& r, TableRow&) -> std::optional<QByteArray> {
        return line(int(r.integer(0)));
    };
    return d;
}

// The lines 1..count through the driver on a catalogue of their own; false as runTable gives it.
inline bool runLines(ExportContext& ctx, const ExportTableFile::Table& table, int count,
                     std::function<QByteArray(int n)> line, const QString& rowsPerPart = QStringLiteral("300")) {
    TestCatalogue& session = TestCatalogue::in(ctx);
    const TestCatalogue::Cursors before = session.cursors;
    FakeCatalogue c;
    c.serve(numberedRows(1, count));
    c.install(ctx);
    const bool ran = runTable(lineTable(table, std::move(line)), LineOptions{rowsPerPart}, ctx);
    session.cursors = before;
    return ran;
}
