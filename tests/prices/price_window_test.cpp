#include "support/test_env.h"

#include "entry/entry_window_support.h"
#include "prices/quote_sites.h"
#include "widget_support/real_message_boxes.h"

#include "core/formats.h"
#include "prices/VELMO_fr_stockp.h"
#include "prices/VELMO_stockp.h"
#include "widgets/entry_fields.h"
#include "widgets/numeric_edit.h"

#include "ui_VELMO_fr_stockp.h"
#include "ui_VELMO_stockp.h"

#include <QDate>

namespace {
class PriceWindow : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        sql(QStringLiteral("INSERT INTO BRAND VALUES ('2','IBM','IBM Corp.','1'),('1','7203','トヨタ自動車','1')"));
        w = std::make_unique<Tf_stockp>();
        showActive(*w);
    }
    void TearDown() override
    {
        f_stockp = nullptr;
        w.reset();
        ProgramFolderTest::TearDown();
    }
    void showFilter(const char *date, const char *currency)
    {
        w->ui()->cb_crncycd->setText(QString::fromLatin1(currency));
        w->ui()->e_trddt->setText(QString::fromLatin1(date));
        w->filterChanged();
    }
    // Types into the fields of a row and leaves it for the row below.
    void typeRow(int slot, const char *brand, const char *lastp, const char *vol = "")
    {
        Ui::Tfr_stockp &u = *w->frame(slot)->ui();
        u.cb_brandcd->setFocus();
        u.cb_brandcd->setText(QString::fromLatin1(brand));
        u.ne_lastp->setFocus();
        QTest::keyClicks(u.ne_lastp, QString::fromLatin1(lastp));
        u.ne_vol->setFocus();
        QTest::keyClicks(u.ne_vol, QString::fromLatin1(vol));
        w->frame(slot + 1)->ui()->cb_brandcd->setFocus();
    }
    // The quote update runs on this window, on 19 May 2025, for 7203 held.
    void holdForUpdate()
    {
        setNow(QDateTime(QDate(2025, 5, 19), QTime(12, 0)));
        f_stockp = w.get();
        w->http.setTransferTimeout(2000);
        sql(QStringLiteral("INSERT INTO HVSTOCK (CRNCYCD,BRANDCD) VALUES ('1','7203')"));
    }
    QStringList stored()
    {
        return rows(QStringLiteral("SELECT TRDDT,CRNCYCD,BRANDCD,LASTP,VOL,EXCHNGRATE FROM STOCKP "
                                   "ORDER BY TRDDT,CRNCYCD,BRANDCD"));
    }

    std::unique_ptr<Tf_stockp> w;
};
} // namespace

TEST_F(PriceWindow, RowsAreStoredWithTheRateOfTheirKind)
{
    EXPECT_EQ(w->ui()->e_trddt->text(), todayText());
    EXPECT_EQ(w->ui()->cb_crncycd->currentText(), QStringLiteral("1:円"));
    showFilter("20240105", "2");
    typeRow(0, "2", "110.25");
    EXPECT_EQ(w->frame(0)->ui()->cb_brandcd->currentText(), QStringLiteral("2:米ドル"));
    typeRow(1, "IBM", "150.5", "1200");
    typeRow(2, "XYZ", "3"); // no brand row: stored as typed
    showFilter("20240105", "1");
    typeRow(0, "7203", "2500");
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("20240105|1|7203|2500|~|1"),
                                     QStringLiteral("20240105|2|2|110.25|~|110.25"),
                                     QStringLiteral("20240105|2|IBM|150.5|1200|~"),
                                     QStringLiteral("20240105|2|XYZ|3|~|~")}));
    EXPECT_EQ(msg->count(), 0);
    // Prices shown with the currency's decimals. One passed over keeps every
    // stored decimal; one typed is written as shown.
    sql(QStringLiteral("UPDATE STOCKP SET LASTP=150.456 WHERE BRANDCD='IBM'"));
    showFilter("20240105", "2");
    Ui::Tfr_stockp &ibm = *w->frame(1)->ui();
    const QString ibmPrice = QStringLiteral("SELECT LASTP FROM STOCKP WHERE BRANDCD='IBM'");
    EXPECT_EQ(ibm.cb_brandcd->currentText(), QStringLiteral("IBM:IBM Corp."));
    EXPECT_EQ(ibm.ne_lastp->GetText(), QStringLiteral("150.46"));
    EXPECT_EQ(ibm.ne_vol->GetText(), QStringLiteral("1,200"));
    ibm.ne_lastp->setFocus();
    w->frame(2)->ui()->cb_brandcd->setFocus();
    EXPECT_EQ(ibm.ne_lastp->GetText(), QStringLiteral("150.46"));
    EXPECT_EQ(scalar(ibmPrice), QStringLiteral("150.456"));
    ibm.ne_lastp->setFocus();
    QTest::keyClicks(ibm.ne_lastp, QStringLiteral("150.454"));
    w->frame(2)->ui()->cb_brandcd->setFocus();
    EXPECT_EQ(scalar(ibmPrice), QStringLiteral("150.45"));
    showFilter("20240105", "1");
    EXPECT_EQ(w->frame(0)->ui()->ne_lastp->GetText(), QStringLiteral("2,500"));
}

