#include "core/sql_statement.h"

#include "core/number_text.h"
#include "core/sql.h"
#include "core/sqlite_handle.h"

#include <sqlite3.h>

#include <cmath>

namespace {
bool isNumber(const QVariant &v)
{
    return v.metaType().id() == QMetaType::Double;
}

QString errorText(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}
} // namespace

SqlStatement::SqlStatement(const QString &sql) : sql_(sql) {}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(stmt_);
}

QString SqlStatement::shownSql(const QVariantList &values) const
{
    QString out;
    int next = 0;
    for (const QChar c : sql_) {
        if (c == QLatin1Char('?') && next < values.size()) {
            const QVariant &v = values.at(next++);
            out += isNumber(v) ? numText(v.toDouble()) : sqlStr(v.toString());
        } else {
            out += c;
        }
    }
    return out;
}

bool SqlStatement::exec(const QVariantList &values)
{
    return runSqlWithRetries([&] { return shownSql(values); }, false, [&](QString *error) {
        sqlite3 *db = sqliteHandle();
        if (!db) {
            *error = QStringLiteral("database is not open");
            return false;
        }
        if (stmt_ && db_ != db) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
        }
        if (!stmt_) {
            const QByteArray text = sql_.toUtf8();
            if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, nullptr) != SQLITE_OK) {
                *error = errorText(db);
                sqlite3_finalize(stmt_);
                stmt_ = nullptr;
                return false;
            }
            db_ = db;
        }
        // Text in UTF-8, the database's own encoding; the empty text is NULL.
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &v = values.at(i);
            if (isNumber(v)) {
                const double d = v.toDouble();
                sqlite3_bind_double(stmt_, i + 1, std::isfinite(d) ? d : 0.0);
                continue;
            }
            const QString s = v.toString();
            if (s.isEmpty()) {
                sqlite3_bind_null(stmt_, i + 1);
                continue;
            }
            const QByteArray utf8 = s.toUtf8();
            sqlite3_bind_text(stmt_, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        const int rc = sqlite3_step(stmt_);
        const bool ran = rc == SQLITE_DONE || rc == SQLITE_ROW;
        if (!ran)
            *error = errorText(db);
        else
            changes_ = sqlite3_changes(db);
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        return ran;
    });
}
