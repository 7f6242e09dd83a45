#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The choices of the site settings page, copied once when a build starts (the main window is
// disabled for the whole build, so they cannot change meanwhile). Texts are raw control values:
// the rules that trim or test them live with the code that uses them.

// One item of a selection check-list: its text, its catalogue id and its tick.
struct SiteListItem {
    QString text;
    qint64 id = 0;
    bool ticked = false;
};

enum class SiteCarKind { All, Passenger, Commercial };

// The four kinds of pages, in the order the assets are copied.
enum class SitePageKind { Home = 0, Models = 1, Types = 2, Parts = 3 };
constexpr int SitePageKindCount = 4;

// What every page of one kind shares: its name, style sheets, scripts and keywords.
struct SitePageKindOptions {
    QString namePage;     // "Name of page": title and description when not blank
    QStringList css;      // full paths, in list order
    QStringList js;       // full paths, in list order
    bool keywords = false; // "create keywords"
    bool keywordsFromList = false;
    bool keywordsOwnText = false;
    QString keywordsText; // the own text, as typed
};

struct SiteOptions {
    // BUILD SITE
    QString siteFolder;   // TntEdit20
    QString homePageName; // Edit76
    QString language;     // ComboBox11 text
    QString charset;      // ComboBox12 text
    QString iconPath;     // Edit59
    QString backToBrand;  // Edit51
    QString backToModel;  // Edit56
    QString backToType;   // Edit58
    QString upToTree;     // Edit67
    SitePageKindOptions kinds[SitePageKindCount];

    // The three selection lists, in list order.
    QList<SiteListItem> carBrands;  // TntCheckListBox35, id = MFA_ID
    QList<SiteListItem> partBrands; // TntCheckListBox36, id = SUP_ID
    QList<SiteListItem> groups;     // TntCheckListBox37, id = STR_ID
    SiteCarKind carKind = SiteCarKind::All;

    // The additional filter: the site's own id lists.
    bool onlyListedCars = false; // CheckBox131
    QString carListPath;         // Edit77
    bool onlyListedParts = false; // CheckBox132
    QString partListPath;         // Edit78

    // The home page
    bool oneColumn = true;   // RadioButton35
    QString columns;         // Edit44
    bool logos = false;      // CheckBox108
    QString logoFolder;      // Edit45
    QString logoExtension;   // Edit48

    // Model pages: the table headers
    QString modelHeader, modelFromHeader, modelToHeader; // TntEdit5, TntEdit6, TntEdit7

    // Type pages
    bool typeCc = true, typeHp = true, typeKw = true, typeBody = true, typeTechInfo = true; // CheckBox111-115
    QString typeHeader, typeFromHeader, typeToHeader, bodyHeader, techInfoHeader; // TntEdit11, 9, 8, 12, 17

    // Parts pages
    bool partEan = true;      // CheckBox120
    bool partTerms = true;    // CheckBox121
    bool partCriteria = true; // CheckBox122
    bool buyLink = true;      // CheckBox137
    bool pictures = true;     // CheckBox125
    int partOrder = 1;        // 1, 2 or 3 for RadioButton41-43; 0 when none is on
    QString codeHeader, brandHeader, nameHeader, eanHeader, termsHeader, infoHeader; // Edit60, 61, 62, 66, 64, 63

    // The buy link
    QString buyTarget;        // ComboBox7 text
    QString buyAddress;       // TntEdit10
    bool buyArtId = true;     // CheckBox140 with Edit72
    QString buyArtIdSeparator;
    bool buyBrand = false;    // CheckBox142 with Edit92
    QString buyBrandSeparator;
    bool buyCode = false;     // CheckBox143 with Edit69
    QString buyCodeSeparator;
    bool buyHex = false;      // CheckBox147 with Edit65
    QString buyHexSeparator;

    // Pictures of the parts
    QString defaultPicture;     // Edit57
    QString pictureExtension;   // Edit73
    QStringList pictureFolders; // ListBox12, in list order

    const SitePageKindOptions& kind(SitePageKind k) const { return kinds[int(k)]; }
    SitePageKindOptions& kind(SitePageKind k) { return kinds[int(k)]; }
};
