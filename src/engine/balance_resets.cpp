/*
 * Clears computed columns of TRD, and on request the HVSTOCK table, so that a later recalculation
 * finds those rows unfinished. Each reset runs in one SqlTransaction and reports success only
 * through commitUnit(); a failed statement returns false before that, leaving the unit
 * uncommitted. A date limits a reset to trades from that day on, compared as text.
 */
#include "engine/balance_resets.h"

#include "core/query.h"
#include "core/sql.h"
#include "core/sql_transaction.h"
#include "core/trade_codes.h"

bool resetCashBalances(Query &settings, Query &work, const QString &date)
{
    SqlTransaction unit;
    if (!date.isEmpty()) {
        if (!execSql(work, QStringLiteral("UPDATE TRD SET CASHBLNC=NULL WHERE TRDDT>=") + sqlStr(date)))
            return false;
        return commitUnit(unit);
    }
    if (!openSql(settings,
                 QStringLiteral("SELECT * FROM TRD WHERE TRDCNT=") + QString::number(kCashBalanceTradeNumber)))
        return false;
    if (settings.eof()) {
        if (!execSql(work, QStringLiteral("UPDATE TRD SET CASHBLNC=NULL")))
            return false;
    }
    // `settings` is still being read while TRD is updated, so the updates go through `work`; they
    // change only CASHBLNC, which the selection of settings does not depend on.
    for (settings.first(); !settings.eof(); settings.next()) {
        const QString setDate = sqlStr(settings.fieldByName(QStringLiteral("TRDDT")).asString());
        // Rows are ordered by date, then number. For a setting on 20240105, this clears the rows
        // of that day with a higher number and those of every later day, and leaves the setting
        // itself and what precedes it.
        const QString sql = QStringLiteral("UPDATE TRD SET CASHBLNC=NULL WHERE SCRTYCOCD=")
                            + sqlStr(settings.fieldByName(QStringLiteral("SCRTYCOCD")).asString())
                            + QStringLiteral(" AND CRNCYCD=")
                            + sqlStr(settings.fieldByName(QStringLiteral("CRNCYCD")).asString())
                            + QStringLiteral(" AND ( (TRDDT=") + setDate + QStringLiteral(" AND TRDCNT>")
                            + QString::number(settings.fieldByName(QStringLiteral("TRDCNT")).asInteger())
                            + QStringLiteral(") OR TRDDT>") + setDate + QStringLiteral(" )");
        if (!execSql(work, sql))
            return false;
    }
    return commitUnit(unit);
}

bool holdingsExist(Query &work)
{
    // A failed read gives false, the same answer as an empty table.
    return openSql(work, QStringLiteral("SELECT * FROM HVSTOCK")) && !work.eof();
}

bool resetHoldings(Query &work, bool clearHoldings, const QString &date)
{
    SqlTransaction unit;
    if (clearHoldings && !execSql(work, QStringLiteral("DELETE FROM HVSTOCK")))
        return false;
    // The state must change together with the two cleared columns: it is the pending state, not
    // the NULLs, that puts a row into the TRD_HOLDING_PENDING index.
    QString sql = QStringLiteral("UPDATE TRD SET RSTSTOCKS=NULL,GETCOST=NULL,STATCD=") + sqlStr(kStatePending);
    if (!date.isEmpty())
        sql += QStringLiteral(" WHERE TRDDT>=") + sqlStr(date);
    if (!execSql(work, sql))
        return false;
    return commitUnit(unit);
}
