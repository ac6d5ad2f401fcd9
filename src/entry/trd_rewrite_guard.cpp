#include "entry/trd_rewrite_guard.h"

// Without an open trade window there is nothing to commit or reload.
TrdRewriteGuard::TrdRewriteGuard() = default;

TrdRewriteGuard::~TrdRewriteGuard() = default;
