#pragma once

#include "platform/ProgramFolder.h"

#include <QByteArray>
#include <QString>

class IniFile;

// How multi-line cells (criteria, cross codes, supplier data, terms of use) are written: as plain
// "<label>[=>]<value>" lines, or turned into an operator's own fragment (HTML for a shop page).
// One set for criteria cells, one for cross-code cells; the look dialog keeps them in step with
// its controls, the exporters read them for every cell.
struct CellLookSettings {
    bool ownLook = false;                                        // RadioButton2 / RadioButton3
    QString nameValueText = QStringLiteral("</td><td>");         // Edit1 / Edit8: in place of "[=>]"
    QString lineFeedText = QStringLiteral("</td></tr><tr><td>"); // Edit2 / Edit5
    QString lineFeedCode;                                        // Edit9 / Edit6: used when the text above is blank
    QString startText = QStringLiteral("<table><tr><td>");       // Edit3 / Edit7
    QString endText = QStringLiteral("</td></tr></table>");      // Edit4 / Edit10

    bool operator==(const CellLookSettings&) const = default;

    // The cell as written: trimmed; in the own look with its marker, line feeds, start and end
    // replaced. Works on the 8-bit text, so a character code means a byte of the code page.
    QByteArray format(const QByteArray& ansiText) const;
    QString format(const QString& text) const;
};

class CellLook {
public:
    static constexpr const char* CriteriaSection = "DISPLAYTEXTDATA_CRITERIA";
    static constexpr const char* CrossSection = "DISPLAYTEXTDATA_CROSS";
    static constexpr const char* SettingsFileName = ProgramFolder::SettingsFileName;

    CellLookSettings criteria;
    CellLookSettings cross;

    bool operator==(const CellLook&) const = default;

    // Missing keys give the design defaults.
    void read(const IniFile& ini);
    // Texts go in double quotes so leading and trailing blanks survive; the character code does not.
    void write(IniFile& ini) const;

    // The settings file of the program folder.
    static CellLook load();
    bool save(QString* error = nullptr) const;

    // The look in force, read by the formatters for every cell; the look dialog updates it as the
    // operator edits.
    static const CellLook& current();
    static void setCurrent(const CellLook& look);
};

// Criteria, technical information, supplier data and terms of use.
QByteArray FormatCriteriaCell(const QByteArray& ansiText);
QString FormatCriteriaCell(const QString& text);
// Cross numbers.
QByteArray FormatCrossCodeCell(const QByteArray& ansiText);
QString FormatCrossCodeCell(const QString& text);
