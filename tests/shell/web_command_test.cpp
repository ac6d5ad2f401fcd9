#include "shell/shell_fixture.h"

#include "core/settings.h"
#include "prices/VELMO_web.h"
#include "prices/web_test_support.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>

class WebCommand : public ShellTest {
protected:
    // Gives null when the click left no web window.
    QMdiSubWindow *openWeb()
    {
        window->tbtn_webClick();
        return qobject_cast<QMdiSubWindow *>(f_web ? f_web->parentWidget() : nullptr);
    }
    FakeBrowsers browsers;
};

TEST_F(WebCommand, BuildsItsTabsOnceAndReopensMaximisedAfterAMaximisedClose)
{
    window->resize(900, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QFile list(folder() + QStringLiteral("VELMO_WEB.DAT"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("A,http://127.0.0.1:9/a\r\n");
    // Closed now, so the list is on disk before the window reads it.
    list.close();

    ini_web_left = 0; // the settings' defaults
    ini_web_top = 0;
    ini_web_width = 640;
    ini_web_height = 480;
    QMdiSubWindow *sub = openWeb();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->geometry(), QRect(0, 0, 640, 480));
    EXPECT_EQ(openWeb(), sub); // one instance, its tabs built once
    EXPECT_EQ(f_web->findChild<QTabWidget *>(QStringLiteral("pc_web"))->count(), 1);
    EXPECT_EQ(browsers.log.calls.size(), 1);

    sub->showMaximized();
    sub->close();
    // Closing only schedules the deletion, and no event loop is running here to carry it out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f_web.isNull());
    // A maximised close stores the full client area, and the next opening comes up maximised with
    // it.
    EXPECT_EQ(QSize(ini_web_width, ini_web_height), window->clientSize());
    sub = openWeb();
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->isMaximized());
    sub->close();
}
