#pragma once

#include "core/sql_statement.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <vector>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

// Many rows of one table written by one statement instead of one statement
// each: the values wait here by rowid, and the statement reads them through
// two functions of the connection, velmo_row_listed(?1,rowid), true for a
// row of the batch, and velmo_row_value(?1,rowid,n), the row's n-th value.
// A walk that changes thousands of rows then pays the statement's start,
// end and binding once.
//   UPDATE TRD SET CASHBLNC=velmo_row_value(?1,rowid,0)
//    WHERE SCRTYCOCD=? AND CRNCYCD=? AND velmo_row_listed(?1,rowid)
// Below this many rows the rows are written one statement each: the batch's
// statement walks the range of its conditions, which a few rows do not pay for.
constexpr int kRowBatchFrom = 16;

class RowBatch {
public:
    // `sql` as above; its other "?" are the values given to applyOnce().
    explicit RowBatch(const QString &sql);

    // A row's values (QString, the empty text NULL; double; qlonglong), as
    // SqlStatement binds them; a row added again keeps its last values.
    void add(qlonglong rowId, const QVariantList &values);
    int size() const { return int(index_.size()); }
    bool isEmpty() const { return index_.isEmpty(); }
    void clear();

    // Runs the statement once, without the tries and the message: a caller
    // that gets false undoes its unit and writes the rows one by one the
    // careful way. False also when the statement wrote fewer rows than
    // listed (its own conditions left one out), as such a row would be lost.
    bool applyOnce(const QVariantList &values = {});
    // Makes the two functions known to a connection; once after each opening.
    static bool registerFunctions(sqlite3 *db);

private:
    struct Value {
        int type = 0; // SQLITE_NULL, SQLITE_FLOAT, SQLITE_INTEGER or SQLITE_TEXT
        double real = 0;
        qlonglong integer = 0;
        QByteArray text;
    };
    static void listed(sqlite3_context *context, int, sqlite3_value **argv);
    static void value(sqlite3_context *context, int, sqlite3_value **argv);

    SqlStatement statement_;
    QHash<qlonglong, int> index_; // rowid -> first of its values in values_
    std::vector<Value> values_;
    int width_ = 0;
};
