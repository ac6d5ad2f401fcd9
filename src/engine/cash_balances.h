#pragma once

// Recomputes the running cash balance of every company and currency from
// its first row without one, on datasets of its own.
int updateCashBalances();
