#pragma once

#include <QHash>
#include <QSet>
#include <QString>

class CatalogueSession;
class IniFile;
class QWidget;

// Moves the values of the settings file into the controls of the main window at start and
// back at close, driven by the one key table. Controls are found by objectName; a key whose
// control is missing is skipped with a warning.
class SettingsBinder {
public:
    // catalogue: where the connection string, the readers and the kept export language and country
    // go and come from; none for a page on its own.
    explicit SettingsBinder(QWidget& window, CatalogueSession* catalogue = nullptr);

    // A page on its own (tests, previews): its kept options at their first-start values; the keys
    // of other pages are passed over quietly.
    static void showFirstStart(QWidget& page);

    // Catalogue connection, converter path, kept export language and country, then every page
    // option with its couplings; also sets the session's connection string and ids.
    void load(const IniFile& ini);
    // Converter path, kept export language and country, every page option.
    void save(IniFile& ini) const;

    // The one control of that name in the window; nullptr (with a warning) when there is none.
    QWidget* control(const QString& name) const;

private:
    void index() const;
    QWidget& m_window;
    CatalogueSession* m_catalogue;
    mutable QHash<QString, QWidget*> m_byName;
    mutable QSet<QString> m_duplicates;
    bool m_quiet = false;
};
