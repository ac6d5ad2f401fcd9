#pragma once

#include "core/msgbox.h"
#include "core/sql_transaction.h"

// Ends a unit of work of an entry command: true when its statements are kept
// (also when no unit could be started and they ran on their own).
inline bool commitUnit(SqlTransaction &unit)
{
    if (!unit.active() || unit.commit())
        return true;
    msgBox(QStringLiteral("SQL実行でエラーが発生しました。\nCOMMIT"));
    return false;
}
