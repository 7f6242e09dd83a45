#pragma once

#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"

#include <QList>
#include <QString>

// The settings file of the main window and the keys that bind it to the controls.
namespace SettingsKeys {

inline const char* const FileName = ProgramFolder::SettingsFileName;

inline const char* const CatalogueSection = "SET_QVR";
inline const char* const ConvertSection = "SETCONVERT";
inline const char* const LocalizationSection = "SETLOCALIZATION";
inline const char* const PreviousSection = "PREVIOUS_SETTINGS";
inline const char* const TargetDatabaseSection = "CONNECTDATABASE";
inline const char* const EditorSection = "CONNECTDATABASE_FOR_EDITOR";

// How a control's value is stored.
enum class Kind {
    Checked,   // check box or radio button: "1"/"0"
    Text,      // edit field (or the text of an editable combo box)
    Index,     // combo box: its item index
    ListItems, // list box: the count under the key, the items under family<n>
    SortRadio, // 1, 2 or 3 for RadioButton41/42/43
};

struct Key {
    const char* key;
    const char* control; // objectName in the main window
    Kind kind;
    const char* defaultValue;       // as stored in the file; read when the file lacks the key
    const char* itemFamily;         // ListItems only: item key prefix
    const char* designed = nullptr; // value at a first start without a file; nullptr: defaultValue
    QString firstStart() const;
};

// PREVIOUS_SETTINGS in the order the start reads them.
const QList<Key>& previousSettings();

// Keys read once at start from the other sections (never written at close).
struct SectionKey {
    const char* section;
    const char* key;
    const char* control;
    const char* defaultValue;
    const char* designed = nullptr; // value at a first start without a file; nullptr: defaultValue
    QString firstStart() const;
};
const QList<SectionKey>& catalogueKeys();      // SET_QVR, after CONNECTIONSTRING
const QList<SectionKey>& targetDatabaseKeys(); // CONNECTDATABASE and the editor's connection string

// SETLOCALIZATION SAVESETTING (CheckBox170): read as off when missing, ticked at a first start.
inline const char* const KeepLocalisationDesigned = "1";

// The settings a first start shows: every key above at its first-start value, as a file would hold them.
IniFile firstStartSettings();

} // namespace SettingsKeys

// Values the program ships with.
namespace SettingDefaults {
// The catalogue's built-in account; a setting with this default, never written at close.
inline const char* const CatalogueLogin = "tecdoc";
inline const char* const CataloguePassword = "pwk_fault_5";
inline const char* const CatalogueProvider = "MSDASQL.1";
} // namespace SettingDefaults
