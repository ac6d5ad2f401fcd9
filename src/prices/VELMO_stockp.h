#pragma once

#include "platform/http_getter.h"
#include "quotes/quote_update.h"

#include <QDialog>

// The price and exchange-rate window. It lives for the whole run, because it
// owns the HTTP client every quote update fetches with, shown or not.
class Tf_stockp : public QDialog {
    Q_OBJECT
public:
    explicit Tf_stockp(QWidget *parent = nullptr);
    ~Tf_stockp() override;

    // The internet quote update into `table` for the currency code ("" all,
    // "1" domestic only, "2" rates and US, any other code the rates only).
    void UpdatePricesFromInternet(QuoteTable table, const QString &currencyCode);

    HttpGetter http;
};

extern Tf_stockp *f_stockp;
