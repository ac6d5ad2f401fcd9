#include "reports/VELMO_prpty.h"

#include "ui_VELMO_prpty.h"

#include "core/VELMO_common.h"
#include "core/busy.h"
#include "engine/asset_valuation.h"
#include "engine/tax_estimate.h"
#include "reports/VELMO_fitr.h"
#include "reports/report_list.h"

#include <QLabel>

Tf_prpty *f_prpty = nullptr;

Tf_prpty::Tf_prpty(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::Tf_prpty>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    // Each list shares its width among its columns as its texts need it. A
    // quantity of six digits and a value of ten characters take five pixels of
    // the brand name, which still holds six characters; the holdings list is
    // then full beside its scroll bar. The dividend per share, a quotient of
    // up to fifteen digits, gets the room the dividend list has to spare.
    setupReportList(ui->lv_stock, {{80, false}, {53, true}, {60, true}, {80, true}, {79, true}});
    setupReportList(ui->lv_dvd, {{80, false}, {53, true}, {126, true}, {0, true}});
    // The cash list's width goes where its texts need it: a company name of
    // eight characters, a currency name of four, and the yen balance, which
    // takes the rest (a foreign balance times its rate runs to ten digits and
    // more), where the header's default width gave the currency name more
    // room than it ever uses and cut the balance off.
    setupReportList(ui->lv_cash, {{104, false}, {56, false}, {64, true}, {0, true}});
}

Tf_prpty::~Tf_prpty() = default;

int Tf_prpty::showModal()
{
    return exec();
}

void Tf_prpty::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void Tf_prpty::FormShow()
{
    // A quote update must not start inside a message box of the tax return
    // and rewrite the window halfway.
    BusyScope busy;
    CalcPrpty();
    const QString year = ui->l_year->text();
    if (!year.isEmpty() && f_fitr)
        f_fitr->CalcFitr(year, false);
    const WaitCursorScope wait;
    showEstimate(estimateTax(year, cfg_cttitrate, cfg_cttptrate));
}

void Tf_prpty::clearLabels()
{
    for (QLabel *l : {ui->l_year, ui->l_strddt, ui->l_etrddt, ui->l_stockp_upd, ui->l_exchngrate_upd,
                      ui->l_stock_sum, ui->l_dvd_sum, ui->l_cash_sum, ui->l_prpty_sum, ui->l_prpty_balance,
                      ui->l_sell_sum, ui->l_getcost, ui->l_chrgttl, ui->l_income, ui->l_loss, ui->l_income_loss,
                      ui->l_cttit, ui->l_cttpt, ui->l_tax_sum})
        l->clear();
    for (QTableWidget *lv : {ui->lv_stock, ui->lv_dvd, ui->lv_cash})
        lv->setRowCount(0);
}

void Tf_prpty::CalcPrpty()
{
    const WaitCursorScope wait;
    clearLabels();
    const AssetValuation v = valueAssets(cfg_capital);
    showValuation(v);
    writeAssetSnapshot(v);
}

void Tf_prpty::showValuation(const AssetValuation &v)
{
    ui->l_year->setText(v.year);
    ui->l_strddt->setText(v.firstDate);
    ui->l_etrddt->setText(v.lastDate);
    ui->l_stockp_upd->setText(v.priceDate);
    ui->l_exchngrate_upd->setText(v.rateDate);

    QVector<QStringList> rows;
    for (const auto &l : v.stocks)
        rows.append({l.name, l.quantity, l.price, l.value, l.gain});
    fillReportList(ui->lv_stock, rows);
    rows.clear();
    for (const auto &l : v.dividends)
        rows.append({l.name, l.quantity, l.unitPrice, l.amount});
    fillReportList(ui->lv_dvd, rows);
    rows.clear();
    for (const auto &l : v.cash)
        rows.append({l.company, l.currency, l.rate, l.yen});
    fillReportList(ui->lv_cash, rows);

    ui->l_stock_sum->setText(yenText(v.stockTotal));
    ui->l_dvd_sum->setText(yenText(v.dividendTotal));
    ui->l_cash_sum->setText(yenText(v.cashTotal));
    ui->l_prpty_sum->setText(yenText(v.assetTotal));
    ui->l_prpty_balance->setText(yenText(v.balance));
}

void Tf_prpty::showEstimate(const TaxEstimate &e)
{
    if (e.hasYearRow) {
        ui->l_sell_sum->setText(yenText(e.sellSum));
        ui->l_getcost->setText(yenText(e.getCost));
        ui->l_chrgttl->setText(yenText(e.charges));
        ui->l_income->setText(yenText(e.income));
        ui->l_loss->setText(yenText(e.carriedLoss));
        ui->l_income_loss->setText(yenText(e.taxable));
    }
    ui->l_cttit->setText(yenText(e.incomeTax));
    ui->l_cttpt->setText(yenText(e.residentTax));
    ui->l_tax_sum->setText(yenText(e.taxSum));
}
