/*
 * Keeps the ticks of a list in the settings file by item position and puts them back on request.
 * Saving and restoring take the same path: an empty list ends the call with a message, a No ends
 * it silently, and the settings file is touched only after a Yes. Item texts and ids are not
 * stored, so a saved section fits a list only while that list holds the same items in the same
 * order.
 */
#include "selection/ui/DefaultSelection.h"

#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "selection/ui/SelectionList.h"

#include <QListWidget>

namespace DefaultSelection {
QString settingsFilePath() {
    return ProgramFolder::file(QString::fromLatin1(ProgramFolder::SettingsFileName));
}
} // namespace DefaultSelection

static bool refuseEmpty(const QListWidget& list, Prompter& prompter, WindowLanguage lang) {
    if (SelectionList::count(&list) > 0)
        return false;
    prompter.message(pickText(lang, QStringLiteral("Список пустой !"), QStringLiteral("The list is empty !")));
    return true;
}

void SaveDefaultSelection(QListWidget& list, const QString& section, Prompter& prompter, WindowLanguage lang) {
    if (refuseEmpty(list, prompter, lang))
        return;
    if (!prompter.askYesNo(
            pickText(lang, QStringLiteral("Записать выбранные позиции списка как пример по умолчанию ?"),
                     QStringLiteral("Save the selected positions in the list as an example of the default ?"))))
        return;
    IniFile ini(DefaultSelection::settingsFilePath());
    ini.load();
    const bool hadSection = ini.hasSection(section);
    // Erased before the loop, which writes ticked positions only: with 0, 2 and 5 saved and just
    // item 2 ticked now, the keys 0 and 5 would otherwise stay.
    ini.eraseSection(section);
    int written = 0;
    for (int i = 0; i < SelectionList::count(&list); ++i)
        if (SelectionList::isTicked(&list, i)) {
            ini.writeBool(section, QString::number(i), true);
            ++written;
        }
    // If the section existed and nothing is ticked now, the code goes on to save, because the
    // erasure itself has to reach the file.
    if (!hadSection && written == 0)
        return; // nothing to erase, nothing to write
    if (!ini.save())
        prompter.message(QStringLiteral("Unable to write to %1").arg(ini.path()), Prompter::Kind::Error);
}

void RestoreDefaultSelection(QListWidget& list, const QString& section, Prompter& prompter, WindowLanguage lang) {
    if (refuseEmpty(list, prompter, lang))
        return;
    if (!prompter.askYesNo(pickText(
            lang,
            QStringLiteral("Открыть пример по умолчанию указаний выбранных позиций ?\rУчтите, если был изменен язык "
                           "экспорта или регион экспорта, выбранные позиции могут отличатся от оригинала !"),
            QStringLiteral(
                "Specify selected positions according to an example of default ?\rNote, if you have changed "
                "the language of exports or region exports, selected items may differ from the original !"))))
        return;
    IniFile ini(DefaultSelection::settingsFilePath());
    if (!ini.load())
        return;
    // The loop runs over the list, not over the keys, so a saved position past the last item is
    // never looked up.
    for (int i = 0; i < SelectionList::count(&list); ++i)
        if (ini.readBool(section, QString::number(i), false))
            SelectionList::setTicked(&list, i, true);
}
