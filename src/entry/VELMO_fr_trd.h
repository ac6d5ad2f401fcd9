#pragma once

#include "widgets/row_frame.h"

#include <memory>

namespace Ui {
class Tfr_trd;
}
class RowListWindow;

// One trade: the row frame of the trade window, four lines of fields.
class Tfr_trd : public RowFrame {
    Q_OBJECT
public:
    Tfr_trd(RowListWindow *window, QWidget *parent);
    ~Tfr_trd() override;

    Ui::Tfr_trd *ui() const { return ui_.get(); }

    // The filter context of a blank row: company and currency codes.
    void setContext(const QString &scrtycocd, const QString &crncycd);
    QString scrtycocd() const;
    QString crncycd() const;
    // The year that completes a date typed as month and day.
    void setDefaultYear(int year);
    // Shows the exchange rate and sets the decimals of the amounts by currency.
    void setRowDecimals(const QString &crncycd);

    void loadRecord(const Query &query) override;
    bool isTouched() const override;
    bool hasRequired() const override;
    QWidget *firstField() const override;
    QWidget *lastField() const override;
    QWidget *enterTarget(QWidget *field) const override;
    bool fieldExit(QWidget *field) override;
    void beforeSave() override;
    void afterInsert() override;

    // Field handlers.
    bool e_trddtExit();
    bool ne_trdcntExit();
    void cb_brandcdExit();
    bool cb_trdkindcdExit();
    void ne_stocksExit();
    void ne_chrgExit();
    void ne_cntrctsumExit();
    bool e_dlvrydtExit();
    void cb_chrgkindcdChange();

protected:
    void clearFields() override;

private:
    std::unique_ptr<Ui::Tfr_trd> ui_;
    RowListWindow *window_;
};
