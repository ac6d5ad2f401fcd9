/*
 * Checks how closing the main window interacts with its MDI children, with running operations and
 * with open questions, then tests the busy flag and the exception guard by themselves. The close
 * tests read startup_stage to tell the two outcomes apart: it is still 5 while the program stays
 * open and 999 once shutdown has run. A close asked for during a busy operation is refused at
 * first and carried out later from the event loop, which is why these tests call processEvents
 * before their last checks.
 */
#include "shell_fixture.h"

#include "core/busy.h"
#include "core/mdi_close_query.h"
#include "core/msgbox.h"
#include "core/settings.h"
#include "prices/VELMO_ptflo.h"
#include "widgets/row_frame.h"
#include "shell/startup.h"
#include "shell/velmo_application.h"

#include <stdexcept>

#include <QCloseEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

namespace {
// An MDI child that counts its close query and its close work.
class Child : public QWidget, public MdiCloseQuery {
public:
    explicit Child(bool mayClose) : mayClose_(mayClose) {}
    bool closeQuery() override
    {
        ++queries;
        return mayClose_;
    }
    // Static so that the count can still be read after the children have been destroyed; SetUp
    // resets it because it outlives each test.
    static int closeWork;
    int queries = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (!closeQuery()) {
            event->ignore();
            return;
        }
        ++closeWork;
    }

private:
    bool mayClose_;
};
int Child::closeWork = 0;
} // namespace

class ProgramCloseTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Child::closeWork = 0;
        runStartup(window.get());
        window->show();
    }
};

TEST_F(ProgramCloseTest, RefusingChildKeepsTheProgramOpen)
{
    auto *child = new Child(false);
    window->openMdiChild(child, QRect(0, 0, 100, 100));
    EXPECT_FALSE(window->close());
    EXPECT_EQ(child->queries, 1);
    EXPECT_EQ(startup_stage, 5); // no shutdown ran
    EXPECT_FALSE(QFile::exists(settingsIniFile()));
}

TEST_F(ProgramCloseTest, ChildrenAreAskedThenDestroyedWithoutTheirCloseWork)
{
    // Guarded pointers turn null when the window destroys the children, which lets the test
    // observe the deletion without touching freed objects.
    QPointer<Child> a = new Child(true);
    QPointer<Child> b = new Child(true);
    window->openMdiChild(a, QRect(0, 0, 100, 100));
    window->openMdiChild(b, QRect(10, 10, 100, 100));
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(Child::closeWork, 0);
    EXPECT_EQ(startup_stage, 999);
    EXPECT_TRUE(QFile::exists(settingsIniFile()));
}

TEST_F(ProgramCloseTest, CloseWaitsWhileAnOperationIsBusy)
{
    {
        BusyScope busy;
        EXPECT_TRUE(appBusy());
        EXPECT_FALSE(window->close());
        // Both calls return false, and the second must not queue another shutdown.
        EXPECT_FALSE(window->close()); // asked twice, closes once
        EXPECT_EQ(startup_stage, 5);
    }
    EXPECT_FALSE(appBusy());
    EXPECT_TRUE(window->isVisible());
    // Leaving the scope clears the busy flag but does not close the window; the postponed close
    // runs here.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(startup_stage, 999);
}

TEST_F(ProgramCloseTest, CloseAskedUnderAListWindowsQuestionWaitsForTheAnswer)
{
    // The number fills both places, giving brands 7201 to 7204 with sort orders 1 to 4.
    for (int i = 1; i <= 4; ++i)
        sql(QStringLiteral("INSERT INTO PTFLO (TRDDT,CRNCYCD,BRANDCD,SORTORD) VALUES ('20240105','1','720%1','%1')").arg(i));
    QPointer<Tf_ptflo> list = new Tf_ptflo;
    window->openMdiChild(list, QRect(0, 0, 600, 400));
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Frames count from zero, so index 2 is the third row, brand 7203, the one missing from the
    // list expected below.
    list->frameAt(2)->firstField()->setFocus();
    bool closedInside = true;
    // Stands in for the question asked by deleteRow and requests the close while that call is
    // still on the stack. Answering 1 lets the deletion go through, so the list must survive until
    // deleteRow returns.
    setMsgBoxBackend([&](MsgKind, const QString &) {
        window->close();
        closedInside = startup_stage == 999;
        return 1;
    });
    list->deleteRow();
    EXPECT_FALSE(closedInside);
    EXPECT_EQ(rows(QStringLiteral("SELECT BRANDCD FROM PTFLO ORDER BY BRANDCD")),
              (QStringList{QStringLiteral("7201"), QStringLiteral("7202"), QStringLiteral("7204")}));
    QCoreApplication::processEvents();
    EXPECT_EQ(startup_stage, 999);
    EXPECT_TRUE(list.isNull());
}

TEST(BusyFlag, NestedScopesAndDeferredTasks)
{
    int ran = 0;
    whenIdle([&] { ++ran; });
    EXPECT_EQ(ran, 1); // nothing busy: at once
    {
        BusyScope outer;
        {
            BusyScope inner;
            whenIdle([&] { ++ran; });
        }
        EXPECT_TRUE(appBusy());
        // Running the event loop inside the outer scope shows that the end of the inner one does
        // not release the task.
        QCoreApplication::processEvents();
        EXPECT_EQ(ran, 1);
    }
    EXPECT_EQ(ran, 1); // not inside the scope's end, from the event loop
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 2);
}

TEST(ExceptionBox, EscapedExceptionsAreShownAndTheDeliveryGoesOn)
{
    QStringList shown;
    setExceptionBoxBackend([&](const QString &m) { shown << m; });
    EXPECT_FALSE(deliverGuarded([]() -> bool { throw std::runtime_error("disk full"); }));
    // An int carries no what() text, yet it must be caught and reported like a std::exception.
    EXPECT_FALSE(deliverGuarded([]() -> bool { throw 42; }));
    EXPECT_TRUE(deliverGuarded([] { return true; }));
    // The backend holds a reference to the local list, so it is removed before the test returns.
    setExceptionBoxBackend(nullptr);
    EXPECT_EQ(shown, QStringList({"disk full", ""}));
}
