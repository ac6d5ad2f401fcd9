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

#include "platform/cp932.h"

#include <QDateTime>
#include <QFile>

// The texts of the lines of the daily log of `day` below the program folder,
// without their time stamps.
inline QStringList logTexts(const QString &folder, const QDateTime &day)
{
    QFile file(folder + QStringLiteral("Log/") + day.toString(QStringLiteral("yyyy/MMdd")) + QStringLiteral(".LOG"));
    QStringList out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    const QStringList lines = Cp932::decode(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &line : lines)
        out << line.mid(20); // "YYYY/MM/DD HH:NN:SS "
    return out;
}
