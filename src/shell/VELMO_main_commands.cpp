// The commands of the main window: one handler per menu item or toolbar
// button. A command is live once its handler is bound in connectCommands();
// the others stay disabled until the window they open exists.
// A command that shows a modal window or works on the shared datasets is
// refused while the program is busy (refusedWhileBusy). The trade window, the
// watch list, the log, an open web window, the web pages and quitting stay
// open to the user then: none puts a modal loop over the update's wait, and
// the program's close, like the trade window's, waits for the update.
#include "shell/VELMO_main.h"

#include "core/VELMO_common.h"
#include "core/VELMO_dm.h"
#include "engine/ledger_recalc.h"
#include "entry/VELMO_trd.h"
#include "imports/broker_import.h"
#include "prices/VELMO_ptflo.h"
#include "prices/VELMO_stockp.h"
#include "prices/VELMO_web.h"
#include "prices/VELMO_website.h"
#include "reports/VELMO_prpty.h"
#include "reports/VELMO_statistics.h"
#include "shell/VELMO_cfg.h"
#include "shell/VELMO_export.h"
#include "shell/VELMO_import.h"
#include "shell/VELMO_log.h"
#include "shell/VELMO_mnt.h"
#include "shell/VELMO_verinfo.h"
#include "shell/file_commands.h"
#include "shell/site.h"
#include "widgets/busy_refusal.h"

#include <QAction>
#include <QMdiSubWindow>

void Tf_main::connectCommands()
{
    // ファイル
    bind(mi_export, &Tf_main::mi_exportClick);
    bind(mi_import, &Tf_main::mi_importClick);
    bind(mi_log, &Tf_main::mi_logClick);
    bind(mi_quit, &Tf_main::mi_quitClick);
    // 取引
    bind(mi_trd, &Tf_main::mi_trdClick);
    bind(mi_stockschng, &Tf_main::mi_stockschngClick);
    bind(mi_dvd, &Tf_main::mi_dvdClick);
    bind(mi_mnt, &Tf_main::mi_mntClick);
    bind(mi_exchng, &Tf_main::mi_exchngClick);
    // 更新
    bind(mi_stockp_upd, &Tf_main::mi_stockp_updClick);
    bind(mi_hvstock, &Tf_main::mi_hvstockClick);
    bind(mi_cashblnc_upd, &Tf_main::mi_cashblnc_updClick);
    bind(mi_ptflo_upd, &Tf_main::mi_ptflo_updClick);
    // 管理
    bind(mi_prpty_stat, &Tf_main::mi_prpty_statClick);
    bind(mi_statistics, &Tf_main::mi_statisticsClick);
    bind(mi_fitr, &Tf_main::mi_fitrClick);
    bind(mi_tgl, &Tf_main::mi_tglClick);
    bind(mi_bkup, &Tf_main::mi_bkupClick);
    bind(mi_rstr, &Tf_main::mi_rstrClick);
    // 設定
    bind(mi_cfg, &Tf_main::mi_cfgClick);
    bind(mi_web, &Tf_main::mi_webClick);
    // ヘルプ
    bind(mi_help, &Tf_main::mi_helpClick);
    bind(mi_hp, &Tf_main::mi_hpClick);
    bind(mi_verup, &Tf_main::mi_verupClick);
    bind(mi_verinfo, &Tf_main::mi_verinfoClick);
    // toolbar only
    bind(tbtn_stockp_inetupd, &Tf_main::tbtn_stockp_inetupdClick);
    bind(tbtn_web, &Tf_main::tbtn_webClick);
}

// ---- ファイル

void Tf_main::mi_importClick()
{
    if (refusedWhileBusy())
        return;
    ImportSteps steps;
    steps.chooseFile = [this](const QString &start) { return chooseImportFile(this, start); };
    steps.detect = detectImportFile;
    steps.importBroker = [](const QString &path, int kind) {
        return importBrokerTrades(dm->qry_tbl, dm->qry_wk, path, kind);
    };
    steps.chooseOption = [this] { return chooseImportOption(); };
    steps.importTable = [](const QString &path, int mode) {
        return importTableCsv(dm->qry_tbl, dm->qry_wk, path, mode);
    };
    steps.recalculate = recalculateLedger;
    runImportCommand(steps);
}

