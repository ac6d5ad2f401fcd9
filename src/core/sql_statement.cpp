/*
 * Keeps one compiled SQLite statement and runs it repeatedly with new values. The public calls
 * differ in how values are bound, whether failures are retried and shown, and where rows go; they
 * all end in the last run() overload, which compiles when needed, binds, steps and resets. Rows
 * are either gathered in values_ for field() or handed one at a time to a callback. Each run drops
 * the result of the one before, so a result must be read before the statement runs again.
 */
#include "core/sql_statement.h"

#include "core/number_text.h"
#include "core/sql.h"
#include "core/sql_transaction.h"
#include "core/sqlite_handle.h"

#include <sqlite3.h>

#include <cmath>

namespace {
// Tests for exactly a double: a QString of digits is not a number here and is bound as text.
bool isNumber(const QVariant &v)
{
    return v.metaType().id() == QMetaType::Double;
}

QString errorText(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}
} // namespace

SqlStatement::SqlStatement(const QString &sql, const QString &shownAs) : sql_(sql), shownAs_(shownAs) {}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(stmt_);
}

QString SqlStatement::shownSql(const QVariantList &values) const
{
    QString out;
    int next = 0;
    for (const QChar c : shownAs_.isEmpty() ? sql_ : shownAs_) {
        // Each "?" takes the next value in order, and one beyond the last value stays as it is.
        // "A=? AND B=?" with the qlonglong 5 and the text x is shown as A=5 AND B='x'.
        if (c == QLatin1Char('?') && next < values.size()) {
            const QVariant &v = values.at(next++);
            if (isNumber(v))
                out += numText(v.toDouble());
            else if (v.metaType().id() == QMetaType::LongLong)
                out += QString::number(v.toLongLong());
            else
                out += sqlStr(v.toString());
        } else {
            out += c;
        }
    }
    return out;
}

bool SqlStatement::exec(const QVariantList &values, const std::function<QVariantList()> &shownValues)
{
    // The second set of values belongs to shownAs_; without that text the bound values fit the
    // statement itself and are shown.
    return runSqlWithRetries(
        [&] { return shownAs_.isEmpty() || !shownValues ? shownSql(values) : shownSql(shownValues()); }, false,
        [&](QString *error) { return run(values, false, error); });
}

bool SqlStatement::exec(const QVariantList &values, const std::function<QString()> &shownText)
{
    return runSqlWithRetries(shownText, false, [&](QString *error) { return run(values, false, error); });
}

bool SqlStatement::open(const QVariantList &values, const std::function<QString()> &shownText)
{
    return runSqlWithRetries(shownText, true, [&](QString *error) { return run(values, true, error); });
}

bool SqlStatement::stream(const std::function<bool()> &onRow)
{
    // Points at the caller's function, which is only sure to live during this call, so it is
    // cleared again below. While it is set, run() hands rows over instead of keeping them.
    onRow_ = &onRow;
    delivered_ = false;
    const bool read = runSqlWithRetries([&] { return shownSql({}); }, true, [&](QString *error) {
        // Rows already handed on cannot be read again.
        if (delivered_) {
            *error = errorText(db_);
            return false;
        }
        return run(QVariantList(), true, error);
    });
    onRow_ = nullptr;
    return read;
}

bool SqlStatement::execTexts(const std::vector<QByteArrayView> &texts, const std::function<QString()> &shownText)
{
    return runSqlWithRetries(shownText, false, [&](QString *error) { return run(texts, false, error); });
}

bool SqlStatement::openTexts(const std::vector<QByteArrayView> &texts, const std::function<QString()> &shownText)
{
    return runSqlWithRetries(shownText, true, [&](QString *error) { return run(texts, true, error); });
}

bool SqlStatement::streamRaw(const std::function<bool()> &onRow)
{
    // Makes run() skip building values; the callback reads the current row straight from the
    // statement through raw(). field() finds no row in this mode, as rowCount_ stays 0.
    rawRows_ = true;
    const bool read = stream(onRow);
    rawRows_ = false;
    return read;
}

