#pragma once

#include "core/query.h"

#include <QString>

struct sqlite3;

// The SQLite connection behind the program's one database connection, for
// the hot paths that bind and step statements themselves (UTF-8 binding, no
// per-value conversions). Null when the connection is not open.
sqlite3 *sqliteHandle(const QString &connection = QString::fromLatin1(kDbConnection));
