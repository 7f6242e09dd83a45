/*
 * Tests the SQL editor window, which is opened from the main window's connection string field.
 * openEditor() prepares a small SQLite database, connects to it and leaves the editor visible with
 * the main window disabled; the refusal tests press the same button without that preparation.
 * Queries are then run or saved, and the results are read from files in a temporary current
 * directory, from the settings file and from the recorded messages. Each message is queued before
 * the click that raises it.
 */
#include "../main/MainWindowFixture.h"

#include "TestMain.h"

#include "platform/IniFile.h"
#include "sqltools/ui/TForm2.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace gui_sql_editor {

class TestGuiSqlEditor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void blankStringIsRefused();
    void missingSqliteFileIsRefused();
    void testRunsQueriesAndSavesNoPassword();
    void savedQueriesLoadByName();
    void failedSaveKeepsTheQuery();

private:
    void openEditor();
    std::unique_ptr<MainWindowFixture> m_fx;
    std::unique_ptr<TForm7> m_w;
    // Attached to the main window, so it is declared after it and released first, here and in
    // cleanup().
    std::unique_ptr<TForm2> m_editor;
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_oldCurrent;
};

void TestGuiSqlEditor::init() {
    m_fx = std::make_unique<MainWindowFixture>();
    m_w = m_fx->firstStart();
    m_editor = std::make_unique<TForm2>();
    m_editor->attachTo(*m_w);
    m_work = std::make_unique<QTemporaryDir>();
    m_oldCurrent = QDir::currentPath();
    QDir::setCurrent(m_work->path()); // the result files lie in the current directory
}

void TestGuiSqlEditor::cleanup() {
    QString why;
    QVERIFY2(m_fx->prompter.verify(&why), qPrintable(why));
    // The temporary folder must no longer be the current directory when the next init() replaces
    // it and so deletes it.
    QDir::setCurrent(m_oldCurrent);
    m_editor.reset();
    m_w.reset();
    m_fx.reset();
}

