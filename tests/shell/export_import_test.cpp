/*
 * Drives the export and import dialogs through child widgets found by object name, and checks the
 * message texts, the files written, whether the dialog closes, and the folder kept in
 * ini_dir_export. The export tests share a fixture that points that global at a new folder before
 * the dialog is built and clears it afterwards. The import test takes one dialog through three
 * options, to see that an accepted choice outlives the closing.
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "core/formats.h"
#include "core/settings.h"
#include "imports/table_csv.h"
#include "shell/VELMO_export.h"
#include "shell/VELMO_import.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

class ExportDialogTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // QDir::mkdir returns false when the folder exists already, so this also demands a program
        // folder that starts without `out`.
        ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("out")));
        out = folder() + QStringLiteral("out");
        // The value has no trailing slash, which lets the tests tell an untouched setting from one
        // stored by an export, which ends in a slash.
        ini_dir_export = out;
        dialog = std::make_unique<Tf_export>();
    }
    void TearDown() override
    {
        dialog.reset();
        ini_dir_export.clear();
        ProgramFolderTest::TearDown();
    }

    QListWidget *list() { return dialog->findChild<QListWidget *>(QStringLiteral("clb_exporttbl")); }
    QLineEdit *dirEdit() { return dialog->findChild<QLineEdit *>(QStringLiteral("e_exportdir")); }
    // Finds the item by the name in front of the colon, not by its row. A name that matches no
    // item ticks nothing and fails nothing here, so a typo shows only in later checks.
    void tick(const QString &table)
    {
        for (int i = 0; i < list()->count(); ++i)
            if (textBefore(list()->item(i)->text(), QStringLiteral(":")) == table)
                list()->item(i)->setCheckState(Qt::Checked);
    }
    void ok() { dialog->findChild<QPushButton *>(QStringLiteral("bbtn_ok"))->click(); }

    QString out;
    std::unique_ptr<Tf_export> dialog;
};

TEST_F(ExportDialogTest, TwoTickedTablesWriteExactlyTwoFiles)
{
    QStringList names;
    for (int i = 0; i < list()->count(); ++i)
        names << textBefore(list()->item(i)->text(), QStringLiteral(":"));
    // The order counts as well as the names, since the checks by row number below depend on it.
    EXPECT_EQ(names, exportableTables());

    dialog->show();
    EXPECT_EQ(dirEdit()->text(), out);
    tick(QStringLiteral("TRD"));
    tick(QStringLiteral("CFG"));
    ok();
    // entryList sorts by name, so CFG.CSV comes first although TRD was ticked first. Comparing the
    // whole list also catches a third file.
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name), (QStringList{QStringLiteral("CFG.CSV"), QStringLiteral("TRD.CSV")}));
    EXPECT_EQ(msg->texts(), (QStringList{QStringLiteral("選択されたデータのエクスポートを開始します。\nよろしいですか？"),
                                         QStringLiteral("エクスポートは終了しました。")}));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(ini_dir_export, out + QLatin1Char('/'));

    // The next showing keeps the ticks and offers the folder of this export.
    dialog->show();
    EXPECT_EQ(dirEdit()->text(), out + QLatin1Char('/'));
    EXPECT_EQ(list()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list()->item(7)->checkState(), Qt::Checked);
    EXPECT_EQ(list()->item(1)->checkState(), Qt::Unchecked);
}

TEST_F(ExportDialogTest, NothingTickedAsksFirstThenSaysSo)
{
    dialog->show();
    ok();
    // The confirmation comes before the check for an empty selection, hence two boxes and not one.
    EXPECT_EQ(msg->count(), 2);
    EXPECT_EQ(msg->last(), QStringLiteral("エクスポートするデータを選択してください。"));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ExportDialogTest, CancelledQuestionLeavesTheDialogOpenWithTheSlashAdded)
{
    dialog->show();
    tick(QStringLiteral("TRD"));
    // Has to be set before ok(), because click() runs the connected slots before it returns.
    msg->answerCancel();
    ok();
    EXPECT_EQ(msg->count(), 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dirEdit()->text(), out + QLatin1Char('/'));
    EXPECT_TRUE(QDir(out).isEmpty());
}

TEST_F(ExportDialogTest, MissingFolderIsMadeWithItsParentsOrNamedWhenItCannotBe)
{
    dialog->show();
    const QString nested = folder() + QStringLiteral("new/sub");
    dirEdit()->setText(nested);
    tick(QStringLiteral("BRAND"));
    ok();
    EXPECT_EQ(msg->last(), QStringLiteral("エクスポートは終了しました。"));
    EXPECT_TRUE(QFile::exists(nested + QStringLiteral("/BRAND.CSV")));
    EXPECT_EQ(ini_dir_export, nested + QLatin1Char('/'));

    // Below a plain file no folder can be made: one message naming it, the setting kept.
    QFile plain(folder() + QStringLiteral("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The export above stored new/sub/ here. Putting back `out` without its slash gives the last
    // check a value that a failed export must leave alone.
    ini_dir_export = out;
    dialog->show();
    const QString blocked = folder() + QStringLiteral("plain/x");
    dirEdit()->setText(blocked);
    // BRAND is still ticked from the first export, so OK gets as far as making the folder.
    msg->clear();
    ok();
    EXPECT_EQ(msg->texts(), (QStringList{QStringLiteral("選択されたデータのエクスポートを開始します。\nよろしいですか？"),
                                         QStringLiteral("フォルダを作成できません！\n") + blocked + QLatin1Char('/')}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(ini_dir_export, out);
}

class ImportDialogTest : public ::testing::Test {};

TEST_F(ImportDialogTest, OptionSurvivesToTheNextShowingAndMapsToItsMode)
{
    Tf_import dialog;
    EXPECT_EQ(dialog.importMode(), 1);
    const struct {
        const char *button;
        int mode;
    } cases[] = {{"rb_option2", 3}, {"rb_option1", 2}, {"rb_option0", 1}};
    // Starts away from the default mode 1 and ends on it, so each pass has to change the choice.
    // With rb_option0 first, that pass would succeed even if the click did nothing.
    for (const auto &c : cases) {
        dialog.show();
        dialog.findChild<QRadioButton *>(QLatin1String(c.button))->setChecked(true);
        dialog.findChild<QPushButton *>(QStringLiteral("bbtn_ok"))->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.importMode(), c.mode) << c.button;
        dialog.show();
        EXPECT_TRUE(dialog.findChild<QRadioButton *>(QLatin1String(c.button))->isChecked());
        // Leaving the second showing by reject must keep the mode accepted in the first.
        dialog.reject();
        EXPECT_EQ(dialog.importMode(), c.mode);
    }
}

} // namespace
