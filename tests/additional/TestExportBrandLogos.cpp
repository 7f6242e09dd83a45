// Brand logos: which brands give a file and under which name, the conversion batch byte for byte,
// and the refusals, on a small catalogue read through the ODBC driver.
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "DemoCatalogue.h"
#include "additional/ExportBrandLogos.h"
#include "catalogue/CatalogueQuery.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace export_brand_logos {

namespace {

// Forty flags, all set, so a logo belongs to country 1 of logoOptions. Country 99, used in
// noLogoNoBatch, lies past the end of the string.
const QString All = QStringLiteral("1111111111111111111111111111111111111111");
// The fake clock gives a fixed time, which allows log lines to be compared whole, time stamp
// included.
const QString When = logDateTimeText(FakeClock().when);

// The brands, in BRA_ID order, and their logos:
//   1 "A-B" L1; 2 "ab" L2 (same code as 1, next to it); 3 "--" L3 (no letters or digits);
//   4 "C" without a logo; 5 "c" L5 (same code as 4); 6 "A B" L6 (code of 1 again, not next to it);
//   7 "D" with a logo in another language only; 8 "E&F" with one for the export language.
class LogosCatalogue : public DemoCatalogueFixture {
public:
    // The rows of the demo catalogue are deleted first, so that nothing but these eight brands can
    // produce a file. The order of the inserts follows the ids, on which the handling of repeated
    // codes depends.
    LogosCatalogue() {
        exec("BEGIN");
        exec("DELETE FROM TOF_BRANDS");
        exec("DELETE FROM TOF_SUPPLIER_LOGOS");
        brand(1, "A-B", 255, "L1");
        brand(2, "ab", 255, "L2");
        brand(3, "--", 255, "L3");
        brand(4, "C", 0, nullptr);
        brand(5, "c", 255, "L5");
        brand(6, "A B", 255, "L6");
        brand(7, "D", 16, "L7");
        brand(8, "E&F", 4, "L8");
        exec("COMMIT");
    }

private:
    // A null logo writes the brand without a logo row. The logo's bytes are a short tag such as
    // L6, so the content of a file tells which brand was written to it last.
    void brand(int id, const char* name, int language, const char* logo) {
        exec("INSERT INTO TOF_BRANDS VALUES (?, ?)", {id, QString::fromLatin1(name)});
        if (logo)
            exec("INSERT INTO TOF_SUPPLIER_LOGOS VALUES (?, ?, ?, ?)", {id, language, All, QByteArray(logo)});
    }
};

// QMap sorts by key, so keys() and values() come in the same file name order and can be compared
// with two parallel lists. A folder that does not exist gives an empty map just as an empty one
// does.
QMap<QString, QByteArray> filesIn(const QString& folder) {
    QMap<QString, QByteArray> out;
    for (const QString& f : QDir(folder).entryList(QDir::Files, QDir::Name))
        out.insert(f, readBytes(QDir(folder).filePath(f)));
    return out;
}

// With language 4 the logos stored under 4 and 255 are exported, while brand 7's under 16 is not.
// Conversion is left at its default here, and the tests that need it turn it on.
LogosOptions logoOptions() {
    LogosOptions o;
    o.country = 1;
    o.language = 4;
    return o;
}

} // namespace

class TestExportBrandLogos : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void names_data();
    void names();
    void conversionBatch();
    void noLogoNoBatch();
    void refusals_data();
    void refusals();

private:
    // Built once in initTestCase and shared by the tests, which read it through its connection
    // string. A test that changed its rows would change the results of the others.
    std::unique_ptr<LogosCatalogue> m_catalogue;
};

void TestExportBrandLogos::initTestCase() {
    m_catalogue = std::make_unique<LogosCatalogue>();
}

void TestExportBrandLogos::names_data() {
    QTest::addColumn<bool>("byBrand");
    QTest::addColumn<bool>("trailingSeparator");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArrayList>("bytes");
    QTest::addColumn<int>("saved");
    // AB: brand 2 repeats brand 1's code and is passed over, brand 6 overwrites later; "--" gives
    // no name; C has no logo, yet brand 5's "c" still counts as its repeat.
    QTest::addRow("brand code") << true << false << QStringList{"AB.BMP", "EF.BMP"} << QByteArrayList{"L6", "L8"} << 3;
    QTest::addRow("brand code, folder with separator")
        << true << true << QStringList{"AB.BMP", "EF.BMP"} << QByteArrayList{"L6", "L8"} << 3;
    // Ids do not collide, so neither the repeated codes nor the name without letters matter here.
    // Only 4, without a logo, and 7, in another language, are missing.
    QTest::addRow("BRA_ID") << false << false << QStringList{"1.BMP", "2.BMP", "3.BMP", "5.BMP", "6.BMP", "8.BMP"}
                            << QByteArrayList{"L1", "L2", "L3", "L5", "L6", "L8"} << 6;
}