// Leaves table P with the rows (a, b) and (c, NULL), which the expected query results below depend
// on.
void TestGuiSqlEditor::openEditor() {
    const QString db = m_work->filePath(QStringLiteral("e.db"));
    {
        // The block ends the handle before removeDatabase(), which Qt requires, and the editor
        // then opens the file through its own connection.
        QSqlDatabase s = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("prep"));
        s.setDatabaseName(db);
        QVERIFY(s.open());
        QSqlQuery(s).exec(QStringLiteral("CREATE TABLE P (A TEXT, B TEXT)"));
        QSqlQuery(s).exec(QStringLiteral("INSERT INTO P VALUES ('a', 'b'), ('c', NULL)"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("prep"));
    // The password is there to be looked for later: the saved settings must not contain it.
    m_w->csvImportPage().Edit37->setText(QStringLiteral("DRIVER=SQLite3;Database=%1;PWD=hidden-pw").arg(db));
    // Answering Yes to this message is what brings the editor up.
    m_fx->prompter.expect(QStringLiteral("Connecting successfully !"), Prompter::Answer::Yes);
    m_w->csvImportPage().SpeedButton66->click();
    QVERIFY(m_editor->isVisible());
    QVERIFY(!m_w->isEnabled());
}

// A mistyped SQLite path is refused with its reason and leaves no empty database behind.
void TestGuiSqlEditor::missingSqliteFileIsRefused() {
    const QString typo = m_work->filePath(QStringLiteral("shopp.sqlite"));
    m_w->csvImportPage().Edit37->setText(QStringLiteral("DRIVER=SQLite3;Database=%1").arg(typo));
    m_fx->prompter.expect(QStringLiteral("No connection to the database on the basis of specified ConnectionString !"));
    m_w->csvImportPage().SpeedButton66->click();
    // value(0) gives an empty string when nothing was asked, so a missing message fails the check
    // instead of reading past the list.
    QVERIFY2(m_fx->prompter.asked().value(0).contains(QStringLiteral("was not found")),
             qPrintable(m_fx->prompter.asked().value(0)));
    QVERIFY(!QFile::exists(typo));
    QVERIFY(!m_editor->isVisible());
}

void TestGuiSqlEditor::blankStringIsRefused() {
    m_w->csvImportPage().Edit37->setText(QStringLiteral("   "));
    m_fx->prompter.expect(QStringLiteral("ConnectionString null value !"));
    m_w->csvImportPage().SpeedButton66->click();
    QVERIFY(!m_editor->isVisible());
}

void TestGuiSqlEditor::testRunsQueriesAndSavesNoPassword() {
    openEditor();
    // Read while the editor is still open, so the connection string must be saved when connecting
    // and not on close.
    IniFile ini(m_fx->settingsPath());
    QVERIFY(ini.load());
    const QString saved =
        ini.readString(QStringLiteral("CONNECTDATABASE_FOR_EDITOR"), QStringLiteral("ConnectionString"));
    QVERIFY2(saved.contains(QStringLiteral("SQLite3")) && !saved.contains(QStringLiteral("hidden-pw")),
             qPrintable(saved));

    m_editor->TntMemo1->setPlainText(QStringLiteral("SELECT A, B FROM P ORDER BY A"));
    m_fx->prompter.expect(QStringLiteral("Execute the query ?"), Prompter::Answer::Yes);
    m_editor->SpeedButton4->click();
    // The first cell of a row is plainly quoted and the next one gets an equals sign; NULL becomes
    // an empty cell of the same form. No header row is written.
    QCOMPARE(readBytes(m_work->filePath(QStringLiteral("TempDataSqlEditor.csv"))),
             QByteArray("\"a\";=\"b\"\r\n\"c\";=\"\"\r\n"));
    QCOMPARE(m_fx->opener.opened.size(), 1);

    // The second format writes HTML, where the NULL of row c becomes a non-breaking space so that
    // its cell is not empty.
    m_editor->RadioButton2->setChecked(true);
    m_fx->prompter.expect(QStringLiteral("Execute the query ?"), Prompter::Answer::Yes);
    m_editor->SpeedButton4->click();
    QVERIFY(
        readBytes(m_work->filePath(QStringLiteral("TempDataSqlEditor.html"))).contains("<td>c</td><td>&nbsp;</td>"));

    // A statement that returns no rows is no failure.
    m_editor->TntMemo1->setPlainText(QStringLiteral("DELETE FROM P"));
    m_fx->prompter.expect(QStringLiteral("Execute the query ?"), Prompter::Answer::Yes);
    m_fx->prompter.expect(QStringLiteral("No data returned !"));
    m_editor->SpeedButton4->click();

    m_editor->TntMemo1->setPlainText(QStringLiteral("SELECT FROM nothing"));
    m_fx->prompter.expect(QStringLiteral("Execute the query ?"), Prompter::Answer::Yes);
    m_fx->prompter.expect(QStringLiteral("Bad Request / or no connection to the database !"));
    m_editor->SpeedButton4->click();
    // After a failed query the button must be usable again, or the user could not correct the text
    // and retry.
    QVERIFY(m_editor->SpeedButton4->isEnabled());

    m_editor->close();
    QVERIFY(m_w->isEnabled());
}

void TestGuiSqlEditor::savedQueriesLoadByName() {
    openEditor();
    m_editor->TntEdit1->setText(m_work->path());
    m_editor->TntMemo1->setPlainText(QStringLiteral("SELECT 'Тормоз'"));
    // The blanks around the name are trimmed: the file is prices.sql, and the name comes back as
    // prices.
    m_editor->TntEdit2->setText(QStringLiteral("  prices  "));
    m_fx->prompter.expect(QStringLiteral("Save changes ?"), Prompter::Answer::Yes);
    m_editor->SpeedButton3->click();
    QVERIFY(QFile::exists(m_work->filePath(QStringLiteral("prices.sql"))));
    QCOMPARE(m_editor->TntListBox1->count(), 1);
    // Both fields are emptied first, so what is checked below can come just from loading the file.
    // The Cyrillic word must survive the trip through it.
    m_editor->TntMemo1->clear();
    m_editor->TntEdit2->clear();
    m_editor->TntListBox1->setCurrentRow(0);
    // Selecting a row in code is not a click, so the click handler is called directly.
    m_editor->TntListBox1Click();
    QCOMPARE(m_editor->TntEdit2->text(), QStringLiteral("prices"));
    QCOMPARE(m_editor->TntMemo1->toPlainText(), QStringLiteral("SELECT 'Тормоз'"));
    m_editor->close();
    IniFile ini(m_fx->settingsPath());
    QVERIFY(ini.load());
    QCOMPARE(ini.readString(QStringLiteral("CONNECTDATABASE_FOR_EDITOR"), QStringLiteral("PathForSaveSQL")),
             m_work->path());
}

// A query that cannot be saved is reported, and the typed text stays (the list is not
// refreshed, which would clear it).
void TestGuiSqlEditor::failedSaveKeepsTheQuery() {
    openEditor();
    // This folder is not created, so writing the file must fail after the user has answered Yes.
    m_editor->TntEdit1->setText(m_work->filePath(QStringLiteral("no-such-folder")));
    m_editor->TntMemo1->setPlainText(QStringLiteral("SELECT 42"));
    m_editor->TntEdit2->setText(QStringLiteral("answer"));
    m_fx->prompter.expect(QStringLiteral("Save changes ?"), Prompter::Answer::Yes);
    m_fx->prompter.expect(QStringLiteral("The query is not saved : "));
    m_editor->SpeedButton3->click();
    QVERIFY(m_fx->prompter.asked().last().contains(QStringLiteral("answer.sql")));
    QCOMPARE(m_editor->TntMemo1->toPlainText(), QStringLiteral("SELECT 42"));
    m_editor->close();
}

TARVELO_TEST_MAIN(TestGuiSqlEditor)
} // namespace gui_sql_editor
#include "TestGuiSqlEditor.moc"
