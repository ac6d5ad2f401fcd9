#pragma once

// Commands that rewrite TRD behind the trade window's back (imports, the
// recalculations, the exchange dialog, the stock-change application) hold
// one of these: it first commits the trade window's focused row and, when it
// goes out of scope, reloads the window's page, so a stale row is never
// written back over recomputed data.
class TrdRewriteGuard {
public:
    TrdRewriteGuard();
    ~TrdRewriteGuard();
    TrdRewriteGuard(const TrdRewriteGuard &) = delete;
    TrdRewriteGuard &operator=(const TrdRewriteGuard &) = delete;

    // False when the trade window refused to commit its row: the command must stop.
    bool ok() const { return ok_; }

private:
    bool ok_ = true;
};
