#pragma once

#include "platform/confirm_dialog.h"

#include <QStringList>

#include <deque>

// Answers the three-button confirmation from a script (No when it runs out)
// and records every question.
class ScriptedConfirm {
public:
    ScriptedConfirm()
    {
        setConfirmBackend([this](const QString &text) {
            questions.append(text);
            if (answers.empty())
                return ConfirmAnswer::No;
            const ConfirmAnswer a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    ~ScriptedConfirm() { setConfirmBackend(nullptr); }

    std::deque<ConfirmAnswer> answers;
    QStringList questions;
};
