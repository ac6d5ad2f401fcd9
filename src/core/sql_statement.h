#pragma once

#include "core/query.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// "INSERT INTO <table> VALUES (?,…)" with one "?" for each of `columns`.
QString insertAllColumnsSql(const QString &table, int columns);

// A statement compiled once and run again and again with new values: the
// per-row reads and writes of the recalculations, where compiling each
// statement anew costs more than running it. "?" stands for each value; a
// value is a QString (the empty text is NULL, as sqlStr makes it), a double
// or a qlonglong (a rowid), bound as it is: pass the number its general
// number text stands for (storedNumber), which is what a literal would have
// stored. Runs with the three tries and the message of execSql, the message
// showing the values as literals.
class SqlStatement {
public:
    // `shownAs`, when given, is what the message shows instead of `sql`,
    // with the values passed for it: a row written by rowid named by its key.
    explicit SqlStatement(const QString &sql, const QString &shownAs = QString());
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    // `shownValues` gives the values for `shownAs`, only when a message needs them.
    bool exec(const QVariantList &values, const std::function<QVariantList()> &shownValues = {});
    // One try, no message: for a walk that does its work again the careful
    // way when anything fails. Only a failure that cost the unit of work
    // (see SqlTransaction::lost) is shown, as no careful walk can follow.
    bool execOnce(const QVariantList &values);
    // With the whole statement text of the message made only when it is shown.
    bool exec(const QVariantList &values, const std::function<QString()> &shownText);
    bool open(const QVariantList &values, const std::function<QString()> &shownText);
    // The same with each value a UTF-8 text bound as it is, without a copy:
    // for a file read row by row into the database.
    bool execTexts(const std::vector<QByteArrayView> &texts, const std::function<QString()> &shownText);
    bool openTexts(const std::vector<QByteArrayView> &texts, const std::function<QString()> &shownText);
    // One try, no message, as execOnce: for a question whose failure the
    // caller answers another way.
    bool openOnce(const QVariantList &values);
    // Runs the statement as a SELECT and reads every row into memory, each
    // value as a Query gives it, so that the walk stays stable while the
    // same table is written; with the three tries and the message of openSql.
    bool open(const QVariantList &values = {});
    // Runs the statement as a SELECT and hands on each row as it is read:
    // field() reads it during `onRow`, which returns false to stop. For a
    // table read whole that nothing writes meanwhile.
    bool stream(const std::function<bool()> &onRow);
    // A value of the row that streamRaw() hands on, as the database holds it;
    // text and blob bytes stay valid until the next row.
    struct RawValue {
        enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
        qint64 integer = 0;
        double real = 0;
        QByteArrayView bytes;
    };
    // Like stream(), without a QVariant for each value: `onRow` reads raw(),
    // not field(). For a table written out whole.
    bool streamRaw(const std::function<bool()> &onRow);
    RawValue raw(int column) const;
    int columnCount() const { return names_.size(); }
    // The statement with the values written in as literals.
    QString shownSql(const QVariantList &values) const;

    // Bound as the statement's first "?" before the values, as a pointer
    // only the program's own SQL functions can read (sqlite3_bind_pointer).
    void bindLeadingPointer(void *pointer, const char *type)
    {
        leading_ = pointer;
        leadingType_ = type;
    }

    // The rows the last run changed.
    int rowsAffected() const { return changes_; }

    // The rows the last open() read.
    bool eof() const { return row_ >= rowCount_; }
    void first() { row_ = 0; }
    void next()
    {
        if (row_ < rowCount_)
            ++row_;
    }
    int rowCount() const { return rowCount_; }
    // Case-insensitive; -1 for a name the result does not have.
    int fieldIndex(const QString &name) const;
    Field field(int column) const;

private:
    bool run(const QVariantList &values, bool select, QString *error);
    bool run(const std::vector<QByteArrayView> &texts, bool select, QString *error);
    // Compiles the statement when needed, binds through `bind(first)` (the
    // index of the first value) and steps through the result.
    bool run(bool select, QString *error, const std::function<void(int first)> &bind);

    QString sql_;
    QString shownAs_;
    sqlite3 *db_ = nullptr;
    sqlite3_stmt *stmt_ = nullptr;
    int changes_ = 0;
    QStringList names_;
    std::vector<QVariant> values_; // row-major
    int rowCount_ = 0;
    int row_ = 0;
    const std::function<bool()> *onRow_ = nullptr;
    void *leading_ = nullptr;
    const char *leadingType_ = nullptr;
    bool delivered_ = false;
    bool rawRows_ = false;
};
