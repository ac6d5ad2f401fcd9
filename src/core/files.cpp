#include "core/files.h"

#include "core/VELMO_dm.h"
#include "core/clock.h"
#include "core/msgbox.h"
#include "core/settings.h"
#include "platform/cp932.h"
#include "platform/file_system.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <memory>
#include <new>

namespace {
constexpr qint64 kCopyBufferSize = 1024000;

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The temporary name a restored file is copied to before it replaces the
// old one; a dot file, so a backup never picks a left-over one up.
QString restoreTempName(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('.') + name + QStringLiteral(".restoring");
}

bool isFolderOpenInDm(const QString &folder)
{
    if (!dm || !dm->isOpen() || dm->databaseFile().isEmpty())
        return false;
    return FileSystem::sameFile(QFileInfo(dm->databaseFile()).absolutePath(), folder);
}
} // namespace

void writeLog(const QString &text)
{
    // One reading of the clock, so that the line, its date and its file agree.
    const QDateTime now = currentDateTime();
    const QString yearFolder = withSlash(app_dir) + QStringLiteral("Log/") + now.toString(QStringLiteral("yyyy"));
    if (!FileSystem::folderExists(yearFolder))
        FileSystem::makeFolder(yearFolder);
    QFile file(yearFolder + QLatin1Char('/') + now.toString(QStringLiteral("MMdd")) + QStringLiteral(".LOG"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return; // the log never reports; the line is lost
    QByteArray line = Cp932::encode(now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss ")) + text);
    line += "\r\n";
    file.write(line);
}

void writeLogIfEnabled(const QString &text)
{
    if (cfg_logf == QLatin1String("1"))
        writeLog(text);
}

int copyFile(const QString &source, const QString &destination)
{
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kCopyBufferSize]);
    if (!buffer)
        return 1;

    if (FileSystem::sameFile(source, destination)) {
        msgBox(QStringLiteral("コピー元とコピー先に同じファイル名が指定されました。\n[") + source + QLatin1Char(']'));
        return 1;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        msgBox(QStringLiteral("ファイルオープンエラー:") + source);
        return 1;
    }
    if (FileSystem::fileExists(destination))
        FileSystem::deleteFile(destination);

    // -1: the free space cannot be told (a network share); then there is no check.
    const qint64 free = FileSystem::freeBytes(destination);
    if (free >= 0 && free < in.size()) {
        msgBox(QStringLiteral("ディスク容量が足りません。\n[ドライブ:") + FileSystem::volumeName(destination)
               + QLatin1Char(']'));
        return 1;
    }

    // Unbuffered, so a short write shows at the block that caused it.
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        msgBox(QStringLiteral("ファイルオープンエラー:") + destination);
        return 1;
    }
    const QString writeFailed = QStringLiteral("ファイル書き込みに失敗しました。\n[") + destination + QLatin1Char(']');
    bool failed = false;
    for (;;) {
        const qint64 read = in.read(buffer.get(), kCopyBufferSize);
        if (read < 0) {
            // A read error must not pass for the end of the file.
            msgBox(QStringLiteral("ファイルオープンエラー:") + source);
            failed = true;
            break;
        }
        if (read == 0)
            break;
        if (out.write(buffer.get(), read) < read) {
            msgBox(writeFailed);
            failed = true;
        }
    }
    if (!failed && !FileSystem::syncFile(out.handle())) {
        msgBox(writeFailed);
        failed = true;
    }
    out.close();
    in.close();
    return failed ? 1 : 0;
}

int backupFiles(const QString &sourceFolder, const QString &destinationFolder)
{
    setWaitCursor();
    // Every missing parent too: a first backup into a new generation folder
    // below a Backup folder that does not exist yet must not fail.
    if (!FileSystem::folderExists(destinationFolder))
        FileSystem::makeFolderPath(destinationFolder);
    bool failed = false;
    for (const QString &name : FileSystem::plainFiles(sourceFolder)) {
        if (copyFile(sourceFolder + name, destinationFolder + name) != 0) {
            msgBox(QStringLiteral("バックアップに失敗しました！\n") + sourceFolder + name);
            failed = true;
        }
    }
    setDefaultCursor();
    return failed ? -1 : 0;
}

int restoreFiles(const QString &backupFolder, const QString &databaseFolder)
{
    setWaitCursor();
    if (!FileSystem::folderExists(backupFolder)) {
        setDefaultCursor();
        return -1;
    }
    const QStringList names = FileSystem::plainFiles(backupFolder);
    if (names.isEmpty()) {
        msgBox(QStringLiteral("リストアするバックアップファイルが見つかりません！\n") + backupFolder);
        setDefaultCursor();
        return -2;
    }

    // No statement may write to a file while it is replaced.
    const bool suspended = isFolderOpenInDm(databaseFolder);
    if (suspended)
        dm->suspend();

    // Copy everything to temporary names first; the old files are replaced
    // only when every copy is whole, so a failed restore leaves the database
    // as it was instead of a mix of old and new files.
    bool failed = false;
    QStringList copied;
    for (const QString &name : names) {
        const QString source = backupFolder + name;
        const QString target = databaseFolder + name;
        // A file restored onto itself is refused by copyFile with its own message.
        const QString temp = FileSystem::sameFile(source, target) ? target : restoreTempName(databaseFolder, name);
        if (copyFile(source, temp) != 0) {
            msgBox(QStringLiteral("リストアに失敗しました！\n") + target);
            failed = true;
        } else {
            copied << name;
        }
    }
    for (const QString &name : copied) {
        const QString temp = restoreTempName(databaseFolder, name);
        if (failed) {
            FileSystem::deleteFile(temp);
        } else if (!FileSystem::replaceFile(temp, databaseFolder + name)) {
            FileSystem::deleteFile(temp);
            msgBox(QStringLiteral("リストアに失敗しました！\n") + databaseFolder + name);
            failed = true;
        }
    }

    if (suspended) {
        QString error;
        if (!dm->resume(&error)) {
            msgBox(QStringLiteral("リストアに失敗しました！\n") + dm->databaseFile() + QLatin1Char('\n') + error);
            failed = true;
        }
    }
    setDefaultCursor();
    return failed ? -1 : 0;
}

void openBrowser(const QString &address)
{
    QUrl url;
    if (QDir::isAbsolutePath(address) && !address.contains(QStringLiteral("://")))
        url = QUrl::fromLocalFile(address);
    else
        url = QUrl(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Only web pages and files; any other scheme could start a program.
    const bool allowed = url.isValid()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file"));
    if (!allowed || !QDesktopServices::openUrl(url))
        msgBox(QStringLiteral("ブラウザを表示できません。"));
}
