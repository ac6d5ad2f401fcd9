#include "widgets/confirm_dialog.h"

#include "widgets/message_box_text.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

ConfirmAnswer showConfirmDialog(const QString &text)
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QStringLiteral("確認"));
    box.setText(text);
    // One role for all three: buttons of one role keep the order they were
    // added in, whatever the desktop's button layout does with Yes and No.
    QPushButton *yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::ActionRole);
    QPushButton *no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::ActionRole);
    QPushButton *all = box.addButton(QStringLiteral("すべてはい(&A)"), QMessageBox::ActionRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    giveTextRoom(&box);
    box.exec();
    if (box.clickedButton() == yes)
        return ConfirmAnswer::Yes;
    if (box.clickedButton() == all)
        return ConfirmAnswer::YesToAll;
    return ConfirmAnswer::No;
}
