#include "prices/list_update.h"

#include "core/busy.h"
#include "widgets/busy_refusal.h"
#include "widgets/row_list_window.h"

#include <QPointer>

bool runQuoteUpdateFrom(RowListWindow *window, const std::function<void()> &update)
{
    if (refusedWhileBusy())
        return false;
    if (!window->CommitRow())
        return false;
    update();
    // The commit below may ask a question: a close that waited for the update
    // (the window's or the program's) waits for the answer too.
    const BusyScope tail(BusyScope::Reloads::Free);
    QPointer<QWidget> field = window->focusedFrame() ? window->focusedField() : nullptr;
    if (window->CommitRow()) {
        window->DispData();
        if (field && field->isVisible())
            field->setFocus(Qt::OtherFocusReason);
    }
    return true;
}