SqlStatement::RawValue SqlStatement::raw(int column) const
{
    RawValue v;
    // The type is asked before the value is read, since a read that converts would make the type
    // unreliable. NULL falls to the default and keeps the kind that RawValue starts with.
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        v.kind = RawValue::Integer;
        v.integer = sqlite3_column_int64(stmt_, column);
        break;
    case SQLITE_FLOAT:
        v.kind = RawValue::Real;
        v.real = sqlite3_column_double(stmt_, column);
        break;
    case SQLITE_TEXT:
        v.kind = RawValue::Text;
        v.bytes = QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column)),
                                 sqlite3_column_bytes(stmt_, column));
        break;
    case SQLITE_BLOB:
        v.kind = RawValue::Blob;
        v.bytes = QByteArrayView(static_cast<const char *>(sqlite3_column_blob(stmt_, column)),
                                 sqlite3_column_bytes(stmt_, column));
        break;
    default:
        break;
    }
    return v;
}

bool SqlStatement::execOnce(const QVariantList &values)
{
    // Taken before the run, so that only the statement that loses the unit reports it, not those
    // that fail after it.
    const bool wasLost = SqlTransaction::lost();
    QString error;
    if (run(values, false, &error))
        return true;
    // A failure that cost the unit of work cannot be tried again the careful
    // way, so it is reported here. A statement of the program's own functions
    // is shown as written: its first value is no text.
    if (!wasLost && SqlTransaction::lost())
        showSqlError(false, leading_ ? sql_ : shownSql(values), error);
    return false;
}

bool SqlStatement::openOnce(const QVariantList &values)
{
    QString error;
    return run(values, true, &error);
}

bool SqlStatement::open(const QVariantList &values)
{
    return runSqlWithRetries([&] { return shownSql(values); }, true,
                             [&](QString *error) { return run(values, true, error); });
}

