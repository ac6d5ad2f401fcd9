/*
 * Declares a row list without filters: the condition is empty, so the rows of every year are
 * listed.
 */
#pragma once

#include "widgets/row_list_window.h"

#include <memory>

namespace Ui {
class Tf_tgl;
}

// "譲渡損益": the yearly realised gains and losses.
class Tf_tgl : public RowListWindow {
    Q_OBJECT
public:
    explicit Tf_tgl(QWidget *parent = nullptr);
    // Defined in the .cpp, where the Ui class is complete, as unique_ptr needs to delete it.
    ~Tf_tgl() override;

protected:
    RowFrame *createFrame(QWidget *parent) override;
    bool filterComplete() const override { return true; }
    QString whereClause() const override { return QString(); }

private:
    std::unique_ptr<Ui::Tf_tgl> ui;
};

extern Tf_tgl *f_tgl;
