#pragma once

#include <QString>

// The toolbar commands of the cash-balance, holdings and stock-change windows,
// apart from their windows. The window commits its own row and holds a
// TrdRewriteGuard before it calls one, and reloads its page afterwards.

// Asks for the start date, clears the balances from there and recomputes
// them. False when the box was cancelled or refused, or the reset failed.
bool runCashBalanceUpdate();
inline const char *const kCashBalanceUpdatedText =
    "残高を更新しました。\n株式売買画面で最後のデータ、または資産状況画面にて確認してください。";

// Asks for the start date and whether to clear the stored holdings first,
// makes the trades pending again and recomputes the holdings.
bool runHoldingsUpdate();
inline const char *const kHoldingsUpdatedText = "持ち株を更新しました。";

// Asks, then applies the due stock changes; false when not confirmed. `count`
// receives the number of trade rows rescaled.
bool runStockChangeApplication(int *count);
// The closing message of the application.
QString stockChangeResultText(int count);
