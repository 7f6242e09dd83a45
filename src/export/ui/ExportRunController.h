#pragma once

#include "export/engine/ExportRun.h"
#include "run/IdRangeLoader.h"

#include <QObject>

#include <optional>
#include <vector>

class QLineEdit;
class QListWidgetItem;
struct RunState;
class MainWindowFrame;

// The options of a run, read from the window once at its start (the controls are locked
// meanwhile): the run's own and every table's, which each option page fills.
ExportRunOptions readExportRunOptions(const MainWindowFrame& w);

// The Export tab's buttons and the small controls around the run: start and stop, the export
// folder, the diagnostics log, the list-separator help, the table-list coupling and the id-list
// buttons of the filter page. A child of the main window; everything runs on the window thread.
class ExportRunController : public QObject {
    Q_OBJECT
public:
    // state: the application's look and id filters, handed to every run; entries: the tables of
    // the run in their order.
    ExportRunController(MainWindowFrame& window, RunState& state, std::vector<ExportRunEntry> entries);

    void SpeedButton3Click();   // start
    void SpeedButton2Click();   // stop
    void SpeedButton4Click();   // export folder
    void SpeedButton138Click(); // diagnostics log
    void SpeedButton34Click();  // list-separator help
    void SpeedButton319Click(); // vehicle-type id list
    void SpeedButton322Click(); // article id list
    void Label157Click();
    void Label159Click();
    void CheckListBox1ClickCheck(QListWidgetItem* item);

    // The run calls these exporters instead (tests).
    void setEntries(std::vector<ExportRunEntry> entries) { m_entries = std::move(entries); }
    // The range loaders' query; by default on the catalogue session's data set.
    void setRangeQuery(FirstFieldQuery query) { m_rangeQuery = std::move(query); }

    // Where the list-separator help points.
    static QString listSeparatorPictureUrl();

private:
    void chooseIdList(QLineEdit* edit);
    void showTableItem(int item);

    MainWindowFrame& m_w;
    RunState& m_state;
    std::vector<ExportRunEntry> m_entries;
    FirstFieldQuery m_rangeQuery;
    bool m_coupling = false;
};
