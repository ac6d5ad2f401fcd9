/*
 * Checks the main window's menus, toolbar, command state, MDI children and icon on a real, exposed
 * window. Each test gets a fresh window, also published through the global f_main while the test
 * runs. Menus and toolbar are flattened to string lists, so one comparison covers order, names,
 * captions and separators. The MDI tests open plain widgets with a saved rectangle and look at the
 * resulting geometry and lifetime.
 */
#include "support/test_env.h"

#include "core/app_shell.h"
#include "core/settings.h"
#include "shell/VELMO_main.h"
#include "shell/command_icons.h"

#include <QAction>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QToolBar>

namespace {
// A menu or toolbar as text: captions (or object names) in order, "-" for a separator.
QStringList menuText(QMenu *menu)
{
    // An entry reads like "mi_log:ログ", so a renamed object fails the comparison just as a changed
    // caption does.
    QStringList out;
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + QLatin1Char(':') + a->text());
    return out;
}

QStringList toolbarText(QToolBar *bar)
{
    QStringList out;
    for (QAction *a : bar->actions()) {
        if (a->isSeparator()) {
            out << QStringLiteral("-");
            continue;
        }
        // The name comes from the button, not the action: the import button reads "tbtn_import"
        // although its action is mi_import.
        QWidget *button = bar->widgetForAction(a);
        // The suffix appears in no expected list, so a button without an icon fails the
        // comparison.
        out << button->objectName() + QLatin1Char(':') + a->toolTip() + (a->icon().isNull() ? "(no image)" : "");
    }
    return out;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<Tf_main>();
        f_main = window.get();
        window->resize(800, 600);
        window->show();
        // The size checks rely on the layout having settled, which is not certain before the
        // window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // Cleared first, so that nothing running during the window's destruction finds it through
        // the global.
        f_main = nullptr;
        window.reset();
    }
    std::unique_ptr<Tf_main> window;
};
} // namespace

TEST_F(MainWindowTest, MenusHoldEveryCommandInOrder)
{
    QStringList menus;
    QList<QStringList> items;
    for (QAction *a : window->menuBar()->actions()) {
        menus << a->text();
        // Each menu bar entry must carry a menu, because menuText uses the pointer unchecked.
        items << menuText(a->menu());
    }
    EXPECT_EQ(menus, (QStringList{"ファイル", "取引", "更新", "管理", "設定", "ヘルプ"}));
    // An ASSERT, since the lines below index up to items[5].
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[0], (QStringList{"mi_export:エクスポート", "mi_import:インポート", "-", "mi_log:ログ", "-", "mi_quit:終了"}));
    EXPECT_EQ(items[1], (QStringList{"mi_trd:株式売買", "mi_stockschng:株式変更", "mi_dvd:配当金", "-", "mi_mnt:メンテナンス", "-",
                                     "mi_exchng:為替"}));
    EXPECT_EQ(items[2], (QStringList{"mi_stockp_upd:株価／為替レート", "mi_hvstock:持ち株", "mi_cashblnc_upd:残高", "-",
                                     "mi_ptflo_upd:ポートフォリオ"}));
    EXPECT_EQ(items[3], (QStringList{"mi_prpty_stat:資産状況", "mi_statistics:統計", "-", "mi_fitr:確定申告", "-",
                                     "mi_tgl:譲渡損益", "-", "mi_bkup:バックアップ", "mi_rstr:リストア"}));
    EXPECT_EQ(items[4], (QStringList{"mi_cfg:環境設定", "-", "mi_web:Webサイト"}));
    EXPECT_EQ(items[5], (QStringList{"mi_help:ヘルプ", "-", "mi_hp:Velmoホームページ", "-", "mi_verup:バージョンアップ",
                                     "mi_verinfo:バージョン情報"}));
}

TEST_F(MainWindowTest, ToolbarButtonsShareTheMenuCommands)
{
    EXPECT_EQ(toolbarText(window->tb_main),
              (QStringList{"tbtn_import:インポート", "-", "tbtn_trd:株式売買", "-", "tbtn_stockp_upd:株価／為替レート更新",
                           "tbtn_stockp_inetupd:株価／為替レートインターネット更新", "-", "tbtn_ptflo:ポートフォリオ", "-",
                           "tbtn_prpty_stat:資産状況", "tbtn_statistics:統計", "-", "tbtn_web:Web"}));
    // One action per command: the button is the menu item's own action.
    EXPECT_EQ(window->tb_main->actions().first(), window->mi_import);
}

