/*
 * Works the CSV import page as an operator would: fill in an input and an output folder, list the
 * files, tick some, press a conversion button, then check the written files and the ticks that
 * remain. Each test gets a new window and a new temporary folder from init(). Messages are queued
 * on the fixture's prompter before the click that raises them, because the click returns after the
 * whole run is over; cleanup() checks that the queue was met. A few checks call the listing and
 * workbook functions directly.
 */
#include "../main/MainWindowFixture.h"
#include "SmallDisk.h"
#include "TestMain.h"

#include "platform/AnsiCodec.h"
#include "platform/Tag.h"
#include "sqltools/ArchiveBatch.h"
#include "sqltools/CsvWorkbook.h"
#include "sqltools/ui/TickedFileRun.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace gui_csv_tools {

namespace {

QStringList texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList ticked(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            out << list->item(i)->text();
    return out;
}

// Sets the state of each item, so names left out of the list are unticked and names that are not
// listed have no effect.
void tick(QListWidget* list, const QStringList& names) {
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(names.contains(list->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
}

} // namespace

class TestGuiCsvTools : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;
    // Declared after the fixture, so the window is destroyed before the services the fixture holds
    // for it.
    std::unique_ptr<TForm7> w;
    std::unique_ptr<QTemporaryDir> dir;
    // Points into the window and owns nothing; init() sets it again for each test, and it must not
    // be used once the window is reset.
    CsvImportPage* p = nullptr;

    // Without a name this gives the folder with its trailing slash, which archiveBatch() relies on
    // when it appends file names directly.
    QString in(const QString& name = {}) const { return dir->path() + QStringLiteral("/in/") + name; }
    QString out(const QString& name = {}) const { return dir->path() + QStringLiteral("/out/") + name; }

    // Lists the input folder and ticks the given files.
    void listAndTick(const QStringList& names) {
        p->Edit25->setText(in());
        p->Edit26->setText(out());
        p->SpeedButton25->click();
        // Ticking comes after the listing click, since it walks the items that click put in the
        // list.
        tick(p->CheckListBox7, names);
    }

private slots:
    void init() {
        // The codec is one instance for the process, so the code page is put back here rather than
        // inherited from an earlier test.
        AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage);
        f = std::make_unique<MainWindowFixture>();
        w = f->firstStart();
        p = &w->csvImportPage();
        dir = std::make_unique<QTemporaryDir>();
        QDir(dir->path()).mkpath(QStringLiteral("in/sub"));
        QDir(dir->path()).mkpath(QStringLiteral("out"));
    }
    void cleanup() {
        QString why;
        // The prompter belongs to the fixture, so its expectations are checked before the fixture
        // goes.
        QVERIFY2(f->prompter.verify(&why), qPrintable(why));
        w.reset();
        f.reset();
    }

    void listingAndToggle() {
        for (const char* name : {"b.csv", "A.csv", "c.SQL"})
            writeBytes(in(QString::fromLatin1(name)), "x\r\n");
        // The blanks around the path must be trimmed, or the folder would not be found.
        p->Edit25->setText(QStringLiteral("  ") + in() + QStringLiteral("  "));
        p->SpeedButton25->click();
        // Folders are listed too; names sorted without regard to case.
        QCOMPARE(texts(p->CheckListBox7), (QStringList{".", "..", "A.csv", "b.csv", "c.SQL", "sub"}));
        // The pattern finds c.SQL although it is written in lower case, and the folder entries do
        // not match it.
        QCOMPARE(listFolderEntries(in(), QStringLiteral("*.sql")), QStringList{"c.SQL"});

        // No selection, first item unticked: all ticked; the selected item ticked: all unticked.
        p->SpeedButton26->click();
        // Six includes the three folder entries ".", ".." and "sub".
        QCOMPARE(ticked(p->CheckListBox7).size(), 6);
        // Item 3 is b.csv, ticked by the click before, so the next click clears the whole list.
        p->CheckListBox7->item(3)->setSelected(true);
        p->SpeedButton26->click();
        QVERIFY(ticked(p->CheckListBox7).isEmpty());

        // A blank path is reported and also empties the list, so entries of the earlier folder do
        // not linger.
        p->Edit25->setText(QStringLiteral("   "));
        f->prompter.expect(QStringLiteral("The path to the input folder is empty !"));
        p->SpeedButton25->click();
        QCOMPARE(p->CheckListBox7->count(), 0);
    }

