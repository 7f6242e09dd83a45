#pragma once

#include <QObject>

class QAction;
class MainWindowFrame;

// The main window's hidden action CREATEFORKALDUROS (Ctrl+F12): the SQL dump of six catalogue
// tables into the export folder, logged in the export log of the Export tab.
class CatalogueSqlDumpAction : public QObject {
    Q_OBJECT
public:
    explicit CatalogueSqlDumpAction(MainWindowFrame& window);

    void CREATEFORKALDUROSExecute();

    QAction* CREATEFORKALDUROS;

private:
    MainWindowFrame& m_w;
};
