/*
 * Wraps the two engine runs in status texts, so a full recalculation shows them in turn; the int
 * from updateHoldings is not passed on.
 */
#include "engine/ledger_recalc.h"

#include "core/app_shell.h"
#include "engine/cash_balances.h"
#include "engine/holdings.h"

void recalculateCashBalances()
{
    setStatusText(0, QStringLiteral("残高更新中"));
    updateCashBalances();
    setStatusText(0, QString());
}

void recalculateHoldings()
{
    setStatusText(0, QStringLiteral("持ち株更新中"));
    updateHoldings();
    setStatusText(0, QString());
}

void recalculateLedger()
{
    recalculateCashBalances();
    recalculateHoldings();
}