    void correction() {
        // In the first record "a" and "b" lose their equals sign and the bare 1 passes unchanged;
        // in the second, "c" loses its sign while the two-line text stays one cell.
        writeBytes(in(QStringLiteral("T_1.csv")), "=\"first\";=\"a\";1;=\"b\"\r\n"
                                                  "\"l1\nl2\";=\"c\"\r\n");
        // Two folders are ticked along with the file; the run must pass over them and still end
        // with the one message expected below.
        listAndTick({QStringLiteral("T_1.csv"), QStringLiteral("sub"), QStringLiteral(".")});
        f->prompter.expect(QStringLiteral("The process of editing is finished !"));
        p->SpeedButton29->click();
        // The opening cell keeps its "="; the line feed inside the text stays a line feed.
        QCOMPARE(readBytes(out(QStringLiteral("T_1.csv"))), QByteArray("=\"first\";\"a\";1;\"b\"\r\n"
                                                                       "\"l1\nl2\";\"c\"\r\n"));
        // Correction leaves the file ticked, unlike the script and workbook runs, which untick
        // what they converted.
        QVERIFY(ticked(p->CheckListBox7).contains(QStringLiteral("T_1.csv")));
        QCOMPARE(tagOf(p->SpeedButton29), 0);
        QVERIFY(p->Panel21->isEnabled());
        QCOMPARE(p->Label52->text(), QStringLiteral("-----"));
    }

    void sameFoldersRefused() {
        writeBytes(in(QStringLiteral("T_1.csv")), "x\r\n");
        listAndTick({QStringLiteral("T_1.csv")});
        // The same folder written another way.
        p->Edit26->setText(dir->path() + QStringLiteral("/out/../in"));
        f->prompter.expect(QStringLiteral("Folders with the same paths !"));
        p->SpeedButton29->click();
        // Workbook conversion refuses the same pair of folders, so its message is queued
        // separately.
        f->prompter.expect(QStringLiteral("Folders with the same paths !"));
        p->SpeedButton162->click();
        QVERIFY(!QFile::exists(in(QStringLiteral("T_1.csv.XLS"))));
    }

    void workbooks() {
        writeBytes(in(QStringLiteral("Good.csv")), "BRAND;QVR_BRA_ID\r\n\"O'Neil\";5\r\n");
        writeBytes(in(QStringLiteral("HeaderOnly.csv")), "BRAND;QVR_BRA_ID\r\n");
        listAndTick({QStringLiteral("Good.csv"), QStringLiteral("HeaderOnly.csv")});
        // The expected text may be just a part of the message: sqlScriptsWithStop() expects a
        // longer piece of this warning from the script run.
        f->prompter.expect(QStringLiteral("To avoid errors create sql-script"));
        // The one error is HeaderOnly.csv, which has a header but no data row.
        f->prompter.expect(QStringLiteral("The process of converted files is finished !\nThe number of errors file "
                                          "creation xls =1. Start rebuilding xls-files for the selected file !"));
        p->SpeedButton162->click();
        QVERIFY(readBytes(out(QStringLiteral("Good.csv.XLS"))).startsWith("\xD0\xCF\x11\xE0"));
        QVERIFY(!QFile::exists(out(QStringLiteral("HeaderOnly.csv.XLS"))));
        // The converted file loses its tick and the failed one keeps it, so pressing the button
        // again would retry just the failure.
        QCOMPARE(ticked(p->CheckListBox7), QStringList{"HeaderOnly.csv"});
    }

    void workbookRowLimitRefused() {
        // One row more than a worksheet holds: refused, not cut.
        QByteArray csv;
        // Each row "1" with its line end takes 3 bytes, and the loop below runs to the limit
        // inclusive, which gives one row too many: 65537 rows, or 196611 bytes.
        csv.reserve((WorkbookMaxRows + 1) * 3);
        for (int i = 0; i <= WorkbookMaxRows; ++i)
            csv += "1\r\n";
        writeBytes(in(QStringLiteral("Big.csv")), csv);
        QString why;
        QVERIFY(!SaveCsvAsWorkbook(in(QStringLiteral("Big.csv")), out(QStringLiteral("Big.csv.XLS")), &why));
        QVERIFY2(why.contains(QStringLiteral("65537 rows")), qPrintable(why));
        QVERIFY(!QFile::exists(out(QStringLiteral("Big.csv.XLS"))));
    }

