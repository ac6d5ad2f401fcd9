#include "widget_support/nested_loops.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {
// What runs a loop of its own while it is up: a dialog's exec(), a menu's.
bool runsALoop(const QWidget *w)
{
    return w->isWindow() && (w->isModal() || w->windowType() == Qt::Popup);
}
} // namespace

FatalFailureEndsNestedLoops::~FatalFailureEndsNestedLoops()
{
    if (ending_ && qApp)
        qApp->removeEventFilter(this);
}

void FatalFailureEndsNestedLoops::OnTestPartResult(const ::testing::TestPartResult &result)
{
    if (!result.fatally_failed() || !qApp)
        return;
    if (!ending_) {
        ending_ = true;
        qApp->installEventFilter(this);
    }
    hideModalsSoon();
}

void FatalFailureEndsNestedLoops::OnTestEnd(const ::testing::TestInfo &)
{
    if (ending_ && qApp)
        qApp->removeEventFilter(this);
    ending_ = false;
    ++test_;
}

bool FatalFailureEndsNestedLoops::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType() && runsALoop(static_cast<QWidget *>(watched)))
        hideModalsSoon();
    return false;
}

// From the event loop, not at once: exec() enters its loop after the show,
// and a dialog hidden before that would wait all the same.
void FatalFailureEndsNestedLoops::hideModalsSoon()
{
    QTimer::singleShot(0, this, [this, test = test_] {
        if (!ending_ || test != test_)
            return;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && runsALoop(w))
                w->hide();
        }
    });
}
