// The steps the picture, document and logo exports share: their checks, log lines, folders, stop
// question and id filter.
#include "ExportTestContext.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "export/engine/ExportFileRun.h"
#include "export/engine/TableExport.h"
#include "run/ExportError.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cerrno>

namespace export_file_run {

namespace {
const QString Dashes = QStringLiteral("--------------------------------------");
// The expected log lines are compared whole, time included, so the clock of the test context has
// to stand at this very moment.
const QString When = QStringLiteral("14.12.2026 15:03:02");

// The first text becomes the tag in "[error:ExportImages]". The other two begin with a blank
// because the log puts them directly behind the time.
ExportFileRun::Texts imagesTexts() {
    return {QStringLiteral("ExportImages"), QStringLiteral(" START EXPORT IMAGES ..."),
            QStringLiteral(" END EXPORT IMAGES ...")};
}

// One start attempt: the brands offered, the language of the window, and the refusal expected for
// them.
struct BrandsCase {
    QList<SeriesItem> brands;
    WindowLanguage language = WindowLanguage::English;
    QString message = {}; // empty: the brands may go
};

// The defaults describe an item finished with no stop asked: no question, no stop, flag clear. The
// answer counts only when stopAsked is set.
struct StopCase {
    bool stopAsked = false;
    Prompter::Answer answer = Prompter::Answer::No;
    bool stops = false;
    bool flagAfter = false;
};
} // namespace

// Every test builds its own ExportTestContext, whose log, prompter, progress and stop flag record
// what ExportFileRun does. Expected questions are registered before the call that asks them;
// afterwards the result, the log and the flags are compared.
class TestExportFileRun : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, and the default locale holds for the whole process. The English
    // texts below must therefore come out unchanged under a Russian locale; the language of the
    // messages follows t.language alone.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void brandChecks_data() {
        QTest::addColumn<BrandsCase>("c");
        const SeriesItem ticked{1, QStringLiteral("A"), true};
        const SeriesItem unticked{2, QStringLiteral("B"), false};
        QTest::addRow("empty list") << BrandsCase{{}, WindowLanguage::English, QStringLiteral("Empty list of brands.")};
        QTest::addRow("empty list, Russian window")
            << BrandsCase{{}, WindowLanguage::Russian, QStringLiteral("Список брендов пустой.")};
        // The list is not empty here, so the refusal depends on the ticks and needs a message of
        // its own.
        QTest::addRow("none ticked") << BrandsCase{
            {unticked, unticked}, WindowLanguage::English, QStringLiteral("No selected brands.")};
        QTest::addRow("none ticked, Russian window")
            << BrandsCase{{unticked}, WindowLanguage::Russian, QStringLiteral("Нет выбранных брендов.")};
        // The message keeps its empty default, which brandChecks reads as permission to start.
        QTest::addRow("one ticked of two") << BrandsCase{{unticked, ticked}};
    }
    void brandChecks() {
        QFETCH(BrandsCase, c);
        ExportTestContext t;
        t.language = c.language;
        if (!c.message.isEmpty())
            t.prompter.expect(c.message);
        ExportFileRun file(t.ctx, imagesTexts());
        // The brands may go exactly when no message is expected, so one field of the row settles
        // the return value, the question and its wording.
        QCOMPARE(file.brandsChosen(c.brands), c.message.isEmpty());
        QCOMPARE(t.prompter.asked(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        QVERIFY(t.log.lines.isEmpty()); // a refused start leaves no log line
    }

    void startAndEndLines() {
        ExportTestContext t;
        ExportFileRun file(t.ctx, {QStringLiteral("ExportPDF"), QStringLiteral(" START EXPORT PDF FILES ..."),
                                   QStringLiteral(" END EXPORT PDF FILES ...")});
        file.logStart();
        file.logEnd(7);
        // Eight lines in this exact order: the start block with its dashes on top, then the amount
        // passed to logEnd, and the end line with the dashes below it.
        QCOMPARE(t.log.lines,
                 (QStringList{QStringLiteral("   "), Dashes, When + QStringLiteral(" START EXPORT PDF FILES ..."),
                              QStringLiteral("   "), QStringLiteral("[7]= amount of data to exported"),
                              QStringLiteral("   "), When + QStringLiteral(" END EXPORT PDF FILES ..."), Dashes}));
    }

    // Nothing may be written when the operator gave no folder: the line says why.
    void exportFolder_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("folder");
        // Blanks count as no folder at all, just like the empty text in the next row.
        QTest::addRow("blanks") << QStringLiteral("   ") << QString();
        QTest::addRow("empty") << QString() << QString();
        QTest::addRow("gets its separator") << QStringLiteral("/data/out") << QStringLiteral("/data/out/");
        // A separator that is already there must not be doubled, because file names are joined
        // directly to the result.
        QTest::addRow("keeps its separator") << QStringLiteral("/data/out/") << QStringLiteral("/data/out/");
    }
    void exportFolder() {
        QFETCH(QString, edit);
        QFETCH(QString, folder);
        ExportTestContext t;
        t.ctx.exportFolder = edit;
        QCOMPARE(ExportFileRun(t.ctx, imagesTexts()).exportFolder(), folder);
        const QStringList line{When + QStringLiteral("   [error:ExportImages] Unknown path to export data !")};
        // The whole log is compared: one line for a refused folder, and none for an accepted one.
        QCOMPARE(t.log.lines, folder.isEmpty() ? line : QStringList());
    }

    void brandFolderFallsBackToItsParent() {
        ExportTestContext t;
        const QString parent = t.outputDir();
        // An ordinary file occupies the name, so creating a folder "taken" must fail. The name can
        // be joined directly because outputDir() ends in a separator.
        QFile blocker(parent + QStringLiteral("taken"));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder would go
        blocker.close();
        ExportFileRun file(t.ctx, imagesTexts());

        // The second argument names the folder. The last two serve the error line only: what kind
        // of value identifies the brand, and that value.
        const QString own =
            file.brandFolder(parent, QStringLiteral("A and B"), QStringLiteral("images"), QStringLiteral("A&B"));
        QCOMPARE(own, parent + QStringLiteral("A and B/"));
        QVERIFY(QDir(own).exists());
        QVERIFY(t.log.lines.isEmpty());

        // The failure is logged but not fatal: the caller gets the parent back, which is still a
        // folder it can write to.
        QCOMPARE(file.brandFolder(parent, QStringLiteral("taken"), QStringLiteral("brend"), QStringLiteral("77")),
                 parent);
        QCOMPARE(t.log.lines, QStringList{When + QStringLiteral("   [error:ExportImages] Cannot create folder [") +
                                          parent + QStringLiteral("taken/] for brend BRAND [77].")});
    }

    void stopQuestion_data() {
        QTest::addColumn<StopCase>("c");
        QTest::addRow("no stop asked") << StopCase{};
        QTest::addRow("stop answered Yes") << StopCase{true, Prompter::Answer::Yes, true, true};
        // No clears the flag as well. If it stayed set, the next finished item would ask the same
        // question again.
        QTest::addRow("stop answered No goes on") << StopCase{true, Prompter::Answer::No, false, false};
    }
    void stopQuestion() {
        QFETCH(StopCase, c);
        ExportTestContext t;
        t.run.stop = c.stopAsked;
        // The question is registered only when a stop was asked for; an item finished without one
        // must not bring up a question.
        if (c.stopAsked)
            t.prompter.expect(QStringLiteral("Stop the import of data"), c.answer);
        ExportFileRun file(t.ctx, imagesTexts());
        // A true result tells the caller to stop, so it has to agree with the operator's answer
        // and not with the request alone.
        QCOMPARE(file.itemDone(4), c.stops);
        QCOMPARE(t.run.stop, c.flagAfter);
        QCOMPARE(t.progress.text(Progress::Row), QStringLiteral("4")); // also on the item that stops
        QVERIFY(t.prompter.verify());
    }

    void artFilter_data() {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("artId");
        QTest::addColumn<bool>("refused");
        QTest::addRow("no list: all pass") << false << QStringLiteral("6") << false;
        QTest::addRow("listed") << true << QStringLiteral("5") << false;
        QTest::addRow("not listed") << true << QStringLiteral("6") << true;
        // The list reaches to 10, see prepare(10) below. An id beyond that range is let through,
        // not refused, although it has no mark.
        QTest::addRow("above the list's range") << true << QStringLiteral("11") << false;
        // 6 would be refused, but "6a" is no integer and cannot be looked up, so it passes.
        QTest::addRow("no integer passes") << true << QStringLiteral("6a") << false;
    }
    void artFilter() {
        QFETCH(bool, loaded);
        QFETCH(QString, artId);
        QFETCH(bool, refused);
        ExportTestContext t;
        if (loaded) {
            // prepare sets the range and mark then admits single ids inside it. With 10 and 5, id
            // 6 lies in the range without a mark and is refused.
            t.ids.art.prepare(10);
            t.ids.art.mark(5);
        }
        QCOMPARE(ExportFileRun(t.ctx, imagesTexts()).artRefused(artId), refused);
    }

    // A save that fails for want of room asks; No ends the export with the stop flag set. Any other
    // failure goes on without a question.
    void saveFailure_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addColumn<bool>("goesOn");
        QTest::addRow("full disk, No") << ENOSPC << true << Prompter::Answer::No << false;
        QTest::addRow("full disk, Yes") << ENOSPC << true << Prompter::Answer::Yes << true;
        // No question is expected here, so the answer in this row is only a filler; the export
        // goes on by itself.
        QTest::addRow("no access") << EACCES << false << Prompter::Answer::No << true;
    }
    void saveFailure() {
        QFETCH(int, error);
        QFETCH(bool, asked);
        QFETCH(Prompter::Answer, answer);
        QFETCH(bool, goesOn);
        ExportTestContext t;
        if (asked)
            t.prompter.expect(QStringLiteral("Error while exporting data ["), answer);
        QCOMPARE(ExportFileRun(t.ctx, imagesTexts()).goOnAfterSaveFailure(WriteResult::failure(error)), goesOn);
        // The flag and the return value must agree: the stop flag is set exactly when the export
        // is not to go on.
        QCOMPARE(t.run.stop, !goesOn);
        QVERIFY(t.prompter.verify());
    }

    void failureLines() {
        ExportTestContext t;
        // The start and end texts stay empty because this test calls neither logStart nor logEnd.
        ExportFileRun file(t.ctx, {QStringLiteral("ExportPDF"), {}, {}});
        const ExportError bad(QStringLiteral("EConvertError"), QStringLiteral("'x' is not a valid integer value"));
        file.logItemFailure(bad, QStringLiteral("QVR_ART_ID"), QStringLiteral("x"), QStringLiteral("a pdf-file"));
        file.logParametersFailure(bad);
        file.logListFailure(bad);
        // guarded has to catch the error and log it. If it let the error out, the test would end
        // before the log is compared.
        file.guarded([&] { throw bad; });
        const QString first = QStringLiteral("EConvertError : 'x' is not a valid integer value");
        const QString tag = When + QStringLiteral("   [error:ExportPDF] ");
        // Four calls give four pairs: the error as "type : message", then a tagged explanation.
        // Only the tag, the field, its value and "a pdf-file" come from the caller; the rest is
        // fixed, which is why "images" appears under the ExportPDF tag. The odd double blanks
        // belong to the compared text.
        QCOMPARE(t.log.lines,
                 (QStringList{first,
                              tag + QStringLiteral("QVR_ART_ID:[x] Error in the assignment of variable data for "
                                                   "writing a pdf-file."),
                              first,
                              tag + QStringLiteral("Tables TOF_PARAMETERS not found or internal error driver. "
                                                   "Skipping process of exporting images."),
                              first,
                              tag + QStringLiteral("Tables  Images not found or internal error driver . Skipping "
                                                   "process of exporting images."),
                              first, tag + QStringLiteral("Unknown error. Skipping process of exporting images.")}));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestExportFileRun)
} // namespace export_file_run
#include "TestExportFileRun.moc"
