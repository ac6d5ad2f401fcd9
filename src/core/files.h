#pragma once

#include <QString>

// The daily log, file copies, backup and restore of the database folder,
// and opening an address in the default browser.
void writeLog(const QString &text);
void writeLogIfEnabled(const QString &text);
int copyFile(const QString &source, const QString &destination);
int backupFiles(const QString &sourceFolder, const QString &destinationFolder);
int restoreFiles(const QString &backupFolder, const QString &databaseFolder);
// Removes the temporary files an interrupted restore left in the folder.
void removeRestoreLeftovers(const QString &databaseFolder);
void openBrowser(const QString &address);
