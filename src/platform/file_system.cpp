/*
 * Wraps Qt and POSIX file calls behind simple results, with failures reported as false, -1 or an
 * empty text. The free-space and volume queries first climb to an existing path, so they also
 * answer for a file still to be written.
 */
#include "platform/file_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cstdio>

#include <unistd.h>

namespace FileSystem {

QStringList plainFiles(const QString &folder)
{
    // QDir::Files without QDir::Hidden and QDir::System leaves out dot files,
    // broken links and device or pipe entries.
    QDir dir(folder);
    QStringList out;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : entries)
        if (!info.isSymLink() && info.isFile())
            out << info.fileName();
    return out;
}

bool makeFolder(const QString &path)
{
    QDir dir;
    // mkdir also fails when the folder is already there; the second test tells that from a real
    // failure. A plain file of that name still gives false.
    return dir.mkdir(path) || QFileInfo(path).isDir();
}

bool makeFolderPath(const QString &path)
{
    return QDir().mkpath(path);
}

bool folderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool fileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

bool deleteFile(const QString &path)
{
    return QFile::remove(path);
}

bool replaceFile(const QString &from, const QString &to)
{
    // rename(2) replaces an existing target atomically; QFile::rename refuses to.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool syncFile(int handle)
{
    // fsync covers only what the kernel has received, so data in a QFile's own buffer must be
    // flushed before this call.
    return handle >= 0 && ::fsync(handle) == 0;
}

bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    // canonicalFilePath is empty for a missing file, which would make any two missing paths equal.
    // Unless both exist, the cleaned absolute paths are compared as text.
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

namespace {
// The path itself or the nearest folder above it that exists.
QString existingAncestor(const QString &path)
{
    QFileInfo info(path);
    QString p = QDir::cleanPath(info.absoluteFilePath());
    while (!QFileInfo::exists(p)) {
        const QString up = QFileInfo(p).path();
        // The root is its own parent, so this ends the climb. With only "/data" present,
        // "/data/new/x.txt" takes two steps up.
        if (up == p)
            break;
        p = up;
    }
    return p;
}
} // namespace

qint64 freeBytes(const QString &path)
{
    const QStorageInfo storage(existingAncestor(path));
    if (!storage.isValid() || !storage.isReady())
        return -1;
    return storage.bytesAvailable();
}

QString volumeName(const QString &path)
{
    const QStorageInfo storage(existingAncestor(path));
    return storage.isValid() ? storage.rootPath() : QString();
}

QDateTime programFileDate()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
}

} // namespace FileSystem
