#include "../main/MainWindowFixture.h"

#include "TestMain.h"

#include "platform/IniFile.h"
#include "sqltools/ImportLog.h"
#include "sqltools/TIMPORT_DATA_TO_DATABASE.h"
#include "sqltools/ui/SqlImportController.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace gui_sql_import {

class TestGuiSqlImport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void connectSavesNoPassword();
    void stoppedFileStaysTickedAndCounts();
    void noSkipsTheErrorKindForTheRun();
    void connectRefusedWithoutProvider();
    void listButtonsDuringTheImportChangeNothing();
    void mistypedSqlitePathCreatesNothing();
    void everyStatementFailingIsNoSuccess();
    void refusedAndPassedOverAreLogged();
    void transactionLeftOpenIsLogged();

private:
    void connectSqlite();
    void writeScript(const QString& name, const QByteArray& bytes) {
        QVERIFY(writeBytes(m_work->filePath(QStringLiteral("out/")) + name, bytes));
    }
    int rows() {
        QSqlQuery q(m_module->connection());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM T"));
        return q.next() ? q.value(0).toInt() : -1;
    }
    bool ticked(int i) { return m_page->CheckListBox12->item(i)->checkState() == Qt::Checked; }

    std::unique_ptr<MainWindowFixture> m_fx;
    std::unique_ptr<TForm7> m_w;
    std::unique_ptr<TIMPORT_DATA_TO_DATABASE> m_module;
    std::unique_ptr<QTemporaryDir> m_work;
    CsvImportPage* m_page = nullptr;
    SqlImportController* m_controller = nullptr;
    QString m_oldCurrent;
    QList<int> m_pauses;
};

void TestGuiSqlImport::init() {
    m_fx = std::make_unique<MainWindowFixture>();
    m_w = m_fx->firstStart();
    m_module = std::make_unique<TIMPORT_DATA_TO_DATABASE>();
    new SqlImportController(*m_w, *m_module);
    m_page = &m_w->csvImportPage();
    m_controller = m_w->findChild<SqlImportController*>();
    QVERIFY(m_controller);
    m_controller->askPassword = [](const QString&, const QString&) { return QStringLiteral("s3cret-pw"); };
    m_pauses.clear();
    m_controller->pause = [this](int ms) { m_pauses << ms; };
    m_work = std::make_unique<QTemporaryDir>();
    QDir(m_work->path()).mkpath(QStringLiteral("out"));
    // The log lies in the current directory.
    m_oldCurrent = QDir::currentPath();
    QDir::setCurrent(m_work->path());
}

void TestGuiSqlImport::cleanup() {
    QString why;
    QVERIFY2(m_fx->prompter.verify(&why), qPrintable(why));
    QDir::setCurrent(m_oldCurrent);
    m_w.reset();
    m_module.reset();
    m_fx.reset();
}

void TestGuiSqlImport::connectSqlite() {
    m_page->ComboBox2->setEditText(QStringLiteral("SQLite"));
    QVERIFY(writeBytes(m_work->filePath(QStringLiteral("target.db")), QByteArray())); // an empty database
    m_page->Edit31->setText(m_work->filePath(QStringLiteral("target.db")));
    m_fx->prompter.expect(QStringLiteral("Connection to the database has gone well"), Prompter::Answer::Yes);
    m_page->SpeedButton57->click();
    QVERIFY(m_page->SpeedButton56->isEnabled());
    QVERIFY(QSqlQuery(m_module->connection()).exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY)")));
    m_page->Edit26->setText(m_work->filePath(QStringLiteral("out")));
    QString why;
    QVERIFY2(m_fx->prompter.verify(&why), qPrintable(why));
    m_fx->prompter.clear();
}

void TestGuiSqlImport::connectSavesNoPassword() {
    connectSqlite();
    IniFile ini(m_fx->settingsPath());
    QVERIFY(ini.load());
    QCOMPARE(ini.readString(QStringLiteral("CONNECTDATABASE"), QStringLiteral("PROVIDER")), QStringLiteral("SQLite"));
    QCOMPARE(ini.readString(QStringLiteral("CONNECTDATABASE"), QStringLiteral("PORT")), QStringLiteral("0"));
    QVERIFY(!readBytes(m_fx->settingsPath()).contains("s3cret-pw"));
    // The provider list offers the seven providers and keeps the typed text.
    QCOMPARE(m_page->ComboBox2->count(), 7);
    QCOMPARE(m_page->ComboBox2->currentText(), QStringLiteral("SQLite"));
}

