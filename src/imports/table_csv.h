#pragma once

#include "imports/import_unit.h"

#include <QString>
#include <QStringList>

class Query;

// One table per file: line 1 the table name, then one row per line.

// What exportTableCsv returns; each failure has shown its own message.
constexpr int kExportDone = 0;
// The table could not be read or the file not be written whole: the
// previous file stays as it was.
constexpr int kExportFailed = -1;
// The file could not be created.
constexpr int kExportFileFailed = -2;

int exportTableCsv(Query &query, Query &unused, const QString &path, const QString &table);

// How importTableCsv merges the file's rows into the table: the import
// dialog's three options in their order.
constexpr int kImportKeepStored = 1;    // a row whose key is stored already is skipped
constexpr int kImportReplaceStored = 2; // such a stored row is replaced by the file's
constexpr int kImportEmptyFirst = 3;    // the table is emptied, then every row is added

// Returns what an import returns (imports/import_unit.h): kImportDone when the
// file was read (single rows may have failed, each shown).
int importTableCsv(Query &fieldList, Query &work, const QString &path, int mode);
int primaryKeyCount(const QString &table);
// The thirteen tables that are exported and imported, in the order the export dialog lists them.
QStringList exportableTables();
// Opens the table on the query without rows, to learn its columns and their kinds.
bool openTableColumns(Query &fieldList, const QString &table);