void TestExportBrandLogos::names() {
    QFETCH(bool, byBrand);
    QFETCH(bool, trailingSeparator);
    QFETCH(QStringList, files);
    QFETCH(QByteArrayList, bytes);
    QFETCH(int, saved);
    ExportTestContext t;
    t.catalogue.use(m_catalogue->connectionString());
    // The folder is given once with its closing separator and once with that last character cut
    // off; both forms have to lead to the same logos folder.
    t.ctx.exportFolder = trailingSeparator ? t.outputDir() : t.out(QString()).chopped(1);
    LogosOptions o = logoOptions();
    o.namedByBrand = byBrand;
    ExportBrandLogos(o, t.ctx);
    const auto got = filesIn(t.out(QStringLiteral("logos")));
    QCOMPARE(got.keys(), files);
    QCOMPARE(QByteArrayList(got.values()), bytes);
    // Nothing may be written beside the logos folder.
    QCOMPARE(t.outputFiles(), QStringList{QStringLiteral("logos")});
    QCOMPARE(
        t.log.lines,
        (QStringList{"   ", "--------------------------------------", When + " START EXPORT IMAGES LOGOS BRAND ...",
                     "   ", QStringLiteral("[%1]= amount of data to exported").arg(saved), "   ",
                     When + " END EXPORT IMAGES LOGOS BRAND ...", "--------------------------------------"}));
    QVERIFY(t.prompter.verify());
}

void TestExportBrandLogos::conversionBatch() {
    ExportTestContext t;
    t.catalogue.use(m_catalogue->connectionString());
    t.ctx.exportFolder = t.outputDir();
    // The %1 in the program's name would be replaced if the path went through QString::arg before
    // another value, and it must be escaped in the batch.
    const QString converter = t.program(QStringLiteral("i_view%1.exe"));
    // The converter has to exist, or the export is refused before it starts. Its content does not
    // matter, since it is not run.
    QVERIFY(writeBytes(converter, "x"));
    LogosOptions o = logoOptions();
    o.convert = true;
    o.converterPath = converter;
    // Blanks are trimmed and the letters raised, so this is shown as JPG and becomes the .JPG
    // extension in the batch.
    o.targetFormat = QStringLiteral(" jpg ");
    QString shownFormat;
    o.showTargetFormat = [&](const QString& f) { shownFormat = f; };
    ExportBrandLogos(o, t.ctx);
    QCOMPARE(shownFormat, QStringLiteral("JPG"));

    const QByteArray l = t.out(QStringLiteral("logos/")).toUtf8();
    // In a batch file a single % begins an argument or a variable; doubled, it stands for the
    // character itself.
    const QByteArray c = converter.toUtf8().replace("%", "%%");
    // The block expected for one saved logo. The order inside it matters: the BMP is deleted only
    // after the converter has been called on it.
    auto entry = [&](int n, const QByteArray& name) {
        return "ECHO " + QByteArray::number(n) + ". Save and convert image [" + l + name + ".BMP]\r\n" +
               "%IRFANVIEW% \"" + l + name + ".BMP\" /convert=\"" + l + name + ".JPG\"\r\n" +
               "ECHO ... ok. Delete the previous image.\r\n" + "DEL \"" + l + name + ".BMP\"\r\n" +
               "ECHO ----------------------------------------------\r\n";
    };
    const QString batch = t.out(QStringLiteral("logos/ConvertImages_ImLogos.bat"));
    // AB comes twice, numbered 1 and 2, because brands 1 and 6 were both saved under that name.
    // The blocks follow the saves, not the files left in the folder.
    QCOMPARE(readBytes(batch), "ECHO OFF\r\nCLS\r\nSET IRFANVIEW=\"" + c +
                                   "\"\r\nECHO ....................................\r\n" + entry(1, "AB") +
                                   entry(2, "AB") + entry(3, "EF"));
    // Written, not started on this platform.
    QCOMPARE(t.log.lines.filter(QStringLiteral("is not available on this platform")),
             QStringList{When + QStringLiteral("   Starting [") + batch +
                         QStringLiteral("] is not available on this platform.")});
}

