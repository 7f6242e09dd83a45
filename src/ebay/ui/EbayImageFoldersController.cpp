/*
 * Handles the clicks of the images page, each one passing through a wrapper that turns a thrown
 * std::exception into an error message. Counting and copying run inside the click handler itself,
 * and a small progress object keeps the window responsive by letting events through. Start and
 * stop of the copy talk through the Tags of SpeedButton44 and SpeedButton117, so a stop click only
 * leaves a mark that the running copy reads later. The exportRunning flag is tested before a
 * renaming or a copy and is raised for the length of the copy. Renaming and copy both hand their
 * log to saveAndOpenLog at the end.
 */
#include "ebay/ui/EbayImageFoldersController.h"

#include "common/ui/MainWindowFrame.h"
#include "ebay/EbayImageFolders.h"
#include "ebay/EbayLog.h"
#include "ebay/ui/EbayControls.h"
#include "ebay/ui/EbayListsController.h"
#include "ebay/ui/EbayPartImagesPage.h"
#include "ebay/ui/TForm5.h"
#include "platform/FileChooser.h"
#include "platform/Opener.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/RunGuard.h"
#include "platform/Services.h"
#include "platform/Tag.h"
#include "run/ExportError.h"
#include "run/FileOps.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

namespace {

using namespace EbayImageFolders;

QString busyText() {
    return QStringLiteral("Now there is an active process of export, need wait for it to end or stop");
}

// A counter label of the page; the window gets its messages at most every few milliseconds, a
// pass per picture would cost more than the picture.
class LabelProgress : public Progress {
public:
    // Without a stop object stopRequested() is false throughout, which is how the plain count uses
    // this class.
    LabelProgress(QLabel* label, QObject* stop = nullptr) : m_label(label), m_stop(stop) {}
    void show(int count) override {
        if (m_label)
            m_label->setText(QString::number(count));
    }
    // The first call lets events through at once, because the timer is not yet valid; later calls
    // return until 15 ms have passed. With calls at 0, 5, 10 and 16 ms after the last pass, only
    // the one at 16 ms does work. The timer restarts after the events are handled, so their own
    // duration does not count towards the pause.
    void processEvents() override {
        if (m_since.isValid() && m_since.elapsed() < 15)
            return;
        QCoreApplication::processEvents();
        m_since.start();
    }
    bool stopRequested() const override { return m_stop && tagOf(m_stop) == 1; }

private:
    // QPointer turns null when its widget is destroyed, which can happen while events are
    // processed in the middle of a pass; show() and stopRequested() test for that.
    QPointer<QLabel> m_label;
    QPointer<QObject> m_stop;
    QElapsedTimer m_since;
};

} // namespace

EbayImageFoldersController::EbayImageFoldersController(TForm5& window) : QObject(&window), m_w(window) {
    EbayPartImagesPage& p = *m_w.images;
    // Exceptions must not escape from a slot into Qt's event loop, so the shared wrapper catches
    // them here. A handler may therefore simply throw, as the renaming does, and the user still
    // gets the message.
    auto on = [this](QToolButton* b, void (EbayImageFoldersController::*handler)()) {
        connect(b, &QToolButton::clicked, this, [this, handler] {
            try {
                (this->*handler)();
            } catch (const std::exception& e) {
                m_w.services().prompter.message(failureMessage(e), Prompter::Kind::Error);
            }
        });
    };
    on(p.SpeedButton39, &EbayImageFoldersController::SpeedButton39Click);
    on(p.SpeedButton27, &EbayImageFoldersController::SpeedButton27Click);
    on(p.SpeedButton40, &EbayImageFoldersController::SpeedButton40Click);
    on(p.SpeedButton41, &EbayImageFoldersController::SpeedButton41Click);
    on(p.SpeedButton42, &EbayImageFoldersController::SpeedButton42Click);
    on(p.SpeedButton45, &EbayImageFoldersController::SpeedButton45Click);
    on(p.SpeedButton118, &EbayImageFoldersController::SpeedButton118Click);
    on(p.SpeedButton44, &EbayImageFoldersController::SpeedButton44Click);
    on(p.SpeedButton117, &EbayImageFoldersController::SpeedButton117Click);
    on(p.SpeedButton113, &EbayImageFoldersController::SpeedButton113Click);
}

