#include "platform/modal_box.h"

#include <QApplication>
#include <QWidget>

namespace {
int openBoxes = 0;

std::function<void()> &lastClosedHook()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

ModalBoxScope::ModalBoxScope()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        window_ = QApplication::activeWindow();
    ++openBoxes;
}

ModalBoxScope::~ModalBoxScope()
{
    if (window_ && window_->isVisible() && QApplication::activeWindow() != window_)
        window_->activateWindow();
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
