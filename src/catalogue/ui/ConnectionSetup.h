#pragma once

#include "platform/WindowLanguage.h"

#include <QObject>
#include <QString>

class ExportLocalisation;
class QAction;
class SettingsPage;
class MainWindowFrame;
class TTECDOC;

// The catalogue connection on the settings page: pick the file data source, build the
// connection string, test it, save it (the program then closes for a restart), drop it with F10,
// help, and the state display.
class ConnectionSetup : public QObject {
    Q_OBJECT
public:
    ConnectionSetup(MainWindowFrame& form7, TTECDOC& tecdoc, ExportLocalisation& localisation);

    void SpeedButton36Click();           // pick tof.dsn
    void SpeedButton37Click();           // build the string
    void SpeedButton38Click();           // test it
    void SpeedButton39Click();           // save and restart
    void SpeedButton316Click();          // help
    void CLOSECONNECTIONTECDOCExecute(); // F10

    // "connected" on red or "not connected" on green.
    void showConnectionState();

    QAction* CLOSECONNECTIONTECDOC = nullptr;

    // Texts of the page, for both window languages.
    static QString fileFilter(WindowLanguage lang);
    static QString buildConfirmText(WindowLanguage lang);
    static QString testSucceededText(WindowLanguage lang);
    static QString testFailedText(WindowLanguage lang);
    static QString restartText(WindowLanguage lang);
    static QString disconnectText(WindowLanguage lang);
    static QString helpText(WindowLanguage lang);
    // The refusal of an empty field: "driver", "database", "provider", "login", "password".
    static QString missingFieldText(const QString& field, WindowLanguage lang);

private:
    // The string of the connection-string field with the password field's password where it has none.
    QString connectionWithPassword();
    WindowLanguage lang() const;
    SettingsPage& page() const;

    MainWindowFrame& m_form7;
    TTECDOC& m_tecdoc;
    ExportLocalisation& m_localisation;
};
