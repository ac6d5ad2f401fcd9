#pragma once

#include <QSqlDatabase>
#include <QString>

// Every connection of the program is added through this, so that the SQLite
// library is set up before anything opens a database: no mutex around every
// call and no process-wide allocation counters, which the distribution's
// build keeps on for programs that share connections between threads, and
// the small allocations of every statement from free lists of our own.
QSqlDatabase addSqliteConnection(const QString &connection);
