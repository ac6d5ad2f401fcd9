#pragma once

#include <QString>

class Query;

// Processes the pending trade rows: holdings at moving-average cost, parcels
// consumed first in, first out, and the cost of every sale.
int updateHoldings(Query &walk, Query &rows, Query &work, Query &parcels, const QString &text);
