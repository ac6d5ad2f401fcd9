/*
 * Takes the raw SQLite handle out of an open Qt connection and reads single counts through such a
 * handle. Qt keeps ownership, so callers must not close it.
 */
#include "core/sqlite_handle.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <cstring>

sqlite3 *sqliteHandle(const QString &connection)
{
    // Passing false keeps Qt from opening a closed connection here.
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The cast below is valid only for this pointer type.
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

qint64 sqliteCount(sqlite3 *db, const QString &select)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = select.toUtf8();
    qint64 count = -1;
    if (db && sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        count = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return count;
}
