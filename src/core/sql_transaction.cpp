/*
 * Runs nested units of work on a SQLite connection, guided by a depth count per connection name
 * that all units share. A unit starting at depth 0 issues BEGIN, a deeper one a savepoint numbered
 * by its level. Ending a unit sets the depth back to its own level, so units must end in reverse
 * order of their start. Log lines held meanwhile sit in one list, written once the outermost
 * COMMIT succeeds.
 */
#include "core/sql_transaction.h"

#include "core/msgbox.h"

#include "core/sqlite_handle.h"

#include <QHash>
#include <QList>

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace {
QHash<QString, int> &depths()
{
    static QHash<QString, int> d;
    return d;
}

struct HeldLogLine {
    QString text;
    void (*write)(const QString &);
};

QList<HeldLogLine> &heldLogLines()
{
    static QList<HeldLogLine> lines;
    return lines;
}

bool isProgramConnection(const QString &connection)
{
    return connection == QLatin1String(kDbConnection);
}
} // namespace

SqlTransaction::SqlTransaction(const QString &connection) : connection_(connection)
{
    const int level = depths().value(connection_, 0);
    // A savepoint outside any transaction would begin one of its own.
    if (lost(connection_))
        return;
    // With two units already open, level is 2 and the third opens velmo_sp2.
    const QString sql = level == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT velmo_sp%1").arg(level);
    if (run(sql)) {
        level_ = level;
        active_ = true;
        depths()[connection_] = level + 1;
        // A rollback cuts the list back to this length, keeping the lines of the enclosing units.
        heldLogMark_ = heldLogLines().size();
    }
}

SqlTransaction::~SqlTransaction()
{
    rollback();
}

bool SqlTransaction::run(const QString &sql)
{
    // Straight on the connection: a savepoint pair per row of a recalculation
    // must not cost a query object each.
    sqlite3 *db = sqliteHandle(connection_);
    if (!db)
        return false;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    error_ = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
}

bool SqlTransaction::commit()
{
    if (!active_)
        return false;
    // Cleared before any SQL runs, so the destructor's rollback does nothing after a commit, even
    // a failed one.
    active_ = false;
    depths()[connection_] = level_;
    if (level_ == 0) {
        const bool kept = run(QStringLiteral("COMMIT"));
        if (isProgramConnection(connection_)) {
            // The list is emptied whether or not the commit held, so no line leaks into the next
            // transaction.
            const QList<HeldLogLine> lines = std::exchange(heldLogLines(), {});
            if (kept)
                for (const HeldLogLine &line : lines)
                    line.write(line.text);
        }
        if (kept)
            return true;
        // The engine may already have ended the transaction (disk full): make sure none stays open.
        const QString cause = error_;
        run(QStringLiteral("ROLLBACK"));
        // A failing ROLLBACK overwrites error_, which would hide why the COMMIT failed.
        error_ = cause;
        return false;
    }
    return run(QStringLiteral("RELEASE velmo_sp%1").arg(level_));
}

void SqlTransaction::rollback()
{
    if (!active_)
        return;
    active_ = false;
    depths()[connection_] = level_;
    if (isProgramConnection(connection_))
        heldLogLines().resize(std::min(heldLogLines().size(), heldLogMark_));
    if (level_ == 0) {
        run(QStringLiteral("ROLLBACK"));
    } else {
        run(QStringLiteral("ROLLBACK TO velmo_sp%1").arg(level_));
        // ROLLBACK TO undoes the work but leaves the savepoint open; RELEASE removes it.
        run(QStringLiteral("RELEASE velmo_sp%1").arg(level_));
    }
}

bool commitUnit(SqlTransaction &unit)
{
    if (!unit.active() || unit.commit())
        return true;
    msgBox(QStringLiteral("SQL実行でエラーが発生しました。\nCOMMIT\n") + unit.error());
    return false;
}

int SqlTransaction::depth(const QString &connection)
{
    return depths().value(connection, 0);
}

bool SqlTransaction::lost()
{
    static const QString program = QString::fromLatin1(kDbConnection);
    return lost(program);
}

bool SqlTransaction::holdLogLine(const QString &line, void (*write)(const QString &))
{
    if (depth() == 0)
        return false;
    heldLogLines().append({line, write});
    return true;
}

bool SqlTransaction::lost(const QString &connection)
{
    if (depth(connection) == 0)
        return false;
    sqlite3 *db = sqliteHandle(connection);
    // Autocommit is off inside a transaction, so finding it on while units are counted means the
    // engine ended theirs.
    return db && sqlite3_get_autocommit(db);
}