// Returns true only when a folder was picked. An empty answer leaves the field as it was, so
// callers use the result to decide whether to refresh what depends on it.
bool EbayImageFoldersController::chooseFolder(QLineEdit* edit, const QString& title) {
    const QString start = edit->text().trimmed().isEmpty() ? ProgramFolder::path() : edit->text();
    const QString folder = m_w.services().fileChooser.chooseFolder(&m_w, title, start);
    if (folder.isEmpty())
        return false;
    edit->setText(folder);
    return true;
}

void EbayImageFoldersController::ListImageSubfolders(const QString& folder) {
    QListWidget* list = m_w.images->TntCheckListBox6;
    list->clear();
    // The namespace has to be spelled out: inside this method the bare name would find the member
    // function, which hides the free one. The item text is the path itself, and the renaming later
    // reads it back from there.
    for (const QString& path : EbayImageFolders::ListImageSubfolders(folder))
        EbayControls::appendCheckItem(list, path, 0);
}

void EbayImageFoldersController::SpeedButton39Click() {
    EbayPartImagesPage& p = *m_w.images;
    if (chooseFolder(p.Edit76, QStringLiteral("Path to the main folder that contains folders with images")))
        ListImageSubfolders(p.Edit76->text());
}

// A blank field leaves the present list and its ticks alone instead of clearing them.
void EbayImageFoldersController::SpeedButton27Click() {
    const QString folder = m_w.images->Edit76->text();
    if (!folder.trimmed().isEmpty())
        ListImageSubfolders(folder);
}

void EbayImageFoldersController::SpeedButton40Click() {
    m_w.lists().tickAll(*m_w.images->TntCheckListBox6);
}

// The renaming reads the window's catalogue: it waits while a table run or the copy reads it.
void EbayImageFoldersController::SpeedButton41Click() {
    Prompter& prompter = m_w.services().prompter;
    if (m_w.exportRunning().isSet()) {
        prompter.message(busyText(), Prompter::Kind::Warning);
        return;
    }
    if (!prompter.askYesNo(QStringLiteral(
            "Start the process of renaming the folder names of name brand in folder names of brand ID ?")))
        return;
    // The rename works on a copy of the rows, kept in row order, so that index i means the same
    // folder in items and in the list when the results are written back.
    QListWidget* list = m_w.images->TntCheckListBox6;
    QList<FolderItem> items;
    for (int i = 0; i < list->count(); ++i)
        items.append({list->item(i)->text(), EbayControls::isTicked(list->item(i))});
    EbayLog log;
    // Writes paths and ticks back by index. The double bound keeps the loop inside both containers
    // should their lengths differ.
    auto showItems = [&] {
        for (int i = 0; i < items.size() && i < list->count(); ++i) {
            list->item(i)->setText(items[i].path);
            list->item(i)->setCheckState(items[i].ticked ? Qt::Checked : Qt::Unchecked);
        }
    };
    try {
        renameFoldersToBrandIds(items, m_w.catalogue(), m_w.clock(), log);
    } catch (...) {
        // What was renamed stays renamed: the list and the log say so before the error shows.
        showItems();
        saveAndOpenLog(log, RenameLogName);
        // Passed on to the wrapper made in the constructor, which shows the message; catching it
        // for good here would hide the failure.
        throw;
    }
    showItems();
    saveAndOpenLog(log, RenameLogName);
}

void EbayImageFoldersController::SpeedButton42Click() {
    EbayPartImagesPage& p = *m_w.images;
    // A newly picked source makes the old count meaningless, so the count runs at once; a
    // cancelled picker keeps the old figure.
    if (chooseFolder(p.Edit77, QStringLiteral("The path to a shared folder with images of spare parts")))
        SpeedButton118Click();
}

void EbayImageFoldersController::SpeedButton45Click() {
    chooseFolder(m_w.images->Edit78, QStringLiteral("The path to the location of the new main folder"));
}

void EbayImageFoldersController::SpeedButton118Click() {
    EbayPartImagesPage& p = *m_w.images;
    // Reset before the check, so that a refused folder does not leave the count of an earlier one
    // on the page.
    p.Label98->setText(QStringLiteral("000"));
    const QString missing = missingSourceText(p.Edit77->text());
    if (!missing.isEmpty()) {
        m_w.services().prompter.message(missing, Prompter::Kind::Warning);
        return;
    }
    LabelProgress progress(p.Label98);
    // Edit16 goes to the count and to the copy alike, so both work from the same setting.
    countPictures(p.Edit77->text(), p.Edit16->text(), progress);
}

