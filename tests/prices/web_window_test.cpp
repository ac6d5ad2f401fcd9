/*
 * Drives the window that shows the listed sites in tabs, and the dialog that edits that list, with
 * fake browsers in place of real ones. A window test writes the list, calls open(), and then
 * compares the tabs, the timer and the calls the fakes logged. A dialog test works inside run(),
 * which shows the dialog modally, and then compares the bytes of the list file. Message boxes are
 * read back through msg.
 */
#include "support/test_env.h"
#include "web_test_support.h"

#include "core/VELMO_dm.h"
#include "core/settings.h"
#include "prices/VELMO_web.h"
#include "prices/VELMO_website.h"
#include "prices/site_list.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {
class WebWindow : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // These settings are globals, so they are put back to refresh off and 60 seconds for each
        // test; a test that needs others sets them before open().
        ini_web_autoupdf = QStringLiteral("0");
        ini_web_autoupdtm = 60;
    }
    void TearDown() override
    {
        window.reset();
        ProgramFolderTest::TearDown();
    }
    // Opening for writing empties the file, so each call replaces the whole list. The bytes go in
    // unconverted, which lets a test write CP932 names.
    void writeList(const QByteArray &bytes)
    {
        QFile file(webSiteListPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void open()
    {
        window = std::make_unique<Tf_web>();
        window->show();
        window->FormShow();
    }
    QTabWidget *tabs() const { return window->findChild<QTabWidget *>(QStringLiteral("pc_web")); }
    QCheckBox *autoBox() const { return window->findChild<QCheckBox *>(QStringLiteral("chk_webautoupdf")); }
    QLineEdit *seconds() const { return window->findChild<QLineEdit *>(QStringLiteral("e_webautoupdtm")); }

    // Declared before window, and so destroyed after it: the fake browsers write through a pointer
    // to the log in here.
    FakeBrowsers browsers;
    std::unique_ptr<Tf_web> window;
};
} // namespace

TEST_F(WebWindow, OneTabPerShownLineNamedByItsIndex)
{
    // 139 characters, of which the first 100 are expected to reach the browser: the 19 up to the
    // slash and 81 times the letter a.
    const QByteArray longAddress = "http://127.0.0.1:9/" + QByteArray(120, 'a');
    // The line without a comma gets no tab but still uses up its index, so the third line's tab is
    // ts2, not ts1.
    writeList("\x8a\x94\x89\xbf,http://127.0.0.1:9/a\r\nno comma here\r\nLong," + longAddress + "\r\n");
    open();
    ASSERT_EQ(tabs()->count(), 2);
    EXPECT_EQ(tabs()->widget(0)->objectName(), QStringLiteral("ts0"));
    EXPECT_EQ(tabs()->tabText(0), QStringLiteral("株価"));
    EXPECT_EQ(tabs()->widget(1)->objectName(), QStringLiteral("ts2"));
    EXPECT_EQ(tabs()->tabText(1), QStringLiteral("Long"));
    EXPECT_EQ(browsers.log.calls,
              QStringList({QStringLiteral("ts0:navigate:http://127.0.0.1:9/a"),
                           QStringLiteral("ts2:navigate:") + QString::fromLatin1(longAddress.left(100))}));
    EXPECT_EQ(msg->count(), 0);

    // The list is read at opening only.
    writeList("");
    // Back and print go to the browser of the current tab, ts2; mid(2) leaves out the two
    // navigations made at opening.
    tabs()->setCurrentIndex(1);
    window->tbtn_backClick();
    window->tbtn_prnClick();
    EXPECT_EQ(tabs()->count(), 2);
    EXPECT_EQ(browsers.log.calls.mid(2), QStringList({QStringLiteral("ts2:back"), QStringLiteral("ts2:print")}));
}

