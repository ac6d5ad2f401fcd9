#pragma once

// When a modal window closes (a message box, a question, a dialog, a modal
// list window, a file dialog), the window that was active before it opened is
// activated again, and with it the field that had the focus there.
//
// A window manager does that by itself; without one the keyboard focus stays
// on the root window and Qt reports no focus change any more: the keys typed
// next are lost or reach a field whose exit never runs. Installed once, for
// the whole application, before the first window opens.
void giveActivationBackAfterModalWindows();
