#pragma once

#include <QObject>

class QAction;
class TForm7;

// The main window's hidden action CREATEFORKALDUROS (Ctrl+F12): the SQL dump of six catalogue
// tables into the export folder, logged in the export log of the Export tab.
class CatalogueSqlDumpAction : public QObject {
    Q_OBJECT
public:
    explicit CatalogueSqlDumpAction(TForm7& window);

    void CREATEFORKALDUROSExecute();

    QAction* CREATEFORKALDUROS;

private:
    TForm7& m_w;
};
