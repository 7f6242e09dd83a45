#pragma once

#include "run/OutputFile.h"

struct ExportContext;

// The writer's questions to the operator, in the window language. True means Yes.

// After copying a finished part failed.
bool AskContinueAfterMoveError(ExportContext& ctx);
// After a failed write: asks only when the error is a full disk (ENOSPC, EDQUOT), with the
// system's text of the error; any other error gives true without a question.
bool AskContinueOnDiskFull(ExportContext& ctx, const WriteResult& failure);
// The stop question after a row or item: false at once without a stop request; Yes answers true
// and leaves the request set (the run starts no further table), No clears it.
bool AskStopExport(ExportContext& ctx);
// The export folder (with its separator) does not exist.
void TellMissingExportFolder(ExportContext& ctx, const QString& folder);
