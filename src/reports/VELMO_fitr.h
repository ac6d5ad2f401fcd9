#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class Tf_fitr;
}

// "確定申告": the tax return of a year, with the three forms in preview.
class Tf_fitr : public QDialog {
    Q_OBJECT
public:
    explicit Tf_fitr(QWidget *parent = nullptr);
    ~Tf_fitr() override;

    // The whole computation for the tax year; with print the forms are
    // previewed one after the other and the special-case hints are given.
    void CalcFitr(const QString &year, bool print);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void cb_fitryearDropDown();
    void bbtn_okClick();

    std::unique_ptr<Ui::Tf_fitr> ui;
};

extern Tf_fitr *f_fitr;
