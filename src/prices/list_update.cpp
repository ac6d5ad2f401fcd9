#include "prices/list_update.h"

#include "core/busy.h"
#include "widgets/busy_refusal.h"
#include "widgets/row_frame.h"
#include "widgets/row_list_window.h"

#include <QPointer>

bool runQuoteUpdateFrom(RowListWindow *listWindow, const std::function<void()> &update)
{
    // Also under a message box: the code that showed it still holds its rows.
    if (refusedWhileBusy())
        return false;
    const QPointer<RowListWindow> window(listWindow);
    if (!window->CommitRow())
        return false;
    update();
    if (!window)
        return true;
    // The commit below may ask a question: a close that waited for the update
    // (the window's or the program's) waits for the answer too.
    const BusyScope tail(BusyScope::Reloads::Free);
    RowFrame *row = window->focusedFrame();
    QPointer<QWidget> field = row ? window->focusedField() : nullptr;
    // A row only clicked into meanwhile still shows the quotes from before the
    // update: committing it would write them over the ones just fetched.
    const bool typedInto = row && !row->isAsLoaded();
    if ((!typedInto || window->CommitRow()) && window) {
        window->DispData();
        if (field && field->isVisible())
            field->setFocus(Qt::OtherFocusReason);
    }
    return true;
}
