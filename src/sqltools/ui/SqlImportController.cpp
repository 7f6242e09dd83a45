/*
 * Connects to a target database and runs the ticked SQL scripts of the output folder against it,
 * one after the other. A successful connection enables the start button; the start handler then
 * calls restore on the module for each file, and callbacks report progress, failed statements and
 * a lost connection. Everything happens on the window thread, and the callbacks process events, so
 * other handlers can run in the middle of an import. They look at the Tag of SpeedButton56, -1
 * during a run, before they touch anything it uses. A stop click sets the Tag of SpeedButton58,
 * which is looked at between files.
 */
#include "sqltools/ui/SqlImportController.h"

#include "common/SettingsKeys.h"
#include "common/ui/GaugeThrottle.h"
#include "common/ui/MainWindowFrame.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/RunGuard.h"
#include "platform/Tag.h"
#include "sqltools/ImportLog.h"
#include "sqltools/TIMPORT_DATA_TO_DATABASE.h"
#include "sqltools/ui/CsvImportPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QThread>

namespace {

const QChar CR(13);

// Cancel gives an empty string, the same as a confirmed blank entry, so a caller cannot tell the
// two apart.
QString maskedPasswordBox(const QString& title, const QString& label) {
    bool ok = false;
    const QString typed = QInputDialog::getText(nullptr, title, label, QLineEdit::Password, QString(), &ok);
    return ok ? typed : QString();
}

// Without a time limit, for the few places around a file where the labels must be painted and
// waiting clicks must be handled at once.
void processEvents() {
    QCoreApplication::processEvents();
}

// Per statement the window gets its messages at most every few milliseconds: a script of short
// statements would otherwise spend more time in the event loop than in the database.
void processEventsSometimes() {
    // The timer is shared by all callers and lasts between calls. It is invalid at first, so the
    // first call processes events at once. It restarts after the events are handled: if that takes
    // no time, calls at 0, 5, 12 and 21 ms process events at 0 and 21.
    static QElapsedTimer since;
    if (!since.isValid() || since.elapsed() >= 20) {
        QCoreApplication::processEvents();
        since.restart();
    }
}

// Entries of the folder matching the mask, without regard to letter case, folders included, by name.
QStringList listEntries(const QString& folder, const QString& mask) {
    QDir dir(folder);
    // Without QDir::CaseSensitive the mask ignores case, so LOAD.SQL matches *.sql. A folder named
    // like a script is listed as well; the import passes over it because it is not a file.
    return dir.entryList({mask}, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
}

} // namespace

// The frame widget is the parent and destroys this object. The password box and the pause are kept
// as replaceable functions, and both are tested before they are called, so either may be left
// unset.
SqlImportController::SqlImportController(MainWindowFrame& window, TIMPORT_DATA_TO_DATABASE& module)
    : QObject(&window.frameWidget()), m_w(window), m_page(window.page<CsvImportPage>()), m_module(module) {
    setObjectName(QStringLiteral("SqlImportController"));
    askPassword = maskedPasswordBox;
    pause = [](int ms) { QThread::msleep(ms); };
    CsvImportPage& p = m_page;
    connect(p.SpeedButton53, &QToolButton::clicked, this, [this] { SpeedButton53Click(); });
    connect(p.SpeedButton52, &QToolButton::clicked, this, [this] { SpeedButton52Click(); });
    connect(p.SpeedButton57, &QToolButton::clicked, this, [this] { SpeedButton57Click(); });
    connect(p.SpeedButton55, &QToolButton::clicked, this, [this] { SpeedButton55Click(); });
    connect(p.SpeedButton54, &QToolButton::clicked, this, [this] { SpeedButton54Click(); });
    connect(p.SpeedButton56, &QToolButton::clicked, this, [this] { SpeedButton56Click(); });
    connect(p.SpeedButton58, &QToolButton::clicked, this, [this] { SpeedButton58Click(); });
    // The list always offers the seven providers; a Qt combo box has no drop-down event, so it
    // is filled once here, keeping the text the settings put into it.
    ComboBox2DropDown();
}

QString SqlImportController::text(const char* russian, const char* english) const {
    return pickText(m_w.windowLanguage(), QString::fromUtf8(russian), QString::fromUtf8(english));
}

// Switches PageControl5 from the preparation tabs to the connection tab. The limits on the index
// let the method cope with fewer tabs than expected.
void SqlImportController::SpeedButton53Click() {
    QTabWidget* tabs = m_page.PageControl5;
    for (int i = 0; i < 3 && i < tabs->count(); ++i)
        tabs->setTabVisible(i, false);
    if (tabs->count() > 3) {
        tabs->setTabVisible(3, true);
        tabs->setCurrentIndex(3);
    }
}

void SqlImportController::SpeedButton52Click() {
    QTabWidget* tabs = m_page.PageControl5;
    for (int i = 0; i < 3 && i < tabs->count(); ++i)
        tabs->setTabVisible(i, true);
    if (tabs->count() > 3) {
        // The other tab is selected before the last one is hidden. Hiding the current tab would
        // make Qt choose the next one itself.
        tabs->setCurrentIndex(2);
        tabs->setTabVisible(3, false);
    }
}

void SqlImportController::ComboBox2DropDown() {
    QComboBox* box = m_page.ComboBox2;
    // Clearing the box loses its text, and filling an empty box selects the first name. The text
    // is therefore saved here and put back at the end; setEditText has an effect only on an
    // editable box.
    const QString kept = box->currentText();
    box->clear();
    QStringList names = TIMPORT_DATA_TO_DATABASE::providerNames();
    names.sort(Qt::CaseInsensitive);
    box->addItems(names);
    box->setEditText(kept);
}

// Asks for the password, connects and offers to save the connection data. The start and stop
// buttons are enabled only at the very end, so an import cannot be started after a failed attempt.
void SqlImportController::SpeedButton57Click() {
    CsvImportPage& p = m_page;
    Prompter& prompter = m_w.services().prompter;
    if (p.ComboBox2->currentText().trimmed().isEmpty()) {
        prompter.message(text("Не указан провайдер базы данных !", "Unknown database provider !"),
                         Prompter::Kind::Warning);
        return;
    }
    // The click can arrive during an import because the import processes events. Connecting then
    // would use the module while its restore is still at work.
    if (tagOf(p.SpeedButton56) == -1) {
        prompter.message(text("Идет процесс импорта данных. Нужно остановить процесс импорта или дождаться его "
                              "окончания !",
                              "Go the process of import data. You must stop the import process or wait for it to "
                              "end !"),
                         Prompter::Kind::Warning);
        return;
    }
    const QString password = askPassword ? askPassword(text("Подключение к базе", "Connecting to the database"),
                                                       text("Укажите пароль подключения к базе данных : \r",
                                                            "Enter the password to connect to the database : \r"))
                                         : QString();
    // Disabled before the attempt, so the return on failure below needs no clean-up. The Tags are
    // cleared too, which drops a stop mark left from before.
    p.SpeedButton56->setEnabled(false);
    p.SpeedButton58->setEnabled(false);
    setTag(p.SpeedButton56, 0);
    setTag(p.SpeedButton58, 0);

    // The values are matched by position, and Edit33 comes before Edit31. Exchanging two of them
    // would still compile, as they are all strings.
    TIMPORT_DATA_TO_DATABASE::ConnectParams params{p.ComboBox2->currentText(), p.Edit29->text(), p.Edit33->text(),
                                                   p.Edit31->text(),           p.Edit32->text(), password};
    QString why;
    if (!m_module.connectTo(params, &why)) {
        qWarning("SQL import: connect failed: %s", qPrintable(why));
        prompter.message(text("Не удачное подключение к базе, возможно неверные данные или ваш хостинг не "
                              "поддерживает уддаленое подключение к базе !",
                              "Failure to connect to the database, possibly incorrect data or your host does not "
                              "support remote connections to the database !") +
                             QStringLiteral("\n\n") + why,
                         Prompter::Kind::Error);
        return;
    }
    if (prompter.askYesNo(text("Подключение к базе прошло удачно. Сохранить данные подключения ?",
                               "Connection to the database has gone well. Save the data connection?"))) {
        IniFile ini(m_w.settingsFilePath());
        ini.load();
        const QString section = QString::fromLatin1(SettingsKeys::TargetDatabaseSection);
        for (const SettingsKeys::SectionKey& k : SettingsKeys::targetDatabaseKeys()) {
            // The key table may hold entries of other sections; only those of the target database
            // are written.
            if (section != QLatin1String(k.section))
                continue;
            // The control is looked up by object name in the whole frame, first as an edit and
            // then as a combo box. Renaming a control without changing its key entry means that
            // its value is silently no longer saved. The password typed above is in none of these
            // controls.
            if (auto* edit = m_w.frameWidget().findChild<QLineEdit*>(QString::fromLatin1(k.control)))
                ini.writeString(section, QString::fromLatin1(k.key), edit->text());
            else if (auto* box = m_w.frameWidget().findChild<QComboBox*>(QString::fromLatin1(k.control)))
                ini.writeString(section, QString::fromLatin1(k.key), box->currentText());
        }
        QString saveError;
        // A failed save goes to the log only. The connection stands regardless, and the import is
        // still enabled below.
        if (!ini.save(&saveError))
            qWarning("SQL import: settings not saved: %s", qPrintable(saveError));
    }
    p.SpeedButton56->setEnabled(true);
    p.SpeedButton58->setEnabled(true);
}

// Rebuilds the list of scripts from the output folder. The old names go before the path is
// checked, and new ones start without a tick, so nothing is imported until the user has chosen it.
void SqlImportController::SpeedButton55Click() {
    if (tagOf(m_page.SpeedButton56) == -1)
        return; // the import walks the list
    QListWidget* list = m_page.CheckListBox12;
    list->clear();
    const QString folder = m_page.Edit26->text().trimmed();
    if (folder.isEmpty()) {
        m_w.services().prompter.message(
            text("Путь к папке выходных данных пустой !", "The path to the output folder is empty !"),
            Prompter::Kind::Warning);
        return;
    }
    for (const QString& name : listEntries(withTrailingSeparator(folder), QStringLiteral("*.sql"))) {
        // Passing the list to the constructor appends the item and gives the list ownership of it.
        auto* item = new QListWidgetItem(name, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void SqlImportController::SpeedButton54Click() {
    QListWidget* list = m_page.CheckListBox12;
    if (tagOf(m_page.SpeedButton56) == -1)
        return;
    if (list->count() == 0)
        return;
    // One item decides for the whole list: the current one, or the first if none is current. With
    // marks on, off, off, a current first item clears all three, and a current second item sets
    // all three.
    QListWidgetItem* reference = list->currentItem() ? list->currentItem() : list->item(0);
    const Qt::CheckState to = reference->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(to);
}

// Only leaves a mark, and only during a run. The import looks at it after a file has ended, so the
// script under way is finished first.
void SqlImportController::SpeedButton58Click() {
    if (tagOf(m_page.SpeedButton56) == -1)
        setTag(m_page.SpeedButton58, -1);
}

void SqlImportController::stepProgressBar(GaugeThrottle& bar) {
    // The number of statements is not known here, so the bar just circles: 19 goes to 20, and 20
    // goes to 1. A negative value, which a QProgressBar has before its first setting, also leads
    // to 1.
    bar.setValue(bar.value() >= 20 || bar.value() < 0 ? 1 : bar.value() + 1);
    processEventsSometimes();
}

// Decides what follows a failed statement. It is logged first, then the ignore box and the list of
// accepted errors are consulted, and the user is asked only if neither applies. The int is the
// value of a SqlErrorAction, and the callback in the import turns it back.
int SqlImportController::onStatementError(const SqlStatementFailure& f, bool logOn, bool sqlForm) {
    // The place in the script: a failure inside a long multi-row INSERT is found by its line.
    const QString located = f.message + QStringLiteral(" [%1, line %2]").arg(f.fileName).arg(f.line);
    // Comes before the decisions below, so failures that are ignored or already accepted are in
    // the log as well.
    if (logOn)
        ImportLog::WriteImportLog(ImportLog::failureEntry(sqlForm, QDateTime::currentDateTime(), located, f.statement));
    if (m_page.CheckBox28->isChecked())
        return int(SqlErrorAction::Continue);
    // The key is made from the database's message alone. With file and line in it, as in the
    // located text, the same kind of error would hardly ever match an accepted one.
    const QString key = sqlErrorKey(f.message);
    if (m_skipList.contains(key))
        return int(SqlErrorAction::Continue);
    // The statement is cut to 1500 characters, since a long INSERT would make the message box
    // unusable.
    const QString question = located + CR + CR + f.statement.left(1500) + QStringLiteral(" ...") + CR + CR + CR +
                             QStringLiteral("[OK] - Stop the import data ?") + CR +
                             QStringLiteral("[NO] - Continuation of the process of data import and omission errors "
                                            "on with this type of error ?");
    // Yes means stop here. Any other answer continues and accepts this kind of error until the end
    // of the run.
    if (m_w.services().prompter.ask(question, Prompter::Buttons::YesNo, Prompter::Kind::Error, {}) ==
        Prompter::Answer::Yes)
        return int(SqlErrorAction::Abort);
    m_skipList += key;
    return int(SqlErrorAction::Continue);
}

// Gives the line for one file in the closing message. It is empty for a file without failures and
// for a lost connection, for which the import composes a longer text itself; callers that may meet
// these cases test for it.
QString SqlImportController::failureText(const QString& file, const SqlRestoreResult& r) const {
    switch (r.outcome) {
    case SqlRestoreResult::Outcome::Aborted:
        return text("%1 : импорт остановлен на ошибке в строке %2",
                    "%1 : the import was stopped at the error on line %2")
            .arg(file)
            .arg(r.failedLine);
    case SqlRestoreResult::Outcome::Unreadable:
        return text("%1 : файл не прочитан : %2", "%1 : the file cannot be read : %2").arg(file, r.message);
    case SqlRestoreResult::Outcome::Refused:
        // Refused before its first statement (the split could not read it): nothing of it ran.
        if (r.done == 0 && r.failed == 0)
            return text("%1 : файл не выполнен, строка %2 : %3", "%1 : nothing of the file was run, line %2 : %3")
                .arg(file)
                .arg(r.failedLine)
                .arg(r.message);
        // Reached when at least one statement was done or failed before the refusal, so the text
        // speaks of the rest of the file and not of all of it.
        return text("%1 : запросы со строки %2 не выполнены : %3", "%1 : the statements from line %2 on were not run : %3")
            .arg(file)
            .arg(r.failedLine)
            .arg(r.message);
    case SqlRestoreResult::Outcome::Restored:
        // Tested before the plain failure count because this text contains both numbers; in the
        // other order the statements left out would not be mentioned.
        if (r.dropped > 0)
            return text("%1 : запросов с ошибкой : %2, не выполненных после них : %3",
                        "%1 : statements that failed : %2, not run after them : %3")
                .arg(file)
                .arg(r.failed)
                .arg(r.dropped);
        if (r.failed > 0)
            return text("%1 : запросов с ошибкой : %2", "%1 : statements that failed : %2").arg(file).arg(r.failed);
        break;
    case SqlRestoreResult::Outcome::ConnectionLost:
        break;
    }
    return {};
}

// Runs the ticked scripts in list order and ends with one summary. The checks that can refuse the
// run come before any Tag or widget is changed, so their returns leave nothing to restore. After
// that, both ways of ending early leave the loop only, and the clean-up below it is reached.
void SqlImportController::SpeedButton56Click() {
    CsvImportPage& p = m_page;
    Prompter& prompter = m_w.services().prompter;
    if (tagOf(p.SpeedButton56) == -1)
        return;
    if (p.Edit26->text().trimmed().isEmpty()) {
        prompter.message(text("Путь к папке выходных данных пустой !", "The path to the output folder is empty !"),
                         Prompter::Kind::Warning);
        return;
    }
    QListWidget* list = p.CheckListBox12;
    if (list->count() == 0) {
        prompter.message(text("Список файлов для импорта пустой !", "List of files to import empty !"),
                         Prompter::Kind::Warning);
        return;
    }
    // Keeps this import and other guarded processes from overlapping. The guard is a local, so it
    // lasts until the method returns, the closing message included.
    ScopedRun guard(QStringLiteral("import"));
    if (!guard.active()) {
        prompter.message(text("Идет другой процесс (%1). Дождитесь его окончания !",
                              "Another process is under way (%1). Wait for it to end !")
                             .arg(RunGuard::current()),
                         Prompter::Kind::Warning);
        return;
    }
    const bool logOn = p.CheckBox86->isChecked();
    // The log is rotated only if it is wanted, and the pause follows only a rotation that reports
    // true. Testing pause last means the rotation takes place even if no pause function is set.
    if (logOn && ImportLog::rotate() && pause)
        pause(1000);

    // Counts files, not statements: those that were aborted, refused, unreadable or cut off by a
    // lost connection. A file that ran to its end with failed statements is counted in the next
    // two figures instead.
    int errors = 0;
    int failedStatements = 0; // refused by the database, in every file
    int droppedStatements = 0; // not run by the client after a failure among what it read at once
    QStringList reasons;      // why each counted file failed, and which files had failed statements
    QString lost;             // why the run ended early: the connection went away
    p.Gauge2->setMaximum(qMax(1, list->count()));
    // The stop mark is cleared before the run is flagged, so an old click cannot end the new run.
    setTag(p.SpeedButton58, 0);
    setTag(p.SpeedButton56, -1);
    // What the run walks stays as it is until the end.
    const QList<QWidget*> walked{p.SpeedButton55, p.SpeedButton54, list};
    for (QWidget* w : walked)
        w->setEnabled(false);
    GaugeThrottle statements(p.ProgressBar2);
    const QString folder = withTrailingSeparator(p.Edit26->text().trimmed());
    // Errors accepted in an earlier run are asked about again in this one.
    m_skipList.clear();

    // Rows are looked up again by name after each file: the window processes events during the
    // restore, and no list item is held across them.
    auto itemAt = [list](int i, const QString& name) -> QListWidgetItem* {
        // The index is tested before the row is read, and the name must still match. If the list
        // has changed meanwhile, the result is null and no other file's tick is altered.
        QListWidgetItem* item = i < list->count() ? list->item(i) : nullptr;
        return item && item->text() == name ? item : nullptr;
    };
    for (int i = 0; i < list->count(); ++i) {
        const QString name = list->item(i)->text();
        // Skips rows without a tick, files that have gone since the listing, and folders whose
        // names matched the mask.
        if (list->item(i)->checkState() != Qt::Checked || !QFileInfo(folder + name).isFile())
            continue;
        // The position counts skipped rows too: if only the third of four files is ticked, the
        // gauge goes straight to 3 of 4.
        p.Gauge2->setValue(i + 1);
        p.Label52->setText(name);
        p.Label53->setText(QString::number(i + 1));
        processEvents();
        // Taken once here and copied into the callbacks, so that the log entries for this file
        // have one form even if the box is changed meanwhile.
        const bool sqlForm = p.CheckBox87->isChecked();
        if (logOn) {
            ImportLog::WriteImportLog(ImportLog::fileStartRule(sqlForm));
            ImportLog::WriteImportLog(ImportLog::fileStartEntry(sqlForm, QDateTime::currentDateTime(), folder + name));
        }
        SqlRestoreCallbacks callbacks;
        // Holds the throttle by reference; it is declared outside the loop and outlives the
        // callbacks of each file.
        callbacks.progress = [this, &statements] { stepProgressBar(statements); };
        // A large script takes seconds to split before it runs: the window keeps answering.
        callbacks.splitting = [] { processEventsSometimes(); };
        callbacks.error = [this, logOn, sqlForm](const SqlStatementFailure& f) {
            return SqlErrorAction(onStatementError(f, logOn, sqlForm));
        };
        // Only logs. The text for the user is built from the result after restore has returned.
        callbacks.connectionLost = [logOn, sqlForm](const SqlStatementFailure& f) {
            if (logOn)
                ImportLog::WriteImportLog(ImportLog::failureEntry(
                    sqlForm, QDateTime::currentDateTime(),
                    f.message + QStringLiteral(" [%1, line %2]").arg(f.fileName).arg(f.line), f.statement));
        };
        callbacks.passedOver = [logOn, sqlForm](const SqlStatementFailure& f) {
            if (logOn)
                ImportLog::WriteImportLog(ImportLog::passedOverEntry(
                    sqlForm, QDateTime::currentDateTime(),
                    QStringLiteral("[%1, line %2]").arg(f.fileName).arg(f.line) +
                        (f.message.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(f.message)),
                    f.statement));
        };
        // Returns when the file is finished or given up; until then the window lives on the events
        // processed in the callbacks. The result holds the outcome and the counts used below.
        const SqlRestoreResult r = m_module.restore(folder + name, callbacks);
        // A line above 0 says that the script left a transaction open. This is a note in the log
        // alone; it changes neither the counts nor the tick.
        if (r.leftOpenLine > 0 && logOn)
            ImportLog::WriteImportLog(ImportLog::noteEntry(
                sqlForm, QDateTime::currentDateTime(),
                (r.leftOpenCommitted
                     ? text("Транзакция скрипта со строки %1 открыта в его конце: зафиксирована, как это делает isql",
                            "The script's transaction begun on line %1 is open at its end: committed, as isql does")
                     : text("Транзакция скрипта со строки %1 открыта в его конце: отменена, как это делает его клиент",
                            "The script's transaction begun on line %1 is open at its end: rolled back, as its "
                            "client does"))
                        .arg(r.leftOpenLine) +
                    QStringLiteral(" [%1]").arg(name)));
        QListWidgetItem* item = itemAt(i, name);
        if (item)
            list->setCurrentItem(item);
        // Added for each outcome, so the statements that failed before an abort or a lost
        // connection are in the totals too.
        failedStatements += r.failed;
        droppedStatements += r.dropped;
        // Only a file whose every statement was run without an error counts as imported; one
        // the operator stopped at an error, or one with statements passed over as failed, stays
        // ticked.
        if (r.outcome == SqlRestoreResult::Outcome::Restored && r.failed == 0) {
            // With the tick gone, another start takes up only the files that are left.
            if (item)
                item->setCheckState(Qt::Unchecked);
        } else if (r.outcome == SqlRestoreResult::Outcome::Restored) {
            // The file ran to its end, so it is named among the reasons but not counted as a
            // failed file.
            reasons << failureText(name, r);
        } else {
            ++errors;
            const QString why = failureText(name, r);
            // Empty for a lost connection, which is described once in its own text further down.
            if (!why.isEmpty())
                reasons << why;
            // Unreadable and refused files are logged here from the result. An abort needs no
            // entry, as onStatementError has already logged the failure that led to it.
            if (r.outcome == SqlRestoreResult::Outcome::Unreadable && logOn)
                ImportLog::WriteImportLog(ImportLog::failureEntry(
                    sqlForm, QDateTime::currentDateTime(), r.message + QStringLiteral(" [%1]").arg(name), QString()));
            if (r.outcome == SqlRestoreResult::Outcome::Refused && logOn)
                ImportLog::WriteImportLog(ImportLog::failureEntry(
                    sqlForm, QDateTime::currentDateTime(),
                    r.message + QStringLiteral(" [%1, line %2]").arg(name).arg(r.failedLine), QString()));
        }
        // Lets a waiting stop click set its Tag before the test at the end of this pass.
        processEvents();
        if (r.outcome == SqlRestoreResult::Outcome::ConnectionLost) {
            lost = text("Соединение с базой данных потеряно в файле [%1] после %2 выполненных запросов : %3",
                        "The connection to the database was lost in the file [%1] after %2 statements done : %3")
                       .arg(name)
                       .arg(r.done)
                       .arg(r.message);
            // A statement may have been kept by the server although its answer never came.
            if (r.unknown == 1)
                lost += QLatin1Char('\n') + text("Неизвестно, выполнен ли запрос в строке %1.",
                                                 "Whether the statement on line %1 was done is not known.")
                                                .arg(r.unknownFromLine);
            else if (r.unknown > 1)
                lost += QLatin1Char('\n') + text("Неизвестно, выполнены ли %1 запросов в строках %2 - %3.",
                                                 "Whether the %1 statements on lines %2 to %3 were done is not known.")
                                                .arg(r.unknown)
                                                .arg(r.unknownFromLine)
                                                .arg(r.unknownToLine);
            else
                lost += QLatin1Char('\n') + text("Запросы начиная со строки %1 не выполнены.",
                                                 "The statements from line %1 on were not done.")
                                                .arg(r.failedLine);
            if (logOn)
                ImportLog::WriteImportLog(lost);
            break; // every further file would fail the same way
        }
        // The user confirms the stop between two files. After a No the mark is cleared, as
        // otherwise the question would return after each further file.
        if (tagOf(p.SpeedButton58) == -1) {
            if (prompter.askYesNo(text("Остановить процесс импорта данных  ?", "Stop the import of data ?")))
                break;
            setTag(p.SpeedButton58, 0);
        }
    }

    // Reached after a full run, a confirmed stop and a lost connection alike. A new exit from the
    // loop must come through here too, or the list and its buttons would stay disabled and the
    // start Tag would stay at -1.
    for (QWidget* w : walked)
        w->setEnabled(true);
    p.Label52->setText(QStringLiteral("-----"));
    p.Label53->setText(QStringLiteral("-----"));
    p.Gauge2->setValue(0);
    setTag(p.SpeedButton56, 0);
    setTag(p.SpeedButton58, 0);
    statements.setValue(0);
    statements.flush();
    m_skipList.clear();
    QString summary =
        text("Процесс импорта sql скриптов окончен !", "The process of importing sql-scripts is finished !");
    // This figure is about files and the next one about statements. Two aborted files with one
    // failure each give 2 here and 2 below; a file that ran on past five failures adds 0 here and
    // 5 below.
    if (errors > 0)
        summary +=
            QLatin1Char('\n') +
            text("Количество ошибок импорта файлов sql-скрипта =", "The number of errors file import sql-script =") +
            QString::number(errors) +
            text(". Запустите повторно импорта sql-скрипта для выделенных файлов !",
                 ". Start re importing sql-scripts for the selected file !");
    if (failedStatements > 0) {
        // Ignored errors still are errors: the count and where to read them.
        summary += QLatin1Char('\n') + text("Запросов, не выполненных из-за ошибки : ", "Statements that failed : ") +
                   QString::number(failedStatements) + QStringLiteral(". ");
        // The file name is resolved against the current directory, so the user gets a full path.
        // Without a log the text says so, because the failures then cannot be looked up later.
        summary += logOn ? text("Ошибки записаны в ", "The errors are in ") +
                               QDir::toNativeSeparators(
                                   QDir::current().absoluteFilePath(QString::fromLatin1(ImportLog::FileName)))
                         : text("Журнал ошибок не вёлся.", "No error log was written.");
    }
    // Kept apart from the failures: these statements were never refused by the database, they were
    // left out after an earlier one failed.
    if (droppedStatements > 0)
        summary += QLatin1Char('\n') +
                   text("Запросов, не выполненных после ошибки в их строке : ",
                        "Statements not run after a failure on their line : ") +
                   QString::number(droppedStatements);
    // as_const keeps the loop from detaching the Qt list, that is, from copying it if its data is
    // shared.
    for (const QString& line : std::as_const(reasons))
        summary += QLatin1Char('\n') + line;
    if (!lost.isEmpty())
        summary += QLatin1Char('\n') + lost;
    // A lost connection also counts as a failed file, so it leads to the warning form. The message
    // comes last, when the controls are already back in their idle state.
    prompter.message(summary,
                     errors > 0 || failedStatements > 0 ? Prompter::Kind::Warning : Prompter::Kind::Information);
}
