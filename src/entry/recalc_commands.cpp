/*
 * Carries out the recalculation commands behind the toolbar buttons. Each asks for a start date,
 * resets the stored results from the answers and recalculates only if the reset succeeded, so
 * false means no recalculation took place.
 */
#include "entry/recalc_commands.h"

#include "core/VELMO_dm.h"
#include "core/msgbox.h"
#include "engine/balance_resets.h"
#include "engine/ledger_recalc.h"
#include "entry/start_date_box.h"

bool runCashBalanceUpdate()
{
    QString date;
    if (!askStartDate(QStringLiteral("残高更新"),
                      QStringLiteral("更新を開始する日付を入力してください。\n(年月日8桁で入力)\n"
                                     "もし入力しなければ、残高画面での設定残高以降のデータを対象に更新を行います。"),
                      &date))
        return false;
    // Created after the date box has closed, so the scope covers only the reset and the
    // recalculation.
    const WaitCursorScope wait;
    const bool reset = resetCashBalances(dm->qry_loop, dm->qry_wk, date);
    if (reset)
        recalculateCashBalances();
    return reset;
}

bool runHoldingsUpdate()
{
    QString date;
    if (!askStartDate(QStringLiteral("持ち株更新"),
                      QStringLiteral("更新を開始する日付を入力してください。\n(年月日8桁で入力)\n"
                                     "もし入力しなければ、全ての取引データを対象に更新を行います。"),
                      &date))
        return false;
    // Stays false when no holdings are stored, and the question is then skipped. Any answer other
    // than 1 keeps the holdings as the base of the update.
    bool clear = false;
    if (holdingsExist(dm->qry_wk))
        clear = msgBox(QStringLiteral("現在持ち株データがありますが、はじめにクリアしてもよろしいですか？\n"
                                      "※クリアしなければ、現在の持ち株を基準として更新されますのでご注意ください。"))
                == 1;
    if (!resetHoldings(dm->qry_wk, clear, date))
        return false;
    recalculateHoldings();
    return true;
}
