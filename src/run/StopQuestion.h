#pragma once

#include "platform/WindowLanguage.h"

#include <QString>

#include <functional>

class Prompter;
struct RunContext;

// Whose stop button was pressed: each run asks in its own words.
enum class StopAsker {
    ExportRun,     // the export run and its separate files
    SiteBuild,     // the site build
    EbayTables,    // a table of the eBay window (asks in English only)
    ArticleIdList, // the builder of an article id list from a price list
};

QString stopQuestionText(StopAsker asker, WindowLanguage language);

// The stop question, asked after a row or a step once the operator pressed the run's stop
// button. False at once without a request. Yes gives true and leaves the request set, so the run
// starts nothing further; No takes it back (goOn) and gives false.
bool AskStopRun(Prompter& prompter, StopAsker asker, WindowLanguage language, bool requested,
                const std::function<void()>& goOn);
// The same on a run's own stop button; true at once once Yes was answered in the run's reads
// (StopInReads).
bool AskStopRun(RunContext& ctx, StopAsker asker, WindowLanguage language);
