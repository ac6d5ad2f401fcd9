#include "core/sqlite_library.h"

#include <sqlite3.h>

void configureSqliteLibrary()
{
    static const bool configured = [] {
        // Refused (SQLITE_MISUSE) once the library is running: then it stays
        // as it is, which is correct, only slower.
        sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}
