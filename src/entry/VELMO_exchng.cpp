#include "entry/VELMO_exchng.h"

#include "ui_VELMO_exchng.h"

#include "core/VELMO_common.h"
#include "core/busy.h"
#include "entry/VELMO_fr_exchng.h"
#include "engine/ledger_recalc.h"
#include "entry/trd_rewrite_guard.h"
#include "widgets/busy_refusal.h"

#include <QApplication>
#include <QKeyEvent>

Tf_exchng *f_exchng = nullptr;

Tf_exchng::Tf_exchng(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::Tf_exchng>())
{
    ui->setupUi(this);
    setFixedSize(size());
    ui->bbtn_ok->setDefault(false);
    connect(ui->bbtn_ok, &QPushButton::clicked, this, &Tf_exchng::bbtn_okClick);
    connect(qApp, &QApplication::focusChanged, this, &Tf_exchng::onFocusChanged);
}

Tf_exchng::~Tf_exchng()
{
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

Tfr_exchng *Tf_exchng::frame() const
{
    return ui->fr_exchng1;
}

int Tf_exchng::showModal()
{
    return exec();
}

void Tf_exchng::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Every showing starts empty.
    FormShow();
}

void Tf_exchng::FormShow()
{
    exitRefused_ = false;
    frame()->clearFrame();
    current_ = frame()->firstField();
    frame()->fieldEnter(current_);
    focusQuietly(current_);
}

void Tf_exchng::focusQuietly(QWidget *w)
{
    ReentryGuard busy(busy_);
    w->setFocus(Qt::OtherFocusReason);
}

// A field's exit runs when the focus moves to another control of this
// dialog; popups, message boxes and other windows take the focus without
// leaving the field.
void Tf_exchng::onFocusChanged()
{
    if (busy_ || msgBoxShowing())
        return;
    QWidget *to = QApplication::focusWidget();
    if (!to || !isAncestorOf(to))
        return;
    QWidget *toField = frame()->fieldOf(to);
    QWidget *fromField = current_ ? frame()->fieldOf(current_) : nullptr;
    if ((toField && toField == fromField) || to == current_)
        return;
    ReentryGuard busy(busy_);
    if (fromField && !frame()->fieldExit(fromField)) {
        exitRefused_ = true;
        fromField->setFocus(Qt::OtherFocusReason);
        return;
    }
    exitRefused_ = false;
    current_ = toField ? toField : to;
    if (toField)
        frame()->fieldEnter(toField);
}

void Tf_exchng::keyPressEvent(QKeyEvent *event)
{
    // Enter walks the fields and never presses the button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget *field = frame()->fieldOf(QApplication::focusWidget());
        if (QWidget *next = field ? frame()->enterTarget(field) : nullptr)
            next->setFocus(Qt::TabFocusReason);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tf_exchng::bbtn_okClick()
{
    if (refusedWhileBusy())
        return;
    // Pressing the button leaves the field first; a field that refused keeps
    // the focus and the entry is not registered.
    if (exitRefused_)
        return;
    if (!ui->bbtn_ok->hasFocus()) {
        // Clicked without taking the focus (a shortcut): leave the field now.
        if (QWidget *field = current_ ? frame()->fieldOf(current_) : nullptr) {
            ReentryGuard busy(busy_);
            if (!frame()->fieldExit(field)) {
                field->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
    TrdRewriteGuard guard;
    if (!guard.ok())
        return;
    switch (frame()->SaveExchange()) {
    case Tfr_exchng::SaveResult::KeepEditing:
        return;
    case Tfr_exchng::SaveResult::Discarded:
        accept();
        return;
    case Tfr_exchng::SaveResult::Written:
        break;
    }
    if (msgBox(QStringLiteral("為替取引を登録しました。\nこれにより、取引データの残高が変更になると思われます。\n"
                              "残高を更新しますか？"))
        == 1) {
        recalculateCashBalances();
        msgBox(QStringLiteral(
            "残高を更新しました。為替取引および残高についての詳細は、株式売買画面にて確認してください。"));
    }
    frame()->clearFrame();
    accept();
}
