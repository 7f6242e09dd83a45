/*
 * Tests a database connection string typed in the main window, then lists, edits, saves and runs
 * SQL queries over that connection. attachTo must come first: it sets the main window and the
 * prompter that the button handlers rely on. A successful test leaves a named Qt connection open
 * and shows the window, which loads its folder and output format from the settings. The run
 * handler later finds that connection by its name, so the name is the only link between the test
 * and a run. Closing the window stores the settings and drops the connection.
 */
#include "sqltools/ui/TForm2.h"

#include "catalogue/CatalogueConnectionString.h"
#include "common/SettingsKeys.h"
#include "common/ui/MainWindowFrame.h"
#include "common/ui/PageLayout.h"
#include "common/ui/RadioSet.h"
#include "platform/AnsiCodec.h"
#include "platform/FileChooser.h"
#include "platform/IniFile.h"
#include "platform/Opener.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/SaveFile.h"
#include "sqltools/SqlEditorResult.h"
#include "sqltools/SqlScriptRestore.h"
#include "sqltools/TIMPORT_DATA_TO_DATABASE.h"
#include "sqltools/ui/CsvImportPage.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStyle>

using namespace PageLayout;

namespace {

// A file that can't be opened gives an empty string, the same as an empty file, so the caller
// shows a blank query and no message.
QString readQueryFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return decodeUtf8OrAnsi(f.readAll());
}

