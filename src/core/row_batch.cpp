/*
 * Collects rows in memory by row id and lets a single SQL statement look them up through two SQL
 * functions. The functions must be registered on the connection before the statement runs there;
 * rows are then added and applied in one execution. The statement receives the batch itself as a
 * bound pointer, so the functions read the live contents, not a copy.
 */
#include "core/row_batch.h"

#include <sqlite3.h>

#include <cmath>

namespace {
// The pointer type the statement is bound with: only these functions read it.
const char kBatchPointer[] = "velmo_row_batch";
} // namespace

RowBatch::RowBatch(const QString &sql) : statement_(sql)
{
    // Binds this object's own address, so the batch must stay where it is for as long as the
    // statement can run. The pointer type must match the one the functions ask for, or they get
    // null.
    statement_.bindLeadingPointer(this, kBatchPointer);
}

void RowBatch::clear()
{
    index_.clear();
    values_.clear();
    width_ = 0;
}

void RowBatch::add(qlonglong rowId, const QVariantList &values)
{
    // The first row after clear() fixes the width, and longer lists added later are cut to it.
    if (index_.isEmpty())
        width_ = int(values.size());
    int at;
    const auto known = index_.constFind(rowId);
    // A repeated id overwrites its earlier slot, so the index keeps one entry per id.
    if (known != index_.constEnd()) {
        at = *known;
    } else {
        // The index stores an offset into the flat vector, not a row number: at width 3 the third
        // row starts at 6.
        at = int(values_.size());
        values_.resize(values_.size() + std::size_t(width_));
        index_.insert(rowId, at);
    }
    for (int i = 0; i < width_ && i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        Value &out = values_[std::size_t(at + i)];
        out = Value();
        // Only doubles and 64-bit integers stay numbers; an int 5 is stored as the text "5".
        // Infinity and NaN become 0, and a value with empty text keeps the fresh Value.
        if (v.metaType().id() == QMetaType::Double) {
            const double d = v.toDouble();
            out.type = SQLITE_FLOAT;
            out.real = std::isfinite(d) ? d : 0.0;
        } else if (v.metaType().id() == QMetaType::LongLong) {
            out.type = SQLITE_INTEGER;
            out.integer = v.toLongLong();
        } else if (!v.toString().isEmpty()) {
            out.type = SQLITE_TEXT;
            out.text = v.toString().toUtf8();
        }
    }
}

bool RowBatch::applyOnce(const QVariantList &values)
{
    // Also false when the statement ran but changed a different number of rows than size() gives,
    // for instance because an id matched nothing.
    return statement_.execOnce(values) && statement_.rowsAffected() == size();
}

void RowBatch::listed(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto *batch = static_cast<const RowBatch *>(sqlite3_value_pointer(argv[0], kBatchPointer));
    // Without a valid batch pointer no row counts as listed, whereas value() raises an SQL error
    // in that case.
    sqlite3_result_int(context, batch && batch->index_.contains(sqlite3_value_int64(argv[1])) ? 1 : 0);
}

void RowBatch::value(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto *batch = static_cast<const RowBatch *>(sqlite3_value_pointer(argv[0], kBatchPointer));
    const int column = sqlite3_value_int(argv[2]);
    if (!batch || column < 0 || column >= batch->width_) {
        sqlite3_result_error(context, "velmo_row_value: no such value", -1);
        return;
    }
    const auto at = batch->index_.constFind(sqlite3_value_int64(argv[1]));
    if (at == batch->index_.constEnd()) {
        sqlite3_result_error(context, "velmo_row_value: row not in the batch", -1);
        return;
    }
    const Value &v = batch->values_[std::size_t(*at + column)];
    switch (v.type) {
    case SQLITE_FLOAT:
        sqlite3_result_double(context, v.real);
        break;
    case SQLITE_INTEGER:
        sqlite3_result_int64(context, v.integer);
        break;
    case SQLITE_TEXT:
        // SQLITE_STATIC makes SQLite use these bytes without copying, so the batch must not be
        // changed or cleared while the statement is running.
        sqlite3_result_text(context, v.text.constData(), int(v.text.size()), SQLITE_STATIC);
        break;
    default:
        sqlite3_result_null(context);
        break;
    }
}

bool RowBatch::registerFunctions(sqlite3 *db)
{
    // SQLite keeps functions per connection, so each connection that runs a batch needs this call.
    // SQLITE_DIRECTONLY bars their use from triggers and views.
    return db
        && sqlite3_create_function_v2(db, "velmo_row_listed", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, listed,
                                      nullptr, nullptr, nullptr)
        == SQLITE_OK
        && sqlite3_create_function_v2(db, "velmo_row_value", 3, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, value,
                                      nullptr, nullptr, nullptr)
        == SQLITE_OK;
}