TEST_F(PriceWindow, IncompleteRowsAskOrWriteNothing)
{
    showFilter("20240105", "1");
    Ui::Tfr_stockp &u = *w->frame(0)->ui();
    // Open, high, low or volume alone do not touch the row.
    u.ne_openp->setFocus();
    QTest::keyClicks(u.ne_openp, QStringLiteral("100"));
    u.ne_vol->setFocus();
    QTest::keyClicks(u.ne_vol, QStringLiteral("5"));
    w->frame(1)->ui()->cb_brandcd->setFocus();
    EXPECT_EQ(msg->count(), 0);
    // A price without a brand: keep editing, then discard.
    msg->answerCancel();
    typeRow(2, "", "120");
    ASSERT_EQ(msg->count(), 1);
    EXPECT_TRUE(msg->last().startsWith(QStringLiteral("現在の行で必要なデータが全て入力されていない")));
    EXPECT_EQ(QApplication::focusWidget(), w->frame(2)->ui()->cb_brandcd);
    msg->answerOk();
    w->frame(3)->ui()->cb_brandcd->setFocus();
    EXPECT_EQ(msg->count(), 2);
    EXPECT_EQ(w->frame(2)->ui()->ne_lastp->GetText(), QString());
    // The cleared row takes a new row at once.
    typeRow(2, "7203", "2500");
    EXPECT_EQ(stored(), QStringList{QStringLiteral("20240105|1|7203|2500|~|1")});
    EXPECT_EQ(msg->count(), 2);
}

TEST_F(PriceWindow, DateFilterCompletesChecksAndReloadsOnlyAtEightCharacters)
{
    const QString year = QString::number(QDate::currentDate().year());
    sql(QStringLiteral("INSERT INTO STOCKP (TRDDT,CRNCYCD,BRANDCD,LASTP) VALUES ('%1','1','7203',2500),"
                       "('20240105','1','7203',2400),('20240105','2','IBM',150)")
            .arg(year + QStringLiteral("0520")));
    showFilter("20240105", "1");
    DateEdit *date = w->ui()->e_trddt;
    Ui::Tfr_stockp &top = *w->frame(0)->ui();
    EXPECT_EQ(top.ne_lastp->GetText(), QStringLiteral("2,400"));
    // Seven characters reload nothing, also not when the currency changes.
    date->setFocus();
    date->setText(QStringLiteral("2024010"));
    w->ui()->cb_crncycd->setText(QStringLiteral("2"));
    Q_EMIT w->ui()->cb_crncycd->userChanged();
    EXPECT_EQ(top.ne_lastp->GetText(), QStringLiteral("2,400"));
    w->ui()->cb_crncycd->setText(QStringLiteral("1"));
    // Four digits are this year's month and day.
    date->setFocus();
    date->setText(QStringLiteral("0520"));
    top.cb_brandcd->setFocus();
    EXPECT_EQ(date->text(), year + QStringLiteral("0520"));
    EXPECT_EQ(top.ne_lastp->GetText(), QStringLiteral("2,500"));
    EXPECT_EQ(top.e_trddt->text(), year + QStringLiteral("0520"));
    EXPECT_EQ(msg->count(), 0);
    // No such day: the message, and the focus stays on the date.
    date->setFocus();
    date->setText(QStringLiteral("0230"));
    top.cb_brandcd->setFocus();
    EXPECT_EQ(msg->last(), QStringLiteral("日付の入力に誤りがあります。"));
    EXPECT_EQ(QApplication::focusWidget(), date);
    EXPECT_FALSE(w->frame(0)->isStored()); // an invalid date lists no rows
}

