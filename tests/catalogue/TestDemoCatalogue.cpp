// The demo catalogue keeps the catalogue's rules, carries its awkward rows and is reproducible.
#include "DemoCatalogue.h"
#include "TestMain.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CountryBits.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace demo_catalogue {

using namespace DemoCatalogue::Ids;

// initTestCase writes one small catalogue, and the other tests query it through m_cs. They do not
// change it, so their order does not matter. The tables of rules and contents send plain SQL
// through one() and compare a single text.
class TestDemoCatalogue : public QObject {
    Q_OBJECT
private:
    // Holds the databases and removes them when the test object goes, so nothing is left on disk
    // between runs.
    QTemporaryDir m_dir;
    QString m_dsn;
    QString m_cs;

    QString one(const QString& sql) {
        CatalogueQuery q(m_cs);
        q.open(sql);
        return q.eof() ? QStringLiteral("<none>") : q.text(0);
    }

private slots:
    // Qt Test calls this once before the other slots and runs none of them if a check here fails.
    // The error text is printed to show why the write failed.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QString error;
        m_dsn = DemoCatalogue::writeSmall(m_dir.filePath(QStringLiteral("a")), &error);
        QVERIFY2(!m_dsn.isEmpty(), qPrintable(error));
        m_cs = DemoCatalogue::connectionString(m_dsn);
    }

    void dsnFile() {
        QFile f(m_dsn);
        // Opened without the Text flag, so the "\r\n" line ends are compared as they stand on
        // every platform.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("[ODBC]\r\nDRIVER=SQLite3\r\nDatabase=") +
                                  QFile::encodeName(m_dir.filePath(QStringLiteral("a/demo.sqlite"))) + "\r\n");
        // The file has DRIVER=SQLite3 without braces; the connection string made from it must have
        // the ODBC form with braces.
        QVERIFY(m_cs.contains(QLatin1String("Driver={SQLite3};Database=") +
                              m_dir.filePath(QStringLiteral("a/demo.sqlite"))));
    }

    // Writes the same catalogue into a second folder and compares the hashes. A time stamp, a
    // random number or an unstable row order in the generator would make the two files differ.
    void sameSizeSameBytes() {
        const QString other = DemoCatalogue::writeSmall(m_dir.filePath(QStringLiteral("b")));
        QVERIFY(!other.isEmpty());
        // Gives an empty array when the file cannot be opened. That is why the first hash is
        // checked for content before the comparison: two unreadable files would otherwise count as
        // equal.
        auto hash = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                               : QByteArray();
        };
        const QByteArray a = hash(m_dir.filePath(QStringLiteral("a/demo.sqlite")));
        QVERIFY(!a.isEmpty());
        QCOMPARE(hash(m_dir.filePath(QStringLiteral("b/demo.sqlite"))), a);
        // Another size must give other bytes, which shows that the number passed to write has an
        // effect.
        QVERIFY(DemoCatalogue::write(m_dir.filePath(QStringLiteral("c.sqlite")), 400));
        QVERIFY(hash(m_dir.filePath(QStringLiteral("c.sqlite"))) != a);
    }

    // Each row is a query that finds the rows breaking one rule: it must find none.
    void invariants_data() {
        QTest::addColumn<QString>("violations");
        // The left join keeps suppliers without a brand, whose BRA_ID is then NULL. COALESCE is
        // needed because a comparison with NULL is never true in SQL, so a name missing on one
        // side would go uncounted.
        QTest::addRow("part brand is a brand of the same id and name")
            << "SELECT COUNT(*) FROM TOF_SUPPLIERS LEFT JOIN TOF_BRANDS ON BRA_ID = SUP_ID "
               "WHERE BRA_ID IS NULL OR COALESCE(BRA_BRAND, '<null>') <> COALESCE(SUP_BRAND, '<null>')";
        // Linkage rows repeat the group and the supplier, so that queries can filter without a
        // join. The copies must match their sources.
        QTest::addRow("linkage rows agree with linkage and article")
            << "SELECT COUNT(*) FROM TOF_LINK_LA_TYP JOIN TOF_LINK_ART ON LAT_LA_ID = LA_ID JOIN TOF_ARTICLES ON "
               "ART_ID = LA_ART_ID "
               "WHERE LAT_GA_ID <> LA_GA_ID OR LAT_SUP_ID <> ART_SUP_ID";
        QTest::addRow("every linkage pair in the article-group links")
            << "SELECT COUNT(*) FROM TOF_LINK_ART WHERE NOT EXISTS (SELECT 1 FROM TOF_LINK_ART_GA WHERE LAG_ART_ID = "
               "LA_ART_ID "
               "AND LAG_GA_ID = LA_GA_ID)";
        // The GLOB pattern finds a sign other than a digit or a capital letter: "A-12" would be
        // counted, "A12" not. The number as displayed still has to equal the article's own.
        QTest::addRow("own search number is the normalised number")
            << "SELECT COUNT(*) FROM TOF_ART_LOOKUP JOIN TOF_ARTICLES ON ART_ID = ARL_ART_ID WHERE ARL_KIND = '1' AND "
               "(ARL_SEARCH_NUMBER GLOB '*[^0-9A-Z]*' OR ARL_DISPLAY_NR <> ART_ARTICLE_NR OR ARL_BRA_ID <> ART_SUP_ID)";
        // The first test compares two truth values, so it catches a root with a parent as well as
        // a deeper node without one. A child must also lie exactly one level below its parent.
        QTest::addRow("tree roots have no parent, depth at most 5")
            << "SELECT COUNT(*) FROM TOF_SEARCH_TREE WHERE (STR_LEVEL = 1) <> (STR_ID_PARENT IS NULL) OR STR_LEVEL > 5 "
               "OR "
               "(STR_ID_PARENT IS NOT NULL AND STR_LEVEL <> 1 + (SELECT P.STR_LEVEL FROM TOF_SEARCH_TREE P WHERE "
               "P.STR_ID = "
               "TOF_SEARCH_TREE.STR_ID_PARENT))";
        // An open end date is NULL and allowed. The filler 100000 has six digits itself, so such a
        // row passes the length test.
        QTest::addRow("dates have six digits") << "SELECT COUNT(*) FROM TOF_TYPES JOIN TOF_MODELS ON MOD_ID = "
                                                  "TYP_MOD_ID WHERE LENGTH(MOD_PCON_START) <> 6 OR "
                                                  "LENGTH(TYP_PCON_START) <> 6 OR LENGTH(COALESCE(TYP_PCON_END, "
                                                  "100000)) <> 6 OR LENGTH(COALESCE(MOD_PCON_END, 100000)) <> 6";
        QTest::addRow("plates in upper case")
            << "SELECT COUNT(*) FROM TOF_NUMBERPLATES_NL WHERE NNL_NUMBERPLATE <> UPPER(NNL_NUMBERPLATE)";
        QTest::addRow("texts trimmed") << "SELECT COUNT(*) FROM TOF_DES_TEXTS WHERE TEX_TEXT <> TRIM(TEX_TEXT)";
        // SQLite keeps a type with each value, not just with the column, so a price stored as 12.5
        // would show up here as 'real'.
        QTest::addRow("prices are whole hundredths")
            << "SELECT COUNT(*) FROM TOF_PRICES WHERE TYPEOF(PRI_PRICE) <> 'integer'";
        // A missing bit string is allowed. Where there is one, it needs at least seven places,
        // each of them 0 or 1.
        QTest::addRow("bit strings of the right form") << "SELECT COUNT(*) FROM TOF_ARTICLES WHERE ART_CTM IS NOT NULL "
                                                          "AND (LENGTH(ART_CTM) < 7 OR ART_CTM GLOB '*[^01]*')";
        // Position 2 requires position 7, and position 1 requires position 6. "0100001" is right,
        // while "0100000" would be counted as a violation.
        QTest::addRow("a country's bit brings its group's")
            << "SELECT COUNT(*) FROM TOF_LINK_LA_TYP WHERE (SUBSTR(LAT_CTM, 2, 1) = '1' AND SUBSTR(LAT_CTM, 7, 1) <> "
               "'1') OR "
               "(SUBSTR(LAT_CTM, 1, 1) = '1' AND SUBSTR(LAT_CTM, 6, 1) <> '1')";
        // The id 999, types without an extension and PDF documents are left out, so the rule
        // covers just the pictures. BETWEEN includes both 1 and 3.
        QTest::addRow("pictures in the data tables 1 to 3")
            << "SELECT COUNT(*) FROM TOF_GRAPHICS JOIN TOF_DOC_TYPES ON DOC_TYPE = GRA_DOC_TYPE WHERE GRA_GRD_ID <> "
               "999 AND "
               "DOC_EXTENSION IS NOT NULL AND UPPER(DOC_EXTENSION) <> 'PDF' AND GRA_TAB_NR NOT BETWEEN 1 AND 3";
        // Three counts are added into one number. As none can be negative, the sum is 0 only when
        // each of them is 0.
        QTest::addRow("links point at existing rows")
            << "SELECT (SELECT COUNT(*) FROM TOF_LINK_LA_TYP WHERE LAT_TYP_ID NOT IN (SELECT TYP_ID FROM TOF_TYPES)) + "
               "(SELECT COUNT(*) FROM TOF_ARTICLES WHERE ART_COMPLETE_DES_ID NOT IN (SELECT DES_ID FROM "
               "TOF_DESIGNATIONS)) + "
               "(SELECT COUNT(*) FROM TOF_MODELS WHERE MOD_CDS_ID NOT IN (SELECT CDS_ID FROM "
               "TOF_COUNTRY_DESIGNATIONS))";
    }
    void invariants() {
        QFETCH(QString, violations);
        // one() returns text, so the count is compared with "0" as a string.
        QCOMPARE(one(violations), QStringLiteral("0"));
    }

    // These rows pin down particular contents that other code may meet. In SQLite a comparison
    // gives 1 or 0, which is why several rows expect "1".
    void content_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::addRow("default language and country") << "SELECT USS_LNG_ID || '/' || USS_COU_ID FROM TOF_USER_SETTINGS"
                                                      << QStringLiteral("%1/%2").arg(Russian).arg(Russia);
        QTest::addRow("at least three languages") << "SELECT COUNT(*) >= 3 FROM TOF_LANGUAGES"
                                                  << "1";
        // The square brackets make the blanks around the number visible in the result. They are
        // meant to be there, so code that reads a code page has to cope with them.
        QTest::addRow("code page with blanks")
            << "SELECT '[' || LNG_CODEPAGE || ']' FROM TOF_LANGUAGES WHERE LNG_ID = 19"
            << "[ 1251 ]";
        QTest::addRow("country groups have no currency")
            << "SELECT COUNT(*) FROM TOF_COUNTRIES WHERE COU_CURRENCY_CODE IS NULL"
            << "2";
        QTest::addRow("tree of depth 4") << "SELECT MAX(STR_LEVEL) FROM TOF_SEARCH_TREE"
                                         << "4";
        QTest::addRow("H&R") << "SELECT SUP_BRAND FROM TOF_SUPPLIERS WHERE SUP_ID = 4"
                             << "H&R";
        QTest::addRow("null maker brand") << "SELECT COUNT(*) FROM TOF_MANUFACTURERS WHERE MFA_BRAND IS NULL"
                                          << "1";
        QTest::addRow("null bit strings") << "SELECT COUNT(*) > 0 FROM TOF_MANUFACTURERS WHERE MFA_PC_CTM IS NULL"
                                          << "1";
        // One extension begins with a dot and one is in lower case, so readers must normalise
        // them. The query has no ORDER BY: the order "png,.BMP" follows the order in which SQLite
        // reads the rows.
        QTest::addRow("extension with a dot and one in lower case")
            << "SELECT GROUP_CONCAT(DOC_EXTENSION, ',') FROM TOF_DOC_TYPES WHERE DOC_EXTENSION LIKE '.%' OR "
               "DOC_EXTENSION = 'png'"
            << "png,.BMP";
        QTest::addRow("document server") << "SELECT COUNT(*) FROM TOF_PARAMETERS WHERE PAR_NAME IN ('DOCUMENT_URL', "
                                            "'DOCUMENT_USER', 'DOCUMENT_PASSWORD')"
                                         << "3";
        // The 5 is the number of different lookup kinds. Each of the six digits after the slash
        // stands for one table and is 1 when that table has rows, so a 0 shows by its place which
        // one is empty.
        QTest::addRow("all link kinds")
            << "SELECT (SELECT COUNT(DISTINCT ARL_KIND) FROM TOF_ART_LOOKUP) || '/' || "
               "(SELECT COUNT(*) > 0 FROM TOF_ARTICLE_LISTS) || (SELECT COUNT(*) > 0 FROM TOF_LA_CRITERIA) || "
               "(SELECT COUNT(*) > 0 FROM TOF_SUPERSEDED_ARTICLES) || (SELECT COUNT(*) > 0 FROM TOF_TYPE_NUMBERS) || "
               "(SELECT COUNT(*) > 0 FROM TOF_ARTICLE_INFO) || (SELECT COUNT(*) > 0 FROM TOF_LINK_TYP_ENG)"
            << "5/111111";
        // PDF documents linked to the same article are not counted, so the 3 stands for pictures
        // alone.
        QTest::addRow("three pictures on one article")
            << QStringLiteral("SELECT COUNT(*) FROM TOF_LINK_GRA_ART JOIN TOF_GRAPHICS ON GRA_ID = LGA_GRA_ID JOIN "
                              "TOF_DOC_TYPES ON "
                              "DOC_TYPE = GRA_DOC_TYPE WHERE LGA_ART_ID = %1 AND UPPER(DOC_EXTENSION) <> 'PDF'")
                   .arg(ArticleThreePictures)
            << "3";
        QTest::addRow("superseded number is another article's number")
            << "SELECT COUNT(*) > 0 FROM TOF_SUPERSEDED_ARTICLES JOIN TOF_ARTICLES ON ART_ARTICLE_NR = SUA_NUMBER"
            << "1";
    }
    void content() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(one(sql), expected);
    }

    // Picture bytes are real files of the type their extension says.
    void picturesDecodeAsTheirExtension() {
        CatalogueQuery q(m_cs);
        q.open(QStringLiteral(
            "SELECT DISTINCT GRA_TAB_NR, GRA_GRD_ID, DOC_EXTENSION FROM TOF_GRAPHICS JOIN TOF_DOC_TYPES ON "
            "DOC_TYPE = GRA_DOC_TYPE WHERE GRA_TAB_NR IS NOT NULL AND DOC_EXTENSION IS NOT NULL AND GRA_GRD_ID <> "
            "999"));
        // A second query on the same connection fetches the bytes, while the list from the first
        // is read completely before the loop begins. Opening data again replaces its previous
        // result.
        CatalogueQuery data(q.connection());
        int checked = 0;
        for (const QStringList& row : q.readAll()) {
            // The picture bytes are spread over several tables, and the table number of each row
            // becomes part of the table name.
            data.open(
                QStringLiteral("SELECT GRD_GRAPHIC FROM TOF_GRA_DATA_%1 WHERE (GRD_ID = %2)").arg(row[0], row[1]));
            QVERIFY(!data.isEmpty());
            const QByteArray bytes = data.bytes(0);
            // Brings ".BMP" to "BMP" and "png" to "PNG", so that the extension can serve as an
            // image format name.
            QString ext = row[2].toUpper();
            if (ext.startsWith(QLatin1Char('.')))
                ext.remove(0, 1);
            QImage image;
            // The extension is passed as the format to decode with. On failure the table number,
            // id and extension are printed, which leads straight to the row.
            QVERIFY2(image.loadFromData(bytes, qPrintable(ext)), qPrintable(row.join(QLatin1Char(' '))));
            ++checked;
        }
        // Without this check the test would also pass if the query found no pictures and the loop
        // never ran.
        QVERIFY(checked >= 4);
        q.open(QStringLiteral("SELECT SLO_LOGO FROM TOF_SUPPLIER_LOGOS WHERE (SLO_SUP_ID = 4) AND ((SLO_LNG_ID = 4) OR "
                              "(SLO_LNG_ID = 255))"));
        // A BMP file begins with the letters BM. Decoding the logo afterwards shows that the rest
        // of the data is an image too, not just the first two bytes.
        QVERIFY(q.bytes(0).startsWith("BM"));
        QImage logo;
        QVERIFY(logo.loadFromData(q.bytes(0), "BMP"));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestDemoCatalogue)
} // namespace demo_catalogue
#include "TestDemoCatalogue.moc"
