#pragma once

#include "run/OutputFile.h"

struct ExportContext;

// The writer's questions to the operator, in the window language. True means Yes.

// After copying a finished part failed.
bool AskContinueAfterMoveError(ExportContext& ctx);
// After a failed write: asks only when the error is a full disk (ENOSPC, EDQUOT), with the
// system's text of the error; any other error gives true without a question.
bool AskContinueOnDiskFull(ExportContext& ctx, const WriteResult& failure);
// The stop question, asked after a row when the stop flag is set.
bool AskStopExport(ExportContext& ctx);
// The export folder (with its separator) does not exist.
void TellMissingExportFolder(ExportContext& ctx, const QString& folder);
