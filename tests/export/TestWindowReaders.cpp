// A window table written with 1, 2 and 4 catalogue readers gives the same files, part by part,
// and a failing window ends it the same way.
#include "DemoCatalogue.h"
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "TestMain.h"

#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "export/CellBytes.h"
#include "export/engine/TableExport.h"

#include <QDir>
#include <QtTest>

namespace window_readers {

namespace {

struct LinksOptions {
    QString rowsPerPart = QStringLiteral("300");
    bool failOnWindow3 = false;
};

// Linked parts with their article number: integers, texts (NULL and awkward ones among them).
QString linksQuery(const LinksOptions& o, const IdWindow& w) {
    return QStringLiteral("SELECT TOF_LINK_ART.LA_ART_ID, TOF_LINK_ART.LA_GA_ID, TOF_ARTICLES.ART_ARTICLE_NR\r"
                          "FROM TOF_LINK_ART JOIN TOF_ARTICLES ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)\r"
                          "WHERE ((TOF_LINK_ART.LA_ART_ID>=%1) AND (TOF_LINK_ART.LA_ART_ID<=%2))\r"
                          "AND (TOF_LINK_ART.LA_CTM SUBRANGE(2 CAST INTEGER) =1)%3\rORDER BY 1, 2")
        .arg(w.lower)
        .arg(w.upper)
        .arg(o.failOnWindow3 && w.index == 3 ? QStringLiteral(" AND (NO_SUCH_COLUMN = 1)") : QString());
}

std::optional<QByteArray> linksRow(const LinksOptions&, const CatalogueRow& r, TableRow&) {
    QByteArray line;
    appendNumber(line, r.integer(0));
    line += ';';
    appendNumber(line, r.integer(1));
    appendTextCell(line, ";\"", r.utf8(2));
    return line;
}

TableExport<LinksOptions> linksTable() {
    TableExport<LinksOptions> d;
    d.table.stem = QStringLiteral("LinkedTest");
    d.table.header = "QVR_ART_ID;QVR_GA_ID;CODE";
    d.table.tag = QStringLiteral("ExportLinkedTest");
    d.table.name = QStringLiteral("LinkedTest");
    d.rowsPerPart = &LinksOptions::rowsPerPart;
    d.key = {QStringLiteral("QVR_ART_ID"), "LA_ART_ID"};
    d.source = artWindows<LinksOptions>(7, linksQuery);
    d.row = linksRow;
    return d;
}

} // namespace

class TestWindowReaders : public QObject {
    Q_OBJECT
private:
    DemoCatalogueFixture m_catalogue;
    const QString m_cs = m_catalogue.connectionString();

    // The part files of one run, by name.
    QMap<QString, QByteArray> run(int readers, const LinksOptions& o, QStringList* log = nullptr) {
        ExportTestContext t;
        t.catalogue.use(m_cs);
        t.ctx.catalogueReaders = readers;
        t.ids.art.min = 1;
        t.ids.art.max = DemoCatalogue::SmallArticles;
        runTable(linksTable(), o, t.ctx);
        QMap<QString, QByteArray> files;
        for (const QString& name : t.outputFiles())
            files[name] = readBytes(t.out(name));
        if (log)
            *log = t.log.lines;
        return files;
    }

private slots:
    void sameBytesWithAnyNumberOfReaders() {
        QStringList log1;
        const QMap<QString, QByteArray> one = run(1, {}, &log1);
        QVERIFY2(one.size() >= 2, qPrintable(log1.join('\n'))); // parts are cut between windows
        QVERIFY(one.first().startsWith("QVR_ART_ID;QVR_GA_ID;CODE\r\n"));
        for (int readers : {2, 4}) {
            QStringList log;
            const QMap<QString, QByteArray> many = run(readers, {}, &log);
            QCOMPARE(many.keys(), one.keys());
            for (const QString& name : one.keys())
                QVERIFY2(many[name] == one[name],
                         qPrintable(QStringLiteral("%1 with %2 readers").arg(name).arg(readers)));
            QCOMPARE(log, log1);
        }
    }

    void failingWindowEndsTheTableAlike() {
        LinksOptions o;
        o.failOnWindow3 = true;
        QStringList log1, log4;
        const QMap<QString, QByteArray> one = run(1, o, &log1);
        const QMap<QString, QByteArray> four = run(4, o, &log4);
        QVERIFY(one == four);
        QCOMPARE(log4, log1);
        QVERIFY2(log1.join('\n').contains(QLatin1String("no such column")), qPrintable(log1.join('\n')));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestWindowReaders)
} // namespace window_readers
#include "TestWindowReaders.moc"
