#pragma once

#include <QString>

class Cp932LineReader;
class SqlTransaction;

// What an import of a file returns. Every failure has shown its own message;
// the import command only tells success from the rest.
constexpr int kImportDone = 0;
// Nothing of the file is kept: the table it names is unknown or has no key
// count, the table could not be prepared, or the unit could not be kept.
constexpr int kImportFailed = -1;
// The file could not be opened, or not be read to its end: nothing of it is kept.
constexpr int kImportFileFailed = -2;

// Ends an import read through `reader` in `unit`: kImportDone when the file
// was read to its end and the unit kept, kImportFileFailed (rolled back,
// message shown) after a read error, kImportFailed when the commit failed.
int finishImport(Cp932LineReader &reader, SqlTransaction &unit, const QString &path);
