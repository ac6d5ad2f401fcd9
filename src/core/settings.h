#pragma once

#include <QString>

#include <vector>

// The process-wide settings: one value per key of the INI file and per column
// of the one CFG row. Loaded by the start-up procedure, changed by the
// settings dialog and the windows named beside each, written back at shutdown.

extern int startup_stage; // 1 until start-up has run, 5 after it, 999 after shutdown
extern QString app_dir;   // the program folder, with a trailing "/"

// INI file
extern QString ini_dir_export;
extern QString ini_dir_import;
extern int ini_trd_left, ini_trd_top, ini_trd_width, ini_trd_height;
extern int ini_web_left, ini_web_top, ini_web_width, ini_web_height;
extern QString ini_web_autoupdf;
extern int ini_web_autoupdtm; // seconds
extern QString ini_stockp_startf;
// The quote sites, "host" or "host:port"; empty: that part of the quote update fetches nothing.
extern QString ini_stockp_domhost;
extern QString ini_stockp_ushost;
extern QString ini_import_overf;
extern int ini_ptflo_left, ini_ptflo_top, ini_ptflo_width, ini_ptflo_height;
extern QString ini_ptflo_autoupdf;
extern int ini_ptflo_autoupdtm; // minutes

// CFG row
extern double cfg_capital;
extern QString cfg_sellord;
extern double cfg_cttitrate, cfg_cttptrate, cfg_cttitrateo, cfg_cttptrateo;
extern double cfg_dvditrate, cfg_dvdptrate, cfg_dvditrateo, cfg_dvdptrateo;
extern QString cfg_dvdtcd;
extern QString cfg_overtrdf;
extern QString cfg_logf;
extern QString cfg_bkupdir;
extern int cfg_bkupnum;
extern int cfg_bkupcnt;
extern QString cfg_bkupquitf;

// One column of the CFG row and the global that holds it.
struct CfgColumn {
    CfgColumn(const char *column, double *value) : name(column), number(value) {}
    CfgColumn(const char *column, QString *value) : name(column), text(value) {}
    CfgColumn(const char *column, int *value) : name(column), integer(value) {}

    const char *name;
    double *number = nullptr;
    QString *text = nullptr;
    int *integer = nullptr;
};
// Every column of the CFG row but its date (SETDT), in table order: what the
// start-up loads and the settings dialog stores.
const std::vector<CfgColumn> &cfgColumns();

// The database file of a program folder.
QString databaseFolder(); // app_dir + "DB"
QString databaseFile();   // app_dir + "DB/velmo.db"
