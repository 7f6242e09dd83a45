/*
 * Runs a piece of per-file work over the ticked rows of the page's file list, from the input
 * folder to the output folder, and reports the result in one closing message. The folder helpers
 * prepare what the run relies on: a path ending in a separator, a comparison of two folders, and a
 * list whose rows are plain entry names. The buttons' tags carry the state: -1 on start means
 * running, -1 on stop means a stop is requested. They can change during a run because events are
 * processed between files, so the tags and the disabled panel are put back before the closing
 * message.
 */
#include "sqltools/ui/TickedFileRun.h"

#include "platform/Prompter.h"
#include "platform/RunGuard.h"
#include "platform/Tag.h"
#include "sqltools/CsvToolError.h"
#include "sqltools/ui/CsvImportPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>

QStringList listFolderEntries(const QString& folder, const QString& mask) {
    QDir dir(folder);
    if (!dir.exists())
        return {};
    // QDir matches name filters without regard to case unless told otherwise.
    return dir.entryList({mask}, QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
}

// The separator lets callers join a name directly: " /data/in " becomes "/data/in/", and input +
// name is then a full path.
QString runFolder(const QString& text) {
    QString folder = text.trimmed();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QDir::separator()))
        folder += QLatin1Char('/');
    return folder;
}

bool sameFolder(const QString& a, const QString& b) {
    const QString ta = a.trimmed();
    const QString tb = b.trimmed();
    if (ta == tb)
        return true;
    if (ta.isEmpty() || tb.isEmpty())
        return false;
    // canonicalFilePath() resolves links and gives an empty text for a path that does not exist.
    // Only when both folders exist can the results be compared; otherwise the cleaned absolute
    // paths decide, so "/data/out/" and "/data/./out" match even before the folder is created.
    const QString ca = QFileInfo(ta).canonicalFilePath();
    const QString cb = QFileInfo(tb).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(QFileInfo(ta).absoluteFilePath()) == QDir::cleanPath(QFileInfo(tb).absoluteFilePath());
}

