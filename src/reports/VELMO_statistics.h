#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class Tf_statistics;
}
class BarChartView;
class QLineEdit;
class QScrollBar;

// "統計": the assets over a period from the daily snapshots, and the gain of
// every brand ever sold. Created at start-up, shown modally; the period typed
// stays for the whole run.
class Tf_statistics : public QDialog {
    Q_OBJECT
public:
    explicit Tf_statistics(QWidget *parent = nullptr);
    ~Tf_statistics() override;

    int showModal();
    void DrawPrptyChart();
    void DrawBrandBalanceChart();

    BarChartView *prptyChart() const;
    BarChartView *brandChart() const;
    QScrollBar *prptyScroll() const;
    QScrollBar *brandScroll() const;

public Q_SLOTS:
    void sbtn_prpty_chart_updClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void pcChange();
    // Completes and checks a period edit as it is left; false (focus back) when refused.
    bool periodEditExit(QLineEdit *edit);
    void onFocusChanged(QWidget *old, QWidget *now);
    void scrollChart(BarChartView *chart, QScrollBar *bar, int *tag);

    std::unique_ptr<Ui::Tf_statistics> ui;
    int prptyTag_ = 0; // the position the asset chart was last scrolled to
    int brandTag_ = 0;
    bool checking_ = false;
};

extern Tf_statistics *f_statistics;
