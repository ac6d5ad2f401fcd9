#pragma once

#include <QString>

class Query;

// What the commission of a trade is looked up from.
struct ChargeRequest {
    QString scrtycocd, crncycd;
    QString kindText;  // the charge-kind combo's text ("1:注文")
    QString trddt;
    QString stocks;    // the shares as shown
    QString cntrctsum; // the contract as shown
    QString savedTrddt, savedTrdcnt; // the row's stored record, left out of the day's sums
};

struct Charges {
    double commission = 0;
    double tax = 0;
};

// The commission and its tax from the company's brackets (TRDCHRG) for the
// charge kind: per order by the contract, per day by the day's contract
// total less the day's other charges, per number of shares by the shares.
// False when nothing applies (a missing value, an unknown kind, no bracket,
// a failed query): the row's charges then stay as they are.
bool lookupCharges(Query &query, const ChargeRequest &request, Charges *charges);
