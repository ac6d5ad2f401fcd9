#pragma once

#include "widgets/row_list_window.h"

#include <memory>

namespace Ui {
class Tf_cashblnc;
}

// "残高": the cash-balance settings (TRD rows numbered 0) and the
// recalculation of the running balances from a chosen date.
class Tf_cashblnc : public RowListWindow {
    Q_OBJECT
public:
    explicit Tf_cashblnc(QWidget *parent = nullptr);
    ~Tf_cashblnc() override;

public Q_SLOTS:
    void tbtn_upd_cashblncClick();

protected:
    RowFrame *createFrame(QWidget *parent) override;
    bool filterComplete() const override { return true; }
    QString whereClause() const override;

private:
    std::unique_ptr<Ui::Tf_cashblnc> ui;
};

extern Tf_cashblnc *f_cashblnc;
