#pragma once

#include "core/trade_codes.h"

#include <QString>

class Query;

// Rules of a trade row that need no window.

// The settlement date of a trade dated `trddt` ("YYYYMMDD"): a fixed number
// of calendar days by weekday, holidays not counted. Empty for an invalid date.
QString settlementDateFor(const QString &trddt);

// The next free trade number of a day: the highest number below 9999 plus
// one (the cash-balance row 0 counts, the exchange legs do not), 1 for a day
// without rows. -1 when the day is full (the next number would pass 9998),
// 0 when the query failed (it has shown its message).
int nextTradeNumber(Query &query, const QString &scrtycocd, const QString &crncycd, const QString &trddt);

// A trade number as typed: a whole number from 1 to 9999.
bool isValidTradeNumber(const QString &text);

// Contract -/+ total charges: a sale and the received leg of an exchange
// get the contract less the charges, everything else pays them on top. The
// exchange dialog writes its yen leg by the same rule, so a later save of the
// leg in the trade window gives the same amount.
double settlementAmount(const QString &trdkindcd, double contract, double charges);
