/*
 * Adds a footer below a window's content and named buttons to its tool bar, where each click runs
 * a function supplied by the caller.
 */
#include "widgets/list_window_parts.h"

#include "widgets/row_list_window.h"

#include <QAction>
#include <QLayout>
#include <QToolBar>
#include <QToolButton>

void addFooter(QDialog *window, QWidget *footer)
{
    window->layout()->addWidget(footer);
}

void addToolButton(RowListWindow *window, const QString &name, const QString &hint, std::function<void()> action)
{
    QToolBar *bar = window->toolBar();
    bar->addSeparator();
    QAction *a = bar->addAction(hint);
    a->setObjectName(name);
    a->setToolTip(hint);
    // With the window as context, the connection and its stored action end when the window is
    // destroyed.
    QObject::connect(a, &QAction::triggered, window, [action = std::move(action)] { action(); });
    if (auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(a))) {
        b->setObjectName(name);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
    }
}
