#pragma once

#include <QString>

#include <memory>
#include <vector>

class OdbcConnection;
class QSqlDatabase;

// One open connection to the catalogue, under a connection name of its own, closed and removed
// when the object goes. Qt's ODBC plugin opens it, and its ODBC handle is the one the streaming
// reader runs on, so the Qt data set and the reader share one connection. On the SQLite
// catalogue every SQL text passes through the dialect rewrite, LIKE is case-sensitive, as on the
// catalogue's own engine, and results stream (StepAPI) instead of being loaded whole.
class CatalogueConnection {
public:
    // Opens the connection; throws CatalogueError with the driver's message when it cannot.
    explicit CatalogueConnection(const QString& connectionString);
    ~CatalogueConnection();
    CatalogueConnection(const CatalogueConnection&) = delete;
    CatalogueConnection& operator=(const CatalogueConnection&) = delete;

    QString connectionName() const { return m_name; }
    QSqlDatabase database() const;
    bool isSqlite() const { return m_sqlite; }
    // The text as this connection's engine must get it.
    QString sqlFor(const QString& sql) const;

    // The handle shared with the Qt data set.
    OdbcConnection& odbc() const { return *m_odbc; }
    // A connection on which owner can open a result without making the driver load another
    // open result whole: this one when it is free or its driver keeps several results open, else
    // a side connection on the same catalogue, opened once and kept for the next time.
    OdbcConnection& freeOdbc(const void* owner);
    // A new connection of its own on the same catalogue, for a reader on another thread. May be
    // called from any thread.
    std::unique_ptr<OdbcConnection> openReaderConnection() const;
    // SQLite's page cache of every connection of this one (this, its side and its readers' own),
    // in KiB; 0 leaves the engine's default. Set before readers start.
    void setPageCacheKiB(int kib);
    int pageCacheKiB() const { return m_pageCacheKiB; }

private:
    void setUp(OdbcConnection& c) const;
    void applyPageCache(OdbcConnection& c) const;

    QString m_name;
    QString m_odbcString;
    QString m_password;
    bool m_sqlite = false;
    bool m_interruptible = true; // the driver manager lets a call be cancelled from another thread
    int m_pageCacheKiB = 0;
    std::unique_ptr<OdbcConnection> m_odbc;
    std::vector<std::unique_ptr<OdbcConnection>> m_side;
};
