#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// A statement compiled once and run again and again with new values: the
// per-row writes of the recalculations, where compiling each statement anew
// costs more than running it. "?" stands for each value; a value is a
// QString (the empty text is NULL, as sqlStr makes it) or a double, bound as
// it is: pass the number its general number text stands for (storedNumber),
// which is what a literal would have stored. Runs with the three tries
// and the message of execSql, the message showing the values as literals.
class SqlStatement {
public:
    explicit SqlStatement(const QString &sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    bool exec(const QVariantList &values);
    // The statement with the values written in as literals.
    QString shownSql(const QVariantList &values) const;

    // The rows the last run changed.
    int rowsAffected() const { return changes_; }

private:
    QString sql_;
    sqlite3 *db_ = nullptr;
    sqlite3_stmt *stmt_ = nullptr;
    int changes_ = 0;
};
