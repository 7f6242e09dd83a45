/*
 * Puts an export's questions and warnings to the operator through the context's prompter, choosing
 * the Russian or English text by the window language at that moment. The disk-full and stop
 * questions first test whether there is anything to ask, so callers can use them after every write
 * or row.
 */
#include "export/engine/ExportPrompts.h"

#include "export/engine/ExportContext.h"
#include "platform/Prompter.h"
#include "run/RunControl.h"
#include "run/StopQuestion.h"

bool AskContinueAfterMoveError(ExportContext& ctx) {
    return ctx.prompter.askYesNo(pickText(
        ctx.windowLanguage(),
        QStringLiteral("Ошибка во время перемещения файла, возможно нет места на диске или диск защищен от записи. "
                       "Продолжить экспорт ?"),
        QStringLiteral(
            "Error when moving file, maybe disk full or the disk is write-protected. Continue to export ?")));
}

// True means go on, whether the operator said Yes or nothing was asked. Setting the stop flag
// after a No is left to the caller.
bool AskContinueOnDiskFull(ExportContext& ctx, const WriteResult& failure) {
    if (!failure.diskFull())
        return true;
    return ctx.prompter.askYesNo(pickText(
        ctx.windowLanguage(),
        QStringLiteral("Ошибка во время экспорта данных [") + failure.text + QStringLiteral("]. Продолжить экспорт ?"),
        QStringLiteral("Error while exporting data [") + failure.text + QStringLiteral("]. Continue to export ?")));
}

// Here true means stop, the opposite sense to the two continue questions above.
bool AskStopExport(ExportContext& ctx) {
    // Asked after every row: the window's language only when there is a question.
    if (!ctx.stop.stopRequested())
        return false;
    return AskStopRun(ctx, StopAsker::ExportRun, ctx.windowLanguage());
}

void TellMissingExportFolder(ExportContext& ctx, const QString& folder) {
    ctx.prompter.message(pickText(ctx.windowLanguage(),
                                  QStringLiteral("Папка для экспорта данных не найдена [") + folder +
                                      QStringLiteral("]. Экспорт остановлен."),
                                  QStringLiteral("The folder to export data was not found [") + folder +
                                      QStringLiteral("]. The export is stopped.")),
                         Prompter::Kind::Warning);
}
