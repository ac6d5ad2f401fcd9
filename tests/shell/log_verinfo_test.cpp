/*
 * Drives the log viewer and the version window through their widgets and compares what they show.
 * The viewer tests fix the clock to one day, so the dated log path is known, and put real CP932
 * files under the program folder for it to read. The version test needs no fixture and catches
 * link clicks with a temporary URL handler.
 */
#include "shell/shell_fixture.h"

#include "core/formats.h"
#include "core/settings.h"
#include "platform/cp932.h"
#include "shell/VELMO_log.h"
#include "shell/VELMO_verinfo.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

namespace {

class LogViewerTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setNow(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    }
    void TearDown() override
    {
        // A test that stopped at a failed ASSERT may leave the viewer open, so it goes before the
        // base fixture is taken down. Once f_log is null the delete does nothing.
        delete f_log;
        ShellTest::TearDown();
    }
    void writeLogFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(LogViewerTest, ShowsTodaysCp932LogAndASecondCommandDoesNotReload)
{
    const QString today = app_dir + QStringLiteral("Log/2026/0314.LOG");
    EXPECT_EQ(Tf_log::dailyLogPath(QDate(2026, 3, 14)), today);
    // In CP932 the second byte of 表 and ソ is 0x5C, the backslash, so reading that treats bytes as
    // single characters would damage this line. ① lies outside plain Shift_JIS.
    const QString line1 = QStringLiteral("2026/03/14 09:00:00 表示 ① ソフト \\1,000");
    writeLogFile(today, Cp932::encode(line1) + "\r\n" + Cp932::encode(QStringLiteral("2行目")) + "\r\n");

    // Triggering a disabled action does nothing, so the commands must be on first.
    window->setCommandsEnabled(true);
    window->mi_log->trigger();
    ASSERT_NE(f_log, nullptr);
    // CRLF comes back as a single LF, and the line end after the last line adds no empty third
    // line.
    EXPECT_EQ(f_log->text(), line1 + QStringLiteral("\n2行目"));
    EXPECT_EQ(f_log->windowTitle(), QStringLiteral("ログ"));

    // An edit on screen stays: the second command only brings the window up.
    Tf_log *first = f_log;
    f_log->findChild<QPlainTextEdit *>(QStringLiteral("m_log"))->setPlainText(QStringLiteral("edited"));
    window->mi_log->trigger();
    EXPECT_EQ(f_log, first);
    EXPECT_EQ(f_log->text(), QStringLiteral("edited"));
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 1);

    // Another file replaces the text; a missing one changes nothing.
    const QString other = app_dir + QStringLiteral("Log/2025/1231.LOG");
    writeLogFile(other, Cp932::encode(QStringLiteral("年末")));
    EXPECT_TRUE(f_log->loadLog(other));
    EXPECT_EQ(f_log->text(), QStringLiteral("年末"));
    EXPECT_FALSE(f_log->loadLog(app_dir + QStringLiteral("Log/none.LOG")));
    // A pipe chosen as a log is refused at once, with the open-failure message.
    const NamedPipe pipe(app_dir + QStringLiteral("Log/pipe.LOG"));
    events.clear();
    // Opening a pipe for reading can block until a writer appears, so a viewer that simply opened
    // it would hang here.
    f_log->openChosenLog(pipe.path());
    EXPECT_EQ(events, QStringList{QStringLiteral("msg:ファイルオープンに失敗しました！[") + pipe.path() + QLatin1Char(']')});
    EXPECT_EQ(f_log->text(), QStringLiteral("年末"));

    // Closed, it is gone and the next command makes a new one.
    window->mdiArea()->closeAllSubWindows();
    QTest::qWait(0);
    // A deferred delete takes effect only when its event is delivered, so that is forced before
    // the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f_log, nullptr);
}

TEST_F(LogViewerTest, NoLogTodayOpensEmptyWithoutAMessage)
{
    Tf_log viewer;
    EXPECT_EQ(viewer.text(), QString());
    EXPECT_EQ(msg->count(), 0);
}

// Records the addresses the version window hands to the browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QStringList urls;
public Q_SLOTS:
    // The handler is looked up by the name "open" through the meta-object, so this must remain a
    // slot.
    void open(const QUrl &url) { urls << url.toString(); }
};

TEST(VersionWindowTest, VersionTextAndLinks)
{
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Version \\d{4}\\.\\d{2}\\.\\d{2} $")).match(Tf_verinfo::versionText()).hasMatch())
        << Tf_verinfo::versionText().toStdString();
    EXPECT_EQ(Tf_verinfo::versionText(), QStringLiteral("Version ") + exeDateText() + QLatin1Char(' '));

    Tf_verinfo dialog;
    dialog.show();
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("st_title"))->text(), QStringLiteral("Velmo 2004"));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("st_ver"))->text(), Tf_verinfo::versionText());

    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    QStringList shown;
    for (const char *name : {"st_url_dl", "st_url_site", "st_url_products"}) {
        auto *link = dialog.findChild<QLabel *>(QLatin1String(name));
        shown << link->text();
        QTest::mouseClick(link, Qt::LeftButton);
    }
    // The recorder is a local object, so the handler has to be removed before it goes out of
    // scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // Equality holds only if each label's text is the full address it opens, in click order.
    EXPECT_EQ(recorder.urls, shown);
    EXPECT_TRUE(shown.last().endsWith(QStringLiteral("/products/velmo/")));
}

} // namespace

#include "log_verinfo_test.moc"
