#pragma once

#include "ebay/EbayHttp.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

class TForm5;

// The pages of the reference workbooks: choosing, opening and downloading the additional-columns
// and category workbooks, and the outside links of the two pages.
class EbayReferenceController : public QObject {
    Q_OBJECT
public:
    explicit EbayReferenceController(TForm5& window);

    void SpeedButton10Click(); // choose the additional-columns workbook
    void SpeedButton8Click();  // open it
    void SpeedButton9Click();  // download its sample
    void SpeedButton14Click(); // open the category workbook
    void SpeedButton15Click(); // download the category workbook
    void Label147Click();
    void Label148Click();

    // DownloadSampleFile: the file at sitePath on the maker's site into fileName of the program
    // folder, when it is a whole file of the kind (a workbook with at least columnsNeeded columns);
    // then runs after a complete download. The window is disabled meanwhile; closing it stops the
    // download. False after a failure or a stop, which has been told to the operator and written to
    // the window's log; the earlier file then stays as it was.
    bool DownloadSampleFile(const QString& sitePath, const QString& fileName, EbayHttp::FileKind kind,
                            int columnsNeeded, const std::function<void()>& then);
    bool downloading() const { return m_downloading; }
    // Ends the download under way (the window's close asks for it).
    void stopDownload() { m_stopDownload = true; }
    // Tests shorten the deadline of a download.
    void setDownloadDeadline(std::chrono::milliseconds d) { m_deadline = d; }

    // The outside pages the links open.
    static QString turboListerColumnsHelp();
    static QString csvFileHelp();
    static QString categoryTreePage();

private:
    // The overwrite question when the file is in the program folder already: false when declined.
    bool mayReplace(const QString& fileName);
    TForm5& m_w;
    std::chrono::milliseconds m_deadline{std::chrono::seconds(300)};
    bool m_downloading = false;
    bool m_stopDownload = false;
};
