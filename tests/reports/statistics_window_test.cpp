/*
 * Tests the Tf_statistics window: a chart of asset snapshots over a chosen period, and a page of
 * gains per brand. StatisticsWindow fixes the clock, stores forty daily snapshots and builds the
 * window without showing it, so that a test can change the period edits first; show() then draws
 * the chart. From there the tests work the edits, the update button and the scroll bars, and
 * compare the labels, bar positions and texts reported by the BarChartView.
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "core/settings.h"
#include "reports/VELMO_statistics.h"
#include "reports/bar_chart.h"

#include <QApplication>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QRegularExpression>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {
// Snapshots run from 2024-01-01 to 2024-02-09, one a day, so the index of a bar is also its
// distance in days from New Year; labels() relies on this.
class StatisticsWindow : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // The default period and the year added to a short date both depend on the current date,
        // hence the fixed clock.
        setNow(QDateTime(QDate(2024, 3, 10), QTime(12, 0)));
        cfg_capital = 10000000;
        // Each total is cash plus 1000 in stock. Day 7, 2024-01-08, stands out with 8,001,000,
        // which is still below the capital of 10,000,000.
        QDate d(2024, 1, 1);
        for (int i = 0; i < 40; ++i, d = d.addDays(1))
            sql(QStringLiteral("INSERT INTO PRPTY VALUES ('%1','0',%2,1000,1)")
                    .arg(d.toString(QStringLiteral("yyyyMMdd")))
                    .arg(i == 7 ? 8000000 : 100));
        w = std::make_unique<Tf_statistics>();
        start = w->findChild<QLineEdit *>(QStringLiteral("e_scaldt"));
        end = w->findChild<QLineEdit *>(QStringLiteral("e_ecaldt"));
        update = w->findChild<QToolButton *>(QStringLiteral("sbtn_prpty_chart_upd"));
    }
    void TearDown() override
    {
        // The window goes first, while what the base class set up still exists. start, end and
        // update point into it and are invalid from here on.
        w.reset();
        cfg_capital = 0;
        ProgramFolderTest::TearDown();
    }
    // Activates the window and waits for it, because the focus checks depend on an active window.
    // The return type has to stay void for ASSERT_TRUE to compile.
    void show()
    {
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // The expected axis labels for count consecutive days, beginning first days after 2024-01-01:
    // labels(5, 2) gives 24/01/06 and 24/01/07.
    static QStringList labels(int first, int count)
    {
        QStringList out;
        QDate d = QDate(2024, 1, 1).addDays(first);
        for (int i = 0; i < count; ++i, d = d.addDays(1))
            out << d.toString(QStringLiteral("yy/MM/dd"));
        return out;
    }

    // Every text the chart shows: axis labels, bar values, names.
    static QStringList chartTexts(BarChartView *chart)
    {
        // Lets pending layout and paint events finish, so that the scene holds the texts of the
        // current state.
        QApplication::processEvents();
        QStringList texts;
        for (QGraphicsItem *item : chart->chart()->scene()->items()) {
            if (!item->isVisible())
                continue;
            // Two unrelated item classes can carry text in a scene, so both are tried; other items
            // are passed over.
            if (auto *t = dynamic_cast<QGraphicsTextItem *>(item))
                texts << t->toPlainText();
            else if (auto *t = dynamic_cast<QGraphicsSimpleTextItem *>(item))
                texts << t->text();
        }
        return texts;
    }
    // The amounts among them; one of four or more digits without separators fails.
    static QStringList amounts(const QStringList &texts)
    {
        // The first pattern picks out numbers, leaving aside names and dates such as 24/01/05. The
        // second finds four digits in a row at the start: "1000" fails, "1,000" and "-1,500" pass.
        static const QRegularExpression amount(QStringLiteral("^-?[0-9,]+(\\.[0-9]+)?$"));
        static const QRegularExpression bare(QStringLiteral("^-?[0-9]{4,}"));
        QStringList found;
        for (const QString &t : texts) {
            if (!amount.match(t).hasMatch())
                continue;
            EXPECT_FALSE(bare.match(t).hasMatch()) << t.toStdString();
            found << t;
        }
        return found;
    }

    std::unique_ptr<Tf_statistics> w;
    // Children of the window, found by name in SetUp() and owned by it; never delete them here.
    QLineEdit *start = nullptr, *end = nullptr;
    QToolButton *update = nullptr;
};
} // namespace

TEST_F(StatisticsWindow, PeriodStartsWithTheLastThirtyDays)
{
    // Thirty days back from 2024-03-10 is 2024-02-09, as February has 29 days in 2024. The start
    // day itself belongs to the period, which is why the last snapshot is drawn.
    EXPECT_EQ(start->text(), QStringLiteral("20240209"));
    EXPECT_EQ(end->text(), QStringLiteral("20240310"));
    show();
    // Of the snapshots only the last one, 2024-02-09, lies in the period.
    EXPECT_EQ(w->prptyChart()->barCount(), 1);
    // The maximum equals the number of bars, not the number less those in view, so the chart can
    // be scrolled beyond its last bar.
    EXPECT_EQ(w->prptyScroll()->maximum(), 1);
    EXPECT_EQ(w->prptyChart()->valueMaximum(), 10000000); // up to the capital
}

TEST_F(StatisticsWindow, ThirtyTwoSnapshotsInViewScrolledByTheBar)
{
    // Empty edits leave the period open at both ends, which brings in all forty snapshots.
    start->clear();
    end->clear();
    show();
    BarChartView *chart = w->prptyChart();
    ASSERT_EQ(chart->barCount(), 40);
    EXPECT_EQ(chart->visibleLabels(), labels(0, 32));
    EXPECT_EQ(w->prptyScroll()->maximum(), 40);

    w->prptyScroll()->setValue(5);
    EXPECT_EQ(chart->visibleLabels(), labels(5, 32));
    w->prptyScroll()->setValue(12); // past the end: empty slots
    // From bar 12 there are 40 - 12 = 28 left; the slots after them stay in view with empty
    // labels.
    EXPECT_EQ(chart->visibleLabels().mid(0, 28), labels(12, 28));
    EXPECT_EQ(chart->visibleLabels().at(28), QString());

    // Redrawing returns both the bar and the chart to the start, and the scroll bar must still be
    // connected afterwards, which the next move checks.
    update->click();
    EXPECT_EQ(w->prptyScroll()->value(), 0);
    EXPECT_EQ(chart->visibleLabels(), labels(0, 32));
    w->prptyScroll()->setValue(5);
    EXPECT_EQ(chart->visibleLabels(), labels(5, 32));

    // A largest total above the capital raises the axis to it.
    sql(QStringLiteral("UPDATE PRPTY SET CASHBLNC=11999000 WHERE CALDT='20240108'"));
    update->click();
    // 11,999,000 in cash plus 1000 in stock is 12,000,000, now more than the capital.
    EXPECT_EQ(chart->valueMaximum(), 12000000);
}

TEST_F(StatisticsWindow, PeriodEditsAreCompletedAndChecked)
{
    show();
    const struct {
        const char *typed, *shown;
        // Four digits are taken as month and day and get the current year, before the date is
        // checked: 0231 becomes 20240231 and is then refused. An empty edit is valid, as it means
        // no limit.
        bool refused;
    } cases[] = {{"0105", "20240105", false}, {"20230231", "20230231", true}, {"", "", false}, {"0231", "20240231", true}};
    for (const auto &c : cases) {
        msg->clear();
        start->setFocus();
        start->setText(QLatin1String(c.typed));
        // Moving the focus away triggers completion and check. A refused date keeps its text and
        // pulls the focus back to the start edit.
        end->setFocus();
        EXPECT_EQ(start->text(), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(msg->count(), c.refused ? 1 : 0) << c.typed;
        if (c.refused) {
            EXPECT_EQ(msg->last(), QStringLiteral("日付の入力に誤りがあります。"));
        }
        EXPECT_EQ(QApplication::focusWidget(), c.refused ? start : end) << c.typed;
    }

    // Enter in a filled start edit goes on to the end edit.
    start->setText(QStringLiteral("20240102"));
    start->setFocus();
    QTest::keyClick(start, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), end);
}

TEST_F(StatisticsWindow, StartAfterEndIsRefusedAndTheChartKept)
{
    start->setText(QStringLiteral("20240101"));
    end->setText(QStringLiteral("20240110"));
    show();
    ASSERT_EQ(w->prptyChart()->barCount(), 10);
    // One day after the end: the update is refused with one message and the ten bars from before
    // stay.
    start->setText(QStringLiteral("20240111"));
    update->click();
    EXPECT_EQ(msg->texts(), QStringList{QStringLiteral("期間指定に誤りがあります！")});
    EXPECT_EQ(w->prptyChart()->barCount(), 10);
    end->clear();
    update->click();
    // With the end open, the period from 2024-01-11 covers the forty snapshots less the first ten.
    EXPECT_EQ(w->prptyChart()->barCount(), 30);
}

TEST_F(StatisticsWindow, BrandPageDrawsOnChangeWithTwentyOneInView)
{
    // Gains run from -1000 for B0 to 1400 for B24 in steps of 100. The trades date from before the
    // period in the edits, yet all 25 brands are drawn.
    for (int i = 0; i < 25; ++i)
        sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,BRANDCD,CNTRCTSUM,GETCOST,EXCHNGRATE) "
                           "VALUES ('1','1','20240101',%1,'B%1',%2,1000,1)")
                .arg(i)
                .arg(i * 100));
    show();
    w->findChild<QTabWidget *>(QStringLiteral("pc"))->setCurrentIndex(1);
    BarChartView *chart = w->brandChart();
    ASSERT_EQ(chart->barCount(), 25);
    EXPECT_EQ(chart->visibleLabels().size(), 21);
    EXPECT_EQ(chart->visibleLabels().first(), QStringLiteral("？")); // no names registered
    EXPECT_EQ(w->brandScroll()->maximum(), 25);
    // The largest gain at the top, each name beside its own bar.
    for (int slot = 0; slot < 21; ++slot) {
        // Names and bars are placed separately, so their centres may differ by up to 2. The y
        // coordinate grows downwards, so slot 0 is the topmost.
        EXPECT_NEAR(chart->nameCentre(slot).y(), chart->barCentre(slot).y(), 2) << slot;
        if (slot > 0) {
            EXPECT_LT(chart->barCentre(slot - 1).y(), chart->barCentre(slot).y()) << slot;
        }
    }
    EXPECT_LT(chart->nameCentre(0).x(), chart->barCentre(0).x());
    w->brandScroll()->setValue(4);
    EXPECT_EQ(chart->firstBar(), 4);
    // A redraw has to reset chart and scroll bar together, or the two would disagree about the
    // first bar.
    w->DrawBrandBalanceChart();
    EXPECT_EQ(chart->firstBar(), 0);
    EXPECT_EQ(w->brandScroll()->value(), 0);
}

// The amounts the charts show read as amounts do everywhere else in the
// program, with thousands separators: the value axes and the brand bars.
TEST_F(StatisticsWindow, AmountsOnTheChartsHaveThousandsSeparators)
{
    // One gain and one loss, to cover the minus sign: 4,610,969 - 1,000,000 = 3,610,969 and 1000 -
    // 2500 = -1,500.
    sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,BRANDCD,CNTRCTSUM,GETCOST,EXCHNGRATE) VALUES "
                       "('1','1','20240101',1,'A',4610969,1000000,1),('1','1','20240102',1,'B',1000,2500,1)"));
    show();
    // up to the capital of 10,000,000
    const QStringList axis = amounts(chartTexts(w->prptyChart()));
    for (const char *label : {"0", "2,000,000", "10,000,000"})
        EXPECT_TRUE(axis.contains(QLatin1String(label))) << label << " in " << axis.join(' ').toStdString();

    // The brand chart is drawn when its page is opened, so its texts can be collected only after
    // the switch.
    w->findChild<QTabWidget *>(QStringLiteral("pc"))->setCurrentIndex(1);
    const QStringList brands = amounts(chartTexts(w->brandChart()));
    for (const char *label : {"3,610,969", "-1,500"})
        EXPECT_TRUE(brands.contains(QLatin1String(label))) << label << " in " << brands.join(' ').toStdString();
}