TEST_F(WebWindow, MissingListAsksForItAndLeavesTheControlsAsLaidOut)
{
    // Refresh is on and 60 seconds are stored, yet the box stays unticked, the field shows 9999
    // and the timer stands still: without a list file the settings do not reach the controls.
    ini_web_autoupdf = QStringLiteral("1");
    open();
    EXPECT_EQ(msg->texts(),
              QStringList(QStringLiteral("はじめにWebサイトの設定を行ってください。（[設定]メニューの[Webサイト]）")));
    EXPECT_EQ(tabs()->count(), 0);
    EXPECT_FALSE(autoBox()->isChecked());
    EXPECT_EQ(seconds()->text(), QStringLiteral("9999"));
    EXPECT_FALSE(window->timer()->isActive());
    window->tbtn_refreshClick(); // no browser: nothing happens
    EXPECT_TRUE(browsers.log.calls.isEmpty());
}

TEST_F(WebWindow, EmptyListShowsNoTabAndNoMessage)
{
    // A file of no bytes is a list without sites, unlike a missing file, which brings up the
    // message.
    writeList("");
    open();
    EXPECT_EQ(tabs()->count(), 0);
    EXPECT_EQ(msg->count(), 0);
}

TEST_F(WebWindow, AutoRefreshOfTheShownTabOnly)
{
    writeList("A,http://127.0.0.1:9/a\r\nB,http://127.0.0.1:9/b\r\n");
    ini_web_autoupdf = QStringLiteral("1");
    ini_web_autoupdtm = 60;
    open();
    ASSERT_TRUE(window->timer()->isActive());
    EXPECT_EQ(window->timer()->interval(), 60000);
    EXPECT_EQ(seconds()->text(), QStringLiteral("60"));
    browsers.log.calls.clear();

    tabs()->setCurrentIndex(1);
    // The tick is called by hand, so the test need not wait a minute for it.
    window->tm_webTimer();
    EXPECT_EQ(browsers.log.calls, QStringList(QStringLiteral("ts1:refresh")));
    EXPECT_TRUE(window->timer()->isActive());

    // 0 keeps the running interval but is stored for the next opening.
    seconds()->setText(QStringLiteral("0"));
    EXPECT_EQ(ini_web_autoupdtm, 0);
    EXPECT_TRUE(window->timer()->isActive());
    EXPECT_EQ(window->timer()->interval(), 60000);
    // Text that is no number leaves the stored value as it was, here the 0 from the step before.
    seconds()->setText(QStringLiteral("abc"));
    EXPECT_EQ(ini_web_autoupdtm, 0);
    // A usable number takes effect on the running timer at once: 30 becomes 30000 ms.
    seconds()->setText(QStringLiteral("30"));
    EXPECT_EQ(window->timer()->interval(), 30000);
    EXPECT_TRUE(window->timer()->isActive());

    autoBox()->click(); // unticked: stops at once
    EXPECT_EQ(ini_web_autoupdf, QStringLiteral("0"));
    EXPECT_FALSE(window->timer()->isActive());
    autoBox()->click();
    EXPECT_EQ(ini_web_autoupdf, QStringLiteral("1"));
    EXPECT_TRUE(window->timer()->isActive());
}

TEST_F(WebWindow, StoredZeroTicksNothingAfterReopening)
{
    writeList("A,http://127.0.0.1:9/a\r\n");
    ini_web_autoupdf = QStringLiteral("1");
    ini_web_autoupdtm = 0;
    open();
    EXPECT_TRUE(autoBox()->isChecked());
    EXPECT_EQ(seconds()->text(), QStringLiteral("0"));
    // At opening there is no earlier interval to keep, so with 0 the timer stays off although the
    // box is ticked.
    EXPECT_FALSE(window->timer()->isActive());
    autoBox()->click();
    autoBox()->click();
    EXPECT_FALSE(window->timer()->isActive());
    // The two clicks left the box ticked, so the first usable number is enough to start the timer.
    seconds()->setText(QStringLiteral("5"));
    EXPECT_TRUE(window->timer()->isActive());
    EXPECT_EQ(window->timer()->interval(), 5000);
}

