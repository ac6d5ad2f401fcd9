/*
 * Carries the program from its stored settings to a running state and back. Start-up reads the INI
 * file first, then the CFG row into the cfg_ globals, which the later steps and the shutdown
 * share. Shutdown may advance the backup counter, so it writes that counter to CFG only
 * afterwards, and closes the datasets last because the update still needs one.
 */
#include "shell/startup.h"

#include "core/VELMO_common.h"
#include "engine/stock_changes.h"
#include "core/VELMO_dm.h"
#include "shell/VELMO_cfg.h"
#include "shell/file_commands.h"

#include <QDir>
#include <QWidget>

bool loadCfgSettings()
{
    Query &q = dm->qry_main;
    if (!openSql(q, QStringLiteral("SELECT * FROM CFG")) || q.eof())
        return false;
    // A column with neither a number nor a text target must have an integer one: the last branch
    // dereferences it unchecked.
    for (const CfgColumn &c : cfgColumns()) {
        const auto field = q.fieldByName(QLatin1String(c.name));
        if (c.number)
            *c.number = field.asFloat();
        else if (c.text)
            *c.text = field.asString();
        else
            *c.integer = field.asInteger();
    }
    if (cfg_bkupdir.isEmpty())
        cfg_bkupdir = app_dir + QStringLiteral("DB/Backup/");
    return true;
}

// The counter runs from 1 to cfg_bkupnum and wraps, so the oldest generation is reused: with
// cfg_bkupnum 3, a count of 2 gives folder 3, and a count of 3 becomes 4 and wraps to 1.
QString nextBackupFolder()
{
    ++cfg_bkupcnt;
    if (cfg_bkupcnt > cfg_bkupnum)
        cfg_bkupcnt = 1;
    return withTrailingSeparator(cfg_bkupdir) + QString::number(cfg_bkupcnt) + QLatin1Char('/');
}

void runStartup(QWidget *mainWindow)
{
    removeRestoreLeftovers(withTrailingSeparator(databaseFolder()));
    const MainGeometry g = loadIniSettings();
    if (mainWindow) {
        mainWindow->move(g.left, g.top);
        mainWindow->resize(g.width, g.height);
    }

    // Without a CFG row the test stops at the left side, and the settings are not offered.
    if (loadCfgSettings() && cfg_capital == 0) {
        msgBox(QStringLiteral("まずはじめに、環境設定を行ってください。\n（[設定]メニューの[環境設定]より、いつでも変更できます）"));
        // Start-up goes on after the dialog, whichever button closed it.
        if (f_cfg)
            f_cfg->exec();
    }

    setStatusText(0, QStringLiteral("株式変更更新中"));
    const int changed = applyStockChanges();
    if (changed > 0)
        msgBox(QStringLiteral("株式変更を行いました。\n(変更された取引データは") + QString::number(changed)
               + QStringLiteral("件あります。詳細はログを参照してください。)"));
    setStatusText(0, QString());
    startup_stage = 5;
}

void runShutdown(const QWidget *mainWindow)
{
    if (cfg_bkupquitf == QLatin1String("1")) {
        const QString folder = nextBackupFolder();
        // backupFiles creates one folder level; a fresh BKUPDIR may lack its parents.
        QDir().mkpath(folder);
        backupFiles(withTrailingSeparator(databaseFolder()), folder);
    }
    execSql(dm->qry_main, QStringLiteral("UPDATE CFG SET BKUPCNT=") + QString::number(cfg_bkupcnt));

    MainGeometry g;
    if (mainWindow) {
        g.left = mainWindow->x();
        g.top = mainWindow->y();
        g.width = mainWindow->width();
        g.height = mainWindow->height();
    }
    saveIniSettings(g);

    for (Query *q : dm->queries())
        q->close();
    startup_stage = 999;
}