TEST_F(PriceWindow, AfterTheDateMessageEveryExitOfTheDateRunsAgain)
{
    // The real box, closed with Enter: afterwards the keys typed go to the
    // date, and leaving it completes and checks it again.
    setNow(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    sql(QStringLiteral("INSERT INTO STOCKP (TRDDT,CRNCYCD,BRANDCD,LASTP) VALUES ('20240520','1','7203',2500)"));
    RealMessageBoxes boxes;
    DateEdit *date = w->ui()->e_trddt;
    auto retype = [&](const char *text, Qt::Key leaveWith) {
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(date, QString::fromLatin1(text));
        QTest::keyClick(date, leaveWith);
        QTest::qWait(30); // the user's pause before the next key
    };
    date->setFocus();
    retype("0230", Qt::Key_Tab);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("日付の入力に誤りがあります。")});
    EXPECT_EQ(QApplication::focusWidget(), date);
    retype("0520", Qt::Key_Tab);
    EXPECT_EQ(date->text(), QStringLiteral("20240520"));
    EXPECT_EQ(w->frame(0)->ui()->ne_lastp->GetText(), QStringLiteral("2,500"));
    EXPECT_EQ(QApplication::focusWidget(), w->ui()->cb_crncycd);
    // Enter goes back to the date; a wrong date is refused at once, and Enter
    // after a good one goes on.
    QTest::keyClick(w->ui()->cb_crncycd, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), date);
    retype("20271345", Qt::Key_Tab);
    EXPECT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(QApplication::focusWidget(), date);
    retype("0520", Qt::Key_Return);
    EXPECT_EQ(date->text(), QStringLiteral("20240520"));
    EXPECT_EQ(QApplication::focusWidget(), w->ui()->cb_crncycd);
    EXPECT_EQ(boxes.texts.size(), 2);
}

TEST_F(PriceWindow, KeyChangeAndDeleteInABlankRow)
{
    sql(QStringLiteral("INSERT INTO STOCKP (TRDDT,CRNCYCD,BRANDCD,LASTP) VALUES ('20240105','1','A',1),"
                       "('20240105','1','B',2),('20240105','1','C',3)"));
    showFilter("20240105", "1");
    // A becomes B: A's record goes, B's is overwritten with the row.
    Ui::Tfr_stockp &a = *w->frame(0)->ui();
    a.cb_brandcd->setFocus();
    a.cb_brandcd->setText(QStringLiteral("B"));
    w->frame(3)->ui()->cb_brandcd->setFocus();
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("20240105|1|B|1|~|1"), QStringLiteral("20240105|1|C|3|~|~")}));
    // A code typed into a blank row and deleted: asked, then only cleared;
    // the stored C shown above stays.
    Ui::Tfr_stockp &blank = *w->frame(3)->ui();
    blank.cb_brandcd->setText(QStringLiteral("C"));
    w->deleteRow();
    EXPECT_EQ(msg->last(), QStringLiteral("現在カーソルがある行のデータを削除します。\nよろしいですか？"));
    EXPECT_EQ(blank.cb_brandcd->currentText(), QString());
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("20240105|1|B|1|~|1"), QStringLiteral("20240105|1|C|3|~|~")}));
    // With an empty brand the row is cleared without a question.
    const int asked = msg->count();
    blank.ne_lastp->setFocus();
    blank.ne_lastp->SetText(QStringLiteral("5"));
    w->deleteRow();
    EXPECT_EQ(msg->count(), asked);
    EXPECT_EQ(blank.ne_lastp->GetText(), QString());
    EXPECT_EQ(blank.e_trddt->text(), QStringLiteral("20240105"));
}

