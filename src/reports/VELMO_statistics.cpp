/*
 * Fills a dialog with two tabbed charts, one of assets over a typed period and one of gain per
 * brand, and redraws the visible tab on show and on tab change. Each draw empties its chart,
 * returns its scroll bar and stored position to 0, then loads bars and widens the scroll range.
 * From then on scroll bar moves reach the chart as differences from that stored position. The two
 * period edits are checked when focus leaves them for another control of the dialog.
 */
#include "reports/VELMO_statistics.h"

#include "ui_VELMO_statistics.h"

#include "core/VELMO_common.h"
#include "core/clock.h"
#include "engine/chart_series.h"
#include "reports/bar_chart.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>

Tf_statistics *f_statistics = nullptr;

namespace {
const int kAssetSlots = 32; // snapshots in view
const int kBrandSlots = 21; // brands in view

QString swatchStyle(const QColor &c)
{
    return QStringLiteral("background-color: %1; border: 1px solid black;").arg(c.name());
}
} // namespace

Tf_statistics::Tf_statistics(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::Tf_statistics>())
{
    ui->setupUi(this);
    ui->sbtn_prpty_chart_upd->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    // The chart's own legend is hidden, so these swatches explain the colours and must share the
    // constants given to setup().
    ui->lbl_legend_cash->setStyleSheet(swatchStyle(kCashColour));
    ui->lbl_legend_stock->setStyleSheet(swatchStyle(kStockColour));
    for (QLineEdit *e : {ui->e_scaldt, ui->e_ecaldt}) {
        e->setAttribute(Qt::WA_InputMethodEnabled, false);
        e->installEventFilter(this);
    }

    // setup() creates the series and axes that setLabelAngle() and setValueLabels() dereference,
    // so it has to come first.
    ui->c_prpty_chart->setup(BarChartView::StackedColumns, kAssetSlots,
                             {QStringLiteral("s_cash"), QStringLiteral("s_stock")}, {kCashColour, kStockColour});
    ui->c_prpty_chart->setLabelAngle(270);
    ui->c_brand_balance->setup(BarChartView::HorizontalBars, kBrandSlots, {QString()}, {kGainColour});
    ui->c_brand_balance->setValueLabels(true);
    for (QScrollBar *sb : {ui->sb_prpty_chart, ui->sb_brand_balance}) {
        sb->setRange(0, 0);
        sb->setFocusPolicy(Qt::NoFocus);
    }

    connect(ui->sbtn_prpty_chart_upd, &QToolButton::clicked, this, &Tf_statistics::sbtn_prpty_chart_updClick);
    connect(ui->pc, &QTabWidget::currentChanged, this, &Tf_statistics::pcChange);
    connect(ui->sb_prpty_chart, &QScrollBar::valueChanged, this,
            [this] { scrollChart(ui->c_prpty_chart, ui->sb_prpty_chart, &prptyTag_); });
    connect(ui->sb_brand_balance, &QScrollBar::valueChanged, this,
            [this] { scrollChart(ui->c_brand_balance, ui->sb_brand_balance, &brandTag_); });
    connect(qApp, &QApplication::focusChanged, this, &Tf_statistics::onFocusChanged);
    FormCreate();
}

