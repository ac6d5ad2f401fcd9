#pragma once

#include "engine/chart_series.h"

#include <QVector>
#include <QWidget>

class QAbstractBarSeries;
class QAbstractAxis;
class QBarCategoryAxis;
class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QValueAxis;

// A bar chart with a fixed number of slots in view, scrolled by whole bars.
// Only the bars in view are handed to the chart, so a long history costs no
// more to draw than a window of it.
class BarChartView : public QWidget {
    Q_OBJECT
public:
    enum Kind { StackedColumns, HorizontalBars };

    explicit BarChartView(QWidget *parent = nullptr);
    ~BarChartView() override;

    // Once, before the first bars: the kind, the slots in view, the titles
    // and colours of the series (the last one is stacked on top).
    void setup(Kind kind, int slotCount, const QStringList &titles, const QVector<QColor> &colours);
    void setValueLabels(bool shown);
    void setLabelAngle(int degrees);

    // Every series has the same number of bars, labelled alike.
    void setBars(const QVector<QVector<ChartBar>> &series);
    void clear() { setBars({}); }
    // The value axis from 0 (or the lowest value) up to `maximum`; without
    // it the range follows the bars.
    void setValueMaximum(double maximum);

    // Moves the slots by `bars`, without limit: slots past either end stay empty.
    void scrollBy(int bars);
    int firstBar() const { return first_; }
    int barCount() const { return bars_.isEmpty() ? 0 : bars_.first().size(); }
    int slotCount() const { return slots_; }
    // The labels and values of the bars in view, slot by slot ("" past the ends).
    QStringList visibleLabels() const;
    double valueMaximum() const;
    QChart *chart() const { return chart_; }
    // Horizontal bars: where the name of a slot and the bar of a slot stand
    // (at value 0) in the chart's coordinates.
    QPointF nameCentre(int slot) const;
    QPointF barCentre(int slot) const;

private:
    void redraw();
    void placeNames();
    void fitValueAxis();

    Kind kind_ = StackedColumns;
    int slots_ = 1;
    int first_ = 0;
    bool fixedMaximum_ = false;
    double maximum_ = 0;
    QVector<QVector<ChartBar>> bars_;
    QChart *chart_ = nullptr;
    QChartView *view_ = nullptr;
    QAbstractBarSeries *series_ = nullptr;
    QAbstractAxis *labelAxis_ = nullptr;
    QBarCategoryAxis *columnLabels_ = nullptr; // upright bars: their labels
    QValueAxis *rowPositions_ = nullptr;       // horizontal bars: the slots, top down
    QVector<QGraphicsSimpleTextItem *> names_; // and the name beside each slot
    QValueAxis *valueAxis_ = nullptr;
};
