/*
 * Runs the import, backup and restore commands with steps supplied by the tests, and the real
 * folder chooser against a live QFileDialog. The import steps and the message backend append to
 * one shared list, `events`, so a single comparison checks both what was called and in which
 * order. The backup test plugs in the real copy functions and changes the database between the two
 * commands. The chooser tests queue a timer before each call, because the dialog blocks until
 * something inside its own event loop answers it.
 */
#include "shell_fixture.h"

#include "core/VELMO_common.h"
#include "shell/file_commands.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

namespace {
// The "msg:" prefix is the one the logging message backend puts in front of each box text, so
// these constants compare directly with entries of `events`.
const QString kFinal = "msg:インポートは終了しました。\nインポートが正常に行われたかどうかは、各データを参照できる画面にてご確認ください。";
const QString kBrokerQuestion = "msg:E*TRADE[約定履歴照会]のインポートを開始します。\nよろしいですか？\n"
                                "※やり直しができるように、インポート前のデータをバックアップしておくことをお勧め致します。";
} // namespace

class FileCommandsTest : public ShellTest {
protected:
    // Import steps that log their calls; `answer` is OK (1) or Cancel (2) for
    // the confirmation or the options dialog, `result` what the import returns.
    ImportSteps importSteps(int kind, int answer, int result)
    {
        ImportSteps s;
        // This and the other logging steps keep `this`, so the returned steps must not be run
        // after the fixture is gone. The path is read from chosenFile when the step runs, so a
        // test may change it after building the steps.
        s.chooseFile = [this](const QString &start) {
            events << "choose:" + start;
            return chosenFile;
        };
        // Ignores the path: the case decides the kind, and no file has to exist.
        s.detect = [kind](const QString &) { return kind; };
        s.importBroker = [this, result](const QString &path, int k) {
            // Logs the file name without its folder; the folder is checked through ini_dir_import
            // instead.
            events << QStringLiteral("broker:%1:%2").arg(QFileInfo(path).fileName()).arg(k);
            return result;
        };
        s.chooseOption = [this, answer] {
            events << "options";
            // Option 2 reaches importTable as mode 3, which is why the cases expect
            // "table:in.csv:3". A cancelled dialog is -1, since 0 would be an option.
            return answer == 1 ? 2 : -1;
        };
        s.importTable = [this, result](const QString &path, int mode) {
            events << QStringLiteral("table:%1:%2").arg(QFileInfo(path).fileName()).arg(mode);
            return result;
        };
        s.recalculate = [this] { events << "recalculate"; };
        // Building the steps also replaces the message backend for the whole program. Only
        // questions get `answer`; a plain notice is always acknowledged with 1, so a Cancel case
        // cannot cancel a notice by accident.
        setMsgBoxBackend([this, answer](MsgKind kind, const QString &text) {
            events << "msg:" + text;
            return kind == MsgKind::Question ? answer : 1;
        });
        return s;
    }
    // Lies outside the /start/ folder the tests begin with, so taking over its folder is visible.
    QString chosenFile = "/other/place/in.csv";
};

TEST_F(FileCommandsTest, ImportByFileKindAnswerAndResult)
{
    struct Case {
        int kind, answer, result;
        QStringList expected; // after the "choose" entry
        bool folderTaken;
    };
    const QStringList recalc = {"recalculate"};
    // Kind 11 asks a question and goes to the broker import; kinds 1 and 0 show the options and go
    // to the table import. Only a result of 0 brings the final message and the new folder, and
    // kind 0 succeeds without a recalculation. For {1, 1, -2} the log is options, status,
    // table:in.csv:3 and the cleared status, and the folder stays /start/. The status is cleared
    // even where it was never set.
    const Case cases[] = {
        {11, 1, 0,
         QStringList{kBrokerQuestion, "status:E*TRADE[約定履歴照会]インポート中", "broker:in.csv:11"} + recalc
             + QStringList{"status:", kFinal},
         true},
        {11, 1, -1, {kBrokerQuestion, "status:E*TRADE[約定履歴照会]インポート中", "broker:in.csv:11", "status:"}, false},
        {11, 2, 0, {kBrokerQuestion, "status:"}, false},
        {1, 1, 0, QStringList{"options", "status:インポート中", "table:in.csv:3"} + recalc + QStringList{"status:", kFinal}, true},
        {1, 1, -2, {"options", "status:インポート中", "table:in.csv:3", "status:"}, false},
        {1, 2, 0, {"options", "status:"}, false},
        {0, 1, 0, {"options", "status:インポート中", "table:in.csv:3", "status:", kFinal}, true},
        {0, 2, 0, {"options", "status:"}, false},
    };
    for (const Case &c : cases) {
        // A successful case leaves /other/place/ behind, so the start folder is set again for each
        // one.
        ini_dir_import = "/start/";
        events.clear();
        runImportCommand(importSteps(c.kind, c.answer, c.result));
        EXPECT_EQ(events, QStringList{"choose:/start/"} + c.expected) << c.kind << "/" << c.answer << "/" << c.result;
        EXPECT_EQ(ini_dir_import, c.folderTaken ? "/other/place/" : "/start/");
    }
}

