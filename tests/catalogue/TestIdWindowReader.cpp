#include "DemoCatalogueFixture.h"

#include "TestMain.h"

#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/IdWindowReader.h"

#include <QTest>

#include <any>

namespace id_window_reader {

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

    // Several readers run a window query as one statement with the bounds bound where its texts
    // allow it; every window must still give exactly the rows of its own text, read by one reader.
    void windowsAsTheirTexts_data() {
        QTest::addColumn<QString>("query"); // %1 lower, %2 upper, %3 window index
        QTest::addRow("bounds once") << "SELECT ART_ID, ART_ARTICLE_NR FROM TOF_ARTICLES "
                                        "WHERE ART_ID >= %1 AND ART_ID <= %2 ORDER BY ART_ID";
        QTest::addRow("upper first, bounds twice")
            << "SELECT ART_ID, ART_ID - %1 AS FROM_LOWER FROM TOF_ARTICLES WHERE ART_ID <= %2 "
               "AND (ART_ID + 0) BETWEEN %1 AND %2 ORDER BY ART_ID";
        QTest::addRow("a bound in a literal") << "SELECT ART_ID, '<%1>' AS LOWER_TEXT FROM TOF_ARTICLES "
                                                 "WHERE ART_ID BETWEEN %1 AND %2 ORDER BY ART_ID";
        QTest::addRow("a text that follows the index")
            << "SELECT ART_ID, %3 AS K FROM TOF_ARTICLES WHERE ART_ID BETWEEN %1 AND %2 ORDER BY ART_ID";
        // A number in the first windows, a text after: the columns are typed per window.
        QTest::addRow("a column typed by its values")
            << "SELECT ART_ID, CASE WHEN %1 > 4 THEN 'n' || ART_ARTICLE_NR ELSE ART_ID * 2 END AS V "
               "FROM TOF_ARTICLES WHERE ART_ID >= %1 AND ART_ID <= %2 ORDER BY ART_ID";
        QTest::addRow("the country test rewritten")
            << "SELECT ART_ID FROM TOF_ARTICLES WHERE (ART_ID >= %1) AND (ART_ID <= %2) "
               "AND (ART_CTM SUBRANGE(1 CAST INTEGER) =1) ORDER BY ART_ID";
    }
    void windowsAsTheirTexts() {
        QFETCH(QString, query);
        DemoCatalogueFixture f;
        CatalogueConnection connection(f.connectionString());
        const IdWindowReader::QueryText text = [&query](const IdWindowWalk::Window& w) {
            return QString(query).replace(QStringLiteral("%1"), QString::number(w.lower))
                .replace(QStringLiteral("%2"), QString::number(w.upper))
                .replace(QStringLiteral("%3"), QString::number(w.index));
        };
        const IdWindowWalk walk(1, 40, 2);
        // Readers that run look-ups beside the windows keep the windows' statement prepared.
        auto rowsOf = [&](int readers) {
            std::unique_ptr<CatalogueCursor> q = idWindowCursor(connection, walk, text, readers);
            q->readWindowLookups([](const IdWindowWalk::Window& w, CatalogueCursor&) { return std::any(w.index); });
            QStringList lines;
            IdWindowWalk w = walk;
            while (w.hasNext()) {
                const IdWindowWalk::Window window = w.next();
                lines << QStringLiteral("window %1").arg(window.index);
                q->open(text(window));
                if (readers > 1 && !q->atEnd() && std::any_cast<int>(q->windowLookups()) != window.index)
                    lines << QStringLiteral("wrong look-ups");
                for (; !q->atEnd(); q->next()) {
                    QStringList fields;
                    for (int i = 0; i < q->row().fieldCount(); ++i)
                        fields << (q->row().isNull(i) ? QStringLiteral("NULL") : q->row().text(i));
                    lines << fields.join(QLatin1Char(';'));
                }
            }
            return lines;
        };
        const QStringList one = rowsOf(1);
        QVERIFY(one.size() > 30);
        QCOMPARE(rowsOf(3), one);
    }

    // The same windows given as a list of texts (the walk worked out by the exporter): where the
    // texts are one text with other numbers, the readers bind them; the rows are each text's own.
    void listsAsTheirTexts_data() {
        windowsAsTheirTexts_data();
        QTest::addRow("a number in a name") << "SELECT ART_ID AS A%3, ART_ID FROM TOF_ARTICLES "
                                               "WHERE ART_ID BETWEEN %1 AND %2 ORDER BY ART_ID";
        QTest::addRow("texts of two shapes") << "SELECT ART_ID FROM TOF_ARTICLES WHERE ART_ID BETWEEN %1 AND %2 "
                                                "AND (%3 % 3 = 0 OR ART_ID > 0) ORDER BY ART_ID";
        QTest::addRow("negative and decimal numbers")
            << "SELECT ART_ID, -%1 AS M, %2.5 AS D FROM TOF_ARTICLES WHERE ART_ID BETWEEN %1 AND %2 ORDER BY ART_ID";
    }
    void listsAsTheirTexts() {
        QFETCH(QString, query);
        DemoCatalogueFixture f;
        CatalogueConnection connection(f.connectionString());
        std::vector<QString> texts;
        IdWindowWalk walk(1, 40, 2);
        while (walk.hasNext()) {
            const IdWindowWalk::Window w = walk.next();
            QString text = QString(query)
                               .replace(QStringLiteral("%1"), QString::number(w.lower))
                               .replace(QStringLiteral("%2"), QString::number(w.upper))
                               .replace(QStringLiteral("%3"), QString::number(w.index));
            if (QTest::currentDataTag() == QLatin1String("texts of two shapes") && w.index % 2)
                text.replace(QStringLiteral(" OR "), QStringLiteral("  OR "));
            texts.push_back(text);
        }
        auto rowsOf = [&](int readers) {
            std::unique_ptr<CatalogueCursor> q = queryListCursor(connection, texts, readers);
            q->readWindowLookups([](const IdWindowWalk::Window& w, CatalogueCursor&) { return std::any(w.index); });
            QStringList lines;
            for (size_t k = 0; k < texts.size(); ++k) {
                lines << QStringLiteral("text %1").arg(k);
                q->open(texts[k]);
                if (readers > 1 && !q->atEnd() && std::any_cast<int>(q->windowLookups()) != int(k))
                    lines << QStringLiteral("wrong look-ups");
                for (; !q->atEnd(); q->next()) {
                    QStringList fields;
                    for (int i = 0; i < q->row().fieldCount(); ++i)
                        fields << q->row().fieldName(i) + '=' +
                                      (q->row().isNull(i) ? QStringLiteral("NULL") : q->row().text(i));
                    lines << fields.join(QLatin1Char(';'));
                }
            }
            return lines;
        };
        const QStringList one = rowsOf(1);
        QVERIFY(one.size() > 30);
        QCOMPARE(rowsOf(3), one);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestIdWindowReader)
} // namespace id_window_reader
#include "TestIdWindowReader.moc"