namespace {
class SiteListDialog : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        dialog = std::make_unique<Tf_website>();
    }
    void TearDown() override
    {
        dialog.reset();
        ProgramFolderTest::TearDown();
    }
    QByteArray fileBytes() const
    {
        QFile file(webSiteListPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    // Shows the dialog, lets `act` work in it, and gives exec()'s result.
    int run(const std::function<void()> &act)
    {
        // exec() blocks in its own event loop, so the work is queued before it and runs once that
        // loop turns. A dialog still open after act is rejected, as exec() would otherwise not
        // return.
        QTimer::singleShot(0, dialog.get(), [this, act] {
            act();
            if (dialog->isVisible())
                dialog->reject();
        });
        return dialog->exec();
    }
    std::unique_ptr<Tf_website> dialog;
};
} // namespace

TEST_F(SiteListDialog, LoadsAtEveryShowingAndSavesOnOk)
{
    QFile file(webSiteListPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x8a\x94\x89\xbf,http://127.0.0.1:9/a/\r\nB,http://127.0.0.1:9/b/\r\n");
    file.close();

    QString shown;
    EXPECT_EQ(run([&] {
                  shown = dialog->text();
                  dialog->setText(QStringLiteral("新,http://127.0.0.1:9/c/\n"));
                  dialog->bbtn_okClick();
              }),
              QDialog::Accepted);
    EXPECT_EQ(shown, QStringLiteral("株価,http://127.0.0.1:9/a/\nB,http://127.0.0.1:9/b/"));
    // The newline of the edit is stored as CR LF, and the one that ends the text adds no blank
    // line.
    EXPECT_EQ(fileBytes(), QByteArray("\x90\x56,http://127.0.0.1:9/c/\r\n"));
    ASSERT_EQ(msg->count(), 1);
    EXPECT_TRUE(msg->last().startsWith(QStringLiteral("Webサイトを設定しました。")));

    // Cancel saves nothing; the next showing reads the file again.
    EXPECT_EQ(run([&] {
                  shown = dialog->text();
                  dialog->setText(QStringLiteral("x,y"));
              }),
              QDialog::Rejected);
    EXPECT_EQ(shown, QStringLiteral("新,http://127.0.0.1:9/c/"));
    EXPECT_EQ(fileBytes(), QByteArray("\x90\x56,http://127.0.0.1:9/c/\r\n"));

    // An empty edit writes an empty file.
    run([&] {
        dialog->setText(QString());
        dialog->bbtn_okClick();
    });
    EXPECT_EQ(fileBytes(), QByteArray());
}

TEST_F(SiteListDialog, FailedSaveSaysSoAndStaysOpen)
{
    // A folder in the file's place cannot be replaced by the save, even for root.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("VELMO_WEB.DAT")));
    bool stillOpen = false;
    run([&] {
        dialog->setText(QStringLiteral("A,http://127.0.0.1:9/a/"));
        dialog->bbtn_okClick();
        // Taken inside act, because run() closes an open dialog before it returns.
        stillOpen = dialog->isVisible();
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(msg->count(), 1);
    EXPECT_TRUE(msg->last().startsWith(QStringLiteral("Webサイトの設定を保存できません！\n") + webSiteListPath()));
    EXPECT_TRUE(QFileInfo(webSiteListPath()).isDir());
}

TEST_F(SiteListDialog, SaveThatTheDiskCutsShortKeepsTheOldList)
{
    QFile file(webSiteListPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("A,http://127.0.0.1:9/a/\r\n");
    file.close();
    bool stillOpen = false;
    run([&] {
        dialog->setText(QStringLiteral("B,http://127.0.0.1:9/b/longer/address/\nC,http://127.0.0.1:9/c/"));
        // Named, so that it lasts until act ends and covers the save.
        const FileSizeLimit full(8);
        dialog->bbtn_okClick();
        stillOpen = dialog->isVisible();
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(msg->count(), 1);
    EXPECT_TRUE(msg->last().startsWith(QStringLiteral("Webサイトの設定を保存できません！\n") + webSiteListPath()));
    EXPECT_EQ(fileBytes(), QByteArray("A,http://127.0.0.1:9/a/\r\n"));
    // The wildcard and the hidden files would bring to light a half-written file left beside the
    // list.
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("VELMO_WEB.DAT*")}, QDir::Files | QDir::Hidden),
              QStringList{"VELMO_WEB.DAT"});
}
