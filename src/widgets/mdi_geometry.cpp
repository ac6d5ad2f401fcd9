#include "widgets/mdi_geometry.h"

#include "core/app_shell.h"

#include <QMdiSubWindow>

void storeMdiGeometry(const QWidget *window, int *left, int *top, int *width, int *height)
{
    // The geometry is that of the frame in the MDI area when there is one.
    auto *sub = qobject_cast<const QMdiSubWindow *>(window->parentWidget());
    const QWidget *w = sub ? static_cast<const QWidget *>(sub) : window;
    *left = w->x();
    *top = w->y();
    const QSize size = w->isMaximized() ? mainClientSize() : w->size();
    *width = size.width();
    *height = size.height();
}
