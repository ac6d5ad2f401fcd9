/*
 * Keeps one set of handlers in a function-local static and forwards the calls of the other layers
 * to it, testing each handler first.
 */
#include "core/app_shell.h"

namespace {
AppShellHooks &hooks()
{
    static AppShellHooks h;
    return h;
}
} // namespace

void setStatusText(int panel, const QString &text)
{
    if (hooks().statusText)
        hooks().statusText(panel, text);
}

QSize mainClientSize()
{
    return hooks().clientSize ? hooks().clientSize() : QSize();
}

void installAppShell(AppShellHooks h)
{
    hooks() = std::move(h);
}
