/*
 * Asks for a start date and hands it back only once it is valid. The question goes through a
 * replaceable backend, or through Qt's input dialog when none is set.
 */
#include "entry/start_date_box.h"

#include "core/clock.h"
#include "core/formats.h"
#include "core/msgbox.h"
#include "platform/modal_box.h"

#include <QApplication>
#include <QInputDialog>

namespace {
InputBoxBackend &backend()
{
    static InputBoxBackend b;
    return b;
}

bool realInputBox(const QString &title, const QString &prompt, QString *text)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, *text, &ok);
    if (ok)
        *text = answer;
    return ok;
}
} // namespace

void setInputBoxBackend(InputBoxBackend b)
{
    backend() = std::move(b);
}

bool askStartDate(const QString &title, const QString &prompt, QString *date)
{
    QString text;
    bool answered = false;
    {
        // The inner block ends this scope before the error message below can open.
        const ModalBoxScope open;
        answered = backend() ? backend()(title, prompt, &text) : realInputBox(title, prompt, &text);
    }
    if (!answered)
        return false;
    // Four characters are taken as month and day: "0401" typed in 2024 becomes "20240401". The
    // check follows, so "1345" is still refused.
    if (text.size() == 4)
        text = currentDateTime().toString(QStringLiteral("yyyy")) + text;
    if (!isValidDate(text)) {
        msgBox(QStringLiteral("日付の入力に誤りがあります。"));
        return false;
    }
    *date = text;
    return true;
}
