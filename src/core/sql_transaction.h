#pragma once

#include "core/query.h"

#include <QString>

// A unit of work on the program's connection: commits when commit() is
// called, rolls back when it goes out of scope without. Nested units become
// savepoints, so an inner failure undoes only its own part.
class SqlTransaction {
public:
    explicit SqlTransaction(const QString &connection = QString::fromLatin1(kDbConnection));
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    // False when the unit could not be started; its statements then run on their own.
    bool active() const { return active_; }
    bool commit();
    void rollback();
    // The engine's text for the last statement of the unit that failed.
    const QString &error() const { return error_; }

    // How many units are open on the connection.
    static int depth(const QString &connection = QString::fromLatin1(kDbConnection));
    // Whether the database itself has ended the units open on the connection
    // (SQLite rolls the whole transaction back on a full disk, say). Until
    // the outermost one ends nothing may run: a statement would be kept on
    // its own while all before it is undone.
    static bool lost(const QString &connection);
    // The same for the program's connection, asked before every statement.
    static bool lost();
    // A daily-log line written while units are open on the program's
    // connection tells of their work: it is held until the outermost unit is
    // kept and dropped with the part of the work it belongs to. False when
    // no unit is open, and the line is to be written at once. `write` writes
    // it once kept.
    static bool holdLogLine(const QString &line, void (*write)(const QString &));

private:
    bool run(const QString &sql);

    QString connection_;
    QString error_;
    int level_ = 0;
    bool active_ = false;
    qsizetype heldLogMark_ = 0; // held log lines from before this unit
};

// Ends a unit of work: true when its statements are kept (also when no unit
// could be started and they ran on their own); a failed commit is shown
// with its cause (a full disk, say).
bool commitUnit(SqlTransaction &unit);
