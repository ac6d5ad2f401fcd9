#pragma once

#include <QHash>
#include <QString>
#include <QVector>

// What everything is worth in yen: holdings at their newest price, every
// dividend received, the cash of every company and currency, and the daily
// snapshot of those figures that the asset chart draws.

// A yen amount as the asset overview shows it: "¥", whole yen rounded half
// away from zero, thousands separators ("¥-1,235"; never "¥-0").
QString yenText(double value);
// The whole-yen number a yen amount reads back as.
double shownYen(double value);

// The exchange rates stored as rate rows of STOCKP (BRANDCD = CRNCYCD, LASTP
// set), looked up once per currency and date of a valuation.
class RateBook {
public:
    // The rate of the newest rate row of the currency dated on or before
    // `date` ("YYYYMMDD"), else of its oldest one after it; an empty
    // EXCHNGRATE reads as 1. False when the currency has no rate row at all.
    bool rateOn(const QString &currency, const QString &date, double *rate) const;

private:
    struct Found {
        bool found;
        double rate;
    };
    mutable QHash<QString, Found> seen_; // by currency and date
};

struct AssetStockLine {
    QString name, quantity, price, value, gain; // the cells of one holding
};
struct AssetDividendLine {
    QString name, quantity, unitPrice, amount;
};
struct AssetCashLine {
    QString company, currency, rate, yen;
};

struct AssetValuation {
    QString year;                 // of the newest TRD row, "" without rows
    QString firstDate, lastDate;  // of that year, "YYYY/MM/DD"
    QString priceDate, rateDate;  // "YYYY/MM/DD", "" without prices or rates
    int priceDateNumber = 0;      // YYYYMMDD, 0 without a stock price
    int rateDateNumber = 0;
    QVector<AssetStockLine> stocks;
    QVector<AssetDividendLine> dividends;
    QVector<AssetCashLine> cash;
    double stockTotal = 0, dividendTotal = 0, cashTotal = 0;
    // The totals as shown (whole yen) and the figures built from them.
    double shownStock = 0, shownDividend = 0, shownCash = 0;
    double assetTotal = 0; // the three shown totals added
    double balance = 0;    // assetTotal less the capital
};

// Values the ledger against the capital of the settings. Reads only.
AssetValuation valueAssets(double capital);

// Records the snapshot of the valuation under its price date ("0" without a
// stock price): a new row with rate 1, or the cash and stock values of the
// existing row replaced.
void writeAssetSnapshot(const AssetValuation &valuation);
