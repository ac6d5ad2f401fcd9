#pragma once

#include <QString>

#include <functional>

// The caption of every message box.
QString appTitle(); // "Velmo"

enum class MsgKind {
    Question,    // OK / Cancel, Cancel the default
    Warning,     // OK
    Information, // OK
    Plain,       // OK, no icon: the numeric edit's range message
};

// A text with "?" or "？" asks, one with "!" or "！" warns, any other informs.
MsgKind msgKindOf(const QString &text);

// The program's message box. Returns 1 for OK, 2 for Cancel.
int msgBox(const QString &text);
// The plain OK box.
int plainMsgBox(const QString &text);
// The information box whatever the text holds: for a failure that quotes an
// address or a server's words, whose "?" or "!" must not turn it into a question.
int infoMsgBox(const QString &text);

// Who shows the box; tests put a scripted answerer here. An empty function
// puts the real box back.
using MsgBoxBackend = std::function<int(MsgKind kind, const QString &text)>;
void setMsgBoxBackend(MsgBoxBackend backend);
// The real box is a window (src/widgets), installed once at start-up, before
// the first message. Without one a box writes its text to standard error and
// is answered as Esc answers it: Cancel for a question, OK for the rest.
void installRealMsgBox(MsgBoxBackend box);
// Whether a message box or question is being shown now, this one or the
// balance question (focus handling ignores its moves; resizes, reloads and
// closes of the list windows wait for it: see whenBoxesClosed()).
bool msgBoxShowing();

// The hourglass: one non-stacking pair, whatever the nesting of the callers.
void setWaitCursor();
void setDefaultCursor();

// The hourglass for a long operation: shown from here to the end of the
// scope, and taken away on every way out of it. Not stacking either: the
// end of an inner one (an engine run inside an import) takes it away too,
// and a message box takes it away while it is shown.
class WaitCursorScope {
public:
    WaitCursorScope() { setWaitCursor(); }
    ~WaitCursorScope() { setDefaultCursor(); }
    WaitCursorScope(const WaitCursorScope &) = delete;
    WaitCursorScope &operator=(const WaitCursorScope &) = delete;
};
