#pragma once

// Sets the SQLite library up for the program's one connection on one thread,
// before anything opens a database: no mutex around every call and no
// process-wide allocation counters, which the distribution's build keeps on
// for programs that share connections between threads. Later calls, and a
// call after SQLite has started, change nothing.
void configureSqliteLibrary();
