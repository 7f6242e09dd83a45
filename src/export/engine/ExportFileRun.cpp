/*
 * Gives an export that writes its own files the log lines, operator messages, progress texts and
 * folders it needs, all through the ExportContext it refers to, which must outlive it. Failures
 * end in logError, which adds the date and the export's tag, while the bool results tell the
 * calling export whether to go on. Stopping works through the shared run control, so a stop set
 * here is seen by the whole run.
 */
#include "export/engine/ExportFileRun.h"

#include "export/ImageFiles.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportPrompts.h"
#include "export/engine/ExportTableFile.h"
#include "export/engine/TableExport.h"
#include "platform/Prompter.h"
#include "platform/WindowLanguage.h"
#include "run/Clock.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"
#include "run/IdFilter.h"
#include "run/Progress.h"
#include "run/RunControl.h"

#include <QDir>

#include <algorithm>

namespace {
using ExportLogLines::Blanks;
using ExportLogLines::Dashes;
} // namespace

ExportFileRun::ExportFileRun(ExportContext& ctx, Texts texts) : m_ctx(ctx), m_texts(std::move(texts)) {}

void ExportFileRun::log(const QString& line) {
    m_ctx.log.append(line);
}

QString ExportFileRun::now() const {
    return logDateTimeText(m_ctx.clock.now());
}

void ExportFileRun::message(const QString& russian, const QString& english) {
    m_ctx.prompter.message(pickText(m_ctx.windowLanguage(), russian, english));
}

// The empty list is tested first because none_of is true for an empty range, so the second message
// would otherwise be shown for a list without brands.
bool ExportFileRun::brandsChosen(const QList<SeriesItem>& brands) {
    if (brands.isEmpty()) {
        message(QStringLiteral("Список брендов пустой."), QStringLiteral("Empty list of brands."));
        return false;
    }
    if (std::none_of(brands.begin(), brands.end(), [](const SeriesItem& b) { return b.ticked; })) {
        message(QStringLiteral("Нет выбранных брендов."), QStringLiteral("No selected brands."));
        return false;
    }
    return true;
}

void ExportFileRun::logStart() {
    log(Blanks);
    log(Dashes);
    log(now() + m_texts.startText);
    m_ctx.run.processEvents();
}

void ExportFileRun::logEnd(int saved) {
    log(Blanks);
    log(QLatin1Char('[') + QString::number(saved) + QStringLiteral("]= amount of data to exported"));
    log(Blanks);
    log(now() + m_texts.endText);
    log(Dashes);
}

QString ExportFileRun::exportFolder() {
    const QString folder = exportFolderFrom(m_ctx.exportFolder);
    if (folder.isEmpty())
        logError(QStringLiteral("Unknown path to export data !"));
    return folder;
}

// The path is plain concatenation, so parent must already end in a separator: "out/" and "ABC"
// give "out/ABC/" where the separator is a slash. mkpath also succeeds for a folder that exists.
// On failure the brand's files land directly in parent, and the export goes on.
QString ExportFileRun::brandFolder(const QString& parent, const QString& name, const QString& kind,
                                   const QString& label) {
    const QString own = parent + name + QDir::separator();
    if (QDir().mkpath(own))
        return own;
    logError(QStringLiteral("Cannot create folder [") + own + QStringLiteral("] for ") + kind +
             QStringLiteral(" BRAND [") + label + QStringLiteral("]."));
    return parent;
}

void ExportFileRun::brandStarts(int index, const QString& label) {
    m_ctx.progress.setText(Progress::Step, QString::number(index));
    m_ctx.progress.setText(Progress::Table, label);
}

bool ExportFileRun::stopConfirmed() {
    return AskStopExport(m_ctx);
}

// The row index is shown whatever the answer, but pending events are handled only when the export
// goes on.
bool ExportFileRun::itemDone(int index) {
    const bool stop = stopConfirmed();
    m_ctx.progress.setText(Progress::Row, QString::number(index));
    if (!stop)
        m_ctx.run.processEvents();
    return stop;
}

// Without a loaded list it returns before handling events or converting the id. With one, "123" is
// checked against the list, while "12A" fails the conversion and is not refused.
bool ExportFileRun::artRefused(const QString& artId) {
    if (!m_ctx.ids.art.loaded())
        return false;
    m_ctx.run.processEvents();
    bool ok = false;
    const qint64 art = artId.toLongLong(&ok);
    return ok && m_ctx.ids.art.refuses(art);
}

// AskContinueOnDiskFull answers true without a question for errors other than a full disk, so
// those never stop the export here. A No sets the shared flag, which also keeps ExportRun from
// starting further tables.
bool ExportFileRun::goOnAfterSaveFailure(const WriteResult& failure) {
    if (AskContinueOnDiskFull(m_ctx, failure))
        return true;
    m_ctx.run.setStopRequested(true);
    return false;
}

bool ExportFileRun::saveBatch(const QString& path, const QStringList& lines) {
    const WriteResult w = ImageFiles::writeBatch(m_ctx.files, path, lines);
    if (!w.ok)
        logError(QStringLiteral("Error saving [") + path + QStringLiteral("] ") + w.text);
    return w.ok;
}

void ExportFileRun::logNotStarted(const QString& batchPath) {
    log(now() + ImageFiles::notStartedText(batchPath));
}

void ExportFileRun::logError(const QString& text) {
    log(now() + Blanks + QStringLiteral("[error:") + m_texts.tag + QStringLiteral("] ") + text);
}

void ExportFileRun::logFailure(const std::exception& e, const QString& text) {
    log(failureLine(e));
    logError(text);
}

// Column "ART_ID" with key "15" gives "ART_ID:[15] Error in the assignment..." after the
// exception's own line.
void ExportFileRun::logItemFailure(const std::exception& e, const QString& column, const QString& key,
                                   const QString& what) {
    logFailure(e, column + QStringLiteral(":[") + key +
                      QStringLiteral("] Error in the assignment of variable data for writing ") + what +
                      QLatin1Char('.'));
}

void ExportFileRun::logParametersFailure(const std::exception& e) {
    logFailure(e, QStringLiteral("Tables TOF_PARAMETERS not found or internal error driver. Skipping process of "
                                 "exporting images."));
}

void ExportFileRun::logListFailure(const std::exception& e) {
    logFailure(e, QStringLiteral("Tables  Images not found or internal error driver . Skipping process of exporting "
                                 "images."));
}

void ExportFileRun::logUnknownError(const std::exception& e) {
    logFailure(e, QStringLiteral("Unknown error. Skipping process of exporting images."));
}

// An exception abandons the rest of this export but, being caught here, doesn't reach ExportRun,
// which can go on with its next entry. Types not derived from std::exception pass through to the
// caller.
void ExportFileRun::guarded(const std::function<void()>& run) {
    try {
        run();
    } catch (const std::exception& e) {
        logUnknownError(e);
    }
}
