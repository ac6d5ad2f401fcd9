/*
 * Runs SQL under one retry rule and turns values into SQL text or bindable values. execSql and
 * openSql wrap a Query in an attempt and hand it to runSqlWithRetries, which other callers can
 * also give an attempt of their own. The helpers below share one rule: a text that is empty, or
 * not a number where one is wanted, ends up as NULL.
 */
#include "core/sql.h"

#include "core/formats.h"
#include "core/msgbox.h"
#include "core/number_text.h"
#include "core/query.h"
#include "core/sql_transaction.h"

#include <QThread>

namespace {
SqlSleeper &sleeper()
{
    // Created on first use, so it exists even when a sleeper is set while other globals are still
    // being initialised.
    static SqlSleeper s;
    return s;
}

void waitBeforeRetry(int ms)
{
    if (sleeper())
        sleeper()(ms);
    else
        QThread::msleep(ms);
}

enum class Kind { Execute, Open };

bool runWithRetries(Query &query, const QString &sql, Kind kind)
{
    return runSqlWithRetries([&] { return sql; }, kind == Kind::Open, [&](QString *error) {
        // Each try closes the query and writes its text anew, so nothing of a failed try is
        // carried into the next.
        query.close();
        query.clearSql();
        query.addSql(sql);
        return kind == Kind::Execute ? query.execute(error) : query.open(error);
    });
}
} // namespace

bool runSqlWithRetries(const std::function<QString()> &shownSql, bool isSelect,
                       const std::function<bool(QString *error)> &attempt)
{
    sqlBeginHook();
    // With the unit of work already lost, the loop is skipped: the caller gets false without a
    // message, and both hooks still run.
    bool result = true;
    // Nothing runs once the database has ended the unit of work (see
    // SqlTransaction::lost); a statement that ends it is reported at once,
    // as trying it again cannot bring the unit back.
    if (SqlTransaction::lost())
        result = false;
    for (int tries = 1; result; ++tries) {
        QString error;
        if (attempt(&error))
            break;
        // The first and second failures wait a second each, so the message comes after about two
        // seconds of waiting at the least. shownSql is called only here, so building a costly text
        // is paid for on failure alone.
        if (tries == 3 || SqlTransaction::lost()) {
            showSqlError(isSelect, shownSql(), error);
            result = false;
        } else {
            waitBeforeRetry(1000);
        }
    }
    sqlEndHook();
    return result;
}

void showSqlError(bool isSelect, const QString &shownSql, const QString &error)
{
    const QString head = isSelect ? QStringLiteral("SQL検索でエラーが発生しました。\n")
                                  : QStringLiteral("SQL実行でエラーが発生しました。\n");
    msgBox(head + shownSql + QLatin1Char('\n') + error);
}

void sqlBeginHook() {}
void sqlEndHook() {}

void setSqlSleeper(SqlSleeper s)
{
    sleeper() = std::move(s);
}

bool execSql(Query &query, const QString &sql)
{
    return runWithRetries(query, sql, Kind::Execute);
}

bool openSql(Query &query, const QString &sql)
{
    return runWithRetries(query, sql, Kind::Open);
}

QString sqlStr(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("NULL");
    QString quoted = text;
    // A NUL would end the statement text in the middle of the literal.
    if (quoted.contains(QChar(0))) {
        // A text of nothing but NULs becomes empty here and must give NULL too, not ''.
        quoted.remove(QChar(0));
        if (quoted.isEmpty())
            return QStringLiteral("NULL");
    }
    // For example, O'Neil becomes 'O''Neil'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString sqlNum(const QString &text)
{
    return isExactDecimal(text) ? text : QStringLiteral("NULL");
}

QString sqlNumText(const QString &text)
{
    return sqlNum(stripNumber(text));
}

QString sqlBool(bool value)
{
    return sqlStr(value ? QStringLiteral("1") : QStringLiteral("0"));
}

double sqlNumValue(const QString &text)
{
    // Stays 0 for a text that sqlNum would write as NULL.
    double value = 0;
    if (isExactDecimal(text))
        readNumber(text, &value);
    return value;
}

QVariant sqlBoundValue(const QString &text, bool isNumber)
{
    // The empty QString stands for NULL: SqlStatement binds it so. A text left empty by the
    // removal of its NULs below ends the same way.
    if (isNumber)
        return isExactDecimal(text) ? text : QString();
    if (!text.contains(QChar(0)))
        return text;
    QString kept = text;
    return kept.remove(QChar(0));
}
