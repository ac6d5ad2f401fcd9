#pragma once

#include "core/trd_indexes.h"

// Set aside for one run that takes most of TRD's rows out of a pending
// index: SQLite takes an entry out of an index at about a third of the cost
// of the row's whole UPDATE, while building the index again over the few
// rows still pending costs one pass over the table. Dropped inside the run's
// transaction, so that an undone run, or one cut off, has it back as before.
// A run that leaves most rows pending, or a connection that cannot drop it
// now (a statement still reading), keeps it.
class PendingIndexSetAside {
public:
    explicit PendingIndexSetAside(const TrdIndex &index);
    // Makes it again, quietly, should a path have missed restore().
    ~PendingIndexSetAside();
    PendingIndexSetAside(const PendingIndexSetAside &) = delete;
    PendingIndexSetAside &operator=(const PendingIndexSetAside &) = delete;

    bool setAside() const { return dropped_; }
    // Builds the index again, with the tries and message of execSql. False
    // when that failed: the run is then to be undone, index and all.
    bool restore();

private:
    const TrdIndex &index_;
    bool dropped_ = false;
};