    void sqlScriptsWithStop() {
        QByteArray csv = "KV\r\n";
        for (int i = 0; i < 5; ++i)
            csv += "1\r\n";
        for (const char* name : {"A_1.csv", "B_1.csv", "C_1.csv"})
            writeBytes(in(QString::fromLatin1(name)), csv);
        // The scripts may go beside their sources.
        listAndTick({QStringLiteral("A_1.csv"), QStringLiteral("B_1.csv"), QStringLiteral("C_1.csv")});
        // listAndTick() has set the output folder, so the change to the input folder must come
        // after it.
        p->Edit26->setText(in());
        f->prompter.expect(QStringLiteral("To avoid errors create sql-script, do not open any documents MS OFFICE "
                                          "EXCEL !"));
        f->prompter.expect(QStringLiteral("Stop the import of data (all first imported data will be saved) ?"),
                           Prompter::Answer::Yes);
        f->prompter.expect(QStringLiteral("The process of creating sql-scripts is finished !"));
        // The click on stop is queued first because the next click does not return until the run
        // is over. The timer fires when the run processes events, which lands the stop inside the
        // first file.
        QTimer::singleShot(0, p->SpeedButton31, [this] { p->SpeedButton31->click(); });
        p->SpeedButton27->click();
        // A_1.csv has five data rows, but the stop comes after the first: the script holds one
        // INSERT and its closing count says 1. The table takes the whole file name, extension
        // included.
        QCOMPARE(readBytes(in(QStringLiteral("A_1.csv.SQL"))),
                 QByteArray("-- TARVELO script: version 1, code page windows-1251, strings: backslash escapes\r\n"
                            "\r\nINSERT INTO `A_1.csv` (`KV`) VALUES (1);\r\n\r/* COUNT INSERT : 1 */\r\n"));
        QVERIFY(!QFile::exists(in(QStringLiteral("B_1.csv.SQL"))));
        // The file cut short by the stop is unticked like a finished one; the two not yet begun
        // stay ticked.
        QCOMPARE(ticked(p->CheckListBox7), (QStringList{"B_1.csv", "C_1.csv"}));
        // Both tags must be back at 0, the same state stopOutsideARunDoesNothing() expects when no
        // run is active.
        QCOMPARE(tagOf(p->SpeedButton27), 0);
        QCOMPARE(tagOf(p->SpeedButton31), 0);
    }

    void sqlScriptFailureCounted() {
        writeBytes(in(QStringLiteral("Bad.csv")), "A B\r\n1\r\n");
        // BRAND needs no quote, so this file converts under the same settings and shows that one
        // failure does not end the run.
        writeBytes(in(QStringLiteral("TableBrands_1.csv")), "BRAND\r\n\"x\"\r\n");
        listAndTick({QStringLiteral("Bad.csv"), QStringLiteral("TableBrands_1.csv")});
        p->Edit27->clear(); // "A B" cannot stand without a name quote
        f->prompter.expect(QStringLiteral("To avoid errors create sql-script"));
        f->prompter.expect(QStringLiteral("The process of creating sql-scripts is finished !\nThe number of errors "
                                          "file creation sql-script =1. Start rebuilding"));
        p->SpeedButton27->click();
        QCOMPARE(ticked(p->CheckListBox7), QStringList{"Bad.csv"});
        // The expectation above matched the start of the summary; the reason for the failure
        // stands at its end and is read from the recorded text.
        QVERIFY(f->prompter.asked().last().endsWith(QStringLiteral("\nBad.csv : The name \"A B\" needs a name quote")));
        QVERIFY(QFile::exists(out(QStringLiteral("TableBrands_1.csv.SQL"))));
    }

    // What a killed conversion of the file left goes with the next one, and the summary says so.
    void removedLeftoverIsTold() {
        // The leftover lies in the output folder and carries the name of the script this run
        // writes, TableBrands_1.csv.SQL, which ties it to that conversion.
        const QString leftover = out(QStringLiteral(".TableBrands_1.csv.SQL.tarvelo-Ab12Cd"));
        writeBytes(in(QStringLiteral("TableBrands_1.csv")), "BRAND\r\n\"x\"\r\n");
        writeBytes(leftover, "half");
        listAndTick({QStringLiteral("TableBrands_1.csv")});
        f->prompter.expect(QStringLiteral("To avoid errors create sql-script"));
        f->prompter.expect(QStringLiteral("The process of creating sql-scripts is finished !\nRemoved the unfinished "
                                          "file of an interrupted write [") +
                           QDir::toNativeSeparators(leftover) + u']');
        p->SpeedButton27->click();
        QVERIFY(!QFile::exists(leftover));
        QVERIFY(QFile::exists(out(QStringLiteral("TableBrands_1.csv.SQL"))));
    }

