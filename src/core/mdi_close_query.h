#pragma once

// An MDI child whose closing may be refused (the trade window commits its
// focused row, the watch list its edits). The main window asks it before the
// program ends and before a restore; the child's own closeEvent asks the same
// query and then does its close work (geometry, recalculations).
class MdiCloseQuery {
public:
    virtual ~MdiCloseQuery() = default;
    // True when the child may close; false keeps it (and the program) open.
    virtual bool closeQuery() = 0;
};
