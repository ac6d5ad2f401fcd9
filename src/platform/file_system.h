#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class QFile;
class QSaveFile;

// The file-system calls the ledger needs, in one place.
namespace FileSystem {

// Names of the plain files of a folder: no folders, no hidden (dot) files,
// no links to elsewhere, no device or pipe entries; sorted by name.
QStringList plainFiles(const QString &folder);
// Names of the regular files of a folder matching a wildcard, dot files included.
QStringList filesMatching(const QString &folder, const QString &wildcard);

// Creates one folder level; true when the folder exists afterwards.
bool makeFolder(const QString &path);
// Creates the folder with every missing parent; true when it exists afterwards.
bool makeFolderPath(const QString &path);

bool folderExists(const QString &path);
bool fileExists(const QString &path);
bool deleteFile(const QString &path);

// Replaces `to` by `from` in one step (both in the same folder), so a reader
// sees the old file or the new one, never a mix.
bool replaceFile(const QString &from, const QString &to);

// Forces what was written to the open file onto the disk.
bool syncFile(int handle);
// Forces the folder's entries (a rename into it) onto the disk.
bool syncFolder(const QString &path);

// Opens the file for reading only when it is a regular file (a link to one
// counts): a pipe would block for ever and a device may never end. The open
// itself never waits for a writer.
bool openRegularFile(QFile &file, const QString &path);

// Writes one block to the open file; the bytes written, -1 on an error.
qint64 writeBlock(QFile &file, const char *data, qint64 size);

// Puts a save file in place of its target only when every byte written to it
// reached the disk. commit() alone misses a failed write of the bytes still
// in the file's buffer (a full disk) and would put a cut-off or empty file in
// place of the old one. On failure the old file stays, the new one is
// dropped and `error` (when given) says why.
bool commitWhole(QSaveFile &file, QString *error);

// Whether the file is a PDF document written to its end: one that a full
// disk cut short lacks the end-of-file mark of its last lines.
bool isWholePdf(const QString &path);

// Whether two paths name the same file (links and "." / ".." resolved).
bool sameFile(const QString &a, const QString &b);

// Free bytes for the user on the file system that holds the path (or the
// nearest existing folder above it); -1 when it cannot be told.
qint64 freeBytes(const QString &path);
// The root of the file system that holds the path, for messages.
QString volumeName(const QString &path);

// The last-write time of the program file.
QDateTime programFileDate();

// Stand-ins for tests (a disk that fills up, a write that fails); an empty
// function puts the real call back.
using WriteBackend = std::function<qint64(QFile &file, const char *data, qint64 size)>;
void setWriteBackend(WriteBackend backend);
using FreeBytesBackend = std::function<qint64(const QString &path)>;
void setFreeBytesBackend(FreeBytesBackend backend);

} // namespace FileSystem
