#pragma once

#include "platform/ProgramFolder.h"

#include <QByteArray>
#include <QString>

class IniFile;

// How multi-line cells (criteria, cross codes, supplier data, terms of use) are written: as plain
// "<label>[=>]<value>" lines, or turned into an operator's own fragment (HTML for a shop page).
// One set for criteria cells, one for cross-code cells. The application owns one look: the look
// dialog keeps it in step with its controls, and the exporters of a run read it for every cell
// through their context, so an edit counts from the next cell written.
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

    // Criteria, technical information, supplier data and terms of use.
    QByteArray FormatCriteriaCell(const QByteArray& ansiText) const { return criteria.format(ansiText); }
    QString FormatCriteriaCell(const QString& text) const { return criteria.format(text); }
    // Cross numbers.
    QByteArray FormatCrossCodeCell(const QByteArray& ansiText) const { return cross.format(ansiText); }
    QString FormatCrossCodeCell(const QString& text) const { return cross.format(text); }
};
