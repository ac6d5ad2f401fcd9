// The main window's commands that open the modal entry and report windows.
#include "shell/VELMO_main.h"

#include "entry/VELMO_cashblnc.h"
#include "entry/VELMO_dvd.h"
#include "entry/VELMO_exchng.h"
#include "entry/VELMO_hvstock.h"
#include "entry/VELMO_stockchng.h"
#include "entry/VELMO_tgl.h"
#include "reports/VELMO_fitr.h"
#include "widgets/busy_refusal.h"

// The busy test comes before the null test, so a busy program turns the command away whether or
// not the window exists. When the program is idle and f_dvd is null, the command does nothing.
void Tf_main::mi_dvdClick()
{
    if (refusedWhileBusy())
        return;
    if (f_dvd)
        f_dvd->showModal();
}

void Tf_main::mi_exchngClick()
{
    if (refusedWhileBusy())
        return;
    if (f_exchng)
        f_exchng->showModal();
}

void Tf_main::mi_hvstockClick()
{
    if (refusedWhileBusy())
        return;
    if (f_hvstock)
        f_hvstock->showModal();
}

void Tf_main::mi_cashblnc_updClick()
{
    if (refusedWhileBusy())
        return;
    if (f_cashblnc)
        f_cashblnc->showModal();
}

void Tf_main::mi_tglClick()
{
    if (refusedWhileBusy())
        return;
    if (f_tgl)
        f_tgl->showModal();
}

void Tf_main::mi_stockschngClick()
{
    if (refusedWhileBusy())
        return;
    // The window pointer is f_stockchng, spelt without the second s of the command's name.
    if (f_stockchng)
        f_stockchng->showModal();
}

void Tf_main::mi_fitrClick()
{
    if (refusedWhileBusy())
        return;
    // This window is run with exec(), while the other windows here go through showModal().
    if (f_fitr)
        f_fitr->exec();
}
