// The image export: picture names, brand folders, batch texts, and whole runs on a small catalogue
// read through the real ODBC driver.
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "DemoCatalogue.h"
#include "applicability/ShopCells.h"
#include "catalogue/CatalogueQuery.h"
#include "export/ImageFiles.h"
#include "export/engine/ExportRun.h"
#include "export/tables/ExportImages.h"
#include "export/tables/MainTableParts.h"
#include "export/tables/MainTablePartsShop.h"
#include "main/ExportTables.h"
#include "platform/AnsiCodec.h"
#include "run/IdFilter.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace export_images {

using ImageFiles::Naming;

namespace {

const QString All = QStringLiteral("1111111111111111111111111111111111111111");

// The small demo catalogue with brand 900: article 9001 with three pictures in three data tables,
// 9002 with a PDF and a picture whose data row is missing, 9003 whose number has no letters or
// digits, and one picture whose data table number is no integer.
class ImagesCatalogue : public DemoCatalogueFixture {
public:
    // All rows go in within one transaction. The arguments of graphic are picture id, article,
    // document type, number of the data table and content. The document type decides the extension
    // of the written file, as noted beside the first three.
    ImagesCatalogue() {
        exec("BEGIN");
        article(9001, "12-34/a");
        article(9002, "X");
        article(9003, "--");
        graphic(90001, 9001, 1, 1, "P1"); // JPG
        graphic(90002, 9001, 2, 2, "P2"); // png
        graphic(90003, 9001, 3, 3, "P3"); // .BMP
        // A document of another type: the picture export must pass over it, and no expected file
        // list below contains 9002.
        graphic(90004, 9002, 5, 1, "PDF");
        graphic(90005, 9003, 1, 1, "P5");
        // The null pointer leaves out the data row while the picture and its link exist, so a run
        // finds the picture but has no bytes to write for it.
        graphic(90006, 9002, 1, 1, nullptr);
        exec("COMMIT");
    }

private:
    void article(int id, const char* number) {
        exec("INSERT INTO TOF_ARTICLES (ART_ID, ART_ARTICLE_NR, ART_SUP_ID, ART_CTM) VALUES (?, ?, 900, ?)",
             {id, QString::fromLatin1(number), All});
    }
    // The picture id also goes into GRA_GRD_ID and into the data row, which is how the two are
    // matched. The table number is put into the statement text, because SQL cannot bind a table
    // name as a parameter.
    void graphic(int gra, int art, int type, int tab, const char* data) {
        exec("INSERT INTO TOF_GRAPHICS (GRA_ID, GRA_SUP_ID, GRA_DOC_TYPE, GRA_TAB_NR, GRA_GRD_ID) VALUES (?, 900, ?, "
             "?, ?)",
             {gra, type, tab, gra});
        exec("INSERT INTO TOF_LINK_GRA_ART VALUES (?, ?, ?)", {gra, art, All});
        if (data)
            exec(QStringLiteral("INSERT INTO TOF_GRA_DATA_%1 VALUES (?, ?)").arg(tab), {gra, QByteArray(data)});
    }
};

// A file that cannot be opened gives "<missing>", so a failed comparison tells it apart from a
// file that is empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Brand 901 has no rows in the catalogue above and stands for a brand without pictures. The other
// options keep their defaults, and the tests that expect only 9001.JPG and 9003.JPG rely on them:
// names by article id, first picture of an article only.
ImagesOptions brandOptions() {
    ImagesOptions o;
    o.brands = {SeriesItem{900, QStringLiteral("A & B"), true}, SeriesItem{901, QStringLiteral("EMPTY"), true}};
    return o;
}

} // namespace

// The first tests check names, folders, paths and batch texts without a catalogue. The later ones
// fill a fresh ImagesCatalogue, point a fresh context at it, run ExportImages as a whole, and then
// compare the files, the log and the questions it leaves behind.
class TestExportImages : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void brandFolders_data();
    void brandFolders();
    void paths();
    void batchText();
    void runOnCatalogue_data();
    void runOnCatalogue();
    void conversionBatches();
    void refusedStarts_data();
    void refusedStarts();
    void missingTableNumberSkipsPicture();
    void onlyListedArticles();
    void registeredAsItem9();
};

