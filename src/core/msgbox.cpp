#include "core/msgbox.h"

#include "platform/message_box_text.h"
#include "platform/modal_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
MsgBoxBackend &backend()
{
    static MsgBoxBackend b;
    return b;
}

int realBox(MsgKind kind, const QString &text)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(appTitle());
    box.setText(text);
    switch (kind) {
    case MsgKind::Question: {
        box.setIcon(QMessageBox::Question);
        box.addButton(QMessageBox::Ok);
        QPushButton *cancel = box.addButton(QMessageBox::Cancel);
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
    giveTextRoom(&box);
    const int r = box.exec();
    return r == QMessageBox::Ok ? 1 : 2;
}

int show(MsgKind kind, const QString &text)
{
    setDefaultCursor();
    const ModalBoxScope open;
    return backend() ? backend()(kind, text) : realBox(kind, text);
}
} // namespace

QString appTitle()
{
    return QStringLiteral("Velmo");
}

MsgKind msgKindOf(const QString &text)
{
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

bool msgBoxShowing()
{
    return modalBoxOpen();
}

void setWaitCursor()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void setDefaultCursor()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}
