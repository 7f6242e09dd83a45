// The catalogue connection as an operator meets it: first start, the settings page, test, save,
// restart, a broken string at start, F10, through the real ODBC driver on the demo catalogue.
#include "CatalogueUiFixture.h"
#include "TestMain.h"
#include "catalogue/CatalogueCredentials.h"
#include "catalogue/ui/ConnectionSetup.h"
#include "catalogue/ui/TTECDOC.h"
#include "export/engine/ExportRun.h"
#include "export/ui/DataForExportPage.h"
#include "export/ui/ExportRunPage.h"
#include "platform/IniFile.h"
#include "platform/Tag.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QToolButton>

namespace gui_connection {

namespace {

// Texts for prompter.expect(). A part of the message is enough for a match: elsewhere a question
// is expected by its first words alone.
const QString Welcome = QStringLiteral("With \"TARVELO\" you can :");
const QString Restart = QStringLiteral("Need to restart the program !");

// A settings file holding only the catalogue section.
void writeSettings(const QString& path, const QString& connectionString, const QString& pass = QString()) {
    // PASS is written for a non-null password. The default QString() is null and leaves the key
    // out, while an empty but non-null string would write an empty PASS line.
    QByteArray text = "[SET_QVR]\r\nCONNECTIONSTRING=" + connectionString.toUtf8() + "\r\n";
    if (!pass.isNull())
        text += "PASS=" + pass.toUtf8() + "\r\n";
    QVERIFY(writeBytes(path, text));
}

// Reads the file from disk on each call, so it sees what the program has saved and not what its
// fields show. A missing key comes back as "<missing>", so a comparison with QString() proves that
// the key is there and empty.
QString readSetting(const QString& path, const QString& key) {
    IniFile ini(path);
    ini.load();
    return ini.readString(QStringLiteral("SET_QVR"), key, QStringLiteral("<missing>"));
}

// The null check comes first, so a button that was not found fails the test and does not crash it.
void click(QToolButton* b) {
    QVERIFY(b);
    b->click();
}

} // namespace

// The tests drive the real settings page and connection code, while the fixture stands in for the
// operator: expect() queues answers to messages, chooser.answer replaces the file dialog, and
// opener records what would have been opened. Several tests call start() more than once on one
// fixture, so the settings file and the stored credentials carry over as they do between real
// sessions.
class TestGuiConnection : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function, and Qt Test skips the function when it fails, so no test
    // goes on without the demo catalogue.
    void init() { QVERIFY(!demoDsn().isEmpty()); }

    void firstStartIsNotConnectedAndWelcomes() {
        UiFixture f;
        // The message appears during start(), so its expectation has to be queued before that
        // call.
        f.prompter.expect(Welcome);
        f.start();
        QVERIFY(f.verifyPrompts());
        QVERIFY(!f.w().catalogue().connected());
        QVERIFY(f.w().PageControl1->isTabVisible(2));
        // isHidden() is used because isVisible() also depends on the parents: a button on a page
        // that is not showing is invisible without having been hidden itself.
        QVERIFY(!f.page().SpeedButton38->isHidden());
        QCOMPARE(f.page().StaticText10->text(), QStringLiteral("not connected"));
        // The echo mode changes the display alone: text() still returns the real value, which is
        // how the next line can compare it.
        QCOMPARE(f.page().Edit16->echoMode(), QLineEdit::Password);
        QCOMPARE(f.page().Edit16->text(), QStringLiteral("pwk_fault_5"));
    }

