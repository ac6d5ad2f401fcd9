/*
 * Refuses a command with a beep while the program is busy or a message box shows; the beep goes
 * through a replaceable function held here.
 */
#include "widgets/busy_refusal.h"

#include "core/busy.h"
#include "core/msgbox.h"

#include <QApplication>

namespace {
std::function<void()> &beeper()
{
    static std::function<void()> beep;
    return beep;
}
} // namespace

bool refusedWhileBusy()
{
    if (!appBusy() && !msgBoxShowing())
        return false;
    refusalBeep();
    return true;
}

void refusalBeep()
{
    if (beeper())
        beeper()();
    else
        QApplication::beep();
}

void setRefusalBeep(std::function<void()> beep)
{
    beeper() = std::move(beep);
}
