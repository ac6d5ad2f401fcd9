/*
 * Holds the main window: it builds the menus and toolbar, hosts the MDI children and steers the
 * start and end of the run. The constructor only prepares; the timer's first tick runs the
 * start-up and enables the commands, and the second may fetch quotes. startup_stage links these
 * steps: 1 means waiting for the start-up, 5 means it has succeeded, and closeEvent saves on 5
 * alone. Closing is put off while work is running, then asks the children, and does its final work
 * once.
 */
#include "shell/VELMO_main.h"

#include "core/app_shell.h"
#include "core/busy.h"
#include "core/mdi_close_query.h"
#include "core/msgbox.h"
#include "core/settings.h"
#include "shell/command_icons.h"
#include "shell/startup.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

Tf_main *f_main = nullptr;

Tf_main::Tf_main(QWidget *parent)
    : QMainWindow(parent), mdi_(new QMdiArea(this)), statusPanel0_(new QLabel(this))
{
    setObjectName(QStringLiteral("f_main"));
    setWindowTitle(appTitle());
    // Every window of the program, message boxes included, carries it.
    QApplication::setWindowIcon(programIcon());
    setCentralWidget(mdi_);
    resize(640, 480);

    // The actions have to exist before connectCommands binds them, and be bound before
    // setCommandsEnabled looks them up.
    buildCommands();

    sb_main = statusBar();
    sb_main->setObjectName(QStringLiteral("sb_main"));
    sb_main->setSizeGripEnabled(true);
    statusPanel0_->setObjectName(QStringLiteral("sb_main_panel0"));
    sb_main->addWidget(statusPanel0_, 1);

    // The callbacks hold this window's pointer, so the destructor has to replace them with empty
    // ones.
    installAppShell({[this](int panel, const QString &text) { setStatusPanel(panel, text); },
                     [this] { return clientSize(); }});

    // Nothing touches the settings or the database before the first tick has
    // run the start-up: the commands stay off until then.
    connectCommands();
    setCommandsEnabled(false);

    tm_main = new QTimer(this);
    tm_main->setObjectName(QStringLiteral("tm_main"));
    tm_main->setInterval(1000);
    connect(tm_main, &QTimer::timeout, this, &Tf_main::tm_mainTimer);
    // Set before the timer starts, because a tick acts on stages 1 and 5 and on no others.
    startup_stage = 1;
    tm_main->start();
}

Tf_main::~Tf_main()
{
    installAppShell({});
}

