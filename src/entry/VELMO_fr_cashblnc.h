#pragma once

#include "widgets/row_frame.h"

#include <memory>

namespace Ui {
class Tfr_cashblnc;
}

// One cash-balance setting: company, currency, date and the balance held then.
class Tfr_cashblnc : public RowFrame {
    Q_OBJECT
public:
    explicit Tfr_cashblnc(QWidget *parent = nullptr);
    ~Tfr_cashblnc() override;

    void loadRecord(const Query &query) override;
    bool isTouched() const override;
    bool hasRequired() const override;
    bool hasKey() const override;
    QWidget *firstField() const override;
    QWidget *lastField() const override;
    QWidget *enterTarget(QWidget *field) const override;
    bool fieldExit(QWidget *field) override;

private:
    void setBalanceDecimals();

    std::unique_ptr<Ui::Tfr_cashblnc> ui;
    bool overseas_; // cfg_overtrdf when the frame was made
};
