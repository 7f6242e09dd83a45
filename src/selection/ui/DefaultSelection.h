#pragma once

#include "platform/WindowLanguage.h"

#include <QString>

class QListWidget;
class Prompter;

// Saved default selections: the indices of a list's ticked items in a section of the settings
// file ("SetAdminDorventa.ini" in the program folder), one key per ticked index with the value 1.

// Replaces the section with the current ticks after the operator's Yes; a list without ticks
// leaves no section. An empty list only gets "The list is empty !". A settings file that cannot
// be written gives "Unable to write to <path>" and stays as it was.
void SaveDefaultSelection(QListWidget& list, const QString& section, Prompter& prompter, WindowLanguage lang);

// Ticks the items whose index the section marks (a whole number other than 0), after the
// operator's Yes; never unticks. A missing file or section ticks nothing, silently.
void RestoreDefaultSelection(QListWidget& list, const QString& section, Prompter& prompter, WindowLanguage lang);

namespace DefaultSelection {
QString settingsFilePath();
} // namespace DefaultSelection
