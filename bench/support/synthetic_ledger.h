#pragma once

#include <QString>

// A synthetic ledger for timing the engines: trades over 200 brands, three
// companies and two currencies across ten years, with yearly cash-balance
// settings, exchange legs, partial and full sales and a few oversales.
struct SyntheticLedger {
    int trades = 0;       // buy and sell rows
    int otherRows = 0;    // settings rows and exchange legs
    QString lastDate;     // the newest trade date
    QString splitBrand;   // a yen brand traded by every company
};

// Fills TRD of the open database (which must be empty); deterministic for a seed.
SyntheticLedger generateLedger(int trades, unsigned seed = 1);

// Sets every derived column back, as before the first recalculation.
void resetDerivedColumns();