void TestExportImages::names_data() {
    QTest::addColumn<int>("naming");
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("file");
    // The text "AB 12" byte by byte: 41 42 for the brand, 20 for the blank, 31 32 for the number.
    QTest::addRow("hex of brand, blank, number") << int(Naming::Hex) << "AB"
                                                 << "12"
                                                 << "4142203132";
    // Both kinds of quote turn into the backquote, 60 in hex, before the name is encoded.
    QTest::addRow("hex: quotes become backquotes") << int(Naming::Hex) << "O'\""
                                                   << "1"
                                                   << "4F606020"
                                                      "31";
    // The slash ends up as the digits 2F, so no number can bring a folder separator into the file
    // name.
    QTest::addRow("hex keeps separators out") << int(Naming::Hex) << "A"
                                              << "1/2"
                                              << "4120312F32";
    // Normalising drops the hyphen and the slash and raises the letter: "12-34/a" gives 1234A.
    QTest::addRow("normalised number") << int(Naming::PartNumber) << "AB"
                                       << "12-34/a"
                                       << "1234A";
    // Nothing is left of "--", so the name is empty. The path test shows that such a name is not
    // writable.
    QTest::addRow("number without letters or digits") << int(Naming::PartNumber) << "AB"
                                                      << "--"
                                                      << "";
    // Brand and number play no part; the name is the id that the test passes in for every row.
    QTest::addRow("ART_ID") << int(Naming::ArtId) << "AB"
                            << "12"
                            << "4711";
}

void TestExportImages::names() {
    QFETCH(int, naming);
    QFETCH(QString, brand);
    QFETCH(QString, number);
    QFETCH(QString, file);
    // The column holds the enum as an int, so it is cast back here.
    const Naming n = Naming(naming);
    // Two steps: namePart picks and prepares the number or the id, then fileName joins it with the
    // brand where the naming asks for that.
    QCOMPARE(ImageFiles::fileName(n, brand, ImageFiles::namePart(n, number, QStringLiteral("4711"))), file);
}

void TestExportImages::brandFolders_data() {
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("folder");
    // Without blanks around it the "&" gets them, so that the words do not run together.
    QTest::addRow("bare ampersand") << "A&B"
                                    << "A and B";
    // The blanks are already there, so only the sign itself is replaced and none are doubled.
    QTest::addRow("spaced ampersand") << "A & B"
                                      << "A and B";
    // Asked anew for each "&": once the spaced one is gone, the bare one gets blanks.
    QTest::addRow("spaced first, then bare") << "A & B&C"
                                             << "A and B and C";
    // While a spaced "&" is present, the first "&" in the text is replaced without blanks. "A&B &
    // C" thus becomes "AandB & C", is still found spaced, and ends as "AandB and C".
    QTest::addRow("bare first, then spaced") << "A&B & C"
                                             << "AandB and C";
    QTest::addRow("slash") << "A/B"
                           << "A_B";
    // Each separator becomes an underscore. The leading dots may stay, since with other characters
    // behind them they no longer name the parent folder.
    QTest::addRow("separators") << "../x\\y"
                                << ".._x_y";
    // Dots alone would address the parent folder, so the whole name is replaced.
    QTest::addRow("dots only") << ".."
                               << "_";
    QTest::addRow("control character") << QStringLiteral("A\nB") << "A_B";
}