void Tf_main::buildCommands()
{
    struct Item {
        // The address of the member that receives the action, so that one table both describes the
        // commands and fills the members.
        QAction **action; // nullptr: a separator
        const char *name;
        QString caption;
        QString toolTip;  // the toolbar button's hint, empty without a button
        const char *icon; // the picture of a command with a toolbar button
    };
    const auto sep = Item{nullptr, nullptr, QString(), QString(), nullptr};
    struct Menu {
        QString caption;
        QList<Item> items;
    };
    const QList<Menu> menus = {
        {QStringLiteral("ファイル"),
         {{&mi_export, "mi_export", QStringLiteral("エクスポート"), {}, nullptr},
          {&mi_import, "mi_import", QStringLiteral("インポート"), QStringLiteral("インポート"), "import"},
          sep,
          {&mi_log, "mi_log", QStringLiteral("ログ"), {}, nullptr},
          sep,
          {&mi_quit, "mi_quit", QStringLiteral("終了"), {}, nullptr}}},
        {QStringLiteral("取引"),
         {{&mi_trd, "mi_trd", QStringLiteral("株式売買"), QStringLiteral("株式売買"), "trd"},
          {&mi_stockschng, "mi_stockschng", QStringLiteral("株式変更"), {}, nullptr},
          {&mi_dvd, "mi_dvd", QStringLiteral("配当金"), {}, nullptr},
          sep,
          {&mi_mnt, "mi_mnt", QStringLiteral("メンテナンス"), {}, nullptr},
          sep,
          {&mi_exchng, "mi_exchng", QStringLiteral("為替"), {}, nullptr}}},
        {QStringLiteral("更新"),
         {{&mi_stockp_upd, "mi_stockp_upd", QStringLiteral("株価／為替レート"), QStringLiteral("株価／為替レート更新"),
           "stockp_upd"},
          {&mi_hvstock, "mi_hvstock", QStringLiteral("持ち株"), {}, nullptr},
          {&mi_cashblnc_upd, "mi_cashblnc_upd", QStringLiteral("残高"), {}, nullptr},
          sep,
          {&mi_ptflo_upd, "mi_ptflo_upd", QStringLiteral("ポートフォリオ"), QStringLiteral("ポートフォリオ"), "ptflo"}}},
        {QStringLiteral("管理"),
         {{&mi_prpty_stat, "mi_prpty_stat", QStringLiteral("資産状況"), QStringLiteral("資産状況"), "prpty_stat"},
          {&mi_statistics, "mi_statistics", QStringLiteral("統計"), QStringLiteral("統計"), "statistics"},
          sep,
          {&mi_fitr, "mi_fitr", QStringLiteral("確定申告"), {}, nullptr},
          sep,
          {&mi_tgl, "mi_tgl", QStringLiteral("譲渡損益"), {}, nullptr},
          sep,
          {&mi_bkup, "mi_bkup", QStringLiteral("バックアップ"), {}, nullptr},
          {&mi_rstr, "mi_rstr", QStringLiteral("リストア"), {}, nullptr}}},
        {QStringLiteral("設定"),
         {{&mi_cfg, "mi_cfg", QStringLiteral("環境設定"), {}, nullptr},
          sep,
          {&mi_web, "mi_web", QStringLiteral("Webサイト"), {}, nullptr}}},
        {QStringLiteral("ヘルプ"),
         {{&mi_help, "mi_help", QStringLiteral("ヘルプ"), {}, nullptr},
          sep,
          {&mi_hp, "mi_hp", QStringLiteral("Velmoホームページ"), {}, nullptr},
          sep,
          {&mi_verup, "mi_verup", QStringLiteral("バージョンアップ"), {}, nullptr},
          {&mi_verinfo, "mi_verinfo", QStringLiteral("バージョン情報"), {}, nullptr}}},
    };

    // Creates the action as a direct child of the window and gives it its object name;
    // setCommandsEnabled finds the commands by these two properties. Without a tip of its own, an
    // action shows its caption as the hint.
    auto makeAction = [this](const Item &item) {
        auto *action = new QAction(item.caption, this);
        action->setObjectName(QLatin1String(item.name));
        if (!item.toolTip.isEmpty())
            action->setToolTip(item.toolTip);
        if (item.icon)
            action->setIcon(commandIcon(QLatin1String(item.icon)));
        *item.action = action;
        return action;
    };

    QMenuBar *mm_main = menuBar();
    mm_main->setObjectName(QStringLiteral("mm_main"));
    for (const Menu &menu : menus) {
        QMenu *m = mm_main->addMenu(menu.caption);
        for (const Item &item : menu.items) {
            if (item.action)
                m->addAction(makeAction(item));
            else
                m->addSeparator();
        }
    }

    // These two commands have no menu entry. They are made before the button list below, which
    // copies the pointers as they stand at that moment.
    makeAction({&tbtn_stockp_inetupd, "tbtn_stockp_inetupd", QStringLiteral("株価／為替レートインターネット更新"),
                QStringLiteral("株価／為替レートインターネット更新"), "stockp_inetupd"});
    makeAction({&tbtn_web, "tbtn_web", QStringLiteral("Web"), QStringLiteral("Web"), "web"});

    tb_main = addToolBar(QStringLiteral("tb_main"));
    tb_main->setObjectName(QStringLiteral("tb_main"));
    tb_main->setMovable(false);
    tb_main->setFloatable(false);
    tb_main->setIconSize(QSize(16, 16));
    tb_main->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The buttons from the left, nullptr a separator; each button shows its command's picture.
    const QList<QPair<QAction *, const char *>> buttons = {
        {mi_import, "tbtn_import"},
        {nullptr, nullptr},
        {mi_trd, "tbtn_trd"},
        {nullptr, nullptr},
        {mi_stockp_upd, "tbtn_stockp_upd"},
        {tbtn_stockp_inetupd, "tbtn_stockp_inetupd"},
        {nullptr, nullptr},
        {mi_ptflo_upd, "tbtn_ptflo"},
        {nullptr, nullptr},
        {mi_prpty_stat, "tbtn_prpty_stat"},
        {mi_statistics, "tbtn_statistics"},
        {nullptr, nullptr},
        {tbtn_web, "tbtn_web"},
    };
    for (const auto &button : buttons) {
        if (!button.first) {
            tb_main->addSeparator();
            continue;
        }
        tb_main->addAction(button.first);
        // The toolbar makes a button of its own for the action, and the tbtn_ name goes to that
        // widget. For a menu command the action itself keeps its mi_ name.
        if (QWidget *w = tb_main->widgetForAction(button.first)) {
            w->setObjectName(QLatin1String(button.second));
            w->setFixedWidth(25);
            if (auto *tool = qobject_cast<QToolButton *>(w))
                tool->setAutoRaise(true);
        }
    }
}

