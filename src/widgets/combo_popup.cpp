#include "widgets/combo_popup.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QStyle>

void widenPopupToItems(QComboBox *combo)
{
    QAbstractItemView *view = combo->view();
    int width = combo->count() > 0 ? view->sizeHintForColumn(combo->modelColumn()) : 0;
    width += 2 * view->frameWidth();
    if (combo->count() > combo->maxVisibleItems())
        width += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view->verticalScrollBar());
    // A width below the field's leaves the list as wide as the field.
    view->setMinimumWidth(width);
}
