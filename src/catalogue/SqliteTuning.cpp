#include "catalogue/SqliteTuning.h"

#include <sqlite3.h>

#include <mutex>

void tuneSqliteForParallelReaders() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Both fail with SQLITE_MISUSE once the library is initialised; it then stays as it was.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
    });
}
