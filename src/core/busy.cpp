#include "core/busy.h"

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

std::vector<std::function<void()>> &pending()
{
    static std::vector<std::function<void()>> tasks;
    return tasks;
}

void runPending()
{
    if (appBusy())
        return;
    auto tasks = std::move(pending());
    pending().clear();
    for (auto &task : tasks)
        task();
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
    if (--depth() == 0 && !pending().empty())
        QTimer::singleShot(0, [] { runPending(); });
}

void whenIdle(std::function<void()> task)
{
    if (!appBusy()) {
        task();
        return;
    }
    pending().push_back(std::move(task));
}
