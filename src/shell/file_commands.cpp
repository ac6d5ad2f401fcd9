#include "shell/file_commands.h"

#include "core/VELMO_common.h"
#include "core/busy.h"
#include "entry/trd_rewrite_guard.h"
#include "imports/broker_import.h"
#include "imports/table_csv.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

// Either kind of slash counts as a separator, so "C:/Data" becomes "C:/Data/" and "C:\Data\" is
// unchanged. An empty text must stay empty, as a lone "/" would mean the root folder.
QString withTrailingSeparator(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

QString folderOf(const QString &path)
{
    return withTrailingSeparator(QFileInfo(path).absolutePath());
}

void runImportCommand(const ImportSteps &steps)
{
    const QString path = steps.chooseFile(ini_dir_import);
    if (path.isEmpty())
        return;

    BusyScope busy;
    // The import and the recalculations rewrite TRD under an open trade window.
    TrdRewriteGuard guard;
    if (!guard.ok())
        return;

    const int kind = steps.detect(path);
    int result = kImportFailed; // until an import has run and succeeded
    if (kind == kBrokerTradeFile) {
        if (msgBox(QStringLiteral("E*TRADE[約定履歴照会]のインポートを開始します。\nよろしいですか？\n"
                                  "※やり直しができるように、インポート前のデータをバックアップしておくことをお勧め致します。"))
            == 1) {
            setStatusText(0, QStringLiteral("E*TRADE[約定履歴照会]インポート中"));
            result = steps.importBroker(path, kBrokerTradeFile);
        }
    } else {
        const int option = steps.chooseOption();
        if (option >= 0) {
            setStatusText(0, QStringLiteral("インポート中"));
            // The dialog's options are the modes in their order.
            result = steps.importTable(path, kImportKeepStored + option);
        }
    }

    if (result == kImportDone && (kind == kBrokerTradeFile || kind == kTrdTableFile))
        steps.recalculate();
    setStatusText(0, QString());
    setDefaultCursor();
    if (result != kImportDone)
        return;
    msgBox(QStringLiteral("インポートは終了しました。\nインポートが正常に行われたかどうかは、各データを参照できる画面にてご確認ください。"));
    ini_dir_import = folderOf(path);
}

void runBackupCommand(const BackupSteps &steps)
{
    const QString folder = steps.chooseFolder(cfg_bkupdir, true);
    if (folder.isEmpty())
        return;
    BusyScope busy;
    // The database is the source here and the destination in the restore, so the two calls take
    // their folders in opposite order.
    if (steps.backup(withTrailingSeparator(databaseFolder()), withTrailingSeparator(folder)) == 0)
        msgBox(QStringLiteral("バックアップは正常に終了しました。"));
}

void runRestoreCommand(const BackupSteps &steps)
{
    if (msgBox(QStringLiteral("リストアを開始します。\n(※現在のデータベースの内容は、リストアするバックアップファイルの内容に置き換わります。)\n"
                              "よろしいですか？"))
        != 1)
        return;
    const QString folder = steps.chooseFolder(cfg_bkupdir, false);
    if (folder.isEmpty())
        return;
    // An open window would write its stale rows over the restored data later.
    if (!steps.closeChildren())
        return;
    // Reached only after the question, the folder choice and the closing of the child windows,
    // each of which can still stop the restore with the data untouched.
    BusyScope busy;
    // restoreFiles closes the connection while it replaces the files.
    if (steps.restore(withTrailingSeparator(folder), withTrailingSeparator(databaseFolder())) == 0)
        msgBox(QStringLiteral("リストアは正常に終了しました。"));
}

QString chooseImportFile(QWidget *parent, const QString &startFolder)
{
    QFileDialog od_csv(parent, QStringLiteral("インポートするファイルを指定してください。"), startFolder);
    od_csv.setObjectName(QStringLiteral("od_csv"));
    od_csv.setFileMode(QFileDialog::ExistingFile);
    od_csv.setAcceptMode(QFileDialog::AcceptOpen);
    od_csv.setNameFilters({QStringLiteral("CSV (*.CSV *.csv)"), QStringLiteral("TEXT (*.TXT *.txt)")});
    od_csv.setDefaultSuffix(QStringLiteral("CSV"));
    od_csv.setSizeGripEnabled(true);
    if (od_csv.exec() != QDialog::Accepted || od_csv.selectedFiles().isEmpty())
        return QString();
    return od_csv.selectedFiles().first();
}

namespace {
// Qt's own folder dialog accepts existing folders only. For the backup a
// folder typed that does not exist yet is made after a question; the restore
// keeps to existing folders.
class FolderDialog : public QFileDialog {
public:
    FolderDialog(QWidget *parent, const QString &startFolder, bool mayCreate)
        : QFileDialog(parent, QString(), startFolder), mayCreate_(mayCreate)
    {
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly);
        setOption(QFileDialog::DontUseNativeDialog);
        // Read-only also takes the new-folder button away.
        setOption(QFileDialog::ReadOnly, !mayCreate);
        // A folder not made yet (the backup folder before the first backup)
        // would open the dialog on the working folder, and OK would choose
        // that: open on the nearest folder there is, with the rest typed in
        // for the backup.
        QString there = QDir::cleanPath(QDir(startFolder).absolutePath());
        QString rest;
        while (!QFileInfo(there).isDir()) {
            const QFileInfo info(there);
            if (info.path() == there)
                break;
            rest = rest.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + rest;
            there = info.path();
        }
        setDirectory(there);
        if (mayCreate && !rest.isEmpty())
            selectFile(rest);
    }

    // Returning without calling the base class leaves the dialog open for another choice. A folder
    // just created exists by the time QFileDialog::accept() checks it.
    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (mayCreate_ && !chosen.isEmpty() && !chosen.first().isEmpty() && !QFileInfo::exists(chosen.first())) {
            const QString folder = QDir::toNativeSeparators(chosen.first());
            if (msgBox(QStringLiteral("フォルダ「") + folder + QStringLiteral("」は存在しません。\n作成しますか？")) != 1)
                return;
            // mkpath() also creates missing parent folders. It gets the path as Qt gave it; the
            // form with native separators is for the messages.
            if (!QDir().mkpath(chosen.first())) {
                msgBox(QStringLiteral("フォルダを作成できません！\n") + folder);
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    bool mayCreate_;
};
} // namespace

QString chooseFolder(QWidget *parent, const QString &startFolder, bool mayCreate)
{
    FolderDialog dialog(parent, startFolder, mayCreate);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}
