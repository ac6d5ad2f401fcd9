#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class QSqlQuery;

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

private:
    QString sql_;
    std::unique_ptr<QSqlQuery> query_;
};
