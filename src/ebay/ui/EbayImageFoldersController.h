#pragma once

#include <QObject>

class EbayLog;
class QLineEdit;
class TForm5;

// The picture-folder tools of the images page: the folder list and its renaming to brand ids,
// the count and the copy of pictures into brand folders, and the folder pickers of the page.
// The copy holds the window's run lock while it runs, so no table starts and the window does not
// close under it.
class EbayImageFoldersController : public QObject {
    Q_OBJECT
public:
    explicit EbayImageFoldersController(TForm5& window);

    void SpeedButton39Click();  // picker of Edit76, then the list
    void SpeedButton27Click();  // the list again
    void SpeedButton40Click();  // all ticks inverted together
    void SpeedButton41Click();  // renaming
    void SpeedButton42Click();  // picker of Edit77, then the count
    void SpeedButton45Click();  // picker of Edit78
    void SpeedButton118Click(); // count
    void SpeedButton44Click();  // copy
    void SpeedButton117Click(); // stop of the copy
    void SpeedButton113Click(); // picker of Edit104

    // Fills TntCheckListBox6 with the sub-folders of a folder (the program folder when blank).
    void ListImageSubfolders(const QString& folder);

private:
    bool chooseFolder(QLineEdit* edit, const QString& title);
    void saveAndOpenLog(const EbayLog& log, const char* fileName);
    TForm5& m_w;
};
