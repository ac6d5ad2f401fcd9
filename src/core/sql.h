#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class Query;

// Every statement of the program runs through these two: three tries one
// second apart, then one message with the statement and the engine's error.
bool execSql(Query &query, const QString &sql);
bool openSql(Query &query, const QString &sql);

// The three tries of every statement: `attempt` runs it and gives the
// engine's error; after the third failure the message names `shownSql`.
bool runSqlWithRetries(const std::function<QString()> &shownSql, bool isSelect,
                       const std::function<bool(QString *error)> &attempt);
// The message of a statement that failed: its kind, the statement, the engine's error.
void showSqlError(bool isSelect, const QString &shownSql, const QString &error);

// Called once before the first try and once after the last; the place for
// statement tracing or timing.
void sqlBeginHook();
void sqlEndHook();

// The wait between tries; tests replace it so that no real second passes.
using SqlSleeper = std::function<void(int ms)>;
void setSqlSleeper(SqlSleeper sleeper); // empty: the real sleep

// SQL literals. Values reach SQL only through these and numText.
QString sqlStr(const QString &text);     // quoted, quotes doubled, NULs dropped; "" -> NULL
QString sqlNum(const QString &text);     // an exact plain decimal number as it stands, else NULL
QString sqlNumText(const QString &text); // sqlNum of stripNumber(text)
QString sqlBool(bool value);             // '1' / '0'
// The value to bind in place of the literal sqlNum (number column) or sqlStr
// makes of a text: a number column takes the exact decimal text, which the
// column turns into the number the literal is; a text loses its NULs as sqlStr
// drops them. The empty text binds NULL.
QVariant sqlBoundValue(const QString &text, bool isNumber);
// The number a number column holds once the text is stored through sqlNum or
// sqlBoundValue: 0 where it stores NULL, as a NULL reads back.
double sqlNumValue(const QString &text);
