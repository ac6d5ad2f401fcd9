#pragma once

// The recalculations a change of trades calls for, each with its progress
// text in the main status bar, emptied again when it ends.

// The cash balances, then the holdings.
void recalculateLedger();
// The cash balances alone.
void recalculateCashBalances();
// The holdings alone.
void recalculateHoldings();
