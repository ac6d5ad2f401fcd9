/*
 * Wraps Qt and POSIX file calls in functions that report failure through their result. Block
 * writes and free-space queries look first at a replaceable function in a static slot and reach
 * the real call while that slot is empty. isWholePdf reads through openRegularFile, so it gets the
 * same guard against pipes and devices. freeBytes and volumeName both start from existingAncestor,
 * so they also answer for a path still to be created.
 */
#include "platform/file_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileSystem {

namespace {
// Built on first use, so a setter may run before any other code here has.
WriteBackend &writeBackend()
{
    static WriteBackend backend;
    return backend;
}

FreeBytesBackend &freeBytesBackend()
{
    static FreeBytesBackend backend;
    return backend;
}
} // namespace

void setWriteBackend(WriteBackend backend)
{
    writeBackend() = std::move(backend);
}

void setFreeBytesBackend(FreeBytesBackend backend)
{
    freeBytesBackend() = std::move(backend);
}

QStringList plainFiles(const QString &folder)
{
    // QDir::Files without QDir::Hidden and QDir::System leaves out dot files,
    // broken links and device or pipe entries.
    QDir dir(folder);
    QStringList out;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    // QDir::Files lets a link to a regular file through; the isSymLink() test drops it.
    for (const QFileInfo &info : entries)
        if (!info.isSymLink() && info.isFile())
            out << info.fileName();
    return out;
}

QStringList filesMatching(const QString &folder, const QString &wildcard)
{
    QDir dir(folder);
    QStringList out;
    const QFileInfoList entries =
        dir.entryInfoList({wildcard}, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : entries)
        if (!info.isSymLink() && info.isFile())
            out << info.fileName();
    return out;
}

bool makeFolder(const QString &path)
{
    QDir dir;
    // mkdir() also returns false for a folder already there, so the second test decides; a plain
    // file of that name still gives false.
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
    // A negative handle, as QFile::handle() gives for a file that is not open, counts as a
    // failure.
    return handle >= 0 && ::fsync(handle) == 0;
}

bool syncFolder(const QString &path)
{
    // O_DIRECTORY makes the open fail on anything but a folder.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool openRegularFile(QFile &file, const QString &path)
{
    file.close();
    file.setFileName(path);
    // Non-blocking, so opening a pipe does not wait for a writer; cleared
    // again once the file is known to be regular.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // The present flags are read first so that clearing O_NONBLOCK leaves the others as they are.
    const int flags = ::fcntl(fd, F_GETFL);
    // The checks use the descriptor, not the path, so they hold for the very file opened even if
    // the path is renamed meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0
        || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    // With AutoCloseHandle, closing the QFile also closes the descriptor, so callers have nothing
    // else to release.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

qint64 writeBlock(QFile &file, const char *data, qint64 size)
{
    if (writeBackend())
        return writeBackend()(file, data, size);
    return file.write(data, size);
}

bool commitWhole(QSaveFile &file, QString *error)
{
    // Cleared so that a code left by an earlier call is not reported as the reason; if it stays 0,
    // the file's own error text is used.
    errno = 0;
    if (!file.flush()) {
        // The file device reports a failed flush without its reason.
        const int code = errno;
        if (error)
            *error = code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : file.errorString();
        // Marks the save as abandoned, so the temporary file never replaces the target.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool isWholePdf(const QString &path)
{
    QFile file;
    // A file shorter than five bytes gives a shorter read and fails the comparison.
    if (!openRegularFile(file, path) || file.read(5) != "%PDF-")
        return false;
    // The mark may be followed by a line end and, after an update, little else.
    const qint64 tail = qMin<qint64>(file.size(), 1024);
    // A file of 5000 bytes is searched from offset 3976, one of 300 bytes from 0.
    return file.seek(file.size() - tail) && file.read(tail).contains("%%EOF");
}

bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    // canonicalFilePath() is empty for a missing file, so two different missing files would
    // compare equal without this test.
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
    // With only /data present, /data/a/b.csv goes up to /data/a and then to /data.
    while (!QFileInfo::exists(p)) {
        const QString up = QFileInfo(p).path();
        // The root is its own parent, which ends the climb.
        if (up == p)
            break;
        p = up;
    }
    return p;
}
} // namespace

qint64 freeBytes(const QString &path)
{
    if (freeBytesBackend())
        return freeBytesBackend()(path);
    const QStorageInfo storage(existingAncestor(path));
    if (!storage.isValid() || !storage.isReady())
        return -1;
    // bytesAvailable() leaves out blocks reserved for the superuser, which bytesFree() would
    // count.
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