TEST_F(FileCommandsTest, CancelledFileDialogDoesNothing)
{
    chosenFile.clear();
    ini_dir_import = "/start/";
    runImportCommand(importSteps(11, 1, 0));
    // An empty path ends the command before any status is touched, unlike a refused question,
    // which still logs "status:".
    EXPECT_EQ(events, QStringList{"choose:/start/"});
}

TEST_F(FileCommandsTest, BackupThenRestoreBringsTheDataBack)
{
    cfg_bkupdir = folder() + "DB/Backup/";
    const QString target = folder() + "saved";
    ASSERT_TRUE(QDir().mkpath(target));
    sql("INSERT INTO SCRTYCO VALUES ('77', '元の会社', '77')");

    BackupSteps steps;
    QStringList dialogs;
    // Returns `target` whatever start it is given, so the files must follow the choice and not
    // cfg_bkupdir. The log shows that only the backup may create a folder.
    steps.chooseFolder = [&](const QString &start, bool mayCreate) {
        dialogs << start + (mayCreate ? " create" : " existing");
        return target;
    };
    steps.backup = backupFiles;
    steps.restore = restoreFiles;
    bool childrenAsked = false;
    steps.closeChildren = [&] {
        childrenAsked = true;
        return true;
    };

    runBackupCommand(steps);
    EXPECT_TRUE(QFile::exists(target + "/velmo.db"));
    EXPECT_EQ(events.last(), "msg:バックアップは正常に終了しました。");

    sql("DELETE FROM SCRTYCO WHERE SCRTYCOCD='77'");
    // One row is removed and another added since the backup. Row 77 must come back and row 88 must
    // go, so a restore that merely merged the old data in would fail.
    sql("INSERT INTO SCRTYCO VALUES ('88', '後の会社', '88')");
    // Without this, first() below would find an entry of the backup instead of the restore's
    // question.
    events.clear();
    runRestoreCommand(steps);
    EXPECT_TRUE(childrenAsked);
    EXPECT_TRUE(events.first().startsWith("msg:リストアを開始します。"));
    EXPECT_EQ(events.last(), "msg:リストアは正常に終了しました。");
    EXPECT_EQ(dialogs, QStringList({cfg_bkupdir + " create", cfg_bkupdir + " existing"}));

    // The restored data is there and the program goes on working with it.
    EXPECT_EQ(scalar("SELECT SCRTYCONM FROM SCRTYCO WHERE SCRTYCOCD='77'"), "元の会社");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SCRTYCO WHERE SCRTYCOCD='88'"), "0");
    // Writes and reads through the same query object the program uses, to show that the connection
    // still works after the database file was replaced.
    EXPECT_TRUE(execSql(dm->qry_main, "UPDATE CFG SET BKUPCNT=2"));
    EXPECT_TRUE(openSql(dm->qry_main, "SELECT BKUPCNT FROM CFG"));
    EXPECT_EQ(dm->qry_main.fieldByName("BKUPCNT").asInteger(), 2);
}

