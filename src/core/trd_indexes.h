#pragma once

#include <QString>

struct sqlite3;

// The indexes of TRD that the recalculations start from: the rows without a
// cash balance and the pending trade rows (partial indexes), and a brand's
// rows at a company, for its open parcels and its stock changes. Kept by the
// database itself on every write of TRD, so that a run after one new trade
// reads that trade, not the company's whole history.
struct TrdIndex {
    QString name;
    QString columns;   // "(…)" after "ON TRD"
    QString condition; // of a partial index, "" for a whole one

    // "CREATE INDEX IF NOT EXISTS …"
    QString createSql() const;
};

const TrdIndex &cashPendingIndex();
const TrdIndex &holdingPendingIndex();
const TrdIndex &brandIndex();

// Makes those of the three a database lacks (one made before they existed).
void createTrdIndexes(sqlite3 *db);
