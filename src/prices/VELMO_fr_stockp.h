#pragma once

#include "widgets/row_frame.h"

#include <functional>
#include <memory>

namespace Ui {
class Tfr_stockp;
}

// One dated price of a brand, or the currency's rate to yen on the row whose
// brand code is the currency code.
class Tfr_stockp : public RowFrame {
    Q_OBJECT
public:
    // `context` gives the window's filter date and currency code.
    explicit Tfr_stockp(std::function<QStringList()> context, QWidget *parent = nullptr);
    ~Tfr_stockp() override;

    Ui::Tfr_stockp *ui() const { return ui_.get(); }

    // The hidden context of a blank row: the filter's date and currency.
    void setBlankContext();
    void setRowDecimals(int decimals);

    void loadRecord(const Query &query) override;
    bool isTouched() const override;
    bool hasRequired() const override;
    bool hasKey() const override;
    QWidget *firstField() const override;
    QWidget *entryField() const override;
    QWidget *lastField() const override;
    QWidget *enterTarget(QWidget *field) const override;
    bool fieldExit(QWidget *field) override;
    void beforeSave() override;


private:
    std::unique_ptr<Ui::Tfr_stockp> ui_;
    std::function<QStringList()> context_;
};
