#pragma once

#include <QString>

// The driver manager's "Threading" level of the ODBC driver a connection string names (through
// its data source when it names one), as unixODBC reads it from odbcinst.ini; 0 when the entry
// has none or the driver is not registered. At 3 the driver manager runs every call of every
// connection one at a time, so readers on parallel connections only queue.
int odbcDriverThreading(const QString& connectionString);
constexpr int SerialisingOdbcThreading = 3;