// Runs the copy from question to closing messages. Nothing is locked or marked until the flag, the
// question and the run guard have all let it pass, so the early returns have nothing to undo.
void EbayImageFoldersController::SpeedButton44Click() {
    EbayPartImagesPage& p = *m_w.images;
    Prompter& prompter = m_w.services().prompter;
    if (m_w.exportRunning().isSet()) {
        prompter.message(busyText(), Prompter::Kind::Warning);
        return;
    }
    if (!prompter.askYesNo(QStringLiteral("Start the process of move of images by folders with name BrandID ?")))
        return;
    // The guard is a local object and so lives to the end of the method, through the closing
    // messages and the log. The flag exportRunning, in contrast, is cleared as soon as the copy
    // has ended.
    ScopedRun guard(QStringLiteral("eBay picture folders"));
    if (!guard.active()) {
        prompter.message(busyText(), Prompter::Kind::Warning);
        return;
    }

    // The texts are taken once, before the fields are disabled, and the copy works from these
    // values rather than from the widgets.
    const CopyOptions options{p.Edit77->text(), p.Edit78->text(), p.Edit16->text()};
    // What the copy walks stays as it started; the start button is its running mark.
    const QList<QPointer<QWidget>> locked = {p.Edit77,        p.Edit78,         p.Edit16,       p.SpeedButton42,
                                             p.SpeedButton45, p.SpeedButton118, p.SpeedButton44};
    // Tag 1 on SpeedButton44 makes the stop button effective; tag 0 on SpeedButton117 withdraws
    // any earlier stop request, which would otherwise be seen by the first stopRequested() call.
    setTag(p.SpeedButton44, 1);
    setTag(p.SpeedButton117, 0);
    p.SpeedButton117->setVisible(true);
    p.Label102->setText(QStringLiteral("000"));
    for (const QPointer<QWidget>& w : locked)
        w->setEnabled(false);
    // From here a click on the renaming button, delivered while the copy processes events, gets
    // the busy message instead of starting.
    m_w.exportRunning().set();

    EbayLog log;
    SystemFileOps files;
    LabelProgress progress(p.Label102, p.SpeedButton117);
    CopyOutcome outcome;
    QString error;
    // The exception is kept as text rather than left to the constructor's wrapper, because the
    // flag, the tags and the disabled fields below have to be restored first.
    try {
        outcome = copyPicturesToBrandFolders(options, m_w.catalogue(), files, m_w.clock(), progress, log);
    } catch (const std::exception& e) {
        error = failureMessage(e);
    }

    // The closing steps, however the copy ended.
    m_w.exportRunning().clear();
    setTag(p.SpeedButton44, 0);
    setTag(p.SpeedButton117, 0);
    p.SpeedButton117->setVisible(false);
    // Events ran during the copy, so a widget may be gone by now and its pointer null; the first
    // loop needed no such test because no events had run in between.
    for (const QPointer<QWidget>& w : locked)
        if (w)
            w->setEnabled(true);
    // A refusal is an ordinary outcome with its own warning, separate from an exception. The log
    // is saved in both cases, so entries made before a failure are kept, and the error is shown
    // last.
    if (!outcome.refusal.isEmpty())
        prompter.message(outcome.refusal, Prompter::Kind::Warning);
    saveAndOpenLog(log, CopyLogName);
    if (!error.isEmpty())
        prompter.message(error, Prompter::Kind::Error);
}

// Runs nested inside the copy, when LabelProgress processes events. It swaps the two tags: the
// copy sees the 1 on SpeedButton117 through stopRequested(), and a second click finds
// SpeedButton44 at 0 and returns.
void EbayImageFoldersController::SpeedButton117Click() {
    EbayPartImagesPage& p = *m_w.images;
    if (tagOf(p.SpeedButton44) != 1)
        return;
    setTag(p.SpeedButton44, 0);
    setTag(p.SpeedButton117, 1);
}

void EbayImageFoldersController::SpeedButton113Click() {
    // The listing tool's data folder, where the Windows registry names one, does not exist here.
    chooseFolder(m_w.images->Edit104, QStringLiteral("Selecting the folder for connection images"));
}

// An empty log produces neither a file nor an opened viewer. The file is opened only after a
// successful save; on failure the message names the path that saveLog filled in.
void EbayImageFoldersController::saveAndOpenLog(const EbayLog& log, const char* fileName) {
    if (log.isEmpty())
        return;
    QString path, error;
    if (!saveLog(log, QString::fromLatin1(fileName), &path, &error)) {
        m_w.services().prompter.message(QStringLiteral("Unable to write to ") + path + QStringLiteral(" : ") + error,
                                        Prompter::Kind::Error);
        return;
    }
    m_w.services().opener.openFile(path);
}
