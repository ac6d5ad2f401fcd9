/*
 * Drives the price and watch list commands of the main window through their click handlers and
 * checks the windows that result. State passes through globals: f_stockp and f_ptflo point at the
 * windows, and the ini_ptflo_ settings carry the watch list's geometry in and out. A closed watch
 * list is deleted only when its deferred delete is delivered, so the tests flush that event before
 * reopening the list.
 */
#include "shell/shell_fixture.h"

#include "core/settings.h"
#include "prices/VELMO_ptflo.h"
#include "prices/VELMO_stockp.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

class PriceCommands : public ShellTest {
protected:
    QMdiSubWindow *openWatchList()
    {
        window->mi_ptflo_updClick();
        return qobject_cast<QMdiSubWindow *>(f_ptflo ? f_ptflo->parentWidget() : nullptr);
    }
};

TEST_F(PriceCommands, BothCommandsAreLiveAfterTheStart)
{
    window->setCommandsEnabled(true);
    EXPECT_TRUE(window->mi_stockp_upd->isEnabled());
    EXPECT_TRUE(window->mi_ptflo_upd->isEnabled());
}

TEST_F(PriceCommands, PriceCommandShowsThePriceWindowModally)
{
    Tf_stockp stockp(window.get());
    f_stockp = &stockp;
    bool shownModally = false;
    // Queued before the click because the modal window holds that call until it is closed; the
    // timer fires inside the wait, and without its close the test would hang.
    QTimer::singleShot(0, [&] {
        shownModally = stockp.isVisible() && stockp.isModal();
        stockp.close();
    });
    window->mi_stockp_updClick();
    EXPECT_TRUE(shownModally);
    EXPECT_FALSE(stockp.isVisible());
    f_stockp = nullptr;
}

TEST_F(PriceCommands, WatchListOpensWithItsSavedGeometryAndStoresItWhenClosed)
{
    window->resize(1000, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ini_ptflo_left = 10;
    ini_ptflo_top = 20;
    ini_ptflo_width = 820;
    ini_ptflo_height = 400;
    QMdiSubWindow *sub = openWatchList();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->geometry(), QRect(10, 20, 820, 400));
    EXPECT_EQ(openWatchList(), sub); // one instance
    // Only the position changes, so the stored rectangle becomes 30, 40 with the size still 820 by
    // 400.
    sub->move(30, 40);
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f_ptflo.isNull());
    EXPECT_EQ(QRect(ini_ptflo_left, ini_ptflo_top, ini_ptflo_width, ini_ptflo_height), QRect(30, 40, 820, 400));
    // Closed maximised: it stores the main window's client size and opens maximised again.
    sub = openWatchList();
    ASSERT_TRUE(sub);
    sub->showMaximized();
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QSize(ini_ptflo_width, ini_ptflo_height), window->clientSize());
    sub = openWatchList();
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->isMaximized());
    sub->close();
}
