#pragma once

#include "core/trd_indexes.h"

// Set aside for one run that takes most of TRD's rows out of a pending
// index: SQLite takes an entry out of an index at about a third of the cost
// of the row's whole UPDATE, while building the index again over the few
// rows still pending costs one pass over the table. A run that leaves most
// rows pending, or a connection that cannot drop it now, keeps it.
class PendingIndexSetAside {
public:
    // `leaving` (" AND …") picks the index's rows the run takes out: rows no
    // run ever takes out (no date, not a share trade) stay in it for good
    // and must not make every run build it again.
    PendingIndexSetAside(const TrdIndex &index, const QString &leaving);

    bool setAside() const { return aside_.setAside(); }
    // See TrdIndexSetAside::restore.
    bool restore() { return aside_.restore(); }

private:
    TrdIndexSetAside aside_;
};
