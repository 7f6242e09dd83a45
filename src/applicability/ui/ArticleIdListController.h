#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <exception>

class AdditionalFilterPage;
class MainWindowFrame;

// The buttons of the article-id list builder (sub-tab 1 of the additional-filter page) and the
// two help buttons of its sub-tab 0. A child of the main window; everything runs on the window
// thread, pumping messages between rows.
class ArticleIdListController : public QObject {
    Q_OBJECT
public:
    explicit ArticleIdListController(MainWindowFrame& window);

    void SpeedButton327Click(); // price-list file
    void SpeedButton328Click(); // add it to the list
    void SpeedButton329Click(); // remove the selected path
    void ComboBox3DropDown();   // catalogue brands
    void SpeedButton331Click(); // unknown-brand scan
    void SpeedButton330Click(); // map the selected unknown brand
    void SpeedButton332Click(); // rebuild the map view
    void SpeedButton337Click(); // delete a map pair
    void SpeedButton339Click(); // output folder
    void SpeedButton336Click(); // create the files
    void SpeedButton338Click(); // stop request
    void SpeedButton335Click(); // save and open the log
    void SpeedButton320Click(); // help texts
    void SpeedButton321Click();
    void SpeedButton333Click();
    void SpeedButton334Click();

    static constexpr const char* ScanLogName = "LogOpenPriceList_UpdateBrands.txt";
    static constexpr const char* CreateLogName = "LogOpenPriceList_CreateList.txt";

private:
    QString text(const char* russian, const char* english) const;
    bool fillBrandList(bool quiet);
    void saveAndOpenLog(const QStringList& lines, const QString& name);
    void showFailure(const std::exception& e);

    MainWindowFrame& m_w;
    AdditionalFilterPage& m_page;
};