// Besides connecting the handler, notes the action in bound_; a command that was not bound through
// here can't be enabled later.
void Tf_main::bind(QAction *action, void (Tf_main::*handler)())
{
    connect(action, &QAction::triggered, this, handler);
    bound_.append(action);
}

void Tf_main::setCommandsEnabled(bool enabled)
{
    // The search is limited to direct children and the two name prefixes, so that actions which Qt
    // or other widgets add keep their own state. A command without a handler stays grey even when
    // the others are enabled.
    for (QAction *action : findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!action->objectName().startsWith(QLatin1String("mi_"))
            && !action->objectName().startsWith(QLatin1String("tbtn_")))
            continue;
        action->setEnabled(enabled && bound_.contains(action));
    }
}

// The window's size less the menu bar; toolbar and status bar are not taken off. A window of 640 x
// 480 with a menu 22 high gives 640 x 458.
QSize Tf_main::clientSize() const
{
    const QWidget *menu = menuWidget();
    // isHidden is asked and not isVisible, which would be false for the menu while the window
    // itself is not shown yet.
    const int menuHeight = menu && !menu->isHidden() ? menu->height() : 0;
    return QSize(width(), height() - menuHeight);
}

void Tf_main::setStatusPanel(int panel, const QString &text)
{
    // There is a single panel, number 0: a text for another one is dropped, and reading one gives
    // an empty text.
    if (panel != 0)
        return;
    statusPanel0_->setText(text);
    // The caller keeps the thread busy: paint now, not at the next event.
    statusPanel0_->repaint();
}

QString Tf_main::statusPanelText(int panel) const
{
    return panel == 0 ? statusPanel0_->text() : QString();
}

