/*
 * Offers three import options as radio buttons and mirrors the checked one into e_option, from
 * which option() reads it. The mirror is refreshed at construction, at a showing and on OK, so a
 * click on a button alone does not change the answer.
 */
#include "shell/VELMO_import.h"

#include "ui_VELMO_import.h"

#include <QButtonGroup>
#include <QShowEvent>

Tf_import *f_import = nullptr;

Tf_import::Tf_import(QWidget *parent) : QDialog(parent), ui(new Ui::Tf_import), options_(new QButtonGroup(this))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("f_import"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    options_->addButton(ui->rb_option0, 0);
    options_->addButton(ui->rb_option1, 1);
    options_->addButton(ui->rb_option2, 2);
    connect(ui->bbtn_ok, &QPushButton::clicked, this, [this] {
        setOptionText();
        accept();
    });
    connect(ui->bbtn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    setOptionText();
}

Tf_import::~Tf_import() = default;

void Tf_import::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        setOptionText();
    QDialog::showEvent(event);
}

void Tf_import::setOptionText()
{
    ui->e_option->setText(QString::number(options_->checkedId()));
}

int Tf_import::option() const
{
    // checkedId() is -1 when no button is checked; the bounds turn that into 0.
    return qBound(0, ui->e_option->text().toInt(), 2);
}
