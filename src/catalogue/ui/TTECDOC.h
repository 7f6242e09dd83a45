#pragma once

#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueSession.h"

#include <QObject>
#include <QPointer>

#include <memory>

class ConnectionSetup;
class ExportLocalisation;
class LocalisationChoosers;
class TForm1;
class TForm6;
class MainWindowFrame;

// The catalogue data module. RIZNE is the catalogue data set of the whole program: its
// connection string is the one every catalogue query opens, and its queries serve the start,
// the language and country look-ups and the selection lists. DOD_RIZNE and R1..R3 only receive
// the connection string.
class TTECDOC : public QObject {
    Q_OBJECT
public:
    explicit TTECDOC(QObject* parent = nullptr);
    ~TTECDOC() override;

    CatalogueDataSet RIZNE;
    CatalogueDataSet DOD_RIZNE;
    CatalogueDataSet R1;
    CatalogueDataSet R2;
    CatalogueDataSet R3;
    // The catalogue session every exporter of a run works through: RIZNE and one connection.
    CatalogueSession session{RIZNE};

    // Connects at start with the connection string the main window read from the settings, and
    // wires the settings page and the language and country choosers. A string that fails leaves
    // the program silently not connected.
    void DataModuleCreate(MainWindowFrame& form7, TForm1& form1, TForm6& form6, QWidget& form2);

    // Closes the five data sets and gives them the string (with its stored password merged back).
    void setConnectionString(const QString& connectionString);

    ExportLocalisation& localisation() const { return *m_localisation; }
    ConnectionSetup& connectionSetup() const { return *m_setup; }
    // After a successful connection: passwords of the settings file go to the owner-only file.
    static void movePasswordsOutOfSettings();
    LocalisationChoosers& choosers() const { return *m_choosers; }

private:
    std::unique_ptr<ExportLocalisation> m_localisation;
    std::unique_ptr<ConnectionSetup> m_setup;
    std::unique_ptr<LocalisationChoosers> m_choosers;
    MainWindowFrame* m_form7 = nullptr;
};
