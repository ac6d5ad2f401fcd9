/*
 * Counts the running operations and holds tasks back until they may run. A task that can't run at
 * once is queued; the end of the last BusyScope or of the last message box then posts runPending
 * to the event loop. The counters and the queue are static and have no lock, so all of this
 * belongs to one thread.
 */
#include "core/busy.h"

#include "platform/modal_box.h"

#include <QTimer>

#include <vector>

namespace {
int &depth()
{
    static int d = 0;
    return d;
}

int &heldDepth()
{
    static int d = 0;
    return d;
}

struct Task {
    bool needsIdle; // also waits for the busy operations
    std::function<void()> run;
};

std::vector<Task> &pending()
{
    static std::vector<Task> tasks;
    return tasks;
}

bool ready(bool needsIdle)
{
    return !modalBoxOpen() && !(needsIdle && appBusy());
}

void runPending()
{
    // One at a time: a task may ask a question or start an operation, under
    // which the ones after it must wait again.
    for (std::size_t i = 0; i < pending().size();) {
        if (!ready(pending()[i].needsIdle)) {
            ++i;
            continue;
        }
        // The task leaves the queue before it runs, because it may queue others or enter this
        // function again through a nested event loop. The scan then restarts at 0, as the old
        // index may no longer fit.
        const std::function<void()> run = std::move(pending()[i].run);
        pending().erase(pending().begin() + std::ptrdiff_t(i));
        run();
        i = 0;
    }
}

void runPendingLater()
{
    if (!pending().empty())
        QTimer::singleShot(0, [] { runPending(); });
}

void wait(bool needsIdle, std::function<void()> task)
{
    if (ready(needsIdle)) {
        task();
        return;
    }
    setLastModalBoxClosedHook(runPendingLater);
    pending().push_back(Task{needsIdle, std::move(task)});
}
} // namespace

bool appBusy()
{
    return depth() > 0;
}

bool reloadsHeld()
{
    return heldDepth() > 0;
}

BusyScope::BusyScope(Reloads reloads) : reloads_(reloads)
{
    ++depth();
    if (reloads_ == Reloads::Held)
        ++heldDepth();
}

BusyScope::~BusyScope()
{
    if (reloads_ == Reloads::Held)
        --heldDepth();
    if (--depth() == 0)
        runPendingLater();
}

void whenIdle(std::function<void()> task)
{
    wait(true, std::move(task));
}

void whenBoxesClosed(std::function<void()> task)
{
    wait(false, std::move(task));
}
