#pragma once

#include <QObject>

class MainWindowFrame;
struct RunState;

// The buttons of the separate-pictures tab of the "ExportImages" page: load an ART_ID file into
// ListBox10, clear it, export the listed articles' pictures and stop. A child of the main window;
// everything runs on the window thread.
class ListImagesController : public QObject {
    Q_OBJECT
public:
    ListImagesController(MainWindowFrame& window, RunState& state);

    void SpeedButton173Click(); // load a list
    void SpeedButton214Click(); // clear the list
    void SpeedButton215Click(); // export
    void SpeedButton216Click(); // stop

private:
    MainWindowFrame& m_w;
    RunState& m_state;
};
