// The code page of the export language to the font character set of the catalogue-text controls.
#include "catalogue/ui/ExportLocalisation.h"

#include "TestMain.h"

#include <QtTest>

namespace gui_localisation_code_page {

// The mapping, the query texts and the name lists are called without a window or a connection. The
// previous character set is passed in as an argument, so each row stands alone and their order is
// free.
class TestGuiLocalisationCodePage : public QObject {
    Q_OBJECT
private slots:
    // Where the table should decide, previous differs from charset, so a fallback cannot pass for
    // a hit. The two are equal only in the rows that expect the previous value back.
    void map_data() {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("charset");
        // clang-format off
        QTest::newRow("empty") << "" << 204 << 255;
        QTest::newRow("blanks only count as empty") << "   " << 204 << 255;
        // Starts from 204 because 1252 maps to 0: with a previous value of 0 a missed lookup would
        // look the same.
        QTest::newRow("1252") << "1252" << 204 << 0;
        QTest::newRow("932") << "932" << 0 << 128;
        QTest::newRow("936") << "936" << 0 << 134;
        QTest::newRow("950") << "950" << 0 << 136;
        QTest::newRow("1253") << "1253" << 0 << 161;
        QTest::newRow("1254") << "1254" << 0 << 162;
        QTest::newRow("1255") << "1255" << 0 << 177;
        QTest::newRow("1256") << "1256" << 0 << 178;
        QTest::newRow("1257") << "1257" << 0 << 186;
        QTest::newRow("1251") << "1251" << 0 << 204;
        QTest::newRow("1251 with blanks around") << " 1251 " << 0 << 204;
        QTest::newRow("874") << "874" << 0 << 222;
        QTest::newRow("1250") << "1250" << 0 << 238;
        QTest::newRow("65001 keeps the previous") << "65001" << 161 << 161;
        // Read as a number this would be 1251 and give 204. As text it is not in the table, so 161
        // stays.
        QTest::newRow("compared as text, not as number") << "01251" << 161 << 161;
        // Only outer blanks are dropped. Removing the inner one as well would make 1251 and give
        // 204 instead of 0.
        QTest::newRow("blank inside is another text") << "12 51" << 0 << 0;
        // clang-format on
    }
    void map() {
        QFETCH(QString, codePage);
        QFETCH(int, previous);
        QFETCH(int, charset);
        QCOMPARE(ExportLocalisation::fontCharsetFor(codePage, previous), charset);
    }

    // The texts go to the catalogue as written: two carriage returns between the lines.
    void queryTexts() {
        // The one id fills two places, the language being named and the language of the text, so a
        // language is named in itself.
        QCOMPARE(ExportLocalisation::languageNameSql(16),
                 QStringLiteral("SELECT TEX_TEXT FROM TOF_DES_TEXTS\r\rWHERE TEX_ID IN (SELECT DES_TEX_ID FROM "
                                "TOF_DESIGNATIONS WHERE (DES_LNG_ID = 16) AND (DES_ID IN (SELECT LNG_DES_ID FROM "
                                "TOF_LANGUAGES WHERE LNG_ID = 16)))"));
        // The language comes first and the country second. The two numbers differ, so swapped
        // arguments would change the text.
        QCOMPARE(ExportLocalisation::countryNameSql(4, 2),
                 QStringLiteral("SELECT TEX_TEXT FROM TOF_DES_TEXTS\r\rWHERE TEX_ID IN (SELECT DES_TEX_ID FROM "
                                "TOF_DESIGNATIONS WHERE (DES_LNG_ID = 4) AND (DES_ID IN (SELECT COU_DES_ID FROM "
                                "TOF_COUNTRIES WHERE COU_ID = 2)))"));
        QCOMPARE(ExportLocalisation::codePageSql(6),
                 QStringLiteral("SELECT LNG_CODEPAGE FROM TOF_LANGUAGES\r\rWHERE LNG_ID = 6"));
    }

    // Every window's list of catalogue-text controls, as the main window and the three secondary
    // windows name them.
    void fontControls() {
        QCOMPARE(ExportLocalisation::fontControlNames(QStringLiteral("TForm7")).size(), 109);
        // removeDuplicates() returns how many entries it took out. A name listed twice could
        // otherwise hide a missing one behind the right total.
        QCOMPARE(ExportLocalisation::fontControlNames(QStringLiteral("TForm7")).removeDuplicates(), 0);
        // Only the totals are held for the secondary windows, so adding a control to a list means
        // changing its number here.
        QCOMPARE(ExportLocalisation::fontControlNames(QStringLiteral("TForm2")).size(), 3);
        QCOMPARE(ExportLocalisation::fontControlNames(QStringLiteral("TForm1")).size(), 2);
        QCOMPARE(ExportLocalisation::fontControlNames(QStringLiteral("TForm6")).size(), 1);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestGuiLocalisationCodePage)
} // namespace gui_localisation_code_page
#include "TestGuiLocalisationCodePage.moc"
