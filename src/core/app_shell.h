#pragma once

#include <QSize>
#include <QString>

#include <functional>

// What the main window offers every other layer. The shell installs the
// handlers when its main window exists; before that the calls do nothing.

// Sets a panel of the main status bar and repaints it at once.
void setStatusText(int panel, const QString &text);
// The size of the main window's MDI client area (an empty size without one).
QSize mainClientSize();

struct AppShellHooks {
    std::function<void(int panel, const QString &text)> statusText;
    std::function<QSize()> clientSize;
};
void installAppShell(AppShellHooks hooks);
