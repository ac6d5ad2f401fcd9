#pragma once

#include "widgets/row_list_window.h"

#include <memory>

namespace Ui {
class Tf_hvstock;
}

// "持ち株": the holdings of all companies together and their recalculation
// from a chosen date.
class Tf_hvstock : public RowListWindow {
    Q_OBJECT
public:
    explicit Tf_hvstock(QWidget *parent = nullptr);
    ~Tf_hvstock() override;

public Q_SLOTS:
    void tbtn_upd_hvstockClick();

protected:
    RowFrame *createFrame(QWidget *parent) override;
    bool filterComplete() const override { return true; }
    QString whereClause() const override { return QString(); }

private:
    std::unique_ptr<Ui::Tf_hvstock> ui;
};

extern Tf_hvstock *f_hvstock;
