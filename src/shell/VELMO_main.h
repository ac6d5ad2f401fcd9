#pragma once

#include <functional>

#include <QList>
#include <QMainWindow>
#include <QRect>

struct BackupSteps;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QStatusBar;
class QTimer;
class QToolBar;

// The main window: an MDI frame with the menu, the toolbar and the status bar.
// Every command is one QAction that serves its menu item and its toolbar
// button; the toolbar button widgets carry the tbtn_ names.
class Tf_main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tf_main(QWidget *parent = nullptr);
    ~Tf_main() override;

    QMdiArea *mdiArea() const { return mdi_; }

    // ファイル
    QAction *mi_export = nullptr;
    QAction *mi_import = nullptr;
    QAction *mi_log = nullptr;
    QAction *mi_quit = nullptr;
    // 取引
    QAction *mi_trd = nullptr;
    QAction *mi_stockschng = nullptr;
    QAction *mi_dvd = nullptr;
    QAction *mi_mnt = nullptr;
    QAction *mi_exchng = nullptr;
    // 更新
    QAction *mi_stockp_upd = nullptr;
    QAction *mi_hvstock = nullptr;
    QAction *mi_cashblnc_upd = nullptr;
    QAction *mi_ptflo_upd = nullptr;
    // 管理
    QAction *mi_prpty_stat = nullptr;
    QAction *mi_statistics = nullptr;
    QAction *mi_fitr = nullptr;
    QAction *mi_tgl = nullptr;
    QAction *mi_bkup = nullptr;
    QAction *mi_rstr = nullptr;
    // 設定
    QAction *mi_cfg = nullptr;
    QAction *mi_web = nullptr;
    // ヘルプ
    QAction *mi_help = nullptr;
    QAction *mi_hp = nullptr;
    QAction *mi_verup = nullptr;
    QAction *mi_verinfo = nullptr;
    // toolbar only
    QAction *tbtn_stockp_inetupd = nullptr;
    QAction *tbtn_web = nullptr;

    QToolBar *tb_main = nullptr;
    QStatusBar *sb_main = nullptr;
    QTimer *tm_main = nullptr;

    // The internet quote update of the held stocks, run by the start-up timer
    // when INI STOCKP STARTF is "1"; installed by the price window.
    std::function<void()> quoteUpdate;

    // The command handlers (VELMO_main_commands.cpp). A handler is connected
    // in connectCommands() once the window it opens exists.
    void mi_exportClick();
    void mi_importClick();
    void mi_logClick();
    void mi_quitClick();
    void mi_trdClick();
    void mi_stockschngClick();
    void mi_dvdClick();
    void mi_mntClick();
    void mi_exchngClick();
    void mi_stockp_updClick();
    void mi_hvstockClick();
    void mi_cashblnc_updClick();
    void mi_ptflo_updClick();
    void mi_prpty_statClick();
    void mi_statisticsClick();
    void mi_fitrClick();
    void mi_tglClick();
    void mi_bkupClick();
    void mi_rstrClick();
    void mi_cfgClick();
    void mi_webClick();
    void mi_helpClick();
    void mi_hpClick();
    void mi_verupClick();
    void mi_verinfoClick();
    void tbtn_stockp_inetupdClick();
    void tbtn_webClick();

    // The import-options dialog for a table CSV file: the chosen option
    // index (0 to 2), -1 on Cancel.
    int chooseImportOption();

    // Opens an MDI child by its saved geometry. A window not yet in the MDI
    // area is put there (deleted when closed): saved at least as large as
    // clientSize() it opens maximised (its normal geometry: its own size,
    // centred), else at the saved geometry (a null rectangle: at the default
    // place in its own size). A window already
    // open only comes to the front. The geometry is that of the child's
    // frame in the MDI area.
    QMdiSubWindow *openMdiChild(QWidget *window, const QRect &saved);

    // The client size of the whole main window below its menu bar (toolbar
    // and status bar included): what the MDI children compare their saved
    // size with and store when they close maximised.
    QSize clientSize() const;

    // Panel 0 of the status bar, repainted at once.
    void setStatusPanel(int panel, const QString &text);
    QString statusPanelText(int panel) const;

    // The start-up timer: stage 1 runs the start-up, stage 5 the optional
    // quote update at the second tick.
    void tm_mainTimer();

    // Asks every open MDI child's close query; false when one refuses.
    bool queryCloseChildren();
    // Closes every MDI child through its own close (query and close work);
    // false when one stays open.
    bool closeChildren();

    // Whether the start-up has finished and the commands are live.
    void setCommandsEnabled(bool enabled);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildCommands();
    void connectCommands();
    // Connects a built command to its handler; commands never connected stay
    // disabled for the whole run.
    void bind(QAction *action, void (Tf_main::*handler)());
    BackupSteps backupSteps();

    QMdiArea *mdi_;
    QLabel *statusPanel0_;
    QList<QAction *> bound_;
    bool shutdownDone_ = false;
    bool closePending_ = false;
    bool secondTickDone_ = false;
};

extern Tf_main *f_main;