TEST_F(PriceWindow, UpdateButtonSavesTheTypedRowFirstThenShowsTheFetchedPrices)
{
    QuoteSites sites;
    holdForUpdate();
    showFilter("20250519", "1");
    // A row that refuses to be left stops the command: nothing is fetched.
    Ui::Tfr_stockp &u = *w->frame(0)->ui();
    u.ne_lastp->setFocus();
    QTest::keyClicks(u.ne_lastp, QStringLiteral("8000"));
    msg->answerCancel();
    w->tbtn_stockp_inetupdClick();
    EXPECT_EQ(msg->count(), 1);
    EXPECT_TRUE(sites.dom.requests().isEmpty());
    // The price typed into a row still being edited is saved, then the page
    // shows what was fetched and what was typed.
    u.cb_brandcd->setFocus();
    u.cb_brandcd->setText(QStringLiteral("9984"));
    u.ne_lastp->setFocus();
    w->tbtn_stockp_inetupdClick();
    EXPECT_EQ(sites.dom.requests(),
              (QStringList{"/quotes?SYMBOLS=7203&detailed=t", "/q?s=USDJPY=X&d=t"}));
    EXPECT_EQ(msg->count(), 1);
    EXPECT_EQ(stored(), (QStringList{"20250519|1|7203|2500|1234500|1", "20250519|1|9984|8000|~|1",
                                     "20250519|2|2|150|~|150"}));
    EXPECT_EQ(w->frame(0)->ui()->cb_brandcd->currentText(), QStringLiteral("7203:トヨタ自動車"));
    EXPECT_EQ(w->frame(0)->ui()->ne_lastp->GetText(), QStringLiteral("2,500"));
    EXPECT_EQ(w->frame(1)->ui()->cb_brandcd->currentText(), QStringLiteral("9984"));
    EXPECT_EQ(w->frame(1)->ui()->ne_lastp->GetText(), QStringLiteral("8,000"));
}

TEST_F(PriceWindow, ARowOnlyClickedIntoWhileTheUpdateWaitsShowsTheFetchedPrice)
{
    QuoteSites sites;
    holdForUpdate();
    // Today's row as loaded, or corrected by hand and left (saved) first.
    for (const bool corrected : {false, true}) {
        sql(QStringLiteral("DELETE FROM STOCKP"));
        sql(QStringLiteral("INSERT INTO STOCKP (TRDDT,CRNCYCD,BRANDCD,LASTP,EXCHNGRATE) VALUES ('20250519','1','7203',2400,1)"));
        showFilter("20250519", "1");
        Ui::Tfr_stockp &u = *w->frame(0)->ui();
        if (corrected) {
            u.ne_lastp->setFocus();
            u.ne_lastp->selectAll();
            QTest::keyClicks(u.ne_lastp, QStringLiteral("2450"));
            w->frame(1)->ui()->cb_brandcd->setFocus();
            ASSERT_EQ(stored().value(0), QStringLiteral("20250519|1|7203|2450|~|1"));
        }
        // While the page is awaited the user clicks into the row and types nothing.
        sites.dom.onRequest = [&](const QString &) { u.ne_lastp->setFocus(); };
        w->tbtn_stockp_inetupdClick();
        EXPECT_EQ(msg->count(), 0);
        EXPECT_EQ(stored(), (QStringList{"20250519|1|7203|2500|1234500|1", "20250519|2|2|150|~|150"})) << corrected;
        EXPECT_EQ(u.ne_lastp->GetText(), QStringLiteral("2,500")) << corrected;
        w->frame(1)->ui()->cb_brandcd->setFocus();
    }
}

TEST_F(PriceWindow, AFilterChangedWhileTheUpdateWaitsShowsAndTakesItsOwnRows)
{
    QuoteSites sites;
    holdForUpdate();
    sql(QStringLiteral("INSERT INTO STOCKP (TRDDT,CRNCYCD,BRANDCD,LASTP) VALUES ('20250516','1','6758',3000)"));
    showFilter("20250519", "1");
    // The user turns to Friday's prices while the page of 7203 is awaited,
    // and types a price into the row below Friday's.
    QString shownMeanwhile;
    sites.dom.onRequest = [&](const QString &target) {
        if (!target.contains(QLatin1String("7203")))
            return;
        w->ui()->e_trddt->setText(QStringLiteral("20250516"));
        shownMeanwhile = w->frame(0)->ui()->cb_brandcd->currentText();
        typeRow(1, "9984", "8000");
    };
    w->tbtn_stockp_inetupdClick();
    EXPECT_EQ(shownMeanwhile, QStringLiteral("6758"));
    EXPECT_EQ(stored(), (QStringList{"20250516|1|6758|3000|~|~", "20250516|1|9984|8000|~|1",
                                     "20250519|1|7203|2500|1234500|1", "20250519|2|2|150|~|150"}));
    EXPECT_EQ(w->frame(1)->ui()->cb_brandcd->currentText(), QStringLiteral("9984"));
}
