/*
 * Writes one table's rows as a series of CSV part files, all through a single temporary file.
 * Opening resets the counts and leaves the header pending; the driver then writes rows, counts
 * them and asks for part tests, and a full part is closed, handed over for placing under its
 * numbered name and followed by a fresh temporary file. A placing failure can surface later than
 * the part it belongs to, so failures are collected after a hand-over and again at the table's
 * end, and the operator's answer decides whether the run goes on. The row limit and the export
 * folder must be set before rows are written, because the part test and part names depend on them.
 */
#include "export/engine/ExportTableFile.h"

#include "catalogue/ReadStop.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportPrompts.h"
#include "platform/ProgramFolder.h"
#include "run/Clock.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"
#include "run/FileOps.h"
#include "run/Progress.h"
#include "run/RunControl.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <utility>

namespace {
using ExportLogLines::Blanks;
using ExportLogLines::Dashes;
const QByteArray LineEnd = QByteArrayLiteral("\r\n");
} // namespace

ExportTableFile::ExportTableFile(ExportContext& ctx, Table table) : m_ctx(ctx), m_table(std::move(table)) {}

// Closes only: a part still under way here is not handed over, so an abandoned table leaves it in
// the temporary file.
ExportTableFile::~ExportTableFile() {
    closeTemp();
}

// The file name is appended directly, so the folder has to end with a separator. Series open at
// the same time need different temporary names, as nothing else in the path tells them apart.
QString ExportTableFile::tempPath() const {
    const QString folder =
        m_ctx.programFolder.isEmpty() ? ProgramFolder::path() : withTrailingSeparator(m_ctx.programFolder);
    return folder + m_table.tempFileName;
}

// For the stem TableBrands, part 2 is TableBrands_2.csv; with the infix 7 it is
// TableBrands_7_2.csv.
QString ExportTableFile::partPath(int part) const {
    const QString infix = m_infix.isEmpty() ? QString() : m_infix + QLatin1Char('_');
    return m_folder + m_table.stem + QLatin1Char('_') + infix + QString::number(part) + QStringLiteral(".csv");
}

void ExportTableFile::log(const QString& line) {
    m_ctx.log.append(line);
}

// The date appears only when both the caller and the table ask for it; otherwise the second line
// starts with the plain indent.
void ExportTableFile::logFailure(const QString& first, const QString& second, bool dated) {
    log(first);
    const QString when = dated && m_table.datedFailures ? logDateTimeText(m_ctx.clock.now()) : QString();
    log(when + Blanks + QStringLiteral("[error:") + m_table.tag + QStringLiteral("] ") + second);
}

void ExportTableFile::logStart() {
    log(Blanks);
    log(Dashes);
    log(logDateTimeText(m_ctx.clock.now()) + m_table.startText);
    m_ctx.run.processEvents();
}

// The limit must be positive: with 0 the part test would find 0 >= 0 and cut a part before its
// first row.
bool ExportTableFile::takeRowsPerPart(const QString& edit) {
    const std::optional<int> n = rowsPerPartFrom(edit);
    if (!n) {
        log(Blanks + QStringLiteral("[error:") + m_table.tag +
            QStringLiteral("] maxRowCountFileCsv=0, The maximum number of lines in the file is zero or is not "
                           "correct type of value to be able to export the data, change the value"));
        return false;
    }
    m_rowsPerPart = *n;
    return true;
}

// An empty folder skips this table alone, while a folder that does not exist also sets the stop
// flag for the whole run.
bool ExportTableFile::takeExportFolder() {
    m_folder = exportFolderFrom(m_ctx.exportFolder);
    if (m_folder.isEmpty()) {
        log(Blanks + QStringLiteral("[error:") + m_table.tag + QStringLiteral("] Unknown path to export data !"));
        return false;
    }
    // Found here, before anything is read: later only the first part's copy would fail, and it
    // would blame a full disk. Every table would fail alike, so the run stops.
    if (!QFileInfo(m_folder).isDir()) {
        log(Blanks + QStringLiteral("[error:") + m_table.tag +
            QStringLiteral("] The folder to export data was not found [") + m_folder + QStringLiteral("] !"));
        TellMissingExportFolder(m_ctx, m_folder);
        m_ctx.run.setStopRequested(true);
        return false;
    }
    return true;
}