TEST_F(FileCommandsTest, RestoreStopsWhenAnswerFolderOrChildRefuses)
{
    struct Case {
        int answer;
        bool folderChosen;
        bool childrenClose;
    };
    // Each case refuses at exactly one point, Cancel (2), no folder, or a child window that stays
    // open, while the other two agree. A failure therefore names the check that was passed over.
    for (const Case &c : {Case{2, true, true}, Case{1, false, true}, Case{1, true, false}}) {
        BackupSteps steps;
        int restores = 0;
        steps.chooseFolder = [&](const QString &, bool) { return c.folderChosen ? folder() : QString(); };
        steps.restore = [&](const QString &, const QString &) { return ++restores, 0; };
        steps.closeChildren = [&] { return c.childrenClose; };
        setMsgBoxBackend([&](MsgKind, const QString &) { return c.answer; });
        runRestoreCommand(steps);
        EXPECT_EQ(restores, 0) << c.answer << c.folderChosen << c.childrenClose;
    }
}

TEST_F(FileCommandsTest, BackupFolderTypedThatDoesNotExistIsMadeAfterTheQuestion)
{
    // Cancel has to come first: it leaves the folder missing, so the second pass is asked again.
    // The other way round, the folder would exist by then.
    for (const int answer : {2, 1}) {
        const QString typed = folder() + QStringLiteral("新しい世代");
        QStringList asked;
        setMsgBoxBackend([&](MsgKind kind, const QString &text) {
            asked << text;
            return kind == MsgKind::Question ? answer : 1;
        });
        bool stillOpen = false;
        // Queued before chooseFolder, which does not return until its dialog closes; the timer
        // fires inside that dialog's event loop.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(typed);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog *>(dialog)->accept(); // the OK button's way in
            // Cancel on the question leaves the dialog open for another choice.
            stillOpen = dialog->isVisible();
            // A dialog left open would keep chooseFolder from returning.
            if (stillOpen)
                dialog->reject();
        });
        const QString chosen = chooseFolder(nullptr, folder(), true);
        ASSERT_EQ(asked.size(), 1) << answer << ": " << asked.join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(asked.first().contains(QStringLiteral("新しい世代"))) << asked.first().toStdString();
        EXPECT_EQ(stillOpen, answer == 2);
        EXPECT_EQ(QFileInfo(typed).isDir(), answer == 1);
        EXPECT_EQ(chosen, answer == 1 ? typed : QString());
    }
}

TEST_F(FileCommandsTest, FolderDialogsOpenOnTheBackupFolderBeforeItIsMade)
{
    // Before the first backup the folder is not there: the backup's dialog
    // opens on the folder above it with its name typed, and OK makes it; the
    // restore's opens on the folder above.
    const QString base = QDir::cleanPath(folder());
    struct Case {
        const char *start; // under the program folder
        bool backup;
        const char *openedOn, *typed, *chosen;
    } cases[] = {
        {"DB/Backup/", false, "/DB", "", nullptr},
        {"DB/Backup/", true, "/DB", "Backup", "/DB/Backup"},
        {"Neu/Gen/", false, "", "", nullptr},
        {"Neu/Gen/", true, "", "Neu/Gen", "/Neu/Gen"},
    };
    // For each start the restore pass comes before the backup pass, because the backup makes the
    // folder and the dialog would then open in it. With Neu/Gen/ both levels are missing, so the
    // dialog opens on the program folder and the typed name keeps both parts.
    for (const Case &c : cases) {
        QString openedOn, typed;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            openedOn = dialog->directory().absolutePath();
            typed = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
            if (c.backup)
                static_cast<QDialog *>(dialog)->accept();
            else
                dialog->reject();
        });
        setMsgBoxBackend([](MsgKind, const QString &) { return 1; });
        const QString chosen = chooseFolder(nullptr, folder() + QString::fromLatin1(c.start), c.backup);
        EXPECT_EQ(openedOn, base + QString::fromLatin1(c.openedOn)) << c.start << c.backup;
        EXPECT_EQ(typed, QString::fromLatin1(c.typed)) << c.start << c.backup;
        EXPECT_EQ(chosen, c.chosen ? base + QString::fromLatin1(c.chosen) : QString()) << c.start << c.backup;
        // Only the backup pass may leave the folder behind; looking for one to restore must not
        // create it.
        EXPECT_EQ(QFileInfo(folder() + QString::fromLatin1(c.start)).isDir(), c.backup) << c.start;
    }
}
