#pragma once

#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/ReaderStep.h"
#include "export/CellBytes.h"
#include "export/engine/TableExport.h"

#include <QElapsedTimer>

#include <atomic>

// A table of the articles of five series items whose first step comes late, as a big brand's
// does. With several readers its step's work reads on its reader until the test releases it or
// its reads are stopped; with one the step's query computes for seconds before its one row, on
// the window thread. What the test watches of it is here.
struct LateFirstStep {
    std::atomic<bool> underWay{false}; // the first step's work or query began, and has not ended
    std::atomic<bool> released{false};
    std::atomic<int> endedByStop{0}; // the work's reads were stopped
    std::atomic<int> firstRows{0};   // rows of the first step written

    struct Options {
        QString rowsPerPart = QStringLiteral("1000");
        LateFirstStep* late = nullptr;
    };

    // A count the catalogue takes seconds over, as one row like the others.
    static QString longQuery() {
        return QStringLiteral("WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C WHERE X < 10000000) "
                              "SELECT COUNT(*), 0, 'N' FROM C");
    }

    static TableExport<Options> table() {
        TableExport<Options> d;
        d.table.stem = QStringLiteral("LateTest");
        d.table.header = "ITEM;QVR_ART_ID;QVR_GA_ID;CODE";
        d.table.tag = QStringLiteral("ExportLateTest");
        d.table.name = QStringLiteral("LateTest");
        d.table.startText = QStringLiteral(" START EXPORT TABLE DATA LATETEST ...");
        d.table.endText = QStringLiteral(" END EXPORT TABLE DATA LATETEST ...");
        d.rowsPerPart = &Options::rowsPerPart;
        d.key = {QStringLiteral("QVR_ART_ID"), "LA_ART_ID"};
        d.source = series<Options>(
            [](const Options&) {
                QList<SeriesItem> items;
                for (int k = 1; k <= 5; ++k)
                    items.append({k, QStringLiteral("I%1").arg(k), true});
                return items;
            },
            [](const Options&, const IdWindow& w) {
                return QStringLiteral("SELECT TOF_LINK_ART.LA_ART_ID, TOF_LINK_ART.LA_GA_ID, "
                                      "TOF_ARTICLES.ART_ARTICLE_NR FROM TOF_LINK_ART JOIN TOF_ARTICLES ON "
                                      "(TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID) WHERE (TOF_LINK_ART.LA_ART_ID "
                                      "BETWEEN %1 AND %2) ORDER BY 1, 2")
                    .arg(w.id * 10)
                    .arg(w.id * 10 + 29);
            });
        d.stepWork = [](const Options& o, const IdWindow& w, ReaderStep& step) -> std::any {
            if (w.id != 1)
                return {};
            LateFirstStep& late = *o.late;
            late.underWay = true;
            QElapsedTimer t;
            t.start();
            try {
                // Reads, one after the other, until released; given up by itself only by far.
                while (!late.released && t.elapsed() < 10000) {
                    step.cursor().open(QStringLiteral("SELECT COUNT(*) FROM TOF_ARTICLES"));
                    step.cursor().close();
                }
            } catch (const CatalogueError&) {
                ++late.endedByStop;
            }
            late.underWay = false;
            return {};
        };
        d.row = [](const Options& o, const CatalogueRow& r, TableRow& t) -> std::optional<QByteArray> {
            if (t.window.id == 1)
                ++o.late->firstRows;
            QByteArray line = t.window.text.toLatin1() + ';';
            appendNumber(line, r.integer(0));
            line += ';';
            appendNumber(line, r.integer(1));
            appendTextCell(line, ";\"", r.utf8(2));
            return line;
        };
        return d;
    }

    // The same with one reader: the first step's own query is the long one, under way from the
    // moment its text is asked for.
    static TableExport<Options> oneReaderTable() {
        TableExport<Options> d = table();
        d.stepWork = {};
        const auto text = d.source.stepQuery;
        d.source.stepQuery = [text](const Options& o, const TableRow& t) {
            if (t.window.id != 1)
                return text(o, t);
            o.late->underWay = true;
            return longQuery();
        };
        return d;
    }
};