const QString editorSection() {
    return QString::fromLatin1(SettingsKeys::EditorSection);
}

} // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("SQL editor and TESTING"));
    resize(760, 560);
    // Qt keeps connections in one table for the whole process, so the name carries this object's
    // address in hex. A window at address 0x5a10 gets "SQL_EDITOR_5a10", and two live windows
    // can't share a name.
    m_connectionName = QStringLiteral("SQL_EDITOR_%1").arg(reinterpret_cast<quintptr>(this), 0, 16);

    Label1 = make<QLabel>(this, "Label1", QStringLiteral("Path to folder saving sql-query"));
    TntEdit1 = make<QLineEdit>(this, "TntEdit1");
    SpeedButton2 = make<QToolButton>(this, "SpeedButton2", QStringLiteral("..."));
    SpeedButton1 = make<QToolButton>(this, "SpeedButton1");
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    TntListBox1 = make<QListWidget>(this, "TntListBox1");
    TntListBox1->setMaximumWidth(220);
    Label2 = make<QLabel>(this, "Label2", QStringLiteral("SQL TEXT"));
    TntMemo1 = make<QPlainTextEdit>(this, "TntMemo1");
    TntEdit2 = make<QLineEdit>(this, "TntEdit2");
    Label4 = make<QLabel>(this, "Label4", QStringLiteral(".SQL"));
    SpeedButton3 = make<QToolButton>(this, "SpeedButton3");
    SpeedButton3->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Label3 = make<QLabel>(this, "Label3", QStringLiteral("The return value :"));
    RadioButton1 = make<QRadioButton>(this, "RadioButton1", QStringLiteral("CSV file"));
    RadioButton2 = make<QRadioButton>(this, "RadioButton2", QStringLiteral("HTML file"));
    radioSet(this, {RadioButton1, RadioButton2});
    RadioButton1->setChecked(true);
    SpeedButton4 = make<QToolButton>(this, "SpeedButton4");
    SpeedButton4->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    SpeedButton4->setToolTip(QStringLiteral("Run sql-query"));

    setLayout(column(
        {Label1, row({TntEdit1, SpeedButton2, SpeedButton1}),
         row({TntListBox1, column({Label2, TntMemo1, row({TntEdit2, Label4, SpeedButton3, Item::stretch()}),
                                   row({Label3, RadioButton1, RadioButton2, Item::stretch(), SpeedButton4})})})}));

    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(TntListBox1, &QListWidget::itemClicked, this, [this] { TntListBox1Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    // Key presses in the name edit pass through eventFilter first, which lets Enter save the
    // query.
    TntEdit2->installEventFilter(this);
}

TForm2::~TForm2() {
    // The filter would otherwise see the edit's last events with this window half taken down.
    TntEdit2->removeEventFilter(this);
    // The connection table outlives this window, so an entry left behind would stay registered
    // under a name that nobody uses any more.
    releaseConnection();
}

// Sets m_main and m_prompter together, which is why the handlers test only m_main before they use
// the prompter. Call it once: a second call would connect the button again and each click would
// run the test twice.
void TForm2::attachTo(MainWindowFrame& mainWindow) {
    m_main = &mainWindow;
    m_prompter.emplace(mainWindow.services().prompter, this);
    connect(mainWindow.page<CsvImportPage>().SpeedButton66, &QToolButton::clicked, this,
            [this] { SpeedButton66Click(); });
}

// Before attachTo there is no window to ask for the language, so English is used.
QString TForm2::text(const char* russian, const char* english) const {
    const WindowLanguage lang = m_main ? m_main->windowLanguage() : WindowLanguage::English;
    return pickText(lang, QString::fromUtf8(russian), QString::fromUtf8(english));
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TntEdit2 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the keypad one. Returning true ends the event
        // here, so the edit doesn't handle it as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton3Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm2::SpeedButton66Click() {
    if (!m_main)
        return;
    if (m_main->page<CsvImportPage>().Edit37->text().trimmed().isEmpty()) {
        m_prompter->message(text("ConnectionString пустое значение !", "ConnectionString null value !"),
                            Prompter::Kind::Warning);
        return;
    }
    TestEditorConnection();
}

// Needs attachTo to have run, as it uses m_main and m_prompter unchecked. True means that the
// window is shown and the connection stays open for SpeedButton4Click; false means that the error
// was reported and no connection remains.
bool TForm2::TestEditorConnection() {
    Prompter& prompter = *m_prompter;
    const QString typed = m_main->page<CsvImportPage>().Edit37->text();
    // The old connection goes before the new string is tried, since the same name is registered
    // again below. A failed test therefore leaves none, even if the previous one worked.
    releaseConnection();
    QString why;
    {
        // The operator's ODBC string; the ADO form with Extended Properties gives its ODBC part.
        QString odbc = CatalogueConnectionString::toOdbc(typed);
        // A string that toOdbc gives no result for is tried exactly as typed.
        if (odbc.isEmpty())
            odbc = typed;
        if (CatalogueConnectionString::isSqliteDriver(typed)) {
            // The SQLite driver creates a missing file: open an existing database only.
            using namespace CatalogueConnectionString;
            const QList<Attribute> attrs = parse(odbc, Syntax::Odbc);
            // A non-empty reason here skips the opening below and is reported in the same way as a
            // driver error.
            why = TIMPORT_DATA_TO_DATABASE::sqliteFileNotFound(value(attrs, QStringLiteral("Database")));
            bool has = false;
            value(attrs, QStringLiteral("NoCreat"), &has);
            // A NoCreat that the operator typed is kept, whatever its value. Otherwise
            // "Database=a.db" becomes "Database=a.db;NoCreat=1".
            if (!has)
                odbc += QStringLiteral(";NoCreat=1");
        }
        if (why.isEmpty()) {
            // The handle lives only inside this block. It must be gone before releaseConnection
            // below, because removeDatabase expects no QSqlDatabase copy of the connection to be
            // in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
            db.setDatabaseName(odbc);
            if (!db.open())
                why = db.lastError().text();
        }
    }
    if (!why.isEmpty()) {
        // A failed open still leaves the name registered. If the file check failed, nothing was
        // added and this call returns at once.
        releaseConnection();
        prompter.message(text("Нет соединения с базой данных на основе указанной ConnectionString  !",
                              "No connection to the database on the basis of specified ConnectionString !") +
                             QStringLiteral("\n") + why,
                         Prompter::Kind::Error);
        return false;
    }
    // The answer decides only whether the string is stored; the editor opens either way. What is
    // stored comes from the typed text, so the NoCreat added above doesn't reach the settings.
    if (prompter.askYesNo(text("Подключение удачно ! Сохранить ConnectionString для возможности последующего "
                               "подключения ?",
                               "Connecting successfully ! Save ConnectionString for possible future connections ?"))) {
        // The settings file never keeps the password: the operator types it again.
        IniFile ini(m_main->settingsFilePath());
        ini.load();
        ini.writeString(editorSection(), QStringLiteral("ConnectionString"),
                        CatalogueConnectionString::withoutPassword(typed));
        ini.save();
    }
    show();
    raise();
    activateWindow();
    return true;
}

void TForm2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Running FormShow for them would reload the folder and clear a query being typed.
    if (!event->spontaneous())
        FormShow();
}

