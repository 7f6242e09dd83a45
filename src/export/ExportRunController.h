#pragma once

#include "export/ExportRun.h"
#include "export/IdRangeLoader.h"

#include <QObject>

#include <optional>
#include <vector>

class CatalogueSession;
class QLineEdit;
class QListWidgetItem;
struct RunState;
class TForm7;

// The options of a run, read from the window once at its start (the controls are locked
// meanwhile).
ExportRunOptions readExportRunOptions(const TForm7& w);

// The Export tab's buttons and the small controls around the run: start and stop, the export
// folder, the diagnostics log, the list-separator help, the table-list coupling and the id-list
// buttons of the filter page. A child of the main window; everything runs on the window thread.
class ExportRunController : public QObject {
    Q_OBJECT
public:
    // state: the application's look and id filters, handed to every run.
    ExportRunController(TForm7& window, RunState& state);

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

    // The run calls these exporters instead of the built ones (tests).
    void setEntries(std::vector<ExportRunEntry> entries) { m_entries = std::move(entries); }
    // The range loaders' query; by default one query on the catalogue connection per call.
    void setRangeQuery(FirstFieldQuery query) { m_rangeQuery = std::move(query); }
    // The program's catalogue session: the run reads through it (its data set and connection).
    void setCatalogue(CatalogueSession* session) { m_catalogue = session; }

    // Where the list-separator help points.
    static QString listSeparatorPictureUrl();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseIdList(QLineEdit* edit);
    void showTableItem(int item);

    TForm7& m_w;
    RunState& m_state;
    std::optional<std::vector<ExportRunEntry>> m_entries;
    FirstFieldQuery m_rangeQuery;
    CatalogueSession* m_catalogue = nullptr;
    bool m_coupling = false;
};
