#pragma once

#include <QString>
#include <QStringList>

class Query;

// One table per file: line 1 the table name, then one row per line.
int exportTableCsv(Query &query, Query &unused, const QString &path, const QString &table);
int importTableCsv(Query &fieldList, Query &work, const QString &path, int mode);
int primaryKeyCount(const QString &table);
// The thirteen tables that are exported and imported, in the order the export dialog lists them.
QStringList exportableTables();
// Opens the table on the query without rows, to learn its columns and their kinds.
bool openTableColumns(Query &fieldList, const QString &table);
