#pragma once

#include <functional>

// The process-wide busy flag. An operation that waits in a nested event loop
// (the quote update) holds a BusyScope; commands that must not run in the
// middle of it (a modal window, work on the shared datasets, a close that
// does work of its own) check appBusy().
bool appBusy();

// Whether the list windows must hold their reloads until the busy operations
// end: one of them is in the middle of its rows (an engine run asking its
// question).
bool reloadsHeld();

class BusyScope {
public:
    // An operation that only waits between units of its own, holding no rows
    // open meanwhile (the quote update waiting for a page), lets the list
    // windows reload: a filter changed then shows its own rows.
    enum class Reloads { Held, Free };
    explicit BusyScope(Reloads reloads = Reloads::Held);
    ~BusyScope();
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    Reloads reloads_;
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

// Runs the task at once when nothing is busy and no message box or question
// is open; otherwise once the last BusyScope has ended and the last box has
// closed, from the event loop (so it never runs inside the nested loop of the
// operation that was busy, nor inside a box).
void whenIdle(std::function<void()> task);

// Runs the task at once when no message box or question is open; otherwise
// from the event loop once the last has closed. A resize, reload or close
// asked for under a box waits here: the code that showed the box goes on
// with its rows when the box returns.
void whenBoxesClosed(std::function<void()> task);
