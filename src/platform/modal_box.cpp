#include "platform/modal_box.h"

#include <QApplication>
#include <QWidget>

namespace {
int openBoxes = 0;

// The window the last box gave the activation back to. A box shown right
// after another finds no active window: the activation is still on its way.
QPointer<QWidget> &handedBack()
{
    static QPointer<QWidget> w;
    return w;
}

std::function<void()> &lastClosedHook()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

ModalBoxScope::ModalBoxScope()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        window_ = QApplication::activeWindow();
        if (!window_)
            window_ = QApplication::activeModalWidget();
        if (!window_ && handedBack() && handedBack()->isVisible())
            window_ = handedBack();
    }
    ++openBoxes;
}

ModalBoxScope::~ModalBoxScope()
{
    if (window_ && window_->isVisible()) {
        handedBack() = window_;
        if (QApplication::activeWindow() != window_)
            window_->activateWindow();
    }
    if (--openBoxes == 0 && lastClosedHook())
        lastClosedHook()();
}

bool modalBoxOpen()
{
    return openBoxes > 0;
}

void setLastModalBoxClosedHook(std::function<void()> hook)
{
    lastClosedHook() = std::move(hook);
}
