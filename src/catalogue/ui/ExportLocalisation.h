#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CatalogueDataSet;
class CatalogueSession;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QWidget;

// The export language and country: where their ids come from (the kept settings or the
// catalogue's user settings), their names on the settings and export pages, and the font
// character set that follows from the language's code page. The ids and the code page are the
// process-wide values; every query runs through the data module's shared data set and is left
// to the caller's failure guard.
class ExportLocalisation {
public:
    struct Controls {
        QLineEdit* Edit20 = nullptr;            // language name, settings page
        QLineEdit* Edit21 = nullptr;            // country name, settings page
        QLabel* Label4 = nullptr;               // language name, export page
        QLabel* Label5 = nullptr;               // country name, export page
        QAbstractButton* CheckBox170 = nullptr; // keep the ids of the settings file
    };

    ExportLocalisation(CatalogueSession& session, CatalogueDataSet& RIZNE, const Controls& controls);

    // Windows whose catalogue-text controls take the font character set, in the order they are
    // set: the main window first, then the SQL editor, the country and the language chooser.
    void setFontWindows(const QList<QWidget*>& windows) { m_fontWindows = windows; }

    void LoadExportLocalisation();
    void ApplyExportLanguage();
    void ShowExportLocalisation();

    const Controls& controls() const { return m_c; }

    // The character set of a code page as the catalogue stores it; an unknown one keeps previous.
    static int fontCharsetFor(const QString& codePage, int previous);
    // Controls of a window that show catalogue texts, by objectName.
    static QStringList fontControlNames(const QString& windowName);
    // The dynamic property that carries a control's font character set.
    static const char* const CharsetProperty;

    // Query texts, shared with the choosers.
    static QString languageNameSql(int languageId);
    static QString countryNameSql(int languageId, int countryId);
    static QString codePageSql(int languageId);
    static QString userSettingsSql();

private:
    bool kept() const;
    // Runs the text on RIZNE; true with the first row's fields read when a row came back.
    bool firstRow(const QString& sql, QStringList* fields);
    void takeUserSettings();
    void applyFonts();

    CatalogueDataSet& m_rizne;
    Controls m_c;
    CatalogueSession& m_session;
    QList<QWidget*> m_fontWindows;
};
