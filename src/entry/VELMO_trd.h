#pragma once

#include "widgets/row_list_window.h"

#include <QPointer>

#include <memory>

namespace Ui {
class Tf_trd;
}
class QComboBox;
class Tfr_trd;

// The trade journal "株式売買": the trades of one year, company and
// currency, optionally of one brand and one trade kind, one per row.
// Closing it recomputes the cash balances, then the holdings.
class Tf_trd : public RowListWindow {
    Q_OBJECT
public:
    explicit Tf_trd(QWidget *parent = nullptr);
    ~Tf_trd() override;

    Ui::Tf_trd *ui() const { return ui_.get(); }
    Tfr_trd *frame(int slot) const;

    // Shows the exchange rate and sets the amount decimals of a row by the currency filter.
    void SetRowDecimals(Tfr_trd *frame);

    void tbtn_cancelClick();

protected:
    RowFrame *createFrame(QWidget *parent) override;
    bool filterComplete() const override;
    QString whereClause() const override;
    void prepareBlank(RowFrame *frame) override;
    void afterLoad(RowFrame *frame) override;
    void setFilterDefaults() override;
    void afterShow() override;
    bool filterExit(QWidget *filter) override;
    QWidget *filterEnterTarget(QWidget *filter) const override;
    void formClose() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void fillYears(QComboBox *combo);
    QString year() const;
    QString company() const;
    QString currency() const;
    int filterYear() const;

    std::unique_ptr<Ui::Tf_trd> ui_;
};

// The one trade window while it is open.
extern QPointer<Tf_trd> f_trd;
