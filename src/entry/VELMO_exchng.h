#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

namespace Ui {
class Tf_exchng;
}
class Tfr_exchng;

// "為替": registers one currency exchange as its two legs and offers to
// recompute the cash balances. Created at start-up, shown modally.
class Tf_exchng : public QDialog {
    Q_OBJECT
public:
    explicit Tf_exchng(QWidget *parent = nullptr);
    ~Tf_exchng() override;

    Tfr_exchng *frame() const;
    // Runs the dialog; every showing starts empty with the focus in the company.
    int showModal();

public Q_SLOTS:
    void bbtn_okClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormShow();
    void onFocusChanged();
    void focusQuietly(QWidget *w);

    std::unique_ptr<Ui::Tf_exchng> ui;
    QPointer<QWidget> current_;
    int busy_ = 0;
    bool exitRefused_ = false;
};

extern Tf_exchng *f_exchng;