void TForm2::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TForm2::FormShow() {
    if (!m_main)
        return;
    // FormClose undoes this, so every way of closing the window has to pass through it.
    m_main->frameWidget().setEnabled(false);
    IniFile ini(m_main->settingsFilePath());
    ini.load();
    TntEdit1->setText(ini.readString(editorSection(), QStringLiteral("PathForSaveSQL")));
    if (ini.readBool(editorSection(), QStringLiteral("CSV_OR_HTML"), true))
        RadioButton1->setChecked(true);
    else
        RadioButton2->setChecked(true);
    // With no stored folder the list isn't read, which avoids a warning each time the window
    // opens.
    if (!TntEdit1->text().trimmed().isEmpty())
        SpeedButton1Click();
}

void TForm2::FormClose() {
    if (m_main)
        m_main->frameWidget().setEnabled(true);
    releaseConnection();
    // With a blank folder nothing is written, so the stored folder and also the stored format stay
    // as they were.
    if (m_main && !TntEdit1->text().trimmed().isEmpty()) {
        IniFile ini(m_main->settingsFilePath());
        ini.load();
        ini.writeString(editorSection(), QStringLiteral("PathForSaveSQL"), TntEdit1->text());
        ini.writeBool(editorSection(), QStringLiteral("CSV_OR_HTML"), RadioButton1->isChecked());
        ini.save();
    }
}

// Can be called at any time and repeatedly: without a registered connection it does nothing.
void TForm2::releaseConnection() {
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        // The false stops database() from opening a closed connection just to close it. The inner
        // block destroys the handle before removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString TForm2::folderWithSeparator() const {
    return withTrailingSeparator(TntEdit1->text().trimmed());
}

void TForm2::SpeedButton2Click() {
    if (!m_main)
        return;
    const QString folder = m_main->services().fileChooser.chooseFolder(
        this, text("Выберите каталог", "Choose a directory"), TntEdit1->text().trimmed());
    // An empty result leaves the path unchanged. Choosing a folder only fills the edit; the list
    // is read by SpeedButton1Click.
    if (!folder.isEmpty())
        TntEdit1->setText(QDir::toNativeSeparators(folder));
}

void TForm2::SpeedButton1Click() {
    // Read before clear(), which resets the current row to -1.
    const int selected = TntListBox1->currentRow();
    TntListBox1->clear();
    TntMemo1->clear();
    if (TntEdit1->text().trimmed().isEmpty()) {
        if (m_main)
            m_prompter->message(text("Путь к папке входных данных пустой !", "The path to the input folder is empty !"),
                                Prompter::Kind::Warning);
        return;
    }
    // The name filter ignores case, so "A.SQL" is listed too, and so are hidden files.
    const QStringList names = QDir(folderWithSeparator())
                                  .entryList({QStringLiteral("*.sql")}, QDir::Files | QDir::Dirs | QDir::Hidden,
                                             QDir::Name | QDir::IgnoreCase);
    TntListBox1->addItems(names);
    // The selection is kept by row number, not by name. Row 4 is dropped if only four entries
    // remain, as the rows are then 0 to 3.
    if (selected >= 0 && selected < TntListBox1->count()) {
        TntListBox1->setCurrentRow(selected);
        // Setting the row from code doesn't emit itemClicked, so the query is loaded by a direct
        // call.
        TntListBox1Click();
    }
}

void TForm2::TntListBox1Click() {
    QListWidgetItem* item = TntListBox1->currentItem();
    if (TntListBox1->count() == 0 || !item)
        return;
    TntMemo1->clear();
    TntMemo1->setPlainText(readQueryFile(folderWithSeparator() + item->text()));
    // Cuts the four characters of ".sql": "orders.sql" has 10, so the first 6 remain, "orders".
    // SpeedButton3Click adds the extension again and so saves to the same file.
    TntEdit2->setText(item->text().left(qMax(0, item->text().size() - 4)));
}

