#pragma once

#include "core/msgbox.h"

// The real box of msgBox(): a QMessageBox over the active window with the
// program's caption, the icon and buttons of its kind. Returns 1 for OK, 2
// for Cancel.
int showMessageBox(MsgKind kind, const QString &text);
