#pragma once

#include "widgets/row_frame.h"

#include <memory>

namespace Ui {
class Tfr_dvd;
}

// One dividend received: date, currency and brand, shares x dividend per
// share, the withholding tax and the amount paid out.
class Tfr_dvd : public RowFrame {
    Q_OBJECT
public:
    explicit Tfr_dvd(QWidget *parent = nullptr);
    ~Tfr_dvd() override;

    void loadRecord(const Query &query) override;
    bool isTouched() const override;
    bool hasRequired() const override;
    QWidget *firstField() const override;
    QWidget *lastField() const override;
    QWidget *enterTarget(QWidget *field) const override;
    bool fieldExit(QWidget *field) override;
    void beforeSave() override;

private:
    void setAmountDecimals();
    void computeDividend();
    void computeReceived();

    std::unique_ptr<Ui::Tfr_dvd> ui;
    bool overseas_;
};
