/*
 * Checks the small pieces of HTML that go into table cells: the criteria of an article, its terms
 * of use for a vehicle type, and the technical data of a type. Most tests hand rows straight to
 * the composing functions and compare whole strings. The last one puts rows into a demo catalogue
 * and goes through the functions that query it first, so the selection of rows is covered as well.
 * Nothing to show gives an empty string, with no empty table around it.
 */
#include "DemoCatalogueFixture.h"

#include "TestMain.h"

#include "catalogue/CatalogueCursor.h"
#include "site/SiteFragments.h"

#include <QTest>

namespace site_fragments {

namespace {
// Ends inside the first cell of the first row, so the name of the first criterion follows
// directly.
const QString Open = QStringLiteral("<div class=\"criteriaofpartsfortable_listselectparts\"><table class=\"internal_table\">\r<tr>\r   <td class=\"criteria\">");
const QString OpenTerms = QStringLiteral("<div class=\"criteriatermsousefortable_listselectparts\"><table class=\"internal_table\">\r<tr>\r   <td class=\"criteria\">");
const QString Close = QStringLiteral("</td>\r</tr>\r</table></div>");
const QString Cell = QStringLiteral("</td><td class=\"value\">");
// Closes a row and at once opens the cell of the next one. The last criterion therefore leaves an
// empty cell open, which Close ends.
const QString RowEnd = QStringLiteral("</td></tr><tr><td class=\"criteria\">\r\n");

// A plain row with both flags off; the row without a name below sets one of them itself.
SiteCriterion crit(const QString& name, const QString& value) {
    return {name, value, false, false};
}
} // namespace

class TestSiteFragments : public QObject {
    Q_OBJECT

private slots:
    // Each row gives both results for the same input: the criteria, where equal neighbours are
    // merged, and the terms, where they are not.
    void criteria_data() {
        QTest::addColumn<QList<SiteCriterion>>("rows");
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<QString>("terms");
        const SiteCriterion width = crit(QStringLiteral("Width"), QStringLiteral("10"));
        QTest::addRow("two equal rows: one in the criteria, two in the terms")
            << QList<SiteCriterion>{width, width}
            << Open + QStringLiteral("Width") + Cell + QStringLiteral("10") + RowEnd + Close
            << OpenTerms + QStringLiteral("Width") + Cell + QStringLiteral("10") + RowEnd + QStringLiteral("Width") + Cell +
                   QStringLiteral("10") + RowEnd + Close;
        QTest::addRow("a value with a line break is two lines")
            << QList<SiteCriterion>{crit(QStringLiteral("Note"), QStringLiteral("a\r\nb"))}
            << Open + QStringLiteral("Note") + Cell + QStringLiteral("a\r\nb") + RowEnd + Close
            << OpenTerms + QStringLiteral("Note") + Cell + QStringLiteral("a\r\nb") + RowEnd + Close;
        // Left unescaped, the second line of the first value would read exactly like the row after
        // it and could be merged with it. Escaped, the two differ and both stay. The lone LF comes
        // out as CR LF.
        QTest::addRow("markup and a break in a value stay text")
            << QList<SiteCriterion>{crit(QStringLiteral("N"), QStringLiteral("x\nN</td><td class=\"value\">x")),
                                    crit(QStringLiteral("N"), QStringLiteral("x"))}
            << Open + QStringLiteral("N") + Cell + QStringLiteral("x\r\nN&lt;/td&gt;&lt;td class=&quot;value&quot;&gt;x") +
                   RowEnd + QStringLiteral("N") + Cell + QStringLiteral("x") + RowEnd + Close
            << OpenTerms + QStringLiteral("N") + Cell + QStringLiteral("x\r\nN&lt;/td&gt;&lt;td class=&quot;value&quot;&gt;x") +
                   RowEnd + QStringLiteral("N") + Cell + QStringLiteral("x") + RowEnd + Close;
        // A criterion without a name still gets a cell, filled with a non-breaking space.
        QTest::addRow("a criterion without name; catalogue text escaped")
            << QList<SiteCriterion>{{QString(), QStringLiteral("H&R <1>"), true, false}}
            << Open + QStringLiteral("&nbsp;") + Cell + QStringLiteral("H&amp;R &lt;1&gt;") + RowEnd + Close
            << OpenTerms + QStringLiteral("&nbsp;") + Cell + QStringLiteral("H&amp;R &lt;1&gt;") + RowEnd + Close;
        QTest::addRow("no rows") << QList<SiteCriterion>{} << QString() << QString();
    }
    // The second argument switches the merging on, which is the difference between the two
    // expected texts.
    void criteria() {
        QFETCH(QList<SiteCriterion>, rows);
        QFETCH(QString, criteria);
        QFETCH(QString, terms);
        QCOMPARE(criteriaFragment(rows, true, QLatin1String(ArticleCriteriaClass)), criteria);
        QCOMPARE(criteriaFragment(rows, false, QLatin1String(TermsOfUseClass)), terms);
        // The name is compared with regard to case: in small letters it gives nothing, though the
        // class attribute itself is written in small letters.
        QCOMPARE(criteriaFragment(rows, true, QLatin1String(ArticleCriteriaClass), QStringLiteral("tlistselectparts")),
                 QString());
    }

