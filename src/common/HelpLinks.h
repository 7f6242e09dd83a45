#pragma once

#include "platform/WindowLanguage.h"

#include <QString>
#include <QStringList>

class Opener;
class Prompter;

// The help links of the main window. Every address on the maker's site is built from one base
// address: the setting SITEADDRESS of section SETHELP in the settings file, DefaultSiteAddress
// when the file does not give one.
class HelpLinks {
public:
    static constexpr const char* DefaultSiteAddress = "https://tarvelo.example/";

    explicit HelpLinks(const QString& siteAddress = configuredSiteAddress());
    // The site address the settings file gives, else the default.
    static QString configuredSiteAddress();

    // The base address, always with a final '/'.
    QString siteAddress() const { return m_site; }

    // Address a control opens; empty for a control that opens nothing. Label29 (the image
    // converter's site) is listed, but openLink() asks before opening it.
    QString urlFor(const QString& controlName) const;
    // The controls that open an address, in the order of the main window's links.
    static QStringList controls();

    // Opens the address of a control through the opener; false for an unknown control or when
    // the operator declines the image converter's site.
    bool openLink(const QString& controlName, Opener& opener, Prompter& prompter,
                  WindowLanguage language = WindowLanguage::English) const;

    QString historyUrl() const;     // what Label78 opens before showing the download button
    QString programFileUrl() const; // what the self-update downloads

private:
    QString m_site;
};