void TestGuiSqlImport::stoppedFileStaysTickedAndCounts() {
    connectSqlite();
    writeScript(QStringLiteral("a.sql"), "INSERT INTO T VALUES (1);\r\nINSERT INTO T VALUES (2),\r\n(1);\r\n"
                                         "INSERT INTO T VALUES (3);\r\n");
    writeScript(QStringLiteral("b.SQL"), "INSERT INTO T VALUES (10);\r\nINSERT INTO T VALUES (11);\r\n");
    writeScript(QStringLiteral("notes.txt"), "x");
    writeBytes(m_work->filePath(QString::fromLatin1(ImportLog::FileName)), "previous run");
    m_page->CheckBox28->setChecked(false);
    m_page->CheckBox86->setChecked(true);
    m_page->CheckBox87->setChecked(true);
    m_page->SpeedButton55->click();
    QCOMPARE(m_page->CheckListBox12->count(), 2);
    m_page->SpeedButton54->click();
    QVERIFY(ticked(0) && ticked(1));

    // Yes to the error question stops a.sql at its failing statement: it stays ticked and counts.
    m_fx->prompter.expect(QStringLiteral("UNIQUE constraint failed"), Prompter::Answer::Yes);
    m_fx->prompter.expect(QStringLiteral("The process of importing sql-scripts is finished !\n"
                                         "The number of errors file import sql-script =1. Start re importing"));
    m_page->SpeedButton56->click();
    QVERIFY(m_fx->prompter.asked().value(0).contains(QStringLiteral("[a.sql, line 2]")));
    // The summary says why the file failed; the run waited a second after moving the old log.
    QVERIFY2(m_fx->prompter.asked().value(1).endsWith(
                 QStringLiteral("\na.sql : the import was stopped at the error on line 2")),
             qPrintable(m_fx->prompter.asked().value(1)));
    QCOMPARE(m_pauses, QList<int>{1000});
    QVERIFY(ticked(0));
    QVERIFY(!ticked(1));
    QCOMPARE(rows(), 3); // 1, then 10 and 11
    QCOMPARE(m_page->Label52->text(), QStringLiteral("-----"));
    QCOMPARE(m_page->ProgressBar2->value(), 0);

    QCOMPARE(readBytes(m_work->filePath(QString::fromLatin1(ImportLog::OldFileName))), QByteArray("previous run"));
    const QByteArray log = readBytes(m_work->filePath(QString::fromLatin1(ImportLog::FileName)));
    QVERIFY(log.startsWith("\r/* " + QByteArray(96, '-') + " */\r\r\n/* "));
    QVERIFY(log.contains("\tSTART IMPORT FILE [" +
                         QDir::toNativeSeparators(m_work->filePath(QStringLiteral("out/"))).toUtf8() + "a.sql] */"));
    // The statement as sqlite3 reads its lines: without the return before each line feed.
    QVERIFY(log.contains("[a.sql, line 2] */\r\rINSERT INTO T VALUES (2),\n(1);\r\r\r\n"));
    QVERIFY(log.contains("START IMPORT FILE ["));
}

