/*
 * Gives the process-wide settings their storage and their values before loading: zero for numbers,
 * empty for texts. One table ties the CFG column names to the globals that hold them, so a load or
 * store can walk it instead of naming each setting. The database paths are derived from app_dir on
 * each call.
 */
#include "core/settings.h"

int startup_stage = 0;
QString app_dir;

QString ini_dir_export;
QString ini_dir_import;
int ini_trd_left = 0, ini_trd_top = 0, ini_trd_width = 0, ini_trd_height = 0;
int ini_web_left = 0, ini_web_top = 0, ini_web_width = 0, ini_web_height = 0;
QString ini_web_autoupdf;
int ini_web_autoupdtm = 0;
QString ini_stockp_startf;
QString ini_stockp_domhost;
QString ini_stockp_ushost;
QString ini_import_overf;
int ini_ptflo_left = 0, ini_ptflo_top = 0, ini_ptflo_width = 0, ini_ptflo_height = 0;
QString ini_ptflo_autoupdf;
int ini_ptflo_autoupdtm = 0;

double cfg_capital = 0;
QString cfg_sellord;
double cfg_cttitrate = 0, cfg_cttptrate = 0, cfg_cttitrateo = 0, cfg_cttptrateo = 0;
double cfg_dvditrate = 0, cfg_dvdptrate = 0, cfg_dvditrateo = 0, cfg_dvdptrateo = 0;
QString cfg_dvdtcd;
QString cfg_overtrdf;
QString cfg_logf;
QString cfg_bkupdir;
int cfg_bkupnum = 0;
int cfg_bkupcnt = 0;
QString cfg_bkupquitf;

const std::vector<CfgColumn> &cfgColumns()
{
    // Built on the first call. An entry keeps the address of its global, so later changes show
    // through it, and the pointer's type picks which of number, text and integer is set; the other
    // two stay null.
    static const std::vector<CfgColumn> columns = {
        {"CAPITAL", &cfg_capital},       {"SELLORD", &cfg_sellord},       {"CTTITRATE", &cfg_cttitrate},
        {"CTTPTRATE", &cfg_cttptrate},   {"CTTITRATEO", &cfg_cttitrateo}, {"CTTPTRATEO", &cfg_cttptrateo},
        {"DVDITRATE", &cfg_dvditrate},   {"DVDPTRATE", &cfg_dvdptrate},   {"DVDITRATEO", &cfg_dvditrateo},
        {"DVDPTRATEO", &cfg_dvdptrateo}, {"DVDTCD", &cfg_dvdtcd},         {"OVERTRDF", &cfg_overtrdf},
        {"LOGF", &cfg_logf},             {"BKUPDIR", &cfg_bkupdir},       {"BKUPNUM", &cfg_bkupnum},
        {"BKUPCNT", &cfg_bkupcnt},       {"BKUPQUITF", &cfg_bkupquitf},
    };
    return columns;
}

QString databaseFolder()
{
    return app_dir + QStringLiteral("DB");
}

QString databaseFile()
{
    return databaseFolder() + QStringLiteral("/velmo.db");
}
