#pragma once

#include <QString>

#include <memory>

// One ODBC connection handle as the streaming reader uses it: either borrowed from Qt's ODBC
// plugin (the connection the Qt data set opened) or opened here for a reader thread. What the
// reader must know of the driver is asked once: the text encoding it fetches in, and whether
// long values can be completed inside a row array. Every failure throws CatalogueError with the
// driver's diagnostic records, the connection's password masked.
class OdbcConnection {
public:
    // How texts are fetched: UTF-8 through the narrow calls where the driver is known to hand
    // them unconverted (the SQLite driver), else UTF-16 through the wide calls.
    enum class TextEncoding { Utf8, Utf16 };
    // How values that do not fit their bound buffer are completed.
    enum class LongValues {
        InRowArrays, // SQLSetPos + SQLGetData inside a row array
        SingleRows,  // SQLGetData on a bound column, one row per fetch
        Unbound      // SQLGetData only: nothing is bound
    };

    // Uses an open connection handle (an SQLHDBC) without taking it over.
    static std::unique_ptr<OdbcConnection> borrow(void* hdbc, const QString& password = {});
    // Opens a connection of its own with the ODBC connection string; closed when the object goes.
    static std::unique_ptr<OdbcConnection> open(const QString& odbcConnectionString, const QString& password = {});

    ~OdbcConnection();
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    void* handle() const { return m_dbc; }
    QString driverName() const { return m_driverName; }
    TextEncoding textEncoding() const { return m_encoding; }
    LongValues longValues() const { return m_longValues; }
    void setLongValues(LongValues v) { m_longValues = v; } // tests force the other paths

    // A second open result on this connection would make the driver load the first one whole
    // (the SQLite driver streams one statement per connection), so a result claims it.
    bool oneResultAtATime() const { return m_oneResult; }
    void setOneResultAtATime(bool on) { m_oneResult = on; }
    const void* resultOwner() const { return m_resultOwner; }
    void setResultOwner(const void* owner) { m_resultOwner = owner; }

    // The text with the connection's password replaced by "***".
    QString masked(const QString& text) const;

    // Another thread interrupts the query this connection runs (ReadStop); readyInterrupt() comes
    // first, on the thread that reads. The SQLite driver's cancel interrupts its whole connection
    // but also closes the statement it is given, so it is given one of its own, never the one
    // running. Other drivers are left to end their reads at the next fetch, and so is a driver
    // whose driver manager runs one call at a time (its cancel would wait for the call).
    void readyInterrupt() {
        if (!m_interrupt && canInterrupt())
            allocateInterrupt();
    }
    void interrupt();
    bool canInterrupt() const { return m_sqlite && m_interruptible; }
    void setInterruptible(bool on) { m_interruptible = on; }

private:
    OdbcConnection() = default;
    void learnDriver();
    void allocateInterrupt();

    void* m_dbc = nullptr;
    bool m_owned = false;
    QString m_password;
    QString m_driverName;
    TextEncoding m_encoding = TextEncoding::Utf16;
    LongValues m_longValues = LongValues::Unbound;
    bool m_oneResult = false;
    const void* m_resultOwner = nullptr;
    bool m_sqlite = false;
    bool m_interruptible = true;
    void* m_interrupt = nullptr; // the statement set apart for interrupting
};

// The driver's diagnostic records of a handle as one text: each record's message, its SQLSTATE
// and native code ("[SQLite]no such table: X (1) [HY000, native 1]"), records joined by "; ".
QString odbcDiagnostics(short handleType, void* handle);