// For a series that runs beside the main one and takes over its limit and folder, already checked
// there.
bool ExportTableFile::open(int rowsPerPart, const QString& folder) {
    m_rowsPerPart = rowsPerPart;
    m_folder = folder;
    return open();
}

bool ExportTableFile::open() {
    m_rowsInPart = 0;
    m_part = 1;
    m_handled = 0;
    if (!openTemp())
        return false;
    if (m_table.showsStem)
        m_ctx.progress.setText(Progress::Table, m_table.stem);
    return true;
}

namespace {
// A part placed as a second name of the temporary file must keep its bytes: such a file is
// replaced, not emptied.
void releasePlacedPart(const QString& temp) {
    // lstat looks at the name itself, so a symbolic link is left alone. A link count above 1 means
    // the same bytes have another name; unlinking removes just the temporary one.
    const QByteArray name = QFile::encodeName(temp);
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1)
        ::unlink(name.constData());
}
} // namespace

bool ExportTableFile::openTemp() {
    if (!m_file)
        m_file = m_ctx.files.newOutputFile();
    releasePlacedPart(tempPath());
    const WriteResult r = m_file->open(tempPath());
    if (!r.ok) {
        logUnknownError(ExportError(QStringLiteral("EInOutError"), QStringLiteral("Cannot create file \"") +
                                                                       tempPath() + QStringLiteral("\". ") + r.text));
        return false;
    }
    // The header waits here until a row is written or the file is closed, so both must deal with
    // it.
    m_pending = m_table.header + LineEnd;
    return true;
}

// A file that was not opened, or is closed already, counts as success, so the destructor may call
// this after the parts are finished.
WriteResult ExportTableFile::closeTemp() {
    if (!m_file || !m_file->isOpen())
        return WriteResult::success();
    if (!m_pending.isEmpty()) {
        // A part whose rows all failed, or none came: the file still gets its header.
        m_file->write(m_pending);
        m_pending.clear();
    }
    return m_file->close();
}

void ExportTableFile::processEvents() {
    m_ctx.run.processEvents();
}

// When the close fails nothing is handed over, and the result goes back for goOnAfterCopies to ask
// about.
WriteResult ExportTableFile::closeAndPlace() {
    const WriteResult r = closeTemp();
    if (!r.ok)
        return r;
    // The temporary file is replaced when reopened; the part reaches its name beside the run,
    // after every part before it, and waits while a failure before it is not answered.
    m_ctx.files.placeCopy(tempPath(), partPath(m_part), {}, [this] { processEvents(); });
    return r;
}

// One question covers a failed close and a failed placing, which may belong to an earlier part.
// The placing failure is named first in the log when both are present.
bool ExportTableFile::goOnAfterCopies(const WriteResult& closed) {
    m_ctx.files.collect();
    const std::optional<FileOps::Failure> failed = m_ctx.files.failure();
    if (closed.ok && !failed)
        return true;
    const bool goOn = AskContinueAfterMoveError(m_ctx);
    // The answer is passed on for Yes and No alike, since the parts behind the failure wait for
    // it.
    if (failed)
        m_ctx.files.answer(goOn);
    if (goOn)
        return true;
    const QString first =
        failed ? QStringLiteral("Cannot move file \"") + failed->target + QStringLiteral("\". ") + failed->result.text
               : QStringLiteral("Cannot write file \"") + tempPath() + QStringLiteral("\". ") + closed.text;
    logFailure(failureLine(ExportError(QStringLiteral("EInOutError"), first)),
               QStringLiteral("Error when moving file, maybe disk full or the disk is write-protected. The export "
                              "is stopped."));
    // Kept apart from the stop flag so that the driver can still write the table's closing lines
    // after this kind of end.
    m_stoppedByMove = true;
    m_ctx.run.setStopRequested(true);
    return false;
}

bool ExportTableFile::copyPart() {
    return goOnAfterCopies(closeAndPlace());
}

