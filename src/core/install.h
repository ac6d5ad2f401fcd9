#pragma once

#include <QString>

// The installation of a program folder: DB/velmo.db from the schema when it
// is missing (an existing database is never touched) and the folders Log/,
// Export/ and Import/ (where the export and import dialogs open).
bool installProgramFolder(const QString &programDir, QString *error);

// Creates a new database file from the schema; fails when the file exists.
bool createDatabaseFromSchema(const QString &file, QString *error);