void TestExportBrandLogos::noLogoNoBatch() {
    ExportTestContext t;
    t.catalogue.use(m_catalogue->connectionString());
    t.ctx.exportFolder = t.outputDir();
    const QString converter = t.program(QStringLiteral("i_view.exe"));
    QVERIFY(writeBytes(converter, "x"));
    LogosOptions o = logoOptions();
    o.convert = true;
    o.converterPath = converter;
    o.country = 99; // a country no logo belongs to
    ExportBrandLogos(o, t.ctx);
    // The folder is made even when no logo is found. This has to be checked apart from the next
    // line, because a missing folder would also look empty there.
    QVERIFY(QFileInfo(t.out(QStringLiteral("logos"))).isDir());
    QVERIFY(filesIn(t.out(QStringLiteral("logos"))).isEmpty());
    QVERIFY(t.log.lines.contains(QStringLiteral("[0]= amount of data to exported")));
    // Conversion was asked for with an existing converter, so it is the count of zero that keeps
    // the batch from being written and started.
    QVERIFY(t.log.lines.filter(QStringLiteral("Starting")).isEmpty());
}

void TestExportBrandLogos::refusals_data() {
    QTest::addColumn<QString>("converter");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("logLines");
    // A single blank turns conversion on, because the string is not empty, yet counts as no path.
    // The checks of the converter and the format come before the start lines, hence 0 log lines.
    QTest::addRow("no converter") << " "
                                  << "jpg"
                                  << "out"
                                  << "Not specified path to IrfanView." << 0;
    // An existing file stands in for the converter, so that only the blank format is left to
    // refuse.
    QTest::addRow("no format") << "/bin/sh"
                               << " "
                               << "out"
                               << "Not specified output image format." << 0;
    // The message names the program and its folder separately, so the path is split at the last
    // separator.
    QTest::addRow("converter missing") << "/nonexistent/i_view.exe"
                                       << "jpg"
                                       << "out"
                                       << "Said program IrfanView [i_view.exe] not found in the folder [/nonexistent]."
                                       << 0;
    // The logos folder is made one level down only: the export folder has to exist.
    QTest::addRow("export folder missing") << ""
                                           << ""
                                           << "missing"
                                           << "Cannot create folder for images [%1logos]." << 3;
    // A blank folder is reported in the log without a prompt: three start lines and the error make
    // four.
    QTest::addRow("no export folder") << ""
                                      << ""
                                      << " "
                                      << "" << 4;
}

void TestExportBrandLogos::refusals() {
    QFETCH(QString, converter);
    QFETCH(QString, format);
    QFETCH(QString, folder);
    QFETCH(QString, message);
    QFETCH(int, logLines);
    ExportTestContext t;
    t.catalogue.use(m_catalogue->connectionString());
    // The path ends with a slash because the message puts logos directly behind it.
    const QString missing = t.out(QStringLiteral("missing/"));
    t.ctx.exportFolder = folder == QLatin1String("out")       ? t.outputDir()
                         : folder == QLatin1String("missing") ? missing
                                                              : folder;
    LogosOptions o = logoOptions();
    // The rows with an empty converter run without conversion, which takes them past the converter
    // checks to the folder checks.
    o.convert = !converter.isEmpty();
    o.converterPath = converter;
    o.targetFormat = format;
    // An empty message means that no prompt is expected. The folder's path is known only at run
    // time and is therefore filled in here.
    if (!message.isEmpty())
        t.prompter.expect(message.contains(QLatin1String("%1")) ? message.arg(missing) : message);
    ExportBrandLogos(o, t.ctx);
    QVERIFY(t.prompter.verify());
    QCOMPARE(t.log.lines.size(), logLines);
    // Whatever the reason for the refusal, no logos folder may be left behind.
    QVERIFY(!QFile::exists(t.out(QStringLiteral("logos"))));
    if (logLines == 4)
        QCOMPARE(t.log.lines.last(), When + QStringLiteral("   [error:ExportImages] Unknown path to export data !"));
}

TARVELO_TEST_GUILESS_MAIN(TestExportBrandLogos)
} // namespace export_brand_logos
#include "TestExportBrandLogos.moc"
