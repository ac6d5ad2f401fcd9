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

// One of them dropped for a run that rewrites most of its entries and built
// again before the commit: one pass over the table costs less than keeping
// each entry up to date. Dropped inside the run's transaction, so that an
// undone run, or one cut off, has it back as before.
class TrdIndexSetAside {
public:
    TrdIndexSetAside() = default;
    // Makes it again, quietly, should a path have missed restore().
    ~TrdIndexSetAside();
    TrdIndexSetAside(const TrdIndexSetAside &) = delete;
    TrdIndexSetAside &operator=(const TrdIndexSetAside &) = delete;

    // Only inside an open transaction, and not while a statement of the
    // connection is still reading: false when it stays in place.
    bool drop(const TrdIndex &index);
    bool setAside() const { return index_ != nullptr; }
    // Builds it again, with the tries and message of execSql. False when
    // that failed: the run is then to be undone, index and all.
    bool restore();

private:
    const TrdIndex *index_ = nullptr;
};