bool SqlStatement::run(const QVariantList &values, bool select, QString *error)
{
    return run(select, error, [&](int first) {
        // Text in UTF-8, the database's own encoding; the empty text is NULL.
        for (int at = 0; at < values.size(); ++at) {
            // SQLite counts parameters from 1, and a leading pointer takes the first. With a
            // pointer, the value at index 2 goes to parameter 4; without one, to parameter 3.
            const int i = at + first;
            const QVariant &v = values.at(at);
            if (isNumber(v)) {
                const double d = v.toDouble();
                // SQLite would turn a NaN into NULL, so a value that is not finite is stored as 0.
                sqlite3_bind_double(stmt_, i + 1, std::isfinite(d) ? d : 0.0);
                continue;
            }
            if (v.metaType().id() == QMetaType::LongLong) {
                sqlite3_bind_int64(stmt_, i + 1, v.toLongLong());
                continue;
            }
            const QString s = v.toString();
            if (s.isEmpty()) {
                sqlite3_bind_null(stmt_, i + 1);
                continue;
            }
            const QByteArray utf8 = s.toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is gone
            // before the statement is stepped.
            sqlite3_bind_text(stmt_, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
    });
}

bool SqlStatement::run(const std::vector<QByteArrayView> &texts, bool select, QString *error)
{
    return run(select, error, [&](int first) {
        // The texts outlive the step; the bindings are cleared after it.
        for (std::size_t at = 0; at < texts.size(); ++at) {
            const int i = int(at) + first + 1;
            if (texts[at].isEmpty())
                sqlite3_bind_null(stmt_, i);
            else
                sqlite3_bind_text(stmt_, i, texts[at].data(), int(texts[at].size()), SQLITE_STATIC);
        }
    });
}

bool SqlStatement::run(bool select, QString *error, const std::function<void(int first)> &bind)
{
    // Cleared before the checks, so a run that fails early leaves an empty result instead of the
    // previous rows.
    names_.clear();
    values_.clear();
    rowCount_ = 0;
    row_ = 0;
    sqlite3 *db = sqliteHandle();
    if (!db) {
        *error = QStringLiteral("database is not open");
        return false;
    }
    // Autocommit means no transaction is open. After a lost unit the statement would be committed
    // by itself, outside the work it belongs to, so it is refused.
    if (sqlite3_get_autocommit(db) && SqlTransaction::lost()) {
        *error = QStringLiteral("the transaction was ended by the database");
        return false;
    }
    // A compiled statement belongs to the connection it was made on; with another handle it has to
    // be compiled again.
    if (stmt_ && db_ != db) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    if (!stmt_) {
        const QByteArray text = sql_.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, nullptr) != SQLITE_OK) {
            *error = errorText(db);
            // With stmt_ null again, the next try compiles afresh.
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            return false;
        }
        db_ = db;
    }
    const int first = leading_ ? 1 : 0;
    // Bound on every run, because the bindings are cleared at the end of each.
    if (leading_)
        sqlite3_bind_pointer(stmt_, 1, leading_, leadingType_, nullptr);
    bind(first);
    // Zero columns for a statement that is not a select, so names_ stays empty and field() gives
    // an empty Field.
    const int columns = select ? sqlite3_column_count(stmt_) : 0;
    for (int c = 0; c < columns; ++c)
        names_ << QString::fromUtf8(sqlite3_column_name(stmt_, c));
    int rc;
    // Without select the loop body is never entered: the statement is stepped once, and a row it
    // may yield is left unread.
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW && select) {
        // Every column adds exactly one entry, a NULL an empty QVariant; field() relies on this to
        // compute positions.
        for (int c = 0; c < columns && !rawRows_; ++c) {
            switch (sqlite3_column_type(stmt_, c)) {
            case SQLITE_INTEGER:
                values_.emplace_back(qlonglong(sqlite3_column_int64(stmt_, c)));
                break;
            case SQLITE_FLOAT:
                values_.emplace_back(sqlite3_column_double(stmt_, c));
                break;
            case SQLITE_TEXT:
                values_.emplace_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt_, c)),
                                                       sqlite3_column_bytes(stmt_, c)));
                break;
            case SQLITE_BLOB:
                values_.emplace_back(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt_, c)),
                                                sqlite3_column_bytes(stmt_, c)));
                break;
            default:
                values_.emplace_back();
                break;
            }
        }
        if (!rawRows_)
            ++rowCount_;
        if (onRow_) {
            // Set before the callback runs, as from here on a new try would hand over the same
            // rows twice.
            delivered_ = true;
            const bool more = (*onRow_)();
            // Only the current row is held while streaming; with the counters back at 0 the next
            // row is again row 0 for field().
            values_.clear();
            rowCount_ = 0;
            row_ = 0;
            if (!more) {
                // A stop asked for by the callback counts as success, not as an error.
                rc = SQLITE_DONE;
                break;
            }
        }
    }
    // SQLITE_ROW is left over when a statement run without select yields a row, which is no
    // failure.
    const bool ran = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ran) {
        *error = errorText(db);
        // Rows read before the error are dropped, so a caller never sees part of a result.
        values_.clear();
        rowCount_ = 0;
    } else {
        // Set on success only: after a failed run rowsAffected() still gives the count of an
        // earlier one.
        changes_ = select ? 0 : sqlite3_changes(db);
    }
    // Done after failures too, since SQLite refuses new bindings on a statement that has been
    // stepped and not reset. The error text and the change count are taken before this. Clearing
    // the bindings then drops pointers to the caller's texts, which may not outlive the call.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return ran;
}

int SqlStatement::fieldIndex(const QString &name) const
{
    // If two columns have the same name, the first one is found.
    for (int c = 0; c < names_.size(); ++c)
        if (names_.at(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

Field SqlStatement::field(int column) const
{
    if (eof() || column < 0 || column >= names_.size())
        return Field();
    // Rows lie one after another: with 3 columns, row 2 and column 1 give index 2 * 3 + 1 = 7. The
    // Field is given an address inside values_, whose entries go with the next run.
    return Field(&values_[std::size_t(row_) * names_.size() + column]);
}

QString insertAllColumnsSql(const QString &table, int columns)
{
    QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" VALUES (");
    // Three columns give "(?,?,?)"; the comma goes before each mark but the first.
    for (int c = 0; c < columns; ++c)
        sql += c > 0 ? QStringLiteral(",?") : QStringLiteral("?");
    return sql + QLatin1Char(')');
}
