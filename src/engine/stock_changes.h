#pragma once

#include <QString>

class Query;

// Applies the due splits, consolidations, mergers and code or name changes;
// returns the number of trade rows rescaled.
int applyStockChanges(Query &walk, Query &rows, Query &work, Query &fourth, Query &changes, const QString &text);
