#pragma once

#include "ebay/EbaySettingsKeys.h"

#include <QHash>
#include <QString>

class IniFile;
class QWidget;
struct EbayReferenceData;

// Moves "SetForEbay.ini" into the eBay window's controls at its opening, a step at a time, and
// back from them at its closing, driven by the one key table. Controls are found by objectName
// in the window; a key whose control is missing is skipped with a warning.
class EbaySettingsBinder {
public:
    // The values a missing language or region key gives: the program's export language and country.
    struct Defaults {
        int languageId = 0;
        int regionId = 0;
    };

    EbaySettingsBinder(QWidget& window, const EbayReferenceData& reference);

    void load(const IniFile& ini, EbaySettingsKeys::Step step, const Defaults& defaults);
    // Every key of the fourteen sections, in the order of the table.
    void save(IniFile& ini) const;

private:
    QWidget* control(const char* name) const;
    QWidget& m_window;
    const EbayReferenceData& m_reference;
    mutable QHash<QString, QWidget*> m_byName;
};
