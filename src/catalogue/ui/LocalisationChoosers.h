#pragma once

#include "platform/WindowLanguage.h"

#include <QByteArray>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class ExportLocalisation;
class QListWidget;
class QWidget;
class TForm1;
class TForm6;
class MainWindowFrame;
class TTECDOC;

// The export-country chooser TForm1 and the export-language chooser TForm6, opened from the
// localisation block of the export page: their lists from the catalogue, the choice, the list
// dumps "ListCountry.csv" and "ListLanguage.csv", and the main window disabled while one is shown.
class LocalisationChoosers : public QObject {
    Q_OBJECT
public:
    LocalisationChoosers(MainWindowFrame& form7, TForm1& form1, TForm6& form6, TTECDOC& tecdoc,
                         ExportLocalisation& localisation);

    void SpeedButton17Click();      // TForm7: open the country chooser
    void SpeedButton347Click();     // TForm7: open the language chooser
    void Label2Click();             // TForm7: how the catalogue's own language is changed
    void Form1SpeedButton1Click();  // take the country
    void Form6SpeedButton1Click();  // take the language
    void Form1SpeedButton11Click(); // dump "ListCountry.csv"
    void Form6SpeedButton11Click(); // dump "ListLanguage.csv"

    // Query texts, ids in decimal.
    static QString countryGroupsSql(int languageId);
    static QString countriesSql(int languageId);
    static QString languagesSql(int languageId);

    // The dump bytes of the choosers' lists: 8-bit text, CR LF after every line.
    static QByteArray countryDumpBytes(const QListWidget& countries, const QListWidget& groups);
    static QByteArray languageDumpBytes(const QListWidget& languages);

    // The catalogue id an item of the choosers carries.
    static constexpr int IdRole = 0x0100 + 1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowLanguage lang() const;
    // False (with the message shown) while an export runs or without a catalogue connection.
    bool mayOpen(const QString& runningRussian, const QString& runningEnglish);
    void fillCountries(QListWidget* list, const QString& sql);
    // The first field of the first (or last) row as 8-bit text; false when no row came back.
    bool lookUp(const QString& sql, bool lastRow, QString* text);
    bool dump(const QByteArray& bytes, const QString& fileName);
    void reportFailure(const QString& what);

    MainWindowFrame& m_form7;
    QPointer<QLabel> m_label2;
    TForm1& m_form1;
    TForm6& m_form6;
    TTECDOC& m_tecdoc;
    ExportLocalisation& m_localisation;
};

// A new export language empties the 46 selection check-lists of the main window: their item
// texts were in the old language. Returns how many lists it found.
int ClearSelectionLists(QWidget& mainWindow);
