#include "shell/startup.h"

#include "core/VELMO_common.h"
#include "engine/stock_changes.h"
#include "core/VELMO_dm.h"
#include "platform/ini_file.h"
#include "shell/VELMO_cfg.h"
#include "shell/file_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {
// The keys after WINDOW, in file order; DIR texts have defaults built from app_dir.
struct Key {
    const char *section;
    const char *key;
    int *number;   // an integer key
    QString *text; // a text key
    int numberFallback;
    const char *textFallback;
};

const QList<Key> &iniKeys()
{
    static const QList<Key> keys = {
        {"DIR", "EXPORT", nullptr, &ini_dir_export, 0, nullptr},
        {"DIR", "IMPORT", nullptr, &ini_dir_import, 0, nullptr},
        {"TRD", "LEFT", &ini_trd_left, nullptr, 0, nullptr},
        {"TRD", "TOP", &ini_trd_top, nullptr, 0, nullptr},
        {"TRD", "WIDTH", &ini_trd_width, nullptr, 640, nullptr},
        {"TRD", "HEIGHT", &ini_trd_height, nullptr, 480, nullptr},
        {"WEB", "LEFT", &ini_web_left, nullptr, 0, nullptr},
        {"WEB", "TOP", &ini_web_top, nullptr, 0, nullptr},
        {"WEB", "WIDTH", &ini_web_width, nullptr, 640, nullptr},
        {"WEB", "HEIGHT", &ini_web_height, nullptr, 480, nullptr},
        {"WEB", "AUTOUPDF", nullptr, &ini_web_autoupdf, 0, "0"},
        {"WEB", "AUTOUPDTM", &ini_web_autoupdtm, nullptr, 60, nullptr},
        {"STOCKP", "STARTF", nullptr, &ini_stockp_startf, 0, "0"},
        {"STOCKP", "DOMHOST", nullptr, &ini_stockp_domhost, 0, ""},
        {"STOCKP", "USHOST", nullptr, &ini_stockp_ushost, 0, ""},
        {"IMPORT", "OVERF", nullptr, &ini_import_overf, 0, "0"},
        {"PTFLO", "LEFT", &ini_ptflo_left, nullptr, 0, nullptr},
        {"PTFLO", "TOP", &ini_ptflo_top, nullptr, 0, nullptr},
        {"PTFLO", "WIDTH", &ini_ptflo_width, nullptr, 800, nullptr},
        {"PTFLO", "HEIGHT", &ini_ptflo_height, nullptr, 600, nullptr},
        {"PTFLO", "AUTOUPDF", nullptr, &ini_ptflo_autoupdf, 0, "0"},
        {"PTFLO", "AUTOUPDTM", &ini_ptflo_autoupdtm, nullptr, 5, nullptr},
    };
    return keys;
}

QString textFallback(const Key &k)
{
    if (k.text == &ini_dir_export)
        return app_dir + QStringLiteral("Export/");
    if (k.text == &ini_dir_import)
        return app_dir + QStringLiteral("Import/");
    return QLatin1String(k.textFallback);
}

} // namespace

QString settingsIniFile()
{
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return app_dir + base + QStringLiteral(".INI");
}

MainGeometry loadIniSettings()
{
    const IniFile ini(settingsIniFile());
    const QString window = QStringLiteral("WINDOW");
    MainGeometry g;
    g.left = ini.readInteger(window, QStringLiteral("LEFT"), 0);
    g.top = ini.readInteger(window, QStringLiteral("TOP"), 0);
    g.width = ini.readInteger(window, QStringLiteral("WIDTH"), 640);
    g.height = ini.readInteger(window, QStringLiteral("HEIGHT"), 480);
    for (const Key &k : iniKeys()) {
        const QString section = QLatin1String(k.section);
        const QString key = QLatin1String(k.key);
        if (k.number)
            *k.number = ini.readInteger(section, key, k.numberFallback);
        else
            *k.text = ini.readString(section, key, textFallback(k));
    }
    return g;
}

bool saveIniSettings(const MainGeometry &g)
{
    IniFile ini(settingsIniFile());
    const QString window = QStringLiteral("WINDOW");
    ini.writeInteger(window, QStringLiteral("LEFT"), g.left);
    ini.writeInteger(window, QStringLiteral("TOP"), g.top);
    ini.writeInteger(window, QStringLiteral("WIDTH"), g.width);
    ini.writeInteger(window, QStringLiteral("HEIGHT"), g.height);
    for (const Key &k : iniKeys()) {
        const QString section = QLatin1String(k.section);
        const QString key = QLatin1String(k.key);
        if (k.number)
            ini.writeInteger(section, key, *k.number);
        else
            ini.writeString(section, key, *k.text);
    }
    QString error;
    if (!ini.save(&error)) {
        msgBox(QStringLiteral("設定ファイルを保存できません！\n") + QDir::toNativeSeparators(ini.path()) + QLatin1Char('\n')
               + error);
        return false;
    }
    return true;
}

bool loadCfgSettings()
{
    Query &q = dm->qry_main;
    if (!openSql(q, QStringLiteral("SELECT * FROM CFG")) || q.eof())
        return false;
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
