#pragma once

#include <QString>
#include <QStringList>

// The installation of a program folder: DB/velmo.db from the schema and the
// settings file velmo.INI with its defaults, each when it is missing (an
// existing one is never touched), and the folders Log/, Export/ and Import/
// (where the export and import dialogs open).
bool installProgramFolder(const QString &programDir, QString *error);

// Creates a new database file from the schema; fails when the file exists.
bool createDatabaseFromSchema(const QString &file, QString *error);

// The statements of an SQL script, without their ";": "--" comments are
// dropped and ";" ends a statement, both only outside quoted text, so a
// comment may follow a column or a closing ");" and hold any character.
QStringList sqlScriptStatements(const QString &script);
