#pragma once

#include "widgets/row_frame.h"

#include <memory>

namespace Ui {
class Tfr_stockchng;
}

// One registered stock change: kind, base and change dates, the brand before
// and after, the share ratio and whether it has been applied.
class Tfr_stockchng : public RowFrame {
    Q_OBJECT
public:
    explicit Tfr_stockchng(QWidget *parent = nullptr);
    ~Tfr_stockchng() override;

    bool isTouched() const override;
    bool hasRequired() const override;
    QWidget *firstField() const override;
    QWidget *lastField() const override;
    QWidget *newRowTestField() const override;
    QWidget *enterTarget(QWidget *field) const override;
    bool fieldExit(QWidget *field) override;

private:
    std::unique_ptr<Ui::Tfr_stockchng> ui;
    bool overseas_;
};