void TForm2::SpeedButton3Click() {
    if (!m_main || TntMemo1->toPlainText().trimmed().isEmpty())
        return;
    Prompter& prompter = *m_prompter;
    if (TntEdit2->text().trimmed().isEmpty()) {
        prompter.message(text("Не указано название !", "Not specified name !"), Prompter::Kind::Warning);
        return;
    }
    if (TntEdit1->text().trimmed().isEmpty()) {
        prompter.message(
            text("Путь к папке сохранения запросов пустой !", "The path to the folder save queries is empty !"),
            Prompter::Kind::Warning);
        return;
    }
    if (!prompter.askYesNo(text("Сохранить изменения ?", "Save changes ?")))
        return;
    // UTF-8 keeps every character of the query; loading reads it back as UTF-8.
    const QString path = folderWithSeparator() + TntEdit2->text().trimmed() + QStringLiteral(".sql");
    SaveFile f(path);
    const QByteArray bytes = TntMemo1->toPlainText().toUtf8();
    // The size compared is in bytes, not characters: three Cyrillic letters make 6 bytes in UTF-8.
    // The chain stops at the first step that fails, and only a successful commit counts as saved.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        // The list is not refreshed: that would clear the query the operator typed.
        prompter.message(text("Запрос не сохранён : ", "The query is not saved : ") + QDir::toNativeSeparators(path) +
                             QStringLiteral(" : ") + f.errorString(),
                         Prompter::Kind::Error);
        return;
    }
    // Shows a new file in the list. It also clears the memo and reloads the selected row, so it
    // must come only after the commit.
    SpeedButton1Click();
}

void TForm2::SpeedButton4Click() {
    if (!m_main)
        return;
    Prompter& prompter = *m_prompter;
    const QString sql = TntMemo1->toPlainText();
    if (sql.trimmed().isEmpty()) {
        prompter.message(text("Текст запроса пустой !", "Query text is empty !"), Prompter::Kind::Warning);
        return;
    }
    if (!prompter.askYesNo(text("Выполнить запрос ?", "Execute the query ?")))
        return;
    // The event processing below could deliver another click and start a second run inside this
    // one. There is no return between here and the last line, which enables the button again; an
    // added one would have to do that itself.
    SpeedButton4->setEnabled(false);
    SqlEditorResult::Rows rows;
    QString why;
    // If the name isn't registered, a default QSqlDatabase stands in. It is never open, so both
    // cases end as "No connection".
    const QSqlDatabase db =
        QSqlDatabase::contains(m_connectionName) ? QSqlDatabase::database(m_connectionName, false) : QSqlDatabase();
    if (!db.isOpen())
        why = QStringLiteral("No connection");
    else
        SqlEditorResult::runQuery(db, sql, &rows, &why);
    QCoreApplication::processEvents();
    if (!why.isEmpty()) {
        prompter.message(text("Неверный запрос / или нет соединения с базой данных !",
                              "Bad Request / or no connection to the database !") +
                             QStringLiteral("\nQSqlError : ") + why,
                         Prompter::Kind::Error);
    } else {
        const bool csv = RadioButton1->isChecked();
        const QStringList lines = csv ? SqlEditorResult::csvLines(rows) : SqlEditorResult::htmlLines(rows);
        // The result goes to the process's current directory under a fixed name for each format,
        // not to the folder of the queries.
        const QString file = QDir::current().filePath(
            QString::fromLatin1(csv ? SqlEditorResult::CsvFileName : SqlEditorResult::HtmlFileName));
        // Checked before writing, so a query that gives no lines neither writes nor opens a file.
        if (lines.isEmpty())
            prompter.message(text("Нет возвращаемых данных !", "No data returned !"));
        else if (!SqlEditorResult::writeLines(file, lines))
            prompter.message(text("Неверный запрос / или нет соединения с базой данных !",
                                  "Bad Request / or no connection to the database !") +
                                 QStringLiteral("\nQSaveFile : ") + file,
                             Prompter::Kind::Error);
        else
            m_main->services().opener.openFile(file);
    }
    SpeedButton4->setEnabled(true);
}
