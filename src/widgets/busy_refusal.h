#pragma once

#include <functional>

// Called first by every command that opens a modal window or works on the
// shared datasets. While an operation waits in a nested event loop (the quote
// update waiting for a page) the command beeps and does nothing: a modal
// window opened there would keep the wait from returning until it closed,
// and the work would run in the middle of the operation. Likewise while a
// message box is open (a timer's command): the code that showed the box goes
// on with its rows afterwards. True when refused.
bool refusedWhileBusy();

// The beep of a refused command. Tests count the refusals here; an empty
// function puts the system beep back.
void refusalBeep();
void setRefusalBeep(std::function<void()> beep);
