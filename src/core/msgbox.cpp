/*
 * Sends every message through one function that picks who answers: the scripted backend if one is
 * set, else the installed window, else a line on standard error with a preset answer. The public
 * box calls differ only in the kind they pass on. The hourglass helpers replace or clear Qt's
 * cursor override instead of nesting.
 */
#include "core/msgbox.h"

#include "platform/modal_box.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
// A function-local static is built on first use, so setting it does not depend on the order in
// which globals are initialised.
MsgBoxBackend &backend()
{
    static MsgBoxBackend b;
    return b;
}

MsgBoxBackend &realBox()
{
    static MsgBoxBackend b;
    return b;
}

// The answer of Esc: Cancel for a question, OK for the rest.
int noBox(MsgKind kind, const QString &text)
{
    qWarning("%s", qPrintable(appTitle() + QStringLiteral(": ") + text));
    return kind == MsgKind::Question ? 2 : 1;
}

int show(MsgKind kind, const QString &text)
{
    setDefaultCursor();
    // Lives until the answer has been returned, whichever branch gives it.
    const ModalBoxScope open;
    if (backend())
        return backend()(kind, text);
    return realBox() ? realBox()(kind, text) : noBox(kind, text);
}
} // namespace

QString appTitle()
{
    return QStringLiteral("Velmo");
}

MsgKind msgKindOf(const QString &text)
{
    // The question mark is tested first: "Failed! Retry?" must offer Cancel, so it is a question
    // and not a warning.
    if (text.contains(QLatin1Char('?')) || text.contains(QChar(0xFF1F)))
        return MsgKind::Question;
    if (text.contains(QLatin1Char('!')) || text.contains(QChar(0xFF01)))
        return MsgKind::Warning;
    return MsgKind::Information;
}

int msgBox(const QString &text)
{
    return show(msgKindOf(text), text);
}

int plainMsgBox(const QString &text)
{
    return show(MsgKind::Plain, text);
}

int infoMsgBox(const QString &text)
{
    return show(MsgKind::Information, text);
}

void setMsgBoxBackend(MsgBoxBackend b)
{
    backend() = std::move(b);
}

void installRealMsgBox(MsgBoxBackend box)
{
    realBox() = std::move(box);
}

bool msgBoxShowing()
{
    return modalBoxOpen();
}

void setWaitCursor()
{
    // Without a GUI application there is no cursor to change; the cast also gives null when no
    // application exists yet.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void setDefaultCursor()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // Qt keeps overrides on a stack, so the loop empties it, including any pushed by other code.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}
