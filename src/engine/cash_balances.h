#pragma once

#include <QString>

class Query;

// Recomputes the running cash balance of every company and currency from
// its first row without one.
int updateCashBalances(Query &walk, Query &rows, Query &work, const QString &text);
