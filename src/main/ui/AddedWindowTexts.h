#pragma once

#include "main/ui/WindowTexts.h"

// Texts this program adds to the main window beyond the designed table (group titles, the
// captions of run buttons, the tool tips of the list tools): each has a Russian and an English
// text and follows the window language like the designed ones.
const QList<WindowTextRow>& addedWindowTextRows();