    // The summary names each failed file and why, and what was left out of a file that was
    // converted.
    void summaryTellsWhy() {
        QByteArray stray = "BRAND;KV\r\n\"a\";1\r\n\"b;2\r\n";
        for (int i = 0; i < 100; ++i)
            stray += "c;3\r\n";
        writeBytes(in(QStringLiteral("Stray.csv")), stray);
        writeBytes(in(QStringLiteral("Wide.csv")), "BRAND;KV\r\n\"a\";1;x\r\n");
        listAndTick({QStringLiteral("Stray.csv"), QStringLiteral("Wide.csv")});
        f->prompter.expect(QStringLiteral("To avoid errors create sql-script"));
        f->prompter.expect(QStringLiteral("The process of creating sql-scripts is finished !\nThe number of errors "
                                          "file creation sql-script =1."));
        p->SpeedButton27->click();
        const QString summary = f->prompter.asked().last();
        QVERIFY2(summary.contains(QStringLiteral("\nStray.csv : ") + QDir::toNativeSeparators(in("Stray.csv")) +
                                  QStringLiteral(": The file ends inside quotes opened on line 3")),
                 qPrintable(summary));
        QVERIFY2(summary.endsWith(QStringLiteral("\nWide.csv : rows holding cells beyond the 2 columns of the "
                                                 "header : 1 (the first on line 2); those cells were left out")),
                 qPrintable(summary));
        QVERIFY(!QFile::exists(out(QStringLiteral("Stray.csv.SQL"))));

        // The workbook conversion reads with the same reader.
        f->prompter.expect(QStringLiteral("To avoid errors create sql-script"));
        f->prompter.expect(QStringLiteral("The process of converted files is finished !\nThe number of errors"));
        // Stray.csv failed and is still ticked, so it is converted again here without a new
        // listing.
        p->SpeedButton162->click();
        QVERIFY2(f->prompter.asked().last().contains(QStringLiteral("Stray.csv : The file ends inside quotes opened on "
                                                                    "line 3")),
                 qPrintable(f->prompter.asked().last()));
        QVERIFY(!QFile::exists(out(QStringLiteral("Stray.csv.XLS"))));
    }

    // A full disk names the system's error and the file, not an unknown error and a count.
    void fullDiskNamesTheErrorAndTheFile() {
        SmallDisk disk;
        SMALL_DISK_OR_SKIP(disk);
        disk.fill();
        // The source goes to the ordinary temporary folder, so reading works and just the output
        // meets the full disk.
        writeBytes(in(QStringLiteral("Good.csv")), "KV\r\n1\r\n");
        listAndTick({QStringLiteral("Good.csv")});
        p->Edit26->setText(disk.path());
        f->prompter.expect(QStringLiteral("To avoid errors create sql-script"));
        f->prompter.expect(QStringLiteral("The process of creating sql-scripts is finished !\nThe number of errors "
                                          "file creation sql-script =1."));
        p->SpeedButton27->click();
        const QString summary = f->prompter.asked().last();
        // The system's own text for ENOSPC is asked for at run time, so the check holds whatever
        // language the system reports errors in.
        QVERIFY2(summary.endsWith(QStringLiteral("\nGood.csv : ") +
                                  QDir::toNativeSeparators(disk.path() + QStringLiteral("Good.csv.SQL")) +
                                  QStringLiteral(": ") + qt_error_string(ENOSPC)),
                 qPrintable(summary));
        QCOMPARE(ticked(p->CheckListBox7), QStringList{"Good.csv"});
    }

    void stopOutsideARunDoesNothing() {
        // No message is queued: neither button may ask anything, and neither tag may keep a stop
        // request that would end the next run.
        p->SpeedButton31->click();
        p->SpeedButton30->click();
        QCOMPARE(tagOf(p->SpeedButton31), 0);
        QCOMPARE(tagOf(p->SpeedButton30), 0);
    }

    void archiveBatch() {
        // In a batch file %1 stands for an argument, so the percent sign of this name must be
        // written doubled: b%1.csv becomes b%%1.csv.
        for (const char* name : {"a.csv", "b%1.csv", "c.csv"})
            writeBytes(in(QString::fromLatin1(name)), "x\r\n");
        listAndTick({QStringLiteral("a.csv"), QStringLiteral("b%1.csv"), QStringLiteral("c.csv")});
        // Removed after it was ticked, so the list still names it; the batch must hold no line for
        // it.
        QFile::remove(in(QStringLiteral("c.csv")));
        const QString previous = QDir::currentPath();
        // The batch file is written to the current directory, so that is moved to the temporary
        // folder for the click and put back at once.
        QDir::setCurrent(dir->path());
        f->prompter.expect(QStringLiteral("Run the process of archiving the selected file ?"), Prompter::Answer::Yes);
        p->SpeedButton111->click();
        QDir::setCurrent(previous);
        const QString folder = QDir::toNativeSeparators(in());
        const QByteArray expected = "winrar a \"" + folder.toUtf8() + "a.csv.ZIP\" \"" + folder.toUtf8() +
                                    "a.csv\"\r\nwinrar a \"" + folder.toUtf8() + "b%%1.csv.ZIP\" \"" + folder.toUtf8() +
                                    "b%%1.csv\"\r\n";
        QCOMPARE(readBytes(dir->path() + QStringLiteral("/ArchivedSelectFiles.bat")), expected);
    }
};

TARVELO_TEST_MAIN(TestGuiCsvTools)
} // namespace gui_csv_tools
#include "TestGuiCsvTools.moc"