void fillFileList(QListWidget* list, const QString& folder, const QString& mask) {
    list->clear();
    // The list keeps the listing's order: the widget's own sorting would put capitals first.
    list->setSortingEnabled(false);
    for (const QString& name : listFolderEntries(runFolder(folder), mask)) {
        // Passing the list as parent appends the item and makes the list its owner. Sub-folders
        // get a tick box too; run() passes over them because they are not files.
        auto* item = new QListWidgetItem(name, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void toggleFileList(QListWidget* list) {
    if (list->count() == 0)
        return;
    QListWidgetItem* reference = nullptr;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    reference = selected.isEmpty() ? list->item(0) : selected.first();
    const Qt::CheckState to = reference->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(to);
}

TickedFileRun::TickedFileRun(CsvImportPage& page, Prompter& prompter, std::function<WindowLanguage()> language)
    : m_page(page), m_prompter(prompter), m_language(std::move(language)) {}

QString TickedFileRun::text(const char* russian, const char* english) const {
    // The language is asked for at each call, so a change shows in the next message; without a
    // callback the text is English.
    return pickText(m_language ? m_language() : WindowLanguage::English, QString::fromUtf8(russian),
                    QString::fromUtf8(english));
}

void TickedFileRun::processEvents(bool force) {
    // One timer serves all callers in the process. Work may call this in a tight loop: unforced
    // calls less than 30 ms after the last pass return at once.
    static QElapsedTimer timer;
    if (force || !timer.isValid() || timer.elapsed() >= 30) {
        QCoreApplication::processEvents();
        timer.restart();
    }
}

// Without a request this returns false and asks nothing, so it can be called often. Yes leaves the
// tag at -1; per-file work that receives true has to return Stopped for the run to end there, and
// run() clears the tag afterwards.
bool TickedFileRun::stopConfirmed(const TickedRunMember& member, const QString& question) {
    if (tagOf(member.stop) != -1)
        return false;
    if (m_prompter.askYesNo(question))
        return true;
    setTag(member.stop, 0);
    return false;
}

void TickedFileRun::run(const TickedRunMember& m) {
    if (tagOf(m.start) == -1)
        return;
    QListWidget* list = m_page.CheckListBox7;
    // Two empty texts count as the same folder, so with this check on they give this message and
    // not the one about the empty output path.
    if (m.refuseSameFolders && sameFolder(m_page.Edit25->text(), m_page.Edit26->text())) {
        m_prompter.message(text("Папки с одинаковыми путями !", "Folders with the same paths !"));
        return;
    }
    if (list->count() == 0) {
        m_prompter.message(text("Список файлов для редактирования пустой !", "List of files to edit empty !"));
        return;
    }
    if (m_page.Edit26->text().trimmed().isEmpty()) {
        m_prompter.message(text("Путь к папке выходных данных пустой !", "The path to the output folder is empty !"));
        return;
    }
    // Taken after the checks on the page and before any tag or control changes, so a refusal has
    // nothing to undo. It stays in scope until run() returns, closing messages included.
    ScopedRun guard(m.runName);
    if (!guard.active()) {
        m_prompter.message(text("Сейчас идёт другой процесс (%1): дождитесь его окончания !",
                                "Another process is under way (%1): wait for it to end !")
                               .arg(RunGuard::current()),
                           Prompter::Kind::Warning);
        return;
    }
    if (!m.notice.isEmpty())
        m_prompter.message(m.notice);

    setTag(m.stop, 0);
    // Blocks a second entry: a click delivered by processEvents() meets the test at the top of
    // run().
    setTag(m.start, -1);
    m_page.Panel21->setEnabled(false);
    if (m.gauge != TickedRunMember::Gauge::Own) {
        m_page.Gauge2->setMaximum(std::max(1, list->count()));
        m_page.Gauge2->setValue(0);
    }
    const QString input = runFolder(m_page.Edit25->text());
    const QString output = runFolder(m_page.Edit26->text());
    int errors = 0;
    QStringList reasons; // one line per failed file
    m_notes.clear();
    QString fatal;

    // The list cannot change while Panel21 is disabled; still, no item is held across the work,
    // which processes events: the row is looked up again by its name.
    auto itemAt = [list](int i, const QString& name) -> QListWidgetItem* {
        QListWidgetItem* item = i < list->count() ? list->item(i) : nullptr;
        return item && item->text() == name ? item : nullptr;
    };
    for (int i = 0; i < list->count(); ++i) {
        const QString name = list->item(i)->text();
        // An empty input folder skips every row; otherwise the bare name would be looked up in the
        // working directory.
        if (list->item(i)->checkState() != Qt::Checked || input.isEmpty() || !QFileInfo(input + name).isFile())
            continue;
        m_page.Label52->setText(name);
        if (m.gauge != TickedRunMember::Gauge::Own) {
            // With three rows, Index shows 0, 1, 2 and IndexPlusOne shows 1, 2, 3. Skipped rows
            // still count, since the value is the row's position and not the number of files done.
            const int at = m.gauge == TickedRunMember::Gauge::Index ? i : i + 1;
            m_page.Gauge2->setValue(at);
            m_page.Label53->setText(QString::number(at));
        }
        TickedRunMember::Outcome outcome = TickedRunMember::Outcome::Failed;
        QString why;
        try {
            outcome = m.work(input + name, output, name);
        } catch (const CsvToolError& e) {
            why = e.text();
        } catch (const std::exception& e) {
            why = QString::fromLocal8Bit(e.what());
        }
        // Leaves before the row is selected or unticked; the text is kept and shown as an error
        // after the summary.
        if (outcome == TickedRunMember::Outcome::Failed && !m.countFailures && !why.isEmpty()) {
            fatal = why;
            break;
        }
        if (QListWidgetItem* item = itemAt(i, name)) {
            list->setCurrentItem(item);
            // A failed file keeps its tick, so a repeated run takes it again.
            if (outcome != TickedRunMember::Outcome::Failed && m.untickDone)
                item->setCheckState(Qt::Unchecked);
        }
        if (outcome == TickedRunMember::Outcome::Failed && m.countFailures) {
            ++errors;
            reasons << (why.isEmpty() ? name : name + QStringLiteral(" : ") + why);
        }
        // Forced, so that a waiting click on the stop button is handled before the tag is tested
        // below.
        processEvents(true);
        if (outcome == TickedRunMember::Outcome::Stopped)
            break;
        if (!m.stopQuestionAfterFile.isEmpty() && stopConfirmed(m, m.stopQuestionAfterFile))
            break;
    }

    setTag(m.start, 0);
    setTag(m.stop, 0);
    m_page.Label52->setText(QStringLiteral("-----"));
    m_page.Label53->setText(QStringLiteral("-----"));
    m_page.Panel21->setEnabled(true);
    if (m.resetGauge)
        m_page.Gauge2->setValue(0);
    QString summary = m.summary;
    if (errors > 0)
        summary += QLatin1Char('\n') + m.errorText + QString::number(errors) + m.closingText;
    // Failure lines come first, such as "a.sql : reason", then the notes of the per-file work.
    for (const QString& line : std::as_const(reasons) + m_notes)
        summary += QLatin1Char('\n') + line;
    m_notes.clear();
    m_prompter.message(summary);
    if (!fatal.isEmpty())
        m_prompter.message(fatal, Prompter::Kind::Error);
}
