/*
 * Passes a question to the answerer set in its place, else to the installed dialog, else to a
 * logged No; the first two live in static slots that start empty.
 */
#include "platform/confirm_dialog.h"

#include "platform/modal_box.h"

#include <QtGlobal>

namespace {
ConfirmBackend &backend()
{
    static ConfirmBackend b;
    return b;
}

ConfirmBackend &realDialog()
{
    static ConfirmBackend d;
    return d;
}

ConfirmAnswer noDialog(const QString &text)
{
    qWarning("%s", qPrintable(QStringLiteral("確認: ") + text));
    return ConfirmAnswer::No;
}
} // namespace

ConfirmAnswer confirmYesNoAll(const QString &text)
{
    // Held until the answer is returned, whoever gives it.
    const ModalBoxScope open;
    if (backend())
        return backend()(text);
    return realDialog() ? realDialog()(text) : noDialog(text);
}

void setConfirmBackend(ConfirmBackend b)
{
    backend() = std::move(b);
}

void installRealConfirmDialog(ConfirmBackend dialog)
{
    realDialog() = std::move(dialog);
}
