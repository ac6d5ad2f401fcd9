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
    // `leaving` (" AND …") picks the index's rows the run takes out: rows no
    // run ever takes out (no date, not a share trade) stay in it for good
    // and must not make every run build it again.
    PendingIndexSetAside(const TrdIndex &index, const QString &leaving);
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
