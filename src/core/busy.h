#pragma once

#include <functional>

// The process-wide busy flag. An operation that waits in a nested event loop
// (the quote update) holds a BusyScope; commands that must not run in the
// middle of it (import, backup, restore, program close) check appBusy().
bool appBusy();

class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;
};

// Marks a section the program may enter again from inside, as its own
// focus change notifies the window that is moving the focus: the counter is
// above 0 while a guard lives, and a handler that finds it so stays out.
class ReentryGuard {
public:
    explicit ReentryGuard(int &depth) : depth_(depth) { ++depth_; }
    ~ReentryGuard() { --depth_; }
    ReentryGuard(const ReentryGuard &) = delete;
    ReentryGuard &operator=(const ReentryGuard &) = delete;

private:
    int &depth_;
};

// Runs the task at once when nothing is busy; otherwise once the last
// BusyScope has ended, from the event loop (so it never runs inside the
// nested loop of the operation that was busy).
void whenIdle(std::function<void()> task);