Tf_statistics::~Tf_statistics()
{
    // Focus can still change while the base class tears down the widgets, when ui is already gone;
    // the slot must not run then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

BarChartView *Tf_statistics::prptyChart() const { return ui->c_prpty_chart; }
BarChartView *Tf_statistics::brandChart() const { return ui->c_brand_balance; }
QScrollBar *Tf_statistics::prptyScroll() const { return ui->sb_prpty_chart; }
QScrollBar *Tf_statistics::brandScroll() const { return ui->sb_brand_balance; }

int Tf_statistics::showModal()
{
    return exec();
}

void Tf_statistics::FormCreate()
{
    ui->pc->setCurrentWidget(ui->ts_prpty_chart);
    const QDate today = currentDateTime().date();
    // Both ends come from one clock reading. On 20240315 the start is 20240214: 31 days counting
    // both ends, within the 32 slots at one snapshot a day.
    ui->e_scaldt->setText(today.addDays(-30).toString(QStringLiteral("yyyyMMdd")));
    ui->e_ecaldt->setText(today.toString(QStringLiteral("yyyyMMdd")));
}

void Tf_statistics::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void Tf_statistics::FormShow()
{
    pcChange();
}

void Tf_statistics::pcChange()
{
    if (ui->pc->currentWidget() == ui->ts_prpty_chart)
        DrawPrptyChart();
    else
        DrawBrandBalanceChart();
}

void Tf_statistics::sbtn_prpty_chart_updClick()
{
    if (!periodInOrder(ui->e_scaldt->text(), ui->e_ecaldt->text())) {
        msgBox(QStringLiteral("期間指定に誤りがあります！"));
        // The chart already drawn stays as it was.
        return;
    }
    DrawPrptyChart();
}

void Tf_statistics::scrollChart(BarChartView *chart, QScrollBar *bar, int *tag)
{
    if (bar->maximum() <= 0)
        return;
    // The chart moves by relative steps: going from 5 to 8 scrolls it by 3. A tag out of step with
    // the bar would shift every later view.
    chart->scrollBy(bar->value() - *tag);
    *tag = bar->value();
}

void Tf_statistics::DrawPrptyChart()
{
    const WaitCursorScope wait;
    ui->c_prpty_chart->clear();
    // Back to the first bars before the range goes.
    ui->sb_prpty_chart->setValue(0);
    ui->sb_prpty_chart->setMaximum(0);
    prptyTag_ = 0;
    const AssetChart chart = assetChartBars(ui->e_scaldt->text(), ui->e_ecaldt->text(), cfg_capital);
    // A fixed maximum is fitted here, on the emptied chart, so the axis starts at 0; setBars()
    // then leaves the range alone.
    ui->c_prpty_chart->setValueMaximum(chart.axisMax);
    ui->c_prpty_chart->setBars({chart.cash, chart.stock});
    // With 40 bars, position 8 shows the last full view and position 40 only empty slots. No bars
    // leaves the maximum at 0, which turns scrolling off.
    ui->sb_prpty_chart->setMaximum(chart.cash.size());
}

void Tf_statistics::DrawBrandBalanceChart()
{
    const WaitCursorScope wait;
    ui->c_brand_balance->clear();
    ui->sb_brand_balance->setValue(0);
    ui->sb_brand_balance->setMaximum(0);
    brandTag_ = 0;
    const QVector<ChartBar> bars = brandGainBars();
    // No maximum is fixed for this chart, so setBars() refits the value axis to the gains each
    // time.
    ui->c_brand_balance->setBars({bars});
    ui->sb_brand_balance->setMaximum(bars.size());
}

bool Tf_statistics::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Moving the focus also triggers the check of the start date through onFocusChanged().
            if (watched == ui->e_scaldt && !ui->e_scaldt->text().isEmpty())
                ui->e_ecaldt->setFocus(Qt::TabFocusReason);
            return true; // never the dialog's default button
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tf_statistics::onFocusChanged(QWidget *old, QWidget *now)
{
    // Only a move to another control of this window leaves an edit: message
    // boxes, other windows and popups take the focus without leaving it.
    if (checking_ || msgBoxShowing() || !now || !isAncestorOf(now))
        return;
    if (old == ui->e_scaldt || old == ui->e_ecaldt)
        periodEditExit(static_cast<QLineEdit *>(old));
}

bool Tf_statistics::periodEditExit(QLineEdit *edit)
{
    // Giving the focus back below raises focusChanged again, with the other edit as the one left;
    // the flag keeps that edit from being checked in turn.
    checking_ = true;
    const QString text = completePeriodDate(edit->text(), currentDateTime().date());
    if (text != edit->text())
        edit->setText(text);
    bool ok = isValidDate(text);
    if (!ok) {
        msgBox(QStringLiteral("日付の入力に誤りがあります。"));
        if (edit->isVisible())
            edit->setFocus(Qt::OtherFocusReason);
    }
    checking_ = false;
    return ok;
}
