#pragma once

// Process-wide switches of the SQLite library that the SQLite ODBC driver runs on: no memory
// statistics and no serialising mutex per connection, so that readers on their own connections
// do not queue on one lock. Each connection is still used by one thread at a time. Takes effect
// only before the library's first connection in the process; later calls do nothing.
void tuneSqliteForParallelReaders();
