/*
 * Counts the boxes alive through their scopes and runs one replaceable hook when the count falls
 * back to zero.
 */
#include "platform/modal_box.h"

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
    ++openBoxes;
}

ModalBoxScope::~ModalBoxScope()
{
    // Of two nested boxes, only the second to close reaches zero.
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
