#pragma once

#include "core/query.h"

#include <QString>

struct sqlite3;

// The SQLite connection behind the program's one database connection, for
// the hot paths that bind and step statements themselves (UTF-8 binding, no
// per-value conversions). Null when the connection is not open.
sqlite3 *sqliteHandle(const QString &connection = QString::fromLatin1(kDbConnection));

// The first column of a one-row SELECT such as a COUNT(*), read quietly; -1
// when it could not be read.
qint64 sqliteCount(sqlite3 *db, const QString &select);
