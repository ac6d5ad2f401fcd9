#pragma once

#include <QPointer>

#include <functional>

class QWidget;

// A message box or question on screen. Each runs an event loop of its own, in
// which timers, resizes and the work of other windows go on; while one is
// open the program holds back what must not run inside it (modalBoxOpen()).
//
// When it closes, the window that was active before it is activated again.
// A window manager does that by itself; without one the keyboard focus stays
// on the root window, keys still reach the window under the pointer, but Qt
// reports no focus change any more, so no field would be left and none of
// their checks would run.
class ModalBoxScope {
public:
    ModalBoxScope();
    ~ModalBoxScope();
    ModalBoxScope(const ModalBoxScope &) = delete;
    ModalBoxScope &operator=(const ModalBoxScope &) = delete;

private:
    QPointer<QWidget> window_;
};

// Whether a message box or question is open now.
bool modalBoxOpen();

// Called each time the last open box has closed (the program's idle tasks
// listen here); one listener.
void setLastModalBoxClosedHook(std::function<void()> hook);
