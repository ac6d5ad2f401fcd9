#pragma once

#include <QString>

class Query;

// What the cash-balance and holdings buttons clear before their
// recalculation, so that the incremental engines start over from there.

// No date: every row after each cash-balance setting of its company and
// currency loses its balance (the setting keeps its own), or every row when
// there is no setting. A date: every row of that date or later, settings included.
bool resetCashBalances(Query &settings, Query &work, const QString &date);

// Whether HVSTOCK holds any row.
bool holdingsExist(Query &work);
// Empties HVSTOCK when asked, then makes the trades (of the date or later)
// pending again for the holdings recalculation.
bool resetHoldings(Query &work, bool clearHoldings, const QString &date);
