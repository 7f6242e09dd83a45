#pragma once

#include <QObject>

class CsvImportPage;
class MainWindowFrame;
class TickedFileRun;
struct TickedRunMember;

// The CSV page's file side and its tools: folder pickers, listing, toggle, the correction, the
// conversion to workbooks, the CSV to SQL scripts and the archive batch. A child of the main
// window; every run stays on the window thread.
class CsvToolsController : public QObject {
    Q_OBJECT
public:
    explicit CsvToolsController(MainWindowFrame& window);
    ~CsvToolsController() override;

    void SpeedButton24Click(); // input folder
    void SpeedButton28Click(); // output folder
    void SpeedButton25Click(); // list the input folder
    void SpeedButton26Click(); // tick or untick all
    void SpeedButton29Click(); // correction
    void SpeedButton30Click();
    void SpeedButton162Click(); // conversion to workbooks
    void SpeedButton161Click();
    void SpeedButton27Click(); // SQL scripts
    void SpeedButton31Click();
    void SpeedButton111Click(); // archive batch

private:
    void chooseFolder(class QLineEdit* edit);
    TickedRunMember correctionMember();
    TickedRunMember workbookMember();
    TickedRunMember sqlMember();

    MainWindowFrame& m_w;
    CsvImportPage& m_page;
    TickedFileRun* m_run;
};
