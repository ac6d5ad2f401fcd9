#pragma once

#include "platform/confirm_dialog.h"

// The real three-button confirmation of confirmYesNoAll(), a QMessageBox
// over the active window.
ConfirmAnswer showConfirmDialog(const QString &text);