// One rule for every folder named after a brand (pictures, pictures of a list, documents), and the
// shop tables and files address the pictures in that very folder.
void TestExportImages::brandFolders() {
    QFETCH(QString, brand);
    QFETCH(QString, folder);
    QCOMPARE(ImageFiles::brandFolderName(brand), folder);

    // The settings ask for a brand folder and for names by article id, so the address must come
    // out as "u/", the folder, and "/17.jpg".
    const ShopCells::PictureOptions shopFiles{QStringLiteral("u/"), true, ShopCells::PictureName::ArtId,
                                              QStringLiteral("jpg")};
    QCOMPARE(ShopCells::pictureAddress(shopFiles, brand, QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("17")),
             QStringLiteral("u/") + folder + QStringLiteral("/17.jpg"));
    ShopPartsOptions partsShop;
    partsShop.imageUrl = QStringLiteral("u/");
    partsShop.imageInBrandFolder = true;
    partsShop.imageName = ShopPartsOptions::ImageName::ArticleId;
    partsShop.imageFormat = QStringLiteral("jpg");
    PartsArticle a;
    // With names by ArticleId the 17 in the expected address comes from this field.
    a.n1 = "17";
    // The article holds its brand as ANSI bytes, not as a QString, so the folder rule has to give
    // the same name from that form.
    a.brand = toAnsi(brand);
    QCOMPARE(shopPictureUrl(partsShop, a), toAnsi(QStringLiteral("u/") + folder + QStringLiteral("/17.jpg")));
}

void TestExportImages::paths() {
    const QString f = QStringLiteral("/x/.img/");
    // A leading point in the stored extension gives one point; ".k" goes before the extension.
    QCOMPARE(ImageFiles::picturePath(f, QStringLiteral("a.b"), QStringLiteral(".BMP"), 0, QStringLiteral("JPG")).path,
             QStringLiteral("/x/.img/a.b.BMP"));
    // Number 2 marks a further picture and goes between name and extension; the 0 above adds
    // nothing. The converted path keeps that number and takes the target format as its extension.
    const auto further =
        ImageFiles::picturePath(f, QStringLiteral("n"), QStringLiteral("png"), 2, QStringLiteral("JPG"));
    QCOMPARE(further.path, QStringLiteral("/x/.img/n.2.png"));
    QCOMPARE(further.converted, QStringLiteral("/x/.img/n.2.JPG"));
    // A folder starting with a point is fine; an empty name is not.
    QVERIFY(!ImageFiles::picturePath(f, QString(), QStringLiteral("png"), 0, QString()).writable());
    // A folder setting of blanks alone gives no picture folder, rather than one made from nothing.
    QVERIFY(ImageFiles::pictureFolder(QStringLiteral("  ")).isEmpty());
}