TEST_F(MainWindowTest, CommandsStayOffUntilTheStartUpHasRun)
{
    EXPECT_EQ(startup_stage, 1);
    for (QAction *a : {window->mi_quit, window->mi_trd, window->tbtn_web})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    window->setCommandsEnabled(true);
    EXPECT_TRUE(window->mi_quit->isEnabled());
}

TEST_F(MainWindowTest, MdiChildOpensMaximisedWhenSavedAtLeastAsLargeAsTheClientArea)
{
    const QSize client = window->clientSize();
    EXPECT_EQ(client.width(), window->width());
    EXPECT_LT(client.height(), window->height()); // the menu bar is not part of it
    EXPECT_EQ(mainClientSize(), client);

    struct Case {
        QSize saved;
        bool maximised;
    };
    // Both dimensions must reach the client area. For one 800 wide and H high, 800 x H and 850 x
    // (H+50) open maximised, while 800 x (H-1) does not, one missing row being enough.
    const Case cases[] = {
        {client, true},
        {client + QSize(50, 50), true},
        {QSize(client.width(), client.height() - 1), false},
        {QSize(300, 200), false},
    };
    for (const Case &c : cases) {
        // The QPointer turns null when the widget is destroyed, which the check at the end of the
        // loop uses.
        QPointer<QWidget> child = new QWidget;
        child->resize(300, 200); // its designed size
        const QRect saved(QPoint(10, 20), c.saved);
        QMdiSubWindow *sub = window->openMdiChild(child, saved);
        EXPECT_EQ(sub->isMaximized(), c.maximised) << c.saved.width() << "x" << c.saved.height();
        if (!c.maximised) {
            EXPECT_EQ(sub->geometry(), saved);
        } else {
            // Un-maximised it shows its designed size, centred.
            sub->showNormal();
            EXPECT_EQ(child->size(), QSize(300, 200));
            const QSize area = window->mdiArea()->viewport()->size();
            const QPoint offCentre = sub->geometry().center() - QRect(QPoint(0, 0), area).center();
            // Centres are whole pixels, so halving an odd difference can shift each axis by one;
            // the sum of both offsets may therefore reach 2.
            EXPECT_LE(offCentre.manhattanLength(), 2) << offCentre.x() << "," << offCentre.y();
        }
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(child.isNull()); // closed means freed
    }
}

TEST_F(MainWindowTest, SecondOpenBringsTheSameChildToTheFront)
{
    auto *first = new QWidget;
    auto *second = new QWidget;
    QMdiSubWindow *a = window->openMdiChild(first, QRect(0, 0, 200, 150));
    window->openMdiChild(second, QRect(30, 30, 200, 150));
    // Moves the child off its opening position, so that a second open which applied any rectangle
    // again would show.
    a->move(40, 50);
    EXPECT_EQ(window->mdiArea()->activeSubWindow()->widget(), second);
    // The 300 x 300 rectangle passed here must be ignored: the same subwindow comes back, still at
    // 40,50 and 200 x 150.
    EXPECT_EQ(window->openMdiChild(first, QRect(0, 0, 300, 300)), a);
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(window->mdiArea()->activeSubWindow(), a);
    EXPECT_EQ(a->geometry(), QRect(40, 50, 200, 150)); // its place is kept
}

TEST_F(MainWindowTest, WindowsCarryTheProgramsIcon)
{
    const QImage own = programIcon().pixmap(32).toImage();
    // Two null images compare equal, so without this check a missing icon would pass the
    // comparisons below.
    ASSERT_FALSE(own.isNull());
    EXPECT_EQ(window->windowIcon().pixmap(32).toImage(), own);
    // Though the dialog has a parent, it lives on the stack and is destroyed before TearDown frees
    // the window, so it is not deleted twice.
    QDialog dialog(window.get());
    EXPECT_EQ(dialog.windowIcon().pixmap(32).toImage(), own);
}
