#include "platform/confirm_dialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
ConfirmBackend &backend()
{
    static ConfirmBackend b;
    return b;
}

ConfirmAnswer realDialog(const QString &text)
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QStringLiteral("確認"));
    box.setText(text);
    QPushButton *yes = box.addButton(QMessageBox::Yes);
    QPushButton *no = box.addButton(QMessageBox::No);
    QPushButton *all = box.addButton(QMessageBox::YesToAll);
    yes->setText(QStringLiteral("はい(&Y)"));
    no->setText(QStringLiteral("いいえ(&N)"));
    all->setText(QStringLiteral("すべてはい(&A)"));
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    if (box.clickedButton() == yes)
        return ConfirmAnswer::Yes;
    if (box.clickedButton() == all)
        return ConfirmAnswer::YesToAll;
    return ConfirmAnswer::No;
}
} // namespace

ConfirmAnswer confirmYesNoAll(const QString &text)
{
    return backend() ? backend()(text) : realDialog(text);
}

void setConfirmBackend(ConfirmBackend b)
{
    backend() = std::move(b);
}