    // A new user connects with the settings page alone, then the next start is connected.
    void connectSaveAndRestart() {
        // One long path through the page: pick the data source, build the string, test it, save,
        // restart, and run an export. Each stage works on what the previous one left in the fields
        // or on disk, so the steps cannot be reordered.
        UiFixture f;
        f.prompter.expect(Welcome);
        f.start();
        QVERIFY(f.verifyPrompts());

        // The answer must be in place before the click, as the file chooser is asked during it.
        f.chooser.answer = demoDsn();
        click(f.page().SpeedButton36);
        QCOMPARE(f.chooser.lastFilter, QStringLiteral("File data source (by default tof.dsn)|tof.dsn"));
        QCOMPARE(f.page().Edit14->text(), demoDsn());
        // Driver and database are taken from the picked file, so the operator types neither of
        // them.
        QCOMPARE(f.page().Edit19->text(), QStringLiteral("SQLite3"));
        QCOMPARE(f.page().Edit18->text(), demoDatabase());

        f.prompter.expect(QStringLiteral("Create a connection string to the instructions of the data?"),
                          Prompter::Answer::Yes);
        click(f.page().SpeedButton37);
        // The field shows the string without its password.
        QCOMPARE(f.page().Edit17->text(), CatalogueCredentials::withoutPassword(demoBuiltString()));
        // Looks for the password itself as well, because the comparison above would also hold if
        // withoutPassword() removed nothing.
        QVERIFY(!f.page().Edit17->text().contains(QLatin1String("pwk_fault_5")));
        // Building the string does not connect, so the test button is still offered.
        QVERIFY(!f.page().SpeedButton38->isHidden());
        QVERIFY(f.verifyPrompts());

        // Test, answer No to keeping it: connected, names in the export language (Russian).
        f.prompter.expect(QStringLiteral("Connect to the database  successfully. Retain data for the following "
                                         "connections ?"),
                          Prompter::Answer::No);
        click(f.page().SpeedButton38);
        QVERIFY(f.verifyPrompts());
        // Answering No declines keeping the data, but the connection that was just tested stays
        // open for this session.
        QVERIFY(f.w().catalogue().connected());
        QCOMPARE(f.page().StaticText10->text(), QStringLiteral("connected"));
        QVERIFY(f.page().SpeedButton38->isHidden());
        QCOMPARE(f.page().Edit20->text(), QStringLiteral("Русский"));
        QCOMPARE(f.page().Edit21->text(), QStringLiteral("Россия"));
        // Neither id was chosen in this test, so Russian and Russia are what a new user starts
        // with.
        QCOMPARE(f.w().catalogue().exportLanguageId(), DemoCatalogue::Ids::Russian);
        QCOMPARE(f.w().catalogue().exportCountryId(), DemoCatalogue::Ids::Russia);
        // A test leaves the tab where it is.
        QVERIFY(f.w().PageControl1->isTabVisible(2));

        // Save: the restart message, the program folder opened, the window closed.
        f.prompter.expect(Restart);
        f.app->TECDOC().connectionSetup().SpeedButton39Click();
        QVERIFY(f.verifyPrompts());
        // The exact list shows that nothing else was opened. The prefix tells a folder from a
        // file, which the choosers' test sees as "file:".
        QCOMPARE(f.opener.opened, QStringList{QStringLiteral("folder:") + ProgramFolder::path()});
        QVERIFY(!f.w().isVisible());

        // The settings file keeps the string without its password; the password is owner-only.
        const QString saved = readSetting(f.settingsPath(), QStringLiteral("CONNECTIONSTRING"));
        // The first check covers the one key, the second the raw bytes of the whole file, so the
        // password cannot have ended up under another key either.
        QVERIFY(!saved.contains(QLatin1String("pwk_fault_5")));
        QVERIFY(!readBytes(f.settingsPath()).contains("pwk_fault_5"));
        // replace() takes out every occurrence, so both password attributes stay in the string
        // with empty values and the rest is unchanged.
        QCOMPARE(saved, demoBuiltString().replace(QLatin1String("pwk_fault_5"), QString()));
        QCOMPARE(readSetting(f.settingsPath(), QStringLiteral("PASS")), QString());
        QCOMPARE(readSetting(f.settingsPath(), QStringLiteral("DRIVER")), QStringLiteral("SQLite3"));
        QCOMPARE(readSetting(f.settingsPath(), QStringLiteral("PATH_TOF_DSN")), demoDsn());
        QCOMPARE(readSetting(f.settingsPath(), QStringLiteral("LOGIN")), QStringLiteral("tecdoc"));
        QCOMPARE(readSetting(f.settingsPath(), QStringLiteral("PROVIDER")), QStringLiteral("MSDASQL.1"));
        const QString credentials = CatalogueCredentials::filePath();
        // For a file of the current user Qt reports the User bits in addition to the Owner bits,
        // so those are masked out first. What remains must be exactly owner read and write: a
        // single group, other or execute bit fails the comparison.
        QCOMPARE(QFile::permissions(credentials) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        // Two values are stored, the password of the page's field and the one taken out of the
        // connection string. They happen to be equal here.
        QCOMPARE(CatalogueCredentials::load().pass, QStringLiteral("pwk_fault_5"));
        QCOMPARE(CatalogueCredentials::load().connectionPassword, QStringLiteral("pwk_fault_5"));

        // Next start: connected with the password merged back, the settings tab hidden.
        f.start();
        // No welcome is expected this time: with a stored string the start raises no message.
        QVERIFY(f.verifyPrompts());
        QVERIFY(f.w().catalogue().connected());
        QVERIFY(!f.w().PageControl1->isTabVisible(2));
        QVERIFY(f.page().SpeedButton38->isHidden());
        QCOMPARE(f.page().StaticText10->text(), QStringLiteral("connected"));
        QCOMPARE(f.page().Edit16->text(), QStringLiteral("pwk_fault_5"));
        // Both data sets hold the complete string again, although the settings file keeps it
        // without the password.
        QCOMPARE(f.app->TECDOC().RIZNE.connectionString(), demoBuiltString());
        QCOMPARE(f.app->TECDOC().R3.connectionString(), demoBuiltString());
        QCOMPARE(f.w().exportPage().Label4->text(), QStringLiteral("Русский"));
        QCOMPARE(f.w().exportPage().Label5->text(), QStringLiteral("Россия"));

        // A run reads through the program's catalogue session, not through the process-wide string.
        QTemporaryDir out;
        // With the process-wide string emptied, an export that still depended on it could not open
        // the catalogue and the header checked below would be missing.
        f.w().catalogue().setSettingsConnectionString({});
        f.w().dataPage().CheckListBox1->item(ItemTableBrands)->setCheckState(Qt::Checked);
        f.w().exportPage().Edit1->setText(out.path());
        click(f.w().exportPage().SpeedButton3);
        // The file is read straight after the click, so the run has to be finished when click()
        // returns. Checking the start of the file covers the header and leaves the rows to the
        // demo data.
        QVERIFY(readBytes(out.filePath(QStringLiteral("TableBrands_1.csv")))
                    .startsWith("BRAND;ADDITIONAL_DATA;QVR_SUP_ID;QVR_BRA_ID\r\n"));
        QVERIFY(f.verifyPrompts());
    }

    // The blank column names the fields to empty, separated by commas. The messages are compared
    // character by character, so leading blanks and double spaces in them are part of the expected
    // text.
    void buildRefusals_data() {
        QTest::addColumn<QString>("blank");
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("driver en") << "Edit19" << false << " not found the driver (the driver information described in the file tof.dsn)";
        QTest::newRow("driver ru") << "Edit19" << true << "Не указан  драйвер (данные драйвера описаны в файле tof.dsn)";
        QTest::newRow("database en") << "Edit18" << false << "Unknown path  database (the data base are described in the file tof.dsn)";
        QTest::newRow("database ru") << "Edit18" << true << "Не указан  база (данные базы описаны в файле tof.dsn)";
        QTest::newRow("provider en") << "ComboBox4" << false << "Unknown provider database (default MSDASQL.1)";
        QTest::newRow("provider ru") << "ComboBox4" << true << "Не указан провайдер баз данных (по умолчанию MSDASQL.1)";
        QTest::newRow("login en") << "Edit15" << false << "Unknown username database  (default )";
        QTest::newRow("login ru") << "Edit15" << true << "Не указан логин базы данных  (по умолчанию )";
        QTest::newRow("password en") << "Edit16" << false << "Unknown database password  (default pwk_fault_5)";
        QTest::newRow("password ru") << "Edit16" << true << "Не указан пароль базы данных  (по умолчанию pwk_fault_5)";
        // Checked in order: the provider before the login.
        QTest::newRow("provider and login") << "ComboBox4,Edit15" << false << "Unknown provider database (default MSDASQL.1)";
        // clang-format on
    }
    // Fills the form completely, blanks the fields named in the row and tries to build. The
    // message must be the one for the first blank field, and the string field must stay as it was.
    void buildRefusals() {
        QFETCH(QString, blank);
        QFETCH(bool, russian);
        QFETCH(QString, message);
        UiFixture f;
        f.prompter.expect(Welcome);
        f.start();
        QVERIFY(f.verifyPrompts());
        if (russian)
            f.w().SpeedButton156->click();
        // An old language name, there to show that it is cleared even when the build is refused.
        f.page().Edit20->setText(QStringLiteral("old"));
        // Driver and database get usable values, so that the blanked field is the one reason for
        // the refusal.
        f.page().Edit19->setText(QStringLiteral("SQLite3"));
        f.page().Edit18->setText(demoDatabase());
        // A single name splits into one entry. ComboBox4 is not a QLineEdit, so the lookup gives
        // null for it and the else branch blanks the combo box text.
        for (const QString& name : blank.split(QLatin1Char(','))) {
            // Blanks only count as empty.
            if (auto* e = f.w().findChild<QLineEdit*>(name))
                e->setText(QStringLiteral("   "));
            else
                f.page().ComboBox4->setEditText(QStringLiteral("  "));
        }
        f.page().Edit17->setText(QStringLiteral("kept"));
        click(f.page().SpeedButton37);
        QCOMPARE(f.prompter.asked(), QStringList{message});
        // "kept" is still there, so a refused build does not touch the connection string, while
        // the comparison after it finds the language name gone.
        QCOMPARE(f.page().Edit17->text(), QStringLiteral("kept"));
        QCOMPARE(f.page().Edit20->text(), QString());
        f.prompter.clear();
    }

    // Values are trimmed; a value that could end its attribute early is enclosed, so it adds none.
    void buildTrimsAndEncloses() {
        // Builds three times in one window: with padded values, with a database name holding a
        // semicolon, and with the question answered No.
        UiFixture f;
        f.prompter.expect(Welcome);
        f.start();
        f.page().Edit19->setText(QStringLiteral("  Transbase ODBC TECDOC CD 3_2013 "));
        f.page().Edit18->setText(QStringLiteral(" TECDOC_CD_3_2013"));
        f.page().Edit15->setText(QStringLiteral(" tecdoc "));
        f.page().ComboBox4->setEditText(QStringLiteral(" MSDASQL.1 "));
        f.prompter.expect(QStringLiteral("Create a connection string"), Prompter::Answer::Yes);
        click(f.page().SpeedButton37);
        // The outer blanks are gone and those inside the driver name are kept. The driver stands
        // in braces, while the plain database name does without them. Both password attributes are
        // shown empty.
        QCOMPARE(f.page().Edit17->text(),
                 QStringLiteral("Provider=MSDASQL.1;Password=;User ID=tecdoc;Extended "
                                "Properties=\"Driver={Transbase ODBC TECDOC CD 3_2013};Database=TECDOC_CD_3_2013;"
                                "UID=tecdoc;PWD=\""));
        // A database name from tof.dsn that tries to add an attribute stays one value.
        f.page().Edit18->setText(QStringLiteral("x;DRIVER=evil"));
        f.prompter.expect(QStringLiteral("Create a connection string"), Prompter::Answer::Yes);
        click(f.page().SpeedButton37);
        // Braces quote a value in an ODBC string, so the semicolon no longer ends the attribute
        // and the text after it stays part of the database name.
        QVERIFY(f.page().Edit17->text().contains(QLatin1String("Database={x;DRIVER=evil}")));
        // No answers No: nothing built.
        f.page().Edit17->setText(QStringLiteral("kept"));
        f.prompter.expect(QStringLiteral("Create a connection string"), Prompter::Answer::No);
        click(f.page().SpeedButton37);
        QCOMPARE(f.page().Edit17->text(), QStringLiteral("kept"));
        QVERIFY(f.verifyPrompts());
    }

    // The strings fail at different points: the first names a driver that is not installed, the
    // second has a driver but no database file behind it, and the third has no attributes to read.
    void brokenStringAtStart_data() {
        QTest::addColumn<QString>("connection");
        QTest::newRow("unknown driver") << QStringLiteral(
            "Provider=MSDASQL.1;Password=;User ID=tecdoc;Extended Properties=\"Driver={No Such Driver};Database=x;"
            "UID=tecdoc;PWD=\"");
        QTest::newRow("missing catalogue")
            << QStringLiteral("Provider=MSDASQL.1;Password=;User ID=tecdoc;Extended Properties=\"Driver={SQLite3};"
                              "Database=/nonexistent/folder/none.sqlite;UID=tecdoc;PWD=\"");
        QTest::newRow("not a catalogue") << QStringLiteral("garbage without attributes");
    }
    // A stored string that cannot connect must not stop the program from starting. It starts
    // offline and quietly, with the settings page open for a correction.
    void brokenStringAtStart() {
        QFETCH(QString, connection);
        UiFixture f;
        writeSettings(f.settingsPath(), connection);
        f.start();
        QVERIFY(f.verifyPrompts()); // no message
        QVERIFY(!f.w().catalogue().connected());
        // The string is dropped for the program but stays in the field below, where the operator
        // can correct it. A failed test from the page, in contrast, empties the field as well.
        QVERIFY(f.w().catalogue().settingsConnectionString().isEmpty());
        QCOMPARE(f.page().Edit17->text(), connection);
        QVERIFY(f.w().PageControl1->isTabVisible(2));
        QVERIFY(!f.page().SpeedButton38->isHidden());
        QCOMPARE(f.page().StaticText10->text(), QStringLiteral("not connected"));
        // Without a connection there is no name to look up, so the export page shows dashes in
        // place of the language.
        QCOMPARE(f.w().exportPage().Label4->text(), QStringLiteral("-----"));
    }

    void testFailureDropsTheString_data() {
        QTest::addColumn<bool>("russian");
        QTest::newRow("en") << false;
        QTest::newRow("ru") << true;
    }
    // Tests a string with an unknown driver from the page and checks the message, then what is
    // left behind: no connection, no string and no test button.
    void testFailureDropsTheString() {
        QFETCH(bool, russian);
        UiFixture f;
        f.prompter.expect(Welcome);
        f.start();
        QVERIFY(f.verifyPrompts());
        if (russian)
            f.w().SpeedButton156->click();
        f.page().Edit17->setText(QStringLiteral("Provider=MSDASQL.1;Extended Properties=\"Driver={No Such Driver}\""));
        // Shown explicitly, so that finding it hidden further down can be put down to the failed
        // test.
        f.page().SpeedButton38->setVisible(true);
        click(f.page().SpeedButton38);
        // Lines in the message are separated by a single carriage return, without a line feed.
        const QString CR(QChar(13));
        // Serves two purposes: the exact text expected in English, and the number of line breaks
        // that the Russian message must match.
        const QString english =
            QStringLiteral("Error while connecting to the database spare parts. possible errors :") + CR +
            QStringLiteral("+ an incorrect driver and / or the name of the database") + CR +
            QStringLiteral("+ bad data connection to the") + CR + QStringLiteral("+ database does not exist") + CR +
            QStringLiteral("+ The connection string is empty, we must first create a line based on the data "
                           "connection") +
            CR + QStringLiteral("  ") + CR + QStringLiteral("************************************") + CR +
            QStringLiteral("If necessary, after the correction of errors try again !!!") + CR + CR;
        QCOMPARE(f.prompter.asked().size(), 1);
        if (russian) {
            // The Russian message is compared at its beginning, its end and its number of lines,
            // while the lines in between are not compared word for word.
            const QString ru = f.prompter.asked().first();
            QVERIFY(ru.startsWith(QStringLiteral("Ошибка во время подключения к базе данных запчастей. Возможные "
                                                 "ошибки (Error while connecting to the database spare parts. "
                                                 "possible errors) :") +
                                  CR));
            QVERIFY(ru.endsWith(QStringLiteral("************************************") + CR +
                                QStringLiteral("При необходимости после исправления ошибок повторите попытку (If "
                                               "necessary, after the correction of errors try again) !!!") +
                                CR + CR));
            QCOMPARE(ru.count(CR), english.count(CR));
        } else {
            QCOMPARE(f.prompter.asked().first(), english);
        }
        f.prompter.clear();
        QVERIFY(!f.w().catalogue().connected());
        QCOMPARE(f.page().StaticText10->text(), QStringLiteral("not connected"));
        QVERIFY(f.page().SpeedButton38->isHidden());
        QCOMPARE(f.page().Edit17->text(), QString());
        QVERIFY(f.w().catalogue().settingsConnectionString().isEmpty());

        // An empty field makes the test do nothing.
        click(f.page().SpeedButton38);
        // The button is hidden by now, but click() still works on it, since Qt ignores the call
        // for disabled buttons and not for hidden ones. The handler does run, and it is the empty
        // field that keeps it silent.
        QVERIFY(f.prompter.asked().isEmpty());
    }

    // Covers the key without a connection, with the question answered No, and with Yes, followed
    // by a restart to show that the disconnection lasts.
    void f10DropsTheConnection() {
        UiFixture f;
        // Not connected: F10 does nothing.
        f.prompter.expect(Welcome);
        f.start();
        QVERIFY(f.verifyPrompts());
        QAction* f10 = f.w().findChild<QAction*>(QStringLiteral("CLOSECONNECTIONTECDOC"));
        QVERIFY(f10);
        // The shortcut is checked once here. After that the tests call trigger(), which does not
        // depend on the window having the keyboard focus.
        QCOMPARE(f10->shortcut(), QKeySequence(Qt::Key_F10));
        f10->trigger();
        QVERIFY(f.prompter.asked().isEmpty());
        // The first session ends before the settings file is replaced, so that the next start()
        // reads the new string.
        f.stop();

        writeSettings(f.settingsPath(), demoBuiltString());
        f.start();
        QVERIFY(f.w().catalogue().connected());
        // Changed on the page but not saved. Finding this path in the file later shows that
        // disconnecting stores the page's other settings too.
        f.page().Edit14->setText(QStringLiteral("/some/tof.dsn"));
        // Looked up again, because the earlier pointer belongs to the window of the first start.
        f10 = f.w().findChild<QAction*>(QStringLiteral("CLOSECONNECTIONTECDOC"));
        // No keeps everything.
        f.prompter.expect(QStringLiteral("Disconnect from the database of spare parts ?"), Prompter::Answer::No);
        f10->trigger();
        QVERIFY(f.verifyPrompts());
        QVERIFY(f.w().isVisible());
        // Both prompts come from a single trigger(), so the answer and the restart message are
        // queued together, in the order they appear.
        f.prompter.expect(QStringLiteral("Disconnect from the database of spare parts ?"), Prompter::Answer::Yes);
        f.prompter.expect(Restart);
        f10->trigger();
        QVERIFY(f.verifyPrompts());
        QVERIFY(!f.w().isVisible());
        // The connection string is emptied, while the data source path and the login are kept, so
        // the operator need not enter them again.
        QCOMPARE(readSetting(f.settingsPath(), QStringLiteral("CONNECTIONSTRING")), QString());
        QCOMPARE(readSetting(f.settingsPath(), QStringLiteral("PATH_TOF_DSN")), QStringLiteral("/some/tof.dsn"));
        QCOMPARE(readSetting(f.settingsPath(), QStringLiteral("LOGIN")), QStringLiteral("tecdoc"));

        f.start();
        QVERIFY(!f.w().catalogue().connected());
        QVERIFY(f.w().PageControl1->isTabVisible(2));
    }

    // The key works while an export runs: the file is written, the close is refused.
    void f10DuringAnExportKeepsRunning() {
        UiFixture f;
        writeSettings(f.settingsPath(), demoBuiltString());
        f.start();
        QVERIFY(f.w().catalogue().connected());
        // Marks an export as running without starting one. The third message expected below
        // depends on it.
        setTag(f.w().exportPage().SpeedButton3, -1);
        f.prompter.expect(QStringLiteral("Disconnect from the database"), Prompter::Answer::Yes);
        f.prompter.expect(Restart);
        // Closing the window is the last step after the restart message, and it is the step that a
        // running export refuses.
        f.prompter.expect(QStringLiteral("You cannot close the window"));
        f.w().findChild<QAction*>(QStringLiteral("CLOSECONNECTIONTECDOC"))->trigger();
        QVERIFY(f.verifyPrompts());
        QVERIFY(f.w().isVisible());
        // The file and the session differ on purpose here: the open connection goes on serving the
        // export, and the emptied string takes effect with the next start.
        QVERIFY(f.w().catalogue().connected());
        QCOMPARE(readSetting(f.settingsPath(), QStringLiteral("CONNECTIONSTRING")), QString());
        // Without this the window would still refuse to close when the fixture is taken down.
        setTag(f.w().exportPage().SpeedButton3, 0);
    }

    // A settings file of the Windows program holds the password: it still connects, and that
    // first connection moves the password out without a question.
    void windowsSettingsWithPassword() {
        // Starts four times on the same settings file: the first start moves the password out, and
        // the later ones, with two saves in between, show that it is neither lost nor written
        // back.
        UiFixture f;
        writeSettings(f.settingsPath(), demoBuiltString(), QStringLiteral("pwk_fault_5"));
        f.start();
        QVERIFY(f.verifyPrompts());
        QVERIFY(f.w().catalogue().connected());
        // The page still fills its password field, although the file no longer holds the value
        // after this start.
        QCOMPARE(f.page().Edit16->text(), QStringLiteral("pwk_fault_5"));
        // The connection-string field never shows the password the old file held.
        QVERIFY(!f.page().Edit17->text().contains(QLatin1String("pwk_fault_5")));
        QVERIFY(!readBytes(f.settingsPath()).contains("pwk_fault_5"));
        QCOMPARE(readSetting(f.settingsPath(), QStringLiteral("CONNECTIONSTRING")),
                 CatalogueCredentials::withoutPassword(demoBuiltString()));
        // The key stays in the file with an empty value: a removed key would read as "<missing>".
        QCOMPARE(readSetting(f.settingsPath(), QStringLiteral("PASS")), QString());
        QCOMPARE(CatalogueCredentials::load().connectionPassword, QStringLiteral("pwk_fault_5"));
        QCOMPARE(CatalogueCredentials::load().pass, QStringLiteral("pwk_fault_5"));

        // The next start connects with the stored password.
        f.start();
        QVERIFY(f.w().catalogue().connected());
        // The complete string is equal to the original one, so the password was put back into its
        // place in the string.
        QCOMPARE(f.app->TECDOC().RIZNE.connectionString(), demoBuiltString());
        QCOMPARE(f.page().Edit16->text(), QStringLiteral("pwk_fault_5"));

        f.prompter.expect(Restart);
        // The field shows the string without a password at this point. Saving must not take that
        // for an empty password and overwrite the stored one.
        f.app->TECDOC().connectionSetup().SpeedButton39Click();
        QVERIFY(f.verifyPrompts());
        QVERIFY(!readBytes(f.settingsPath()).contains("pwk_fault_5"));
        QCOMPARE(CatalogueCredentials::load().connectionPassword, QStringLiteral("pwk_fault_5"));

        f.start();
        QVERIFY(f.w().catalogue().connected());
        QCOMPARE(f.app->TECDOC().RIZNE.connectionString(), demoBuiltString());
        // Saving again without touching the string keeps the stored password.
        f.prompter.expect(Restart);
        f.app->TECDOC().connectionSetup().SpeedButton39Click();
        QVERIFY(f.verifyPrompts());
        QCOMPARE(CatalogueCredentials::load().connectionPassword, QStringLiteral("pwk_fault_5"));
        f.start();
        QVERIFY(f.w().catalogue().connected());
    }

    // Just the first line of the text is given per language; helpText() checks further lines that
    // are the same in both.
    void helpText_data() {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("first");
        QTest::newRow("en") << false << QStringLiteral("If the file of data source \"tof.dsn\" is not found :");
        QTest::newRow("ru") << true << QStringLiteral("Если файл источника данных \"tof.dsn\" не найден :");
    }
    void helpText() {
        QFETCH(bool, russian);
        QFETCH(QString, first);
        UiFixture f;
        f.prompter.expect(Welcome);
        f.start();
        QVERIFY(f.verifyPrompts());
        if (russian)
            f.w().SpeedButton156->click();
        click(f.page().SpeedButton316);
        QCOMPARE(f.prompter.asked().size(), 1);
        // The message uses carriage returns as line breaks, so splitting at character 13 gives its
        // lines. Line numbers below count from 0, and 14 lines end with index 13.
        const QStringList lines = f.prompter.asked().first().split(QChar(13));
        QCOMPARE(lines.size(), 14);
        QCOMPARE(lines.at(0), first);
        QCOMPARE(lines.at(2), QString());
        QCOMPARE(lines.at(5), QStringLiteral("    driver=Transbase ODBC TECDOC CD 3_2013"));
        QCOMPARE(lines.at(8), QStringLiteral("   password=pwk_fault_5"));
        QCOMPARE(lines.at(13), QStringLiteral("-------------------------------------"));
        f.prompter.clear();
    }

    // A file data source without the keys leaves the fields empty; Cancel changes nothing.
    void pickDataSource() {
        UiFixture f;
        f.prompter.expect(Welcome);
        f.start();
        QVERIFY(f.verifyPrompts());
        f.w().SpeedButton156->click();
        // A null answer stands for Cancel in the file dialog.
        f.chooser.answer = QString();
        click(f.page().SpeedButton36);
        QCOMPARE(f.chooser.lastFilter, QStringLiteral("Файл источник данных (по умолчанию tof.dsn)|tof.dsn"));
        // The driver name filled in at start is still there, so a cancelled choice does not clear
        // the fields.
        QCOMPARE(f.page().Edit19->text(), QStringLiteral("Transbase ODBC TECDOC CD 4_2010"));
        const QString empty = f.folder.file(QStringLiteral("tof.dsn"));
        // A DRIVER key is present but sits in another section, so it must not be picked up. The
        // driver field has to end up empty and not as "x".
        QVERIFY(writeBytes(empty, "[OTHER]\r\nDRIVER=x\r\n"));
        f.chooser.answer = empty;
        click(f.page().SpeedButton36);
        QCOMPARE(f.page().Edit14->text(), empty);
        // The old driver name is replaced by an empty text and not kept, so values from two
        // different data sources cannot mix.
        QCOMPARE(f.page().Edit19->text(), QString());
        QCOMPARE(f.page().Edit18->text(), QString());
        // A file without the expected keys raises no message at this point; the empty fields are
        // reported when a string is built.
        QVERIFY(f.prompter.asked().isEmpty());
    }
};

TARVELO_TEST_MAIN(TestGuiConnection)
} // namespace gui_connection
#include "TestGuiConnection.moc"
