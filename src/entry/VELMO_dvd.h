/*
 * Declares the dividend window, which leaves the list handling to RowListWindow and supplies the
 * row frame and filter.
 */
#pragma once

#include "widgets/row_list_window.h"

#include <memory>

namespace Ui {
class Tf_dvd;
}

// "配当金": the dividends received, two lines per dividend.
class Tf_dvd : public RowListWindow {
    Q_OBJECT
public:
    explicit Tf_dvd(QWidget *parent = nullptr);
    // Defined in the .cpp, where Ui::Tf_dvd is complete, as unique_ptr needs that to delete it.
    ~Tf_dvd() override;

protected:
    RowFrame *createFrame(QWidget *parent) override;
    bool filterComplete() const override { return true; }
    QString whereClause() const override { return QString(); }

private:
    std::unique_ptr<Ui::Tf_dvd> ui;
};

extern Tf_dvd *f_dvd;
