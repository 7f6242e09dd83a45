#pragma once

#include <QList>
#include <QString>

// The eBay window's settings file "SetForEbay.ini" in the program folder and the one table of
// keys that binds it to the window's controls. The window reads the sections each time it opens
// and writes them back each time it closes; the "CheckOfList_" sections are written and read only
// by the save and restore buttons of the selection lists.
namespace EbaySettingsKeys {

inline const char* const FileName = "SetForEbay.ini";

// How a control's value is stored.
enum class Kind {
    Checked,     // check box (or a lone radio button): "1" / "0", any other integer than 0 reads true
    RadioPair,   // "1" while the first of two radio buttons is on; read off, the partner is switched on
    RadioIndex,  // three radio buttons as 0, 1, 2; another value leaves them as they are
    Text,        // an edit, or the text of an editable drop-down
    QuotedText,  // the same written between double quotes, so leading and trailing blanks survive
    Index,       // item index of a drop-down list; outside the list chooses nothing
    Tag,         // an integer kept in the Tag of a drop-down (the window's language and region ids)
    PriceLists,  // "CountList", "Item#<i>" and "CheckItem#<i>" from 0: the ticked list of workbooks
    TitleTokens, // count and items from 0; a token is kept only while its box is ticked
    Names,       // count and items from 0
    ValueRows,   // count with the title row and names from 1: an additional-row editor
};

// Which step of the window's opening reads a key: the localisation first, then the options the
// lists need, then (after the reference workbooks are loaded) all the rest.
enum class Step { Localisation = 1, ListOptions = 2, Remaining = 3 };

struct Key {
    const char* section;
    const char* key;     // lists: the count key
    const char* control; // objectName in the eBay window
    Kind kind;
    const char* defaultValue;      // as stored; Tag keys: nullptr, their default is the program's id
    const char* partner = nullptr; // RadioPair: the second button; RadioIndex: the second; lists: item key prefix
    const char* third = nullptr;   // RadioIndex: the third button

    QString sectionName() const { return QString::fromLatin1(section); }
    QString keyName() const { return QString::fromLatin1(key); }
    QString controlName() const { return QString::fromLatin1(control); }
    QString defaultText() const { return QString::fromUtf8(defaultValue ? defaultValue : ""); }
    Step step() const;
};

// Every key of the fourteen sections, in the order the opening reads them and the closing writes
// them.
const QList<Key>& all();
// The key of a control; nullptr when the settings do not keep it.
const Key* forControl(const QString& control);

// Saved default selections of the four selection lists.
struct SelectionSection {
    const char* list;    // TntCheckListBox1 ...
    const char* section; // "CheckOfList_TableBrandOfCars" ...
    bool byId;           // keyed by the item's catalogue id; else by its position from 0
};
const QList<SelectionSection>& selectionSections();
const SelectionSection* selectionSection(const QString& list);

} // namespace EbaySettingsKeys

// The title tokens of the parts page: the name listed in ListBox1, the box that puts it in the
// list and the edit whose text precedes its value in a title ("YOURTEXT" has none; its value is
// the text of Edit75).
struct EbayTitleToken {
    const char* token;
    const char* box;
    const char* prefix;
};
namespace EbayTitleTokens {
const QList<EbayTitleToken>& all();
} // namespace EbayTitleTokens
