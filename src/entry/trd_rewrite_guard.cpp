#include "entry/trd_rewrite_guard.h"

#include "entry/VELMO_trd.h"

// Without an open trade window there is nothing to commit or reload.
TrdRewriteGuard::TrdRewriteGuard()
{
    if (f_trd)
        ok_ = f_trd->CommitRow();
}

TrdRewriteGuard::~TrdRewriteGuard()
{
    // A refused commit leaves the user's row as it is: no reload over it.
    // A minimised window is hidden but its rows are still there to reload.
    if (f_trd && ok_ && f_trd->isOpen())
        f_trd->DispData();
}