void TestGuiSqlImport::noSkipsTheErrorKindForTheRun() {
    connectSqlite();
    // A line each: sqlite3 would run nothing more of a line after a statement on it failed.
    writeScript(QStringLiteral("a.sql"), "INSERT INTO T VALUES (1);\nINSERT INTO T VALUES (1);\nINSERT INTO T VALUES (2);");
    writeScript(QStringLiteral("b.sql"), "INSERT INTO T VALUES (2);\nINSERT INTO T VALUES (3);");
    m_page->CheckBox28->setChecked(false);
    m_page->CheckBox86->setChecked(false);
    m_page->SpeedButton55->click();
    m_page->SpeedButton54->click();
    // No: the same kind of error (first six characters) passes silently in the second file too.
    m_fx->prompter.expect(QStringLiteral("UNIQUE constraint failed"), Prompter::Answer::No);
    m_fx->prompter.expect(QStringLiteral("The process of importing sql-scripts is finished !\n"
                                         "Statements that failed : 2. No error log was written.\n"
                                         "a.sql : statements that failed : 1\n"
                                         "b.sql : statements that failed : 1"));
    m_page->SpeedButton56->click();
    QCOMPARE(m_fx->prompter.asked().size(), 2);
    QVERIFY(!m_fx->prompter.asked().last().contains(QStringLiteral("number of errors")));
    // Both files had a statement passed over: both stay ticked, although every statement ran.
    QVERIFY(ticked(0) && ticked(1));
    QCOMPARE(rows(), 3);
    QVERIFY(!QFile::exists(m_work->filePath(QString::fromLatin1(ImportLog::FileName))));
    QVERIFY(m_pauses.isEmpty()); // no log, no rotation, no wait

    // A new run asks again.
    m_fx->prompter.expect(QStringLiteral("UNIQUE constraint failed"), Prompter::Answer::No);
    m_fx->prompter.expect(QStringLiteral("The process of importing sql-scripts is finished !"));
    m_page->SpeedButton56->click();
}

// Scripts into a database without their table: with errors ignored every statement fails and
// the run goes on, but the summary says so, names the log, and both files stay ticked. What
// sqlite3 drops after a failure on its line counts too.
void TestGuiSqlImport::everyStatementFailingIsNoSuccess() {
    connectSqlite();
    writeScript(QStringLiteral("a.sql"),
                "INSERT INTO NOPE VALUES (1); INSERT INTO T VALUES (9);\r\nINSERT INTO NOPE VALUES (2);\r\n");
    writeScript(QStringLiteral("b.sql"), "INSERT INTO NOPE VALUES (3);\r\n");
    m_page->CheckBox28->setChecked(true);
    m_page->CheckBox86->setChecked(true);
    m_page->SpeedButton55->click();
    m_page->SpeedButton54->click();
    const QString log = QDir::toNativeSeparators(m_work->filePath(QString::fromLatin1(ImportLog::FileName)));
    m_fx->prompter.expect(QStringLiteral("The process of importing sql-scripts is finished !\n"
                                         "Statements that failed : 3. The errors are in ") +
                          log +
                          QStringLiteral("\nStatements not run after a failure on their line : 1"
                                         "\na.sql : statements that failed : 2, not run after them : 1"
                                         "\nb.sql : statements that failed : 1"));
    m_page->SpeedButton56->click();
    QCOMPARE(m_fx->prompter.asked().size(), 1);
    QVERIFY(ticked(0) && ticked(1));
    QCOMPARE(rows(), 0);
    QCOMPARE(readBytes(log).count("no such table: NOPE"), 3);
}

// A script that cannot be split with certainty runs not at all, stays ticked and says where; a
// text the target's client does not send is named in the log with its line.
void TestGuiSqlImport::refusedAndPassedOverAreLogged() {
    connectSqlite();
    writeScript(QStringLiteral("a.sql"), "INSERT INTO T VALUES (1);\r\nINSERT INTO T VALUES ('open);\r\n");
    writeScript(QStringLiteral("b.sql"), "INSERT INTO T VALUES (2);\r\n/*!40000 INSERT INTO T VALUES (3)*/;\r\n");
    m_page->CheckBox28->setChecked(true);
    m_page->CheckBox86->setChecked(true);
    m_page->CheckBox87->setChecked(false);
    m_page->SpeedButton55->click();
    m_page->SpeedButton54->click();
    m_fx->prompter.expect(QStringLiteral("The process of importing sql-scripts is finished !\n"
                                         "The number of errors file import sql-script =1."));
    m_page->SpeedButton56->click();
    const QString summary = m_fx->prompter.asked().value(0);
    QVERIFY2(summary.contains(QStringLiteral("\na.sql : nothing of the file was run, line 2 : ")),
             qPrintable(summary));
    QVERIFY(ticked(0));
    QVERIFY(!ticked(1));
    QCOMPARE(rows(), 1); // 2 only
    const QByteArray log = readBytes(m_work->filePath(QString::fromLatin1(ImportLog::FileName)));
    QVERIFY2(log.contains(" [a.sql, line 2]"), log.constData());
    QVERIFY2(log.contains("\tpassed over [b.sql, line 2]: /*!40000 INSERT INTO T VALUES (3)*/"), log.constData());
}

