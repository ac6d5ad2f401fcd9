#pragma once

#include "core/query.h"

#include <QList>
#include <QString>

class QSqlTableModel;

// The data module: owns the program's database connection and every dataset.
// Callers set the SQL text before each use and pass the dataset they work on.
class Tdm {
public:
    Tdm();
    ~Tdm();
    Tdm(const Tdm &) = delete;
    Tdm &operator=(const Tdm &) = delete;

    // Opens an existing database file read-write; never creates one.
    bool openDatabase(const QString &file, QString *error);
    // Closes every dataset, the maintenance model and the connection.
    void closeDatabase();
    bool isOpen() const;
    // Lets the database files be replaced under an open program: suspend()
    // closes every dataset, empties the maintenance model and closes the
    // connection but keeps it registered (so the model and its views stay
    // valid); resume() opens the same file again. Both are no-ops when the
    // database is not open, resume() also when it was not suspended.
    void suspend();
    bool resume(QString *error);
    bool isSuspended() const { return suspended_; }
    const QString &databaseFile() const { return file_; }

    Query qry_main{QStringLiteral("qry_main")};
    Query qry_tbl{QStringLiteral("qry_tbl")};
    Query qry_wk{QStringLiteral("qry_wk")};
    Query qry_pick{QStringLiteral("qry_pick")};
    Query qry_cashblnc{QStringLiteral("qry_cashblnc")};
    Query qry_hvstock{QStringLiteral("qry_hvstock")};
    Query qry_tgl{QStringLiteral("qry_tgl")};
    Query qry_trd{QStringLiteral("qry_trd")};
    Query qry_loop{QStringLiteral("qry_loop")};
    Query qry_tmp{QStringLiteral("qry_tmp")};
    Query qry_stockchng{QStringLiteral("qry_stockchng")};
    Query qry_dvd{QStringLiteral("qry_dvd")};
    Query qry_stockp{QStringLiteral("qry_stockp")};
    Query qry_ptflo{QStringLiteral("qry_ptflo")};
    Query qry_ptflo_wk{QStringLiteral("qry_ptflo_wk")};

    // The master table of the maintenance dialog; exists while the database is open.
    QSqlTableModel *tbl_mnt = nullptr;

    // The queries in the order the start-up and shutdown procedures name them.
    QList<Query *> queries();

private:
    QString file_;
    bool suspended_ = false;
};

extern Tdm *dm;
