#pragma once

#include <QSize>
#include <QString>

#include <functional>

// What the main window offers every other layer. The shell installs the
// handlers when its main window exists; before that the calls do nothing.

// Sets a panel of the main status bar and repaints it at once.
void setStatusText(int panel, const QString &text);
// The client size of the whole main window below its menu bar, toolbar and
// status bar included (an empty size without a main window). An MDI child
// saved at least this large opens maximised; a child closed maximised
// stores this size as its own.
QSize mainClientSize();

struct AppShellHooks {
    std::function<void(int panel, const QString &text)> statusText;
    std::function<QSize()> clientSize;
};
void installAppShell(AppShellHooks hooks);
