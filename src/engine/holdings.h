#pragma once

// Processes the pending trade rows: holdings at moving-average cost, parcels
// consumed first in, first out, and the cost of every sale, on datasets of
// its own.
int updateHoldings();
