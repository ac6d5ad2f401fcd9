#pragma once

#include <QString>

#include <functional>

// The input box of the recalculation buttons that asks from which date on.

// Who shows the box: returns false for Cancel. Tests put a scripted answerer here;
// an empty function puts the real box back.
using InputBoxBackend = std::function<bool(const QString &title, const QString &prompt, QString *text)>;
void setInputBoxBackend(InputBoxBackend backend);

// Asks for the start date. False when the user cancels, or when the answer is
// not a date (after "日付の入力に誤りがあります。"). Four digits are month and
// day of the current year; an empty answer is an empty date.
bool askStartDate(const QString &title, const QString &prompt, QString *date);
