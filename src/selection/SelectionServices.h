#pragma once

#include "platform/WindowLanguage.h"

#include <functional>

class CatalogueDataSet;
class Opener;
class Prompter;

// What the selection lists need of the rest of the program, read when a handler runs: the
// catalogue data module's shared data set and connection state, the export language and
// country, the window language, the prompts and the desktop opener.
struct SelectionServices {
    Prompter* prompter = nullptr;
    Opener* opener = nullptr;
    // The shared data set (RIZNE); its connection string also opens the generic-article loaders'
    // own connections.
    CatalogueDataSet* dataSet = nullptr;
    std::function<bool()> connected;
    std::function<int()> exportLanguageId;
    std::function<int()> exportCountryId;
    std::function<WindowLanguage()> windowLanguage;
};
