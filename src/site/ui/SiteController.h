#pragma once

#include "site/SiteOptions.h"

#include <QObject>
#include <QString>

class MainWindowFrame;
class QListWidget;
class QLineEdit;
class QToolButton;
class SiteCreatorPage;
class TForm3;

// The site page's choices as the build takes them: one line per control.
SiteOptions readSiteOptions(const SiteCreatorPage& p);

// The buttons of the site settings page: the build (shown in the run window TForm3), the home
// page, the pickers, the style-sheet, script and picture-folder lists, the jumps to the export
// pages and the help picture. A child of the main window; everything runs on the window thread.
class SiteController : public QObject {
    Q_OBJECT
public:
    // helpUrl: the page of the maker's site that describes the site generator (Image5).
    SiteController(MainWindowFrame& frame, TForm3& form3, const QString& helpUrl = {});

    void SpeedButton243Click(); // create the site
    void SpeedButton176Click(); // write and open the home page
    void SpeedButton181Click(); // logo folder
    void SpeedButton244Click(); // site folder
    void SpeedButton242Click(); // icon
    void SpeedButton179Click(); // default picture
    void SpeedButton317Click(); // TYP_ID list
    void SpeedButton318Click(); // ART_ID list
    void SpeedButton224Click(); // picture folders: add the selected folder
    void SpeedButton315Click(); // add every folder below the selected one
    void SpeedButton222Click(); // remove the selected folder
    void SpeedButton314Click(); // clear
    void Label152Click();
    void Label154Click();
    void Label155Click();
    void Image5Click();

    // The folder list shows the path from its root down to this folder, then its sub-folders.
    void showDirectory(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct AssetList;
    void wireAssetList(QListWidget* list, QLineEdit* edit, QToolButton* pick, QToolButton* add, QToolButton* remove,
                       QToolButton* open, bool css);
    bool connectedOrSettings();
    // Another long run holds the program: says which.
    void refuseStart();
    bool startAllowed();
    void chooseFile(QLineEdit* edit, const QString& filter, bool clearFolder);
    void chooseFolder(QLineEdit* edit);
    bool listHolds(const QString& path) const;
    void showExportItem(int item);

    MainWindowFrame& m_frame;
    SiteCreatorPage& m_page;
    TForm3& m_form3;
    QString m_helpUrl;
    QString m_lastFolder;
};
