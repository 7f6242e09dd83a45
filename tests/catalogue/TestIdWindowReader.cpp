#include "DemoCatalogueFixture.h"

#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/IdWindowReader.h"

#include <QTest>

// A list of query texts read ahead by several readers comes out in the list's order, whatever
// the number of readers and however long each text takes.
class TestIdWindowReader : public QObject {
    Q_OBJECT

private slots:
    void listInOrder_data() {
        QTest::addColumn<int>("readers");
        QTest::addColumn<int>("failing"); // index of a text the catalogue refuses, -1 for none
        QTest::addRow("one reader") << 1 << -1;
        QTest::addRow("three readers") << 3 << -1;
        QTest::addRow("three readers, text 7 fails") << 3 << 7;
        QTest::addRow("one reader, text 0 fails") << 1 << 0;
    }
    void listInOrder() {
        QFETCH(int, readers);
        QFETCH(int, failing);
        DemoCatalogueFixture f;
        CatalogueConnection connection(f.connectionString());
        std::vector<QString> texts;
        for (int k = 0; k < 40; ++k)
            // Long and short results by turns.
            texts.push_back(k == failing ? QStringLiteral("SELECT NO_SUCH_COLUMN FROM TOF_ARTICLES")
                                         : QStringLiteral("SELECT %1 AS K, ART_ID FROM TOF_ARTICLES WHERE ART_ID <= %2 "
                                                          "ORDER BY ART_ID")
                                               .arg(k)
                                               .arg(k % 2 ? 200 : k));
        const std::vector<QString> sent = texts;
        std::unique_ptr<CatalogueCursor> q = queryListCursor(connection, std::move(texts), readers);
        for (int k = 0; k < 40; ++k) {
            if (k == failing) {
                QVERIFY_THROWS_EXCEPTION(CatalogueError, q->open(sent[size_t(k)]));
                return;
            }
            int rows = 0;
            for (q->open(sent[size_t(k)]); !q->atEnd(); q->next()) {
                QCOMPARE(q->row().integer(0), qint64(k));
                QCOMPARE(q->row().integer(1), qint64(++rows));
            }
            QCOMPARE(rows, k % 2 ? 200 : k);
        }
        // A text asked out of the list's order is refused.
        std::unique_ptr<CatalogueCursor> other = queryListCursor(connection, {sent[0], sent[1]}, readers);
        QVERIFY_THROWS_EXCEPTION(CatalogueError, other->open(sent[1]));
    }
};

QTEST_GUILESS_MAIN(TestIdWindowReader)
#include "TestIdWindowReader.moc"
