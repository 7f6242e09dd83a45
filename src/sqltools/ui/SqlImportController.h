#pragma once

#include <QObject>
#include <QString>

#include <functional>

class CsvImportPage;
class GaugeThrottle;
class MainWindowFrame;
class TIMPORT_DATA_TO_DATABASE;
struct SqlStatementFailure;
struct SqlRestoreResult;

// The "Connecting to a database" tab of the CSV page: switching to it and back, the connection
// to the target database, the list of script files and the import run over the ticked ones.
// A child of the main window; the run stays on the window thread and lets it process events.
class SqlImportController : public QObject {
    Q_OBJECT
public:
    SqlImportController(MainWindowFrame& window, TIMPORT_DATA_TO_DATABASE& module);

    void SpeedButton53Click(); // to the connection tab
    void SpeedButton52Click(); // back
    void ComboBox2DropDown();
    void SpeedButton57Click(); // connect
    void SpeedButton55Click(); // list the scripts
    void SpeedButton54Click(); // tick or untick all
    void SpeedButton56Click(); // start
    void SpeedButton58Click(); // stop

    // Asks for the password at each connect, masked; an empty text when cancelled.
    std::function<QString(const QString& title, const QString& label)> askPassword;
    // The wait after the log's rotation (a second), so that the new log gets a time of its own.
    std::function<void(int ms)> pause;

private:
    QString text(const char* russian, const char* english) const;
    int onStatementError(const SqlStatementFailure& failure, bool logOn, bool sqlForm);
    void stepProgressBar(GaugeThrottle& bar);
    QString failureText(const QString& file, const SqlRestoreResult& r) const;

    MainWindowFrame& m_w;
    CsvImportPage& m_page;
    TIMPORT_DATA_TO_DATABASE& m_module;
    QString m_skipList; // ImportSkipList: "{xxxxxx}" keys of error kinds passed over this run
};