// A transaction the script leaves open ends as sqlite3 ends it, rolled back, and the log says
// where it began; the file counts as imported.
void TestGuiSqlImport::transactionLeftOpenIsLogged() {
    connectSqlite();
    writeScript(QStringLiteral("a.sql"), "INSERT INTO T VALUES (1);\r\nBEGIN;\r\nINSERT INTO T VALUES (2);\r\n");
    m_page->CheckBox86->setChecked(true);
    m_page->CheckBox87->setChecked(false);
    m_page->SpeedButton55->click();
    m_page->SpeedButton54->click();
    QVERIFY(ticked(0));
    m_fx->prompter.expect(QStringLiteral("The process of importing sql-scripts is finished !"));
    m_page->SpeedButton56->click();
    QVERIFY(!ticked(0));
    QCOMPARE(rows(), 1);
    const QByteArray log = readBytes(m_work->filePath(QString::fromLatin1(ImportLog::FileName)));
    QVERIFY2(log.contains("\tThe script's transaction begun on line 2 is open at its end: rolled back, as its client "
                          "does [a.sql]"),
             log.constData());
}

void TestGuiSqlImport::connectRefusedWithoutProvider() {
    m_page->ComboBox2->setEditText(QStringLiteral("  "));
    m_fx->prompter.expect(QStringLiteral("Unknown database provider !"));
    m_page->SpeedButton57->click();
    m_page->ComboBox2->setEditText(QStringLiteral("Oracle"));
    m_fx->prompter.expect(QStringLiteral("Failure to connect to the database"));
    m_page->SpeedButton57->click();
    QVERIFY(!m_page->SpeedButton56->isEnabled());
}

// A mistyped SQLite path connects to nothing: the driver would create an empty database and the
// connection would read as a success.
void TestGuiSqlImport::mistypedSqlitePathCreatesNothing() {
    const QString typo = m_work->filePath(QStringLiteral("shopp.sqlite"));
    m_page->ComboBox2->setEditText(QStringLiteral("SQLite"));
    m_page->Edit31->setText(typo);
    m_fx->prompter.expect(QStringLiteral("Failure to connect to the database"));
    m_page->SpeedButton57->click();
    QVERIFY2(m_fx->prompter.asked().value(0).endsWith(QStringLiteral("The SQLite database file was not found: ") +
                                                      QDir::toNativeSeparators(typo)),
             qPrintable(m_fx->prompter.asked().value(0)));
    QVERIFY(!QFile::exists(typo));
    QVERIFY(!m_page->SpeedButton56->isEnabled());
}

// The list buttons pressed while the import runs (the window processes events between
// statements) change nothing the run walks: the list stays, every ticked file is imported.
void TestGuiSqlImport::listButtonsDuringTheImportChangeNothing() {
    connectSqlite();
    QByteArray script;
    for (int i = 1; i <= 200; ++i)
        script += "INSERT INTO T VALUES (" + QByteArray::number(i) + ");\r\n";
    writeScript(QStringLiteral("a.sql"), script);
    writeScript(QStringLiteral("b.sql"), "INSERT INTO T VALUES (1000);");
    m_page->CheckBox86->setChecked(false);
    m_page->SpeedButton55->click();
    m_page->SpeedButton54->click();
    bool pressed = false;
    QTimer::singleShot(0, m_page, [&] {
        pressed = true;
        m_page->SpeedButton55->click();
        m_page->SpeedButton54->click();
        QVERIFY(!m_page->CheckListBox12->isEnabled());
    });
    m_fx->prompter.expect(QStringLiteral("The process of importing sql-scripts is finished !"));
    m_page->SpeedButton56->click();
    QVERIFY(pressed);
    QCOMPARE(m_page->CheckListBox12->count(), 2);
    QVERIFY(!ticked(0) && !ticked(1));
    QCOMPARE(rows(), 201);
    QVERIFY(m_page->SpeedButton55->isEnabled() && m_page->SpeedButton54->isEnabled() &&
            m_page->CheckListBox12->isEnabled());
}

TARVELO_TEST_MAIN(TestGuiSqlImport)
} // namespace gui_sql_import
#include "TestGuiSqlImport.moc"
