#pragma once

#include <functional>

// A message box or question on screen. Each runs an event loop of its own, in
// which timers, resizes and the work of other windows go on; while one is
// open the program holds back what must not run inside it (modalBoxOpen()).
// The activation goes back where it was when the box closes
// (giveActivationBackAfterModalWindows(), which the windows install).
class ModalBoxScope {
public:
    ModalBoxScope();
    ~ModalBoxScope();
    ModalBoxScope(const ModalBoxScope &) = delete;
    ModalBoxScope &operator=(const ModalBoxScope &) = delete;
};

// Whether a message box or question is open now.
bool modalBoxOpen();

// Called each time the last open box has closed (the program's idle tasks
// listen here); one listener.
void setLastModalBoxClosedHook(std::function<void()> hook);
