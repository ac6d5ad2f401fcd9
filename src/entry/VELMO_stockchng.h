#pragma once

#include "widgets/row_list_window.h"

#include <memory>

namespace Ui {
class Tf_stockchng;
}

// "株式変更": the registered stock changes and the application of the due ones.
class Tf_stockchng : public RowListWindow {
    Q_OBJECT
public:
    explicit Tf_stockchng(QWidget *parent = nullptr);
    ~Tf_stockchng() override;

public Q_SLOTS:
    void tbtn_upd_stockchngClick();

protected:
    RowFrame *createFrame(QWidget *parent) override;
    bool filterComplete() const override { return true; }
    QString whereClause() const override { return QString(); }

private:
    std::unique_ptr<Ui::Tf_stockchng> ui;
};

extern Tf_stockchng *f_stockchng;
