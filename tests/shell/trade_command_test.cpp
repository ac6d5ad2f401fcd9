/*
 * Opens the trade window through its menu command and checks that there is one instance, that its
 * geometry comes from the saved globals, and that a maximised state survives closing and
 * reopening.
 */
#include "shell/shell_fixture.h"

#include "core/settings.h"
#include "entry/VELMO_trd.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

class TradeCommand : public ShellTest {
protected:
    QMdiSubWindow *openTrades()
    {
        window->mi_trdClick();
        // Gives null when no trade form exists, which the callers catch with ASSERT_TRUE.
        return qobject_cast<QMdiSubWindow *>(f_trd ? f_trd->parentWidget() : nullptr);
    }
};

TEST_F(TradeCommand, OpensOneTradeWindowAndReopensItMaximisedAfterAMaximisedClose)
{
    window->resize(900, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ini_trd_left = 10;
    ini_trd_top = 20;
    ini_trd_width = 500;
    ini_trd_height = 400;
    QMdiSubWindow *sub = openTrades();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->geometry(), QRect(10, 20, 500, 400));
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(openTrades(), sub); // one instance
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 1);
    sub->showMaximized();
    sub->close();
    // Closing only schedules the deletion; without this flush `f_trd` would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f_trd.isNull());
    // The maximised close saved the whole client area in place of 500x400.
    EXPECT_EQ(QSize(ini_trd_width, ini_trd_height), window->clientSize());
    sub = openTrades();
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->isMaximized());
    sub->close();
}
