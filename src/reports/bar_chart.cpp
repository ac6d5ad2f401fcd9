#include "reports/bar_chart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalBarSeries>
#include <QLocale>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {
const int kNameWidth = 84; // twelve bytes of a brand name
// A category axis merges equal labels; invisible marks keep two brands of the
// same name (or two empty slotCount) apart.
QString uniqueLabel(const QString &label, QSet<QString> *used)
{
    QString text = label;
    while (used->contains(text))
        text += QChar(0x200B);
    used->insert(text);
    return text;
}
} // namespace

BarChartView::BarChartView(QWidget *parent) : QWidget(parent), chart_(new QChart), view_(new QChartView(chart_, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    chart_->legend()->hide();
    chart_->setMargins(QMargins(4, 4, 4, 4));
    chart_->setBackgroundRoundness(0);
    // Amounts on the value axis and on the bars read with thousands
    // separators, as everywhere else in the program: "3,610,969", not
    // "3610969". The chart formats through its locale only when asked to.
    chart_->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    chart_->setLocalizeNumbers(true);
    view_->setRenderHint(QPainter::Antialiasing, false);
}

BarChartView::~BarChartView() = default;

void BarChartView::setup(Kind kind, int slotCount, const QStringList &titles, const QVector<QColor> &colours)
{
    kind_ = kind;
    slots_ = std::max(1, slotCount);
    if (kind == StackedColumns)
        series_ = new QStackedBarSeries;
    else
        series_ = new QHorizontalBarSeries;
    for (const QString &title : titles)
        series_->append(new QBarSet(title));
    series_->setBarWidth(kind == StackedColumns ? 0.5 : 0.7);
    chart_->addSeries(series_);
    // The chart's theme restyles what it is given; the colours are ours.
    for (int i = 0; i < titles.size(); ++i) {
        QBarSet *set = series_->barSets().at(i);
        set->setColor(colours.value(i));
        set->setBorderColor(QColor(Qt::black));
        set->setSelectedColor(colours.value(i));
        set->setLabelColor(QColor(Qt::black));
    }
    valueAxis_ = new QValueAxis;
    valueAxis_->setLabelFormat(QStringLiteral("%.0f"));
    if (kind == StackedColumns) {
        labelAxis_ = columnLabels_ = new QBarCategoryAxis;
        chart_->addAxis(labelAxis_, Qt::AlignBottom);
        chart_->addAxis(valueAxis_, Qt::AlignLeft);
    } else {
        // The first bar at the top. The chart draws the bars of a reversed
        // axis of values top down, but neither a reversed bar-category axis
        // nor the labels of a reversed category axis follow them: the bars
        // stand on a reversed axis without labels, and the names are placed
        // beside their bars.
        labelAxis_ = rowPositions_ = new QValueAxis;
        rowPositions_->setReverse(true);
        rowPositions_->setLabelsVisible(false);
        rowPositions_->setGridLineVisible(false);
        rowPositions_->setTickCount(2);
        chart_->addAxis(labelAxis_, Qt::AlignLeft);
        chart_->addAxis(valueAxis_, Qt::AlignBottom);
        chart_->setMargins(QMargins(kNameWidth + 8, 4, 4, 4));
        for (int slot = 0; slot < slots_; ++slot)
            names_.append(new QGraphicsSimpleTextItem(chart_));
        connect(chart_, &QChart::plotAreaChanged, this, &BarChartView::placeNames);
    }
    // Dates and brand names are read whole; the chart would otherwise cut
    // them to "..." whenever it lays out before its final size.
    labelAxis_->setTruncateLabels(false);
    series_->attachAxis(labelAxis_);
    series_->attachAxis(valueAxis_);
    redraw();
}

void BarChartView::setValueLabels(bool shown)
{
    series_->setLabelsVisible(shown);
    series_->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series_->setLabelsFormat(QStringLiteral("@value"));
    series_->setLabelsPrecision(15);
}

void BarChartView::setLabelAngle(int degrees)
{
    labelAxis_->setLabelsAngle(degrees);
}

void BarChartView::setBars(const QVector<QVector<ChartBar>> &series)
{
    bars_ = series;
    first_ = 0;
    if (!fixedMaximum_)
        fitValueAxis();
    redraw();
}

void BarChartView::setValueMaximum(double maximum)
{
    fixedMaximum_ = true;
    maximum_ = maximum;
    fitValueAxis();
}

void BarChartView::fitValueAxis()
{
    // Stacked bars reach the sum of their positive parts up and of the
    // negative ones down.
    double low = 0, high = 0;
    for (int b = 0; b < barCount(); ++b) {
        double up = 0, down = 0;
        for (const auto &s : bars_)
            (s.at(b).value >= 0 ? up : down) += s.at(b).value;
        if (kind_ == HorizontalBars) {
            up = std::max(up, 0.0);
            down = std::min(down, 0.0);
        }
        high = std::max(high, up);
        low = std::min(low, down);
    }
    if (fixedMaximum_) {
        valueAxis_->setRange(low, std::max(maximum_, low + 1));
    } else {
        const double margin = std::max(1.0, (high - low) * 0.1);
        valueAxis_->setRange(low < 0 ? low - margin : 0, high + margin);
        valueAxis_->applyNiceNumbers();
    }
}

double BarChartView::valueMaximum() const
{
    return valueAxis_ ? valueAxis_->max() : 0;
}

void BarChartView::scrollBy(int bars)
{
    if (bars == 0)
        return;
    first_ += bars;
    redraw();
}

QStringList BarChartView::visibleLabels() const
{
    QStringList labels;
    for (int slot = 0; slot < slots_; ++slot) {
        const int b = first_ + slot;
        labels << (b >= 0 && b < barCount() ? bars_.first().at(b).label : QString());
    }
    return labels;
}

void BarChartView::redraw()
{
    if (!series_)
        return;
    const QList<QBarSet *> sets = series_->barSets();
    QStringList categories;
    QSet<QString> used;
    for (int slot = 0; slot < slots_; ++slot) {
        const int b = first_ + slot;
        const bool inRange = b >= 0 && b < barCount();
        categories << uniqueLabel(inRange ? bars_.first().at(b).label : QString(), &used);
    }
    // The bars in view fill the first slots; the slots after the last bar stay empty.
    for (int s = 0; s < sets.size(); ++s) {
        QBarSet *set = sets.at(s);
        QList<qreal> values;
        QList<int> selected;
        for (int slot = 0; slot < slots_; ++slot) {
            const int b = first_ + slot;
            if (s >= bars_.size() || b < 0 || b >= bars_.at(s).size())
                break;
            const ChartBar &bar = bars_.at(s).at(b);
            values << bar.value;
            // A bar of another colour than its series' is drawn as a selected bar.
            if (bar.colour.isValid() && bar.colour != set->color()) {
                selected << slot;
                set->setSelectedColor(bar.colour);
            }
        }
        set->deselectAllBars();
        set->remove(0, set->count());
        set->append(values);
        set->selectBars(selected);
    }
    if (columnLabels_) {
        columnLabels_->setCategories(categories);
        return;
    }
    // The series resizes an axis of values to its bars; the view stays at its slots.
    rowPositions_->setRange(-0.5, slots_ - 0.5);
    for (int slot = 0; slot < slots_; ++slot)
        names_.at(slot)->setText(categories.at(slot));
    placeNames();
}

void BarChartView::placeNames()
{
    const QRectF plot = chart_->plotArea();
    for (int slot = 0; slot < names_.size(); ++slot) {
        QGraphicsSimpleTextItem *name = names_.at(slot);
        const QRectF box = name->boundingRect();
        const qreal y = chart_->mapToPosition(QPointF(0, slot), series_).y();
        name->setPos(plot.left() - 6 - box.width(), y - box.height() / 2);
    }
}

QPointF BarChartView::nameCentre(int slot) const
{
    if (slot < 0 || slot >= names_.size())
        return {};
    const QGraphicsSimpleTextItem *name = names_.at(slot);
    return name->mapToScene(name->boundingRect().center());
}

QPointF BarChartView::barCentre(int slot) const
{
    return chart_->mapToPosition(QPointF(0, slot), series_);
}
