#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class Tf_pick;
}
class QLabel;
class QLineEdit;

// The value list: offers the few fixed codes of a column by the field name
// in its title; OK leaves the chosen value and its note in the hidden edits.
class Tf_pick : public QDialog {
    Q_OBJECT
public:
    explicit Tf_pick(QWidget *parent = nullptr);
    ~Tf_pick() override;

    QLabel *st_fldnm() const;
    QLineEdit *e_retcd() const;
    QLineEdit *e_retnm() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void FormShow();
    void bbtn_okClick();

    std::unique_ptr<Ui::Tf_pick> ui;
    int lastRow_ = 0;
};

extern Tf_pick *f_pick;
