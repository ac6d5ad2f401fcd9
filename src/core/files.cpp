#include "core/files.h"

#include "core/VELMO_dm.h"
#include "core/clock.h"
#include "core/sqlite_library.h"
#include "core/sql_transaction.h"
#include "core/msgbox.h"
#include "core/settings.h"
#include "platform/cp932.h"
#include "platform/file_system.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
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
    if (cfg_logf == QLatin1String("1") && !SqlTransaction::holdLogLine(text, writeLog))
        writeLog(text);
}

namespace {
QString writeFailedText(const QString &destination)
{
    return QStringLiteral("ファイル書き込みに失敗しました。\n[") + destination + QLatin1Char(']');
}

// The name a copy is written to beside its destination until it is whole.
QString copyTempName(const QString &destination)
{
    const QFileInfo info(destination);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".copying");
}

// Copies `source` into `temp`, the file that is to take the place of
// `destination`; messages name the destination. Nothing of the destination
// is touched, and `temp` is removed on any failure. 0 or 1, as copyFile.
int copyIntoTemp(const QString &source, const QString &destination, const QString &temp)
{
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kCopyBufferSize]);
    if (!buffer)
        return 1;

    if (FileSystem::sameFile(source, destination)) {
        msgBox(QStringLiteral("コピー元とコピー先に同じファイル名が指定されました。\n[") + source + QLatin1Char(']'));
        return 1;
    }
    QFile in;
    if (!FileSystem::openRegularFile(in, source)) {
        msgBox(QStringLiteral("ファイルオープンエラー:") + source);
        return 1;
    }
    // The old destination stays until the new copy is whole, so the whole
    // copy must fit beside it. -1: the free space cannot be told (a network
    // share); then there is no check.
    const qint64 free = FileSystem::freeBytes(destination);
    if (free >= 0 && free < in.size()) {
        msgBox(QStringLiteral("ディスク容量が足りません。\n[ドライブ:") + FileSystem::volumeName(destination)
               + QLatin1Char(']'));
        return 1;
    }

    // Unbuffered, so a short write shows at the block that caused it.
    QFile out(temp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        msgBox(QStringLiteral("ファイルオープンエラー:") + destination);
        return 1;
    }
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
        // The first failed write ends the copy: the rest could only fail too.
        if (FileSystem::writeBlock(out, buffer.get(), read) < read) {
            msgBox(writeFailedText(destination));
            failed = true;
            break;
        }
    }
    if (!failed && !FileSystem::syncFile(out.handle())) {
        msgBox(writeFailedText(destination));
        failed = true;
    }
    out.close();
    in.close();
    if (failed)
        FileSystem::deleteFile(temp);
    return failed ? 1 : 0;
}

// Puts a whole, synced copy in place of its destination in one step.
bool replaceWithTemp(const QString &temp, const QString &destination)
{
    if (!FileSystem::replaceFile(temp, destination)) {
        FileSystem::deleteFile(temp);
        return false;
    }
    FileSystem::syncFolder(QFileInfo(destination).path());
    return true;
}

// SQLite's rollback journal of a database file: it belongs to the database
// it was written for and must never be replayed into another one.
constexpr char kJournalSuffix[] = "-journal";

bool isJournal(const QString &name)
{
    return name.endsWith(QLatin1String(kJournalSuffix));
}

// Whether a backup file is a database: the database folder names its
// database files "*.db"; any other file with SQLite's header counts too.
bool isDatabaseFile(const QString &path)
{
    if (path.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive))
        return true;
    QFile file;
    return FileSystem::openRegularFile(file, path) && file.read(16) == QByteArray("SQLite format 3", 16);
}

// Empty when the file opens read-only as an SQLite database and passes its
// quick check; else the fault found.
QString databaseFault(const QString &path)
{
    {
        QFile file;
        if (!FileSystem::openRegularFile(file, path))
            return QStringLiteral("cannot open the file");
        // An empty or cut-off file would open as an empty database.
        if (file.read(16) != QByteArray("SQLite format 3", 16))
            return QStringLiteral("file is not a database");
    }
    static int serial = 0;
    const QString connection = QStringLiteral("velmo_restore_check_%1").arg(++serial);
    QString fault;
    {
        QSqlDatabase db = addSqliteConnection(connection);
        // immutable: the file alone is checked, as it will be restored,
        // without a journal beside it and without taking locks.
        db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?mode=ro&immutable=1"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            fault = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")))
                fault = q.lastError().text();
            else if (!q.next())
                fault = QStringLiteral("no result of the check");
            else if (q.value(0).toString() != QLatin1String("ok"))
                fault = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return fault;
}
} // namespace

int copyFile(const QString &source, const QString &destination)
{
    const QString temp = copyTempName(destination);
    if (copyIntoTemp(source, destination, temp) != 0)
        return 1;
    if (!replaceWithTemp(temp, destination)) {
        msgBox(writeFailedText(destination));
        return 1;
    }
    return 0;
}

int backupFiles(const QString &sourceFolder, const QString &destinationFolder)
{
    const WaitCursorScope wait;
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
    return failed ? -1 : 0;
}

void removeRestoreLeftovers(const QString &databaseFolder)
{
    for (const QString &name : FileSystem::filesMatching(databaseFolder, QStringLiteral(".*.restoring")))
        FileSystem::deleteFile(withSlash(databaseFolder) + name);
}

int restoreFiles(const QString &backupFolder, const QString &databaseFolder)
{
    const WaitCursorScope wait;
    if (!FileSystem::folderExists(backupFolder))
        return -1;
    QStringList names;
    for (const QString &name : FileSystem::plainFiles(backupFolder))
        if (!isJournal(name))
            names << name;
    if (names.isEmpty()) {
        msgBox(QStringLiteral("リストアするバックアップファイルが見つかりません！\n") + backupFolder);
        return -2;
    }
    removeRestoreLeftovers(databaseFolder);

    // A damaged backup must not replace a sound database.
    for (const QString &name : names) {
        const QString source = backupFolder + name;
        if (!isDatabaseFile(source))
            continue;
        const QString fault = databaseFault(source);
        if (!fault.isEmpty()) {
            msgBox(QStringLiteral("リストアに失敗しました！\n") + source + QLatin1Char('\n') + fault);
            return -1;
        }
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
        const QString target = databaseFolder + name;
        if (copyIntoTemp(backupFolder + name, target, restoreTempName(databaseFolder, name)) != 0) {
            msgBox(QStringLiteral("リストアに失敗しました！\n") + target);
            failed = true;
        } else {
            copied << name;
        }
    }
    if (!failed) {
        // The journal of the database being replaced would be replayed into
        // the restored one; it goes before the new file comes.
        for (const QString &name : copied) {
            const QString journal = databaseFolder + name + QLatin1String(kJournalSuffix);
            if (FileSystem::fileExists(journal) && !FileSystem::deleteFile(journal)) {
                msgBox(QStringLiteral("リストアに失敗しました！\n") + journal);
                failed = true;
            }
        }
    }
    for (const QString &name : copied) {
        const QString temp = restoreTempName(databaseFolder, name);
        if (failed) {
            FileSystem::deleteFile(temp);
        } else if (!replaceWithTemp(temp, databaseFolder + name)) {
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
