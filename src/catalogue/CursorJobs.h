#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <vector>

class CatalogueCursor;

// Look-up queries spread over cursors of their own connections: one thread per cursor, each taking
// the next job not yet taken, so a slow query does not hold the others up. Every job runs once, on
// one cursor; a cursor runs one job at a time. Returns, per job, what it threw (null when it did
// not). Jobs write only to what is theirs alone; the caller reads it after the return. The calling
// thread works on the first cursor; there must be one. The jobs read under the calling thread's
// ReadStop: once it is stopped, a job not begun yet fails without running.
using CursorJob = std::function<void(CatalogueCursor&)>;
std::vector<std::exception_ptr> runCursorJobs(const std::vector<CursorJob>& jobs,
                                              const std::vector<CatalogueCursor*>& cursors);

// Ascending ids as SQL lists ("1,2,3") of at most perList ids each, in order: a query run once per
// list over an ordered id column gives its rows in the order one query over all of them would.
QStringList idLists(const std::vector<qint64>& ascendingIds, int perList);