// No file is closed here, so success is passed in and only a placing failure can raise the
// question. The table is over by now; a No takes effect through the stop flag.
void ExportTableFile::settleParts() {
    m_ctx.files.settle([this] { processEvents(); });
    if (!m_ctx.files.failure())
        return;
    // A run already stopping has nothing more to put in place; otherwise the operator says.
    if (m_ctx.run.stopRequested())
        m_ctx.files.answer(false);
    else
        goOnAfterCopies(WriteResult::success());
}

// With a limit of 3, a test before each row cuts when the fourth row comes, while a test after
// each row cuts right after the third. Three rows in all give one part either way, because an
// empty second part is not placed.
ExportTableFile::Step ExportTableFile::partTest() {
    if (m_rowsInPart >= m_rowsPerPart)
        return newPart();
    return Step::Go;
}

// The number moves on only after the hand-over, which builds the part's name from it.
ExportTableFile::Step ExportTableFile::newPart() {
    if (!copyPart())
        return Step::End;
    // After a failed copy answered Yes the number moves on too: that part is missing.
    if (!openTemp())
        return Step::End;
    m_rowsInPart = 0;
    ++m_part;
    return Step::Go;
}

ExportTableFile::Written ExportTableFile::write(const QByteArray& line, const Key& key) {
    const WriteResult r = m_file ? m_file->writeRow(m_pending, line, LineEnd) : WriteResult::failure(EBADF);
    if (r.ok) {
        // Cleared on success only, so after a failed first row the header goes out with the next
        // row.
        m_pending.clear();
        return Written::Yes;
    }
    if (!AskContinueOnDiskFull(m_ctx, r)) {
        m_ctx.run.setStopRequested(true);
        return Written::End;
    }
    logRowFailure(ExportError(QStringLiteral("EInOutError"), r.text), key);
    return Written::Failed;
}

// The result of closing an empty part is not looked at; parts handed over earlier are still waited
// for and can still raise the question.
bool ExportTableFile::finishParts() {
    WriteResult closed;
    if (m_rowsInPart > 0)
        closed = closeAndPlace();
    else
        closeTemp(); // an empty part is not copied
    // Every part in place before the table's end, the window's events handled meanwhile.
    m_ctx.files.settle([this] { processEvents(); });
    return goOnAfterCopies(closed);
}

void ExportTableFile::logEnd() {
    log(Blanks);
    log(QLatin1Char('[') + QString::number(m_handled) + QStringLiteral("]= amount of data to exported"));
    log(Blanks);
    log(logDateTimeText(m_ctx.clock.now()) + m_table.endText);
    log(Dashes);
    m_ctx.run.processEvents();
}

// The key's text is worked out after the test for a stopped read, so a costly later function runs
// just for a row that is really logged.
void ExportTableFile::logRowFailure(const std::exception& e, const Key& key) {
    if (StoppedRead::is(e))
        return;
    logFailure(failureLine(e),
               key.column + QStringLiteral(":[") + key.text() +
                   QStringLiteral("] Error in the assignment of variable data for writing in a file ."),
               true);
}

void ExportTableFile::logQueryFailure(const std::exception& e) {
    if (StoppedRead::is(e))
        return;
    const QString& name = m_table.name;
    if (!m_table.queryFailureText.isEmpty()) {
        logFailure(failureLine(e), m_table.queryFailureText);
        return;
    }
    logFailure(failureLine(e),
               QStringLiteral("Table ") + name +
                   QStringLiteral("  not found or internal error driver . Skipping process of exporting tables ") +
                   name + QLatin1Char('.'));
}

// Also used when the temporary file cannot be created. The date requested here shows only for
// tables with datedFailures.
void ExportTableFile::logUnknownError(const std::exception& e) {
    if (StoppedRead::is(e))
        return;
    const QString name = m_table.unknownName.isEmpty() ? m_table.name.toUpper() : m_table.unknownName;
    logFailure(failureLine(e),
               QStringLiteral("Unknown error. Skipping process of exporting tables ") + name + QLatin1Char('.'), true);
}

void ExportTableFile::logError(const std::exception& e, const QString& text) {
    if (StoppedRead::is(e))
        return;
    logFailure(failureLine(e), text);
}
