#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QVector>

// The bars of the statistics charts, read from the ledger: what each bar
// shows, independent of the chart that draws it.

struct ChartBar {
    double value = 0;
    QString label;
    QColor colour;
};

// The asset chart: per daily snapshot one cash-and-dividend bar with the
// stock bar stacked on it, against a value axis that always reaches the capital.
struct AssetChart {
    QVector<ChartBar> cash, stock;
    double axisMax = 0;
};

inline const QColor kCashColour{128, 255, 128};
inline const QColor kStockColour{64, 128, 128};
inline const QColor kGainColour{Qt::white};
inline const QColor kLossColour{0, 0, 255};

// The snapshots dated from `start` to `end` ("YYYYMMDD"; an empty end is open).
AssetChart assetChartBars(const QString &start, const QString &end, double capital);

// One bar per brand ever sold at a computed cost: proceeds less cost in yen,
// largest gain first, white for a gain and blue for a loss.
QVector<ChartBar> brandGainBars();
// A brand name as its bar is labelled: "？" without a name, else cut to 12
// bytes and trimmed.
QString brandBarLabel(const QString &name);

// A period date as typed: four characters are month and day of `today`'s year.
QString completePeriodDate(const QString &text, const QDate &today);
// False when both dates are given and the start sorts after the end.
bool periodInOrder(const QString &start, const QString &end);
