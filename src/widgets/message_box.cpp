/*
 * Builds a modal box for one message, waits in exec() for the answer and reduces it to 1 or 2.
 */
#include "widgets/message_box.h"

#include "widgets/message_box_text.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

int showMessageBox(MsgKind kind, const QString &text)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(appTitle());
    box.setText(text);
    switch (kind) {
    case MsgKind::Question: {
        box.setIcon(QMessageBox::Question);
        box.addButton(QMessageBox::Ok);
        QPushButton *cancel = box.addButton(QMessageBox::Cancel);
        // Cancel takes both Enter and Esc, so an unconsidered key press on a question yields 2.
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        break;
    }
    case MsgKind::Warning:
        box.setIcon(QMessageBox::Warning);
        box.addButton(QMessageBox::Ok);
        break;
    case MsgKind::Information:
        box.setIcon(QMessageBox::Information);
        box.addButton(QMessageBox::Ok);
        break;
    case MsgKind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        box.addButton(QMessageBox::Ok);
        break;
    }
    // Has to follow setText, because the width is measured from the text the box already holds.
    giveTextRoom(&box);
    const int r = box.exec();
    return r == QMessageBox::Ok ? 1 : 2;
}
