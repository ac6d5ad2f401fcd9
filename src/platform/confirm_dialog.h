#pragma once

#include <QString>

#include <functional>

// The three-button confirmation: "確認" with Yes, No and Yes to all, Yes the
// default, Esc and closing the box answering No.
enum class ConfirmAnswer { Yes, No, YesToAll };

ConfirmAnswer confirmYesNoAll(const QString &text);

// Who answers; tests put a scripted answerer here. An empty function puts the
// real dialog back.
using ConfirmBackend = std::function<ConfirmAnswer(const QString &text)>;
void setConfirmBackend(ConfirmBackend backend);

// The real dialog is a window (src/widgets), installed once at start-up,
// before the first question. Without one a question writes its text to
// standard error and is answered as Esc answers it: No.
void installRealConfirmDialog(ConfirmBackend dialog);