    // From A, B, B, B, A only the run of B shrinks to one row. The two A are equal but not next to
    // each other, so both stay.
    void mergeOnlyNeighbours() {
        // Lines equal to a line further up stay; the walk is from the end.
        const SiteCriterion a = crit(QStringLiteral("A"), QStringLiteral("1"));
        const SiteCriterion b = crit(QStringLiteral("B"), QStringLiteral("2"));
        const QString text = criteriaFragment({a, b, b, b, a}, true, QLatin1String(ArticleCriteriaClass));
        QCOMPARE(text.count(QStringLiteral("A") + Cell), 2);
        QCOMPARE(text.count(QStringLiteral("B") + Cell), 1);
    }

    // Seventeen values in a fixed order, where the position decides the label: 0 is the engine
    // type, 1 the cylinders, 12 the capacity and 16 the refueling. An empty value leaves no list
    // item.
    void techInfo_data() {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("expected");
        QStringList empty;
        for (int i = 0; i < 17; ++i)
            empty << QString();
        QStringList some = empty;
        some[1] = QStringLiteral("4");
        some[12] = QStringLiteral("3500");
        some[16] = QStringLiteral("Injection & more");
        // The codes have their place right after the engine type, so without that text they lead
        // the list. The code made of blanks is dropped and the other two are joined by a comma.
        QTest::addRow("engine codes without engine text come first")
            << some << QStringList{QStringLiteral("B1007"), QStringLiteral("  "), QStringLiteral("D<1>")}
            << QStringLiteral("<div class=\"infodataintabletypesofcars\"><ul><li>Engine code - <strong>B1007, D&lt;1&gt;</strong></li>"
                              "<li>Number of cylinders - <strong>4</strong></li><li>Capacity - <strong>3500</strong></li>"
                              "<li>Refueling - <strong>Injection &amp; more</strong></li></ul></div>");
        QStringList engine = empty;
        engine[0] = QStringLiteral("Diesel");
        QTest::addRow("engine text before the codes")
            << engine << QStringList{QStringLiteral("D1")}
            << QStringLiteral("<div class=\"infodataintabletypesofcars\"><ul><li>Engine type - <strong>Diesel</strong></li>"
                              "<li>Engine code - <strong>D1</strong></li></ul></div>");
        // A code of blanks does not count as content, so not even the frame is left.
        QTest::addRow("all empty") << empty << QStringList{QStringLiteral(" ")} << QString();
    }
    void techInfo() {
        QFETCH(QStringList, values);
        QFETCH(QStringList, codes);
        QFETCH(QString, expected);
        std::array<QString, 17> v;
        // The function takes an array of fixed size, while the table column holds a list; a row
        // must therefore have 17 values.
        for (int i = 0; i < 17; ++i)
            v[size_t(i)] = values[i];
        QCOMPARE(techInfoFragment(v, codes), expected);
    }

