#pragma once

#include "platform/http_getter.h"
#include "quotes/quote_update.h"
#include "widgets/row_list_window.h"

#include <functional>
#include <memory>

namespace Ui {
class Tf_stockp;
}
class Tfr_stockp;

// The price and exchange-rate window "株価／為替レート": the dated prices of
// one date and currency, and the rate of that currency on the row whose
// brand code is the currency code. It lives for the whole run, because it
// owns the HTTP client every quote update fetches with, shown or not.
class Tf_stockp : public RowListWindow {
    Q_OBJECT
public:
    explicit Tf_stockp(QWidget *parent = nullptr);
    ~Tf_stockp() override;

    Ui::Tf_stockp *ui() const { return ui_.get(); }
    Tfr_stockp *frame(int slot) const;

    // The internet quote update into `table` for the currency code ("" all,
    // "1" domestic only, "2" rates and US, any other code the rates only).
    void UpdatePricesFromInternet(QuoteTable table, const QString &currencyCode);

    // The update button: the held stocks' prices and the rates, then the page.
    void tbtn_stockp_inetupdClick();

    HttpGetter http;
    // What every quote update ends with: the asset overview computed from the
    // new prices. That window is not this folder's; the shell hands it in.
    std::function<void()> assetComputation;

protected:
    RowFrame *createFrame(QWidget *parent) override;
    bool filterComplete() const override { return true; }
    QString whereClause() const override;
    void prepareBlank(RowFrame *frame) override;
    void afterLoad(RowFrame *frame) override;
    void setFilterDefaults() override;
    void afterShow() override;
    bool filterExit(QWidget *filter) override;
    QWidget *filterEnterTarget(QWidget *filter) const override;

private:
    QString date() const;
    QString currency() const;
    void e_trddtChange();

    std::unique_ptr<Ui::Tf_stockp> ui_;
};

extern Tf_stockp *f_stockp;
