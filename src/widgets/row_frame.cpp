#include "widgets/row_frame.h"

#include <QComboBox>
#include <QLineEdit>
#include <QResizeEvent>

RowFrame::RowFrame(QWidget *parent) : QFrame(parent), s_sel(new QWidget(this))
{
    s_sel->setObjectName(QStringLiteral("s_sel"));
    s_sel->setAutoFillBackground(true);
    QPalette pal = s_sel->palette();
    pal.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0)); // sky blue
    s_sel->setPalette(pal);
    s_sel->setGeometry(0, 0, 5, height());
    s_sel->hide();
}

void RowFrame::clearFrame()
{
    savedKey_.clear();
    clearFields();
}

void RowFrame::setSelected(bool on)
{
    s_sel->setVisible(on);
    if (on)
        s_sel->raise();
}

bool RowFrame::isSelected() const
{
    return !s_sel->isHidden();
}

void RowFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    s_sel->setGeometry(0, 0, 5, event->size().height());
}

QString fieldText(const QWidget *field)
{
    if (const auto *e = qobject_cast<const QLineEdit *>(field))
        return e->text();
    if (const auto *c = qobject_cast<const QComboBox *>(field))
        return c->currentText();
    return QString();
}

bool isFilled(const QWidget *field)
{
    return !fieldText(field).isEmpty();
}
