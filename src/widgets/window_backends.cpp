/*
 * Registers the real message box and confirmation question, then the return of activation after
 * modal windows.
 */
#include "widgets/window_backends.h"

#include "widgets/activation_return.h"
#include "widgets/confirm_dialog.h"
#include "widgets/message_box.h"

void installWindowBackends()
{
    installRealMsgBox(showMessageBox);
    installRealConfirmDialog(showConfirmDialog);
    giveActivationBackAfterModalWindows();
}