void TestExportImages::batchText() {
    QTemporaryDir dir;
    SystemFileOps files;
    // Both "&" and "%" have a meaning in a batch file, so this brand needs each kind of escaping.
    const QString brand = QStringLiteral("A & B 100%");
    QStringList lines = ImageFiles::batchHeader(QStringLiteral("/opt/iv%x/i_view.exe"), &brand);
    lines << ImageFiles::batchEntry(3, {QStringLiteral("/e/img/A&B/1.png"), QStringLiteral("/e/img/A&B/1.JPG")});
    // The picture already in the target format: an entry would delete it.
    QVERIFY(ImageFiles::batchEntry(4, {QStringLiteral("/e/1.jpg"), QStringLiteral("/e/1.JPG")}).isEmpty());
    const QString path = dir.filePath(QStringLiteral("b.bat"));
    QVERIFY(ImageFiles::writeBatch(files, path, lines).ok);
    // A percent sign is doubled throughout. "&" gets a caret in the ECHO lines, where it would
    // otherwise start a new command, but stays bare inside quotes, where a caret would become part
    // of the path. The quotes stored with IRFANVIEW let the program path contain blanks when the
    // variable is used.
    QCOMPARE(readAll(path), QByteArray("ECHO OFF\r\n"
                                       "CLS\r\n"
                                       "SET IRFANVIEW=\"/opt/iv%%x/i_view.exe\"\r\n"
                                       "ECHO LIST OF BRANDS IMAGES [A ^& B 100%%]\r\n"
                                       "ECHO ....................................\r\n"
                                       "ECHO 3. Save and convert image [/e/img/A^&B/1.png]\r\n"
                                       "%IRFANVIEW% \"/e/img/A&B/1.png\" /convert=\"/e/img/A&B/1.JPG\"\r\n"
                                       "ECHO ... ok. Delete the previous image.\r\n"
                                       "DEL \"/e/img/A&B/1.png\"\r\n"
                                       "ECHO ----------------------------------------------\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("b.bat")}); // no temporary left
}

void TestExportImages::runOnCatalogue_data() {
    QTest::addColumn<int>("naming");
    QTest::addColumn<bool>("further");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("amount");
    // Four files: three of article 9001 and one of 9003. The first picture has no number and the
    // further ones count from 1; digits sort before letters, so 9001.1.png comes ahead of
    // 9001.JPG.
    QTest::addRow("ART_ID, all pictures")
        << int(Naming::ArtId) << true
        << QStringList{"A and B/9001.1.png", "A and B/9001.2.BMP", "A and B/9001.JPG", "A and B/9003.JPG"} << "[4]";
    QTest::addRow("ART_ID, first pictures only")
        << int(Naming::ArtId) << false << QStringList{"A and B/9001.JPG", "A and B/9003.JPG"} << "[2]";
    // "--" gives no name: nothing is written for it.
    QTest::addRow("normalised number") << int(Naming::PartNumber) << true
                                       << QStringList{"A and B/1234A.1.png", "A and B/1234A.2.BMP", "A and B/1234A.JPG"}
                                       << "[3]";
}

void TestExportImages::runOnCatalogue() {
    QFETCH(int, naming);
    QFETCH(bool, further);
    QFETCH(QStringList, files);
    QFETCH(QString, amount);
    ImagesCatalogue catalogue;
    ExportTestContext t;
    t.catalogue.use(catalogue.connectionString());
    t.ctx.exportFolder = t.outputDir();
    ImagesOptions o = brandOptions();
    o.naming = Naming(naming);
    o.furtherPictures = further;
    // Pictures a killed run left half-written go; the operator's own files stay.
    const QString img = t.out(QStringLiteral("img/"));
    // The brand folder is made ahead of the run so that leftovers can be planted in it.
    QVERIFY(QDir().mkpath(img + QStringLiteral("A and B")));
    // The leading point together with the suffix marks a temporary of the export. The operator's
    // file below has neither and must survive.
    QVERIFY(writeBytes(img + QStringLiteral("A and B/.9001.JPG.tarvelo-part"), "half"));
    QVERIFY(writeBytes(img + QStringLiteral(".StartConvertAllImages.bat.tarvelo-part"), "half"));
    QVERIFY(writeBytes(img + QStringLiteral("A and B/9001.JPG.tmp"), "operator's"));
    // Another copy's start while each picture is written takes none of them.
    t.files.sweepAtClose = true;
    ExportImages(o, t.ctx, 1);
    // Makes sure that sweeps took place at all; without this, the zero in the next check would
    // prove nothing.
    QVERIFY(t.files.sweeps > 0);
    QCOMPARE(t.files.sweptElsewhere, 0);
    // Does two jobs: remove fails if the run took the operator's file, and it clears that file
    // away before the folder is listed.
    QVERIFY(QFile::remove(img + QStringLiteral("A and B/9001.JPG.tmp")));
    QCOMPARE(filesUnder(t.out(QStringLiteral("img"))), files);
    // The first name in the list is picture .1 with content P2 when further pictures are on, and
    // otherwise the main picture with P1.
    QCOMPARE(readAll(t.out(QStringLiteral("img/") + files.first())), QByteArray(further ? "P2" : "P1"));
    QVERIFY2(t.log.lines.contains(amount + QStringLiteral("= amount of data to exported")),
             qPrintable(t.log.lines.join('\n')));
    // The run must be framed by the start and end blocks, from the blank line at the top to the
    // dashes at the bottom.
    QCOMPARE(t.log.lines.first(), QStringLiteral("   "));
    QVERIFY(t.log.lines.last().startsWith(QStringLiteral("-----")));
    QVERIFY(t.prompter.surprises().isEmpty());
}

void TestExportImages::conversionBatches() {
    ImagesCatalogue catalogue;
    ExportTestContext t;
    t.catalogue.use(catalogue.connectionString());
    t.ctx.exportFolder = t.outputDir();
    const QString converter = t.program(QStringLiteral("i_view.exe"));
    // Opening for writing creates an empty file, which is closed again at once. The converter only
    // has to exist for the start check; its content does not matter.
    QFile(converter).open(QIODevice::WriteOnly);
    ImagesOptions o = brandOptions();
    o.furtherPictures = true;
    o.convert = true;
    o.converterPath = converter;
    // Given in lower case, while the converted files below end in ".JPG".
    o.targetFormat = QStringLiteral("jpg");
    o.convertAfterAll = true;
    ExportImages(o, t.ctx, 1);

    const QString folder = t.out(QStringLiteral("img/A and B/"));
    // The batch name keeps only the letters of "A & B", unlike the folder, where the sign becomes
    // "and".
    const QString batch = folder + QStringLiteral("ConvertImages_AB.bat");
    // Builds the expected entry. %1 is the number, %2 the folder, %3 the file and %4 the file
    // without its last extension, so "9001.1.png" converts to "9001.1.JPG". The markers of
    // %IRFANVIEW% have no digits behind them and are left alone by arg.
    auto entry = [&](int n, const QString& name) {
        return QStringLiteral("ECHO %1. Save and convert image [%2%3]\r\n"
                              "%IRFANVIEW% \"%2%3\" /convert=\"%2%4.JPG\"\r\n"
                              "ECHO ... ok. Delete the previous image.\r\n"
                              "DEL \"%2%3\"\r\n"
                              "ECHO ----------------------------------------------\r\n")
            .arg(n)
            .arg(folder, name, name.left(name.lastIndexOf(u'.')));
    };
    // 9001.JPG and 9003.JPG are already in the target format: no entry would keep them.
    const QByteArray text = readAll(batch);
    // The entries carry the numbers 3 and 4 although they are the first two in the batch: pictures
    // that need no conversion are counted as well, and four are written in all.
    QVERIFY2(text.startsWith(
                 QByteArray("ECHO OFF\r\nCLS\r\nSET IRFANVIEW=\"") + converter.toUtf8() +
                 "\"\r\nECHO LIST OF BRANDS IMAGES [A ^& B]\r\nECHO ....................................\r\n" +
                 entry(3, QStringLiteral("9001.1.png")).toUtf8() + entry(4, QStringLiteral("9001.2.BMP")).toUtf8()),
             text.constData());
    QVERIFY(!text.contains("9001.JPG") && !text.contains("9003.JPG"));
    // The brand without pictures writes no batch; the driver calls the one written and nothing is started.
    QVERIFY(!QFile::exists(t.out(QStringLiteral("img/EMPTY/ConvertImages_EMPTY.bat"))));
    // The driver holds one call only, for the brand that has a batch of its own.
    QCOMPARE(readAll(t.out(QStringLiteral("img/StartConvertAllImages.bat"))),
             QByteArray("call \"") + batch.toUtf8() + "\"\r\n");
    QCOMPARE(t.log.lines.filter(QStringLiteral("is not available on this platform")).size(), 1);
}

void TestExportImages::refusedStarts_data() {
    QTest::addColumn<QList<SeriesItem>>("brands");
    QTest::addColumn<QString>("converter");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("message");
    // A ticked brand takes the rows below past the brand checks, so that the converter settings
    // decide.
    const QList<SeriesItem> one{SeriesItem{900, QStringLiteral("A"), true}};
    QTest::addRow("no brands") << QList<SeriesItem>{} << ""
                               << ""
                               << "Empty list of brands.";
    QTest::addRow("none ticked") << QList<SeriesItem>{SeriesItem{900, QStringLiteral("A"), false}} << ""
                                 << ""
                                 << "No selected brands.";
    // A single blank is not empty and therefore switches conversion on in the test, but it names
    // no program.
    QTest::addRow("no converter") << one << " "
                                  << "jpg"
                                  << "Not specified path to IrfanView.";
    // /bin/sh serves as a program that exists, which leaves the blank format as the reason to
    // refuse.
    QTest::addRow("no format") << one << "/bin/sh"
                               << " "
                               << "Not specified output image format.";
    // The message splits the path into the file name and its folder, the latter without a closing
    // separator.
    QTest::addRow("converter missing") << one << "/nonexistent/i_view.exe"
                                       << "jpg"
                                       << "Said program IrfanView [i_view.exe] not found in the folder [/nonexistent].";
}

void TestExportImages::refusedStarts() {
    QFETCH(QList<SeriesItem>, brands);
    QFETCH(QString, converter);
    QFETCH(QString, format);
    QFETCH(QString, message);
    ExportTestContext t;
    t.ctx.exportFolder = t.outputDir();
    ImagesOptions o;
    o.brands = brands;
    // An empty converter in the row means a run without conversion.
    o.convert = !converter.isEmpty();
    o.converterPath = converter;
    o.targetFormat = format;
    t.prompter.expect(message);
    ExportImages(o, t.ctx, 1);
    // Exactly one question: the first check that fails ends the start, and no later check adds a
    // message.
    QCOMPARE(t.prompter.asked(), QStringList{message});
    QVERIFY(t.log.lines.isEmpty());
    // The refusal comes before any folder is made, so not even "img" may exist.
    QVERIFY(!QFile::exists(t.out(QStringLiteral("img"))));
}

void TestExportImages::missingTableNumberSkipsPicture() {
    ImagesCatalogue catalogue;
    // Picture 90005 is the only one of article 9003. With no table number there is no telling
    // where its data lies.
    catalogue.exec(QStringLiteral("UPDATE TOF_GRAPHICS SET GRA_TAB_NR = NULL WHERE GRA_ID = 90005"));
    ExportTestContext t;
    t.catalogue.use(catalogue.connectionString());
    ImagesOptions o = brandOptions();
    ExportImages(o, t.ctx, 1);
    const QStringList errors = t.log.lines.filter(QStringLiteral("[error:ExportImages]"));
    QCOMPARE(errors.size(), 1);
    // The line names the article, not the picture, so the operator can find the affected item.
    QVERIFY2(
        errors.first().endsWith(QStringLiteral(
            "   [error:ExportImages] QVR_ART_ID:[9003] Error in the assignment of variable data for writing a image.")),
        qPrintable(errors.first()));
    // One bad row costs only its own picture: 9001 is still exported, and the amount below counts
    // just the file that was written.
    QCOMPARE(filesUnder(t.out(QStringLiteral("img"))), QStringList{QStringLiteral("A and B/9001.JPG")});
    QVERIFY(t.log.lines.contains(QStringLiteral("[1]= amount of data to exported")));
}

void TestExportImages::onlyListedArticles() {
    ImagesCatalogue catalogue;
    ExportTestContext t;
    t.catalogue.use(catalogue.connectionString());
    t.ctx.exportFolder = t.outputDir();
    // The range must reach 9003, since ids above it would pass unasked. 9001 then lies inside the
    // range without a mark and is refused.
    t.ids.art.prepare(9003);
    t.ids.art.mark(9003);
    ExportImages(brandOptions(), t.ctx, 1);
    QCOMPARE(filesUnder(t.out(QStringLiteral("img"))), QStringList{QStringLiteral("A and B/9003.JPG")});
}

void TestExportImages::registeredAsItem9() {
    ExportRunOptions o;
    o.ticked[ItemExportImages] = true;
    int served = 0;
    // Goes through the whole table instead of stopping at the first hit, so that a second entry
    // answering to the same tick is noticed.
    for (const ExportRunEntry& e : exportTables())
        if (e.serves(o)) {
            ++served;
            QCOMPARE(e.stem, QStringLiteral("ExportImages"));
        }
    QCOMPARE(served, 1);
}

TARVELO_TEST_GUILESS_MAIN(TestExportImages)
} // namespace export_images
#include "TestExportImages.moc"
