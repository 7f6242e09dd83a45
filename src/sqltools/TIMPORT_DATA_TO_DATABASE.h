#pragma once

#include "sqltools/SqlScriptRestore.h"

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>

// Data module of the SQL import: the connection to the target database and the restore of
// script files on it. The connection stays open from a successful connect to the next attempt.
class TIMPORT_DATA_TO_DATABASE : public QObject {
    Q_OBJECT
public:
    explicit TIMPORT_DATA_TO_DATABASE(QObject* parent = nullptr);
    ~TIMPORT_DATA_TO_DATABASE() override;

    // The provider names in the order of the provider components.
    static QStringList providerNames();

    // What the connection page gives; blank values (after trimming) are left unset.
    struct ConnectParams {
        QString provider;
        QString server;
        QString port; // a number other than 0, else the driver's default port
        QString database;
        QString username;
        QString password;
    };
    // Closes the connection, configures it anew and opens it. False with the driver's message
    // (never the password) when the provider is unknown here or the database refuses.
    bool connectTo(const ConnectParams& params, QString* error = nullptr);
    void disconnect();
    bool isConnected() const;
    QSqlDatabase connection() const;

    SqlRestoreResult restore(const QString& path, const SqlRestoreCallbacks& callbacks);

    // Empty when path names an existing file, else why a SQLite database there is not opened:
    // the drivers would create a missing file, and a mistyped path would connect to an empty
    // database.
    static QString sqliteFileNotFound(const QString& path);

private:
    QString m_name;
};