    // The queries as the catalogue runs them.
    void fromCatalogue() {
        // The fixture comes with rows of its own; those added here give article 90001 two criteria
        // and two links to type 1001.
        DemoCatalogueFixture f;
        const QString e = QLatin1String(DemoCatalogueFixture::Everywhere);
        f.designation(900001, 4, QStringLiteral("Width"));
        f.exec(QStringLiteral("INSERT INTO TOF_CRITERIA VALUES (9001, 900001, NULL, NULL, 'A')"));
        // Without a designation, this criterion has no name and shows the non-breaking space.
        f.exec(QStringLiteral("INSERT INTO TOF_CRITERIA VALUES (9002, NULL, NULL, NULL, 'A')"));
        f.exec(QStringLiteral("INSERT INTO TOF_ARTICLE_CRITERIA VALUES (90001, 9001, '10', NULL, 1, ?)"), {e});
        f.exec(QStringLiteral("INSERT INTO TOF_ARTICLE_CRITERIA VALUES (90001, 9002, 'x<y', NULL, 2, ?)"), {e});
        // Valid nowhere, so its value 99 must not turn up in the expected text.
        f.exec(QStringLiteral("INSERT INTO TOF_ARTICLE_CRITERIA VALUES (90001, 9001, '99', NULL, 3, ?)"),
               {QLatin1String(DemoCatalogueFixture::Nowhere)});
        // The larger link id goes in first, so that the order of insertion cannot be what selects
        // the terms.
        f.exec(QStringLiteral("INSERT INTO TOF_LINK_ART VALUES (800002, 90001, 1, ?)"), {e});
        f.exec(QStringLiteral("INSERT INTO TOF_LINK_ART VALUES (800001, 90001, 1, ?)"), {e});
        f.exec(QStringLiteral("INSERT INTO TOF_LINK_LA_TYP VALUES (1001, 800002, 1, 1, ?)"), {e});
        f.exec(QStringLiteral("INSERT INTO TOF_LINK_LA_TYP VALUES (1001, 800001, 1, 1, ?)"), {e});
        f.exec(QStringLiteral("INSERT INTO TOF_LA_CRITERIA VALUES (800001, 9001, 'front', NULL, 1, ?)"), {e});
        f.exec(QStringLiteral("INSERT INTO TOF_LA_CRITERIA VALUES (800002, 9001, 'rear', NULL, 1, ?)"), {e});

        std::unique_ptr<CatalogueCursor> q = queryCursor(f.connectionString());
        QCOMPARE(ArticleCriteriaHtml(*q, 90001, QStringLiteral("TListSelectParts"), 4, 1),
                 Open + QStringLiteral("Width") + Cell + QStringLiteral("10") + RowEnd + QStringLiteral("&nbsp;") + Cell +
                     QStringLiteral("x&lt;y") + RowEnd + Close);
        // Of two links of the article to the type, the smallest LA_ID.
        QCOMPARE(TermsOfUseHtml(*q, 90001, 1001, QStringLiteral("TListSelectParts"), 4, 1),
                 OpenTerms + QStringLiteral("Width") + Cell + QStringLiteral("front") + RowEnd + Close);
        // The article has no link to this type, hence no terms and no table.
        QCOMPARE(TermsOfUseHtml(*q, 90001, 1002, QStringLiteral("TListSelectParts"), 4, 1), QString());
        // The values of type 1001 come from the fixture's own rows, so only the beginning and the
        // presence of an engine code are checked.
        const QString tech = TypeTechInfoHtml(*q, 1001, 4, 1);
        QVERIFY2(tech.startsWith(QStringLiteral("<div class=\"infodataintabletypesofcars\"><ul><li>Engine type - <strong>")),
                 qPrintable(tech));
        QVERIFY(tech.contains(QStringLiteral("<li>Engine code - <strong>")));
        QCOMPARE(TypeTechInfoHtml(*q, 999999, 4, 1), QString());
    }
};

TARVELO_TEST_GUILESS_MAIN(TestSiteFragments)
} // namespace site_fragments
#include "TestSiteFragments.moc"