// Puts a window into the MDI area the first time and merely brings it to the front afterwards. The
// saved geometry therefore counts on the first call, while a window the user has since moved stays
// where it is.
QMdiSubWindow *Tf_main::openMdiChild(QWidget *window, const QRect &saved)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    if (!sub) {
        // Read before the window is added, since the subwindow then takes over its size.
        const QSize designed = window->size();
        sub = mdi_->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // A null rectangle means that no geometry is stored, and the area places the window
        // itself.
        if (!saved.isNull()) {
            const QSize client = clientSize();
            // A saved size that fills the client area counts as maximised. With a client area of
            // 640 x 458, a saved 640 x 458 is maximised, and 600 x 400 is used as it is.
            if (saved.width() >= client.width() && saved.height() >= client.height()) {
                // Un-maximising falls back to the geometry from before the
                // maximise: without one that is the frame's minimum, no row visible.
                const QSize frame = designed.grownBy(sub->contentsMargins());
                // Centres the frame: in an area of 640 x 400, a frame of 500 x 300 goes to (70,
                // 50). A frame larger than the area starts at 0, so that its title bar stays
                // within reach.
                const QSize area = mdi_->viewport()->size();
                sub->setGeometry(QRect(QPoint(qMax(0, (area.width() - frame.width()) / 2),
                                              qMax(0, (area.height() - frame.height()) / 2)),
                                       frame));
                sub->showMaximized();
                return sub;
            }
            sub->setGeometry(saved);
        }
    }
    sub->show();
    sub->raise();
    mdi_->setActiveSubWindow(sub);
    return sub;
}

// Asks the children without closing one, so that a refusal leaves them all open. A child that does
// not implement MdiCloseQuery is not asked.
bool Tf_main::queryCloseChildren()
{
    for (QMdiSubWindow *sub : mdi_->subWindowList()) {
        if (auto *query = dynamic_cast<MdiCloseQuery *>(sub->widget())) {
            if (!query->closeQuery())
                return false;
        }
    }
    return true;
}

// Really closes the children, one after the other. When one refuses, those before it are already
// gone and the rest stay open.
bool Tf_main::closeChildren()
{
    for (QMdiSubWindow *sub : mdi_->subWindowList()) {
        if (!sub->close())
            return false;
    }
    return true;
}

void Tf_main::tm_mainTimer()
{
    // Stopped first, so that no further tick arrives if the start-up runs an event loop of its
    // own, for instance in a message box.
    tm_main->stop();
    if (startup_stage == 1) {
        runStartup(this);
        // At any other stage the commands stay off and the timer stays stopped.
        if (startup_stage == 5) {
            setCommandsEnabled(true);
            tm_main->start();
        }
    } else if (startup_stage == 5 && !secondTickDone_) {
        // Once only: a stray tick must not start a second update.
        secondTickDone_ = true;
        // The setting is read on the second tick, after the start-up; quoteUpdate may be empty, as
        // it is assigned from outside.
        if (ini_stockp_startf == QLatin1String("1") && quoteUpdate)
            quoteUpdate();
    }
}

void Tf_main::closeEvent(QCloseEvent *event)
{
    // After the final work has been done, another close is simply accepted, so nothing is saved
    // twice.
    if (shutdownDone_) {
        event->accept();
        return;
    }
    // An operation waiting in a nested event loop still uses the database,
    // and the code that showed a message box goes on with its rows once the
    // box returns: the close waits until both have ended.
    if (appBusy() || msgBoxShowing()) {
        event->ignore();
        // Several attempts to close during one operation leave a single callback waiting.
        if (!closePending_) {
            closePending_ = true;
            // The window may be destroyed before the program is idle, which the QPointer detects.
            whenIdle([self = QPointer<Tf_main>(this)] {
                if (!self)
                    return;
                // Reset before close(), which comes back into this function and repeats its
                // checks: if something is busy again, a new callback can then be registered.
                self->closePending_ = false;
                self->close();
            });
        }
        return;
    }
    // The children are asked before anything is saved or torn down, so a refusal leaves the
    // program running as it was.
    if (!queryCloseChildren()) {
        event->ignore();
        return;
    }
    // Before the start-up has run nothing was loaded: saving now would
    // overwrite the stored settings with defaults.
    if (startup_stage == 5)
        runShutdown(this);
    shutdownDone_ = true;
    // A tick still pending must not start a quote update after the shutdown.
    tm_main->stop();
    // The children go without their own close work (geometry, recalculations).
    for (QMdiSubWindow *sub : mdi_->subWindowList())
        delete sub;
    event->accept();
}