void Tf_main::mi_exportClick()
{
    if (refusedWhileBusy())
        return;
    if (f_export)
        f_export->exec();
}

int Tf_main::chooseImportOption()
{
    if (!f_import || f_import->exec() != QDialog::Accepted)
        return -1;
    return f_import->option();
}

void Tf_main::mi_logClick()
{
    // One viewer: a second command only brings it to the front.
    const bool created = !f_log;
    if (created)
        f_log = new Tf_log;
    QMdiSubWindow *sub = openMdiChild(f_log, QRect());
    if (created)
        sub->resize(640, 480);
}

void Tf_main::mi_quitClick()
{
    close();
}

// ---- 取引

// MDI children open through openMdiChild with their saved geometry.
void Tf_main::mi_trdClick()
{
    if (!f_trd)
        f_trd = new Tf_trd;
    openMdiChild(f_trd, QRect(ini_trd_left, ini_trd_top, ini_trd_width, ini_trd_height));
}

void Tf_main::mi_mntClick()
{
    if (refusedWhileBusy())
        return;
    if (f_mnt)
        f_mnt->exec();
}

// ---- 更新

void Tf_main::mi_stockp_updClick()
{
    if (refusedWhileBusy())
        return;
    if (f_stockp)
        f_stockp->showModal();
}

void Tf_main::mi_ptflo_updClick()
{
    if (!f_ptflo)
        f_ptflo = new Tf_ptflo;
    openMdiChild(f_ptflo, QRect(ini_ptflo_left, ini_ptflo_top, ini_ptflo_width, ini_ptflo_height));
}

// ---- 管理

void Tf_main::mi_prpty_statClick()
{
    if (refusedWhileBusy())
        return;
    if (f_prpty)
        f_prpty->showModal();
}

void Tf_main::mi_statisticsClick()
{
    if (refusedWhileBusy())
        return;
    if (f_statistics)
        f_statistics->showModal();
}

BackupSteps Tf_main::backupSteps()
{
    BackupSteps steps;
    steps.chooseFolder = [this](const QString &start, bool mayCreate) { return chooseFolder(this, start, mayCreate); };
    steps.backup = backupFiles;
    steps.restore = restoreFiles;
    steps.closeChildren = [this] { return closeChildren(); };
    return steps;
}

void Tf_main::mi_bkupClick()
{
    if (refusedWhileBusy())
        return;
    runBackupCommand(backupSteps());
}

void Tf_main::mi_rstrClick()
{
    if (refusedWhileBusy())
        return;
    runRestoreCommand(backupSteps());
}

// ---- 設定

void Tf_main::mi_cfgClick()
{
    if (refusedWhileBusy())
        return;
    if (f_cfg)
        f_cfg->exec();
}

void Tf_main::mi_webClick()
{
    if (refusedWhileBusy())
        return;
    if (f_website)
        f_website->exec();
}

// The web window builds its tabs once, when this command first opens it; the
// browser processes start only then.
void Tf_main::tbtn_webClick()
{
    const bool created = !f_web;
    // Without a site list that first opening says so in a message box.
    if (created && refusedWhileBusy())
        return;
    if (created)
        f_web = new Tf_web;
    openMdiChild(f_web, QRect(ini_web_left, ini_web_top, ini_web_width, ini_web_height));
    if (created)
        f_web->FormShow();
}

// ---- ヘルプ

void Tf_main::mi_helpClick()
{
    openBrowser(siteAddress() + QStringLiteral("/products/velmo/help.htm"));
}

void Tf_main::mi_hpClick()
{
    openBrowser(siteAddress() + QStringLiteral("/"));
}

void Tf_main::mi_verupClick()
{
    openBrowser(siteAddress() + QStringLiteral("/products/velmo/verup.htm"));
}

void Tf_main::mi_verinfoClick()
{
    if (refusedWhileBusy())
        return;
    if (f_verinfo)
        f_verinfo->exec();
}

// ---- toolbar

void Tf_main::tbtn_stockp_inetupdClick()
{
    if (refusedWhileBusy())
        return;
    if (f_stockp)
        f_stockp->UpdatePricesFromInternet(QuoteTable::STOCKP, QString());
}
