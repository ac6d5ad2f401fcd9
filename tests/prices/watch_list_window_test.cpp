/*
 * Drives the watch list window as a user would, through its fields, focus, buttons and timer, and
 * compares what it shows with the PTFLO table. Moving the focus to another row is what saves a
 * row. For an update the window works through the price window in f_stockp, which fetches pages
 * from local test servers and stores them before the list reloads. Hooks on those servers act
 * while a page is awaited, so clicks, typing and closing can be tested in the middle of an update.
 */
#include "support/test_env.h"

#include "entry/entry_window_support.h"
#include "prices/quote_sites.h"

#include "core/busy.h"
#include "core/msgbox.h"
#include "core/settings.h"
#include "prices/VELMO_fr_ptflo.h"
#include "prices/VELMO_ptflo.h"
#include "prices/VELMO_stockp.h"
#include "widgets/entry_fields.h"
#include "widgets/numeric_edit.h"

#include "ui_VELMO_fr_ptflo.h"
#include "ui_VELMO_ptflo.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <QUrl>

#include <climits>

namespace {
// Takes the addresses the program hands to the default browser.
class BrowserCatcher : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by its name as text, so open has to stay a slot with this name.
    // Addresses with schemes other than http are not caught here.
    BrowserCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open"); }
    // Qt keeps a pointer to the handler, so it has to be removed before the object goes.
    ~BrowserCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    QStringList opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened << url.toString(); }
};

// Keeps the automatic update settings, which are globals, from leaking from one test into the
// next.
class WatchList : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        oldFlag_ = ini_ptflo_autoupdf;
        oldMinutes_ = ini_ptflo_autoupdtm;
        // The automatic update starts switched off, so a window opened by a test has no running
        // timer unless the test sets the flag first.
        ini_ptflo_autoupdf = QStringLiteral("0");
        ini_ptflo_autoupdtm = 5;
        // Just these two stocks have a brand name. Others used below, such as AAPL, show their
        // bare code.
        sql(QStringLiteral("INSERT INTO BRAND VALUES ('2','IBM','IBM Corp.','1'),('1','7203','トヨタ自動車','1')"));
    }
    void TearDown() override
    {
        ini_ptflo_autoupdf = oldFlag_;
        ini_ptflo_autoupdtm = oldMinutes_;
        ProgramFolderTest::TearDown();
    }
    // Takes one bracketed row in the order date, currency, brand, time, price, change, sort order.
    // The text goes into the SQL as it stands, so strings need their own quotes.
    void addQuote(const char *values)
    {
        sql(QStringLiteral("INSERT INTO PTFLO (TRDDT,CRNCYCD,BRANDCD,TRDTM,LASTP,CHNGP,SORTORD) VALUES ")
            + QString::fromUtf8(values));
    }
    static void showCurrency(Tf_ptflo &w, const char *code)
    {
        // Setting the text from code is followed by the signal of a user's choice, so that the
        // window reloads for the new currency.
        w.ui()->cb_crncycd->setText(QString::fromLatin1(code));
        Q_EMIT w.ui()->cb_crncycd->userChanged();
    }
    // The quote update runs on `stockp`, on 19 May 2025.
    void updateWith(Tf_stockp &stockp)
    {
        // The fixed clock is why fetched rows are expected under 20250519.
        setNow(QDateTime(QDate(2025, 5, 19), QTime(12, 0)));
        // The global points at an object the test owns, so each test using this clears it before
        // that object is destroyed.
        f_stockp = &stockp;
        stockp.http.setTransferTimeout(2000);
    }
    static QPointer<Tf_ptflo> openFreedOnClose()
    {
        // The window must be on the heap because closing deletes it. The QPointer turns null at
        // that moment, which is how the tests see that it is gone.
        QPointer<Tf_ptflo> w = new Tf_ptflo;
        w->setAttribute(Qt::WA_DeleteOnClose);
        showActive(*w);
        return w;
    }
    // Lets a waiting close run and the closed window go.
    static void settle(const QPointer<Tf_ptflo> &w)
    {
        // processEvents does not carry out deferred deletes, so they are sent separately. The loop
        // ends early once the window is gone and gives up after five rounds, leaving the caller to
        // check the pointer.
        for (int i = 0; i < 5 && w; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    static QColor patchColour(Tfr_ptflo *f) { return f->ui()->s_chngp->palette().color(QPalette::Window); }

    QString oldFlag_;
    int oldMinutes_ = 0;
};
} // namespace

TEST_F(WatchList, RowsShowTheirChangePatchStampsAndDecimals)
{
    // The missing change of this row counts as 0, hence 0.00% on silver below.
    addQuote("('20240105','2','2',NULL,145.5,NULL,'1')");    // the dollar's rate row
    addQuote("('20240105','2','IBM','1530',110,10,'2')");
    addQuote("('20240106','2','AAPL','9999',90,-10,'3')");   // a date without a time
    addQuote("('00000000','2','MSFT',NULL,50,50,'4')");      // typed by hand
    addQuote("('20240105','1','7203','1500',2500.4,NULL,'1')");
    Tf_ptflo w;
    w.resize(800, 480);
    showActive(w);
    showCurrency(w, "2");
    struct Row {
        const char *brand, *lastp, *percent;
        QColor colour;
    } expected[] = {
        {"2:米ドル", "145.50", "0.00%", QColor(0xC0, 0xC0, 0xC0)},
        {"IBM:IBM Corp.", "110.00", "+10.00%", QColor(0xFF, 0xFF, 0xFF)},
        {"AAPL", "90.00", "-10.00%", QColor(0xA6, 0xCA, 0xF0)},
        {"MSFT", "50.00", "0.00%", QColor(0xC0, 0xC0, 0xC0)},
    };
    for (int i = 0; i < 4; ++i) {
        Tfr_ptflo *f = w.frame(i);
        EXPECT_EQ(f->ui()->cb_brandcd->currentText(), QString::fromUtf8(expected[i].brand)) << i;
        EXPECT_EQ(f->ui()->ne_lastp->GetText(), QString::fromLatin1(expected[i].lastp)) << i;
        EXPECT_EQ(f->ui()->l_chngp->text(), QString::fromLatin1(expected[i].percent)) << i;
        EXPECT_EQ(patchColour(f), expected[i].colour) << i;
        EXPECT_FALSE(f->ui()->btn_web->isHidden()) << i;
    }
    // The stock label takes the newest stock row, AAPL of 6 January, and the exchange label takes
    // the rate row. Neither has a usable time, so both show a date alone.
    EXPECT_EQ(w.ui()->l_trddttm_stock->text(), QStringLiteral("2024/01/06"));
    EXPECT_EQ(w.ui()->l_trddttm_exchng->text(), QStringLiteral("2024/01/05"));
    Tfr_ptflo *blank = w.frame(4);
    EXPECT_EQ(blank->ui()->e_trddt->text(), QStringLiteral("00000000"));
    EXPECT_EQ(blank->ui()->e_crncycd->text(), QStringLiteral("2"));
    EXPECT_TRUE(blank->ui()->btn_web->isHidden());
    // A blank row has no patch colour of its own and blends into the row.
    EXPECT_EQ(patchColour(blank), blank->palette().color(QPalette::Window));

    showCurrency(w, "1");
    EXPECT_EQ(w.frame(0)->ui()->ne_lastp->GetText(), QStringLiteral("2,500"));
    EXPECT_EQ(w.ui()->l_trddttm_stock->text(), QStringLiteral("2024/01/05 15:00"));
    EXPECT_EQ(w.ui()->l_trddttm_exchng->text(), QString());

    // Only the rows shown count: a page of two rows from the second one.
    showCurrency(w, "2");
    // The height outside the body is kept and the body gets 2 * 24 + 4 = 52 pixels, enough for two
    // rows.
    w.resize(800, w.height() - w.body()->height() + 2 * 24 + 4);
    QApplication::processEvents();
    ASSERT_EQ(w.frameCount(), 2);
    // IBM and AAPL are now in view. The rate row has scrolled out, so the exchange label empties.
    w.scrollBar()->setValue(1);
    EXPECT_EQ(w.ui()->l_trddttm_stock->text(), QStringLiteral("2024/01/06"));
    EXPECT_EQ(w.ui()->l_trddttm_exchng->text(), QString());
    w.scrollBar()->setValue(2);
    EXPECT_EQ(w.ui()->l_trddttm_stock->text(), QStringLiteral("2024/01/06"));
    // MSFT and the blank row are in view, and the date 00000000 gives no stamp.
    w.scrollBar()->setValue(3);
    EXPECT_EQ(w.ui()->l_trddttm_stock->text(), QString()); // only the row typed by hand
}

TEST_F(WatchList, OnlyThePriceShowsSeparatorsAndDecimals)
{
    sql(QStringLiteral("INSERT INTO PTFLO (TRDDT,CRNCYCD,BRANDCD,LASTP,CHNGP,BIDP,ASKP,OPENP,VOL) VALUES "
                       "('20240105','1','7203',2499.5,12.5,2499.5,2500.5,2480,1234567),"
                       "('20240105','2','IBM',150.456,-1.255,150.445,1500,150,1234567)"));
    Tf_ptflo w;
    showActive(w);
    struct Case {
        const char *currency, *lastp, *chngp, *bidp, *askp, *openp, *vol;
    } cases[] = {
        {"1", "2,500", "12.5", "2499.5", "2500.5", "2480", "1234567"},
        {"2", "150.46", "-1.255", "150.445", "1500", "150", "1234567"}, // frames shown in yen before
        {"1", "2,500", "12.5", "2499.5", "2500.5", "2480", "1234567"},
        {"2", "150.46", "-1.255", "150.445", "1500", "150", "1234567"},
    };
    for (const Case &c : cases) {
        showCurrency(w, c.currency);
        const Ui::Tfr_ptflo &u = *w.frame(0)->ui();
        const QStringList shown = {u.ne_lastp->GetText(), u.ne_chngp->GetText(), u.ne_bidp->GetText(),
                                   u.ne_askp->GetText(), u.ne_openp->GetText(), u.ne_vol->GetText()};
        // 2499.5 is rounded to 2,500 as a price, while the same number as a bid keeps its decimal
        // and gets no separator.
        EXPECT_EQ(shown, (QStringList{c.lastp, c.chngp, c.bidp, c.askp, c.openp, c.vol})) << c.currency;
    }
}

TEST_F(WatchList, NoCurrencyShowsBlankRows)
{
    // Without currencies there is nothing to filter by, so the stored 7203 row must not appear.
    sql(QStringLiteral("DELETE FROM CRNCY"));
    addQuote("('20240105','1','7203','1500',2500,NULL,'1')");
    Tf_ptflo w;
    showActive(w);
    EXPECT_EQ(w.scrollBar()->maximum(), 0);
    // With no frames the loop below would pass without checking anything.
    ASSERT_GT(w.frameCount(), 0);
    for (int i = 0; i < w.frameCount(); ++i) {
        EXPECT_FALSE(w.frame(i)->isStored());
        EXPECT_EQ(w.frame(i)->ui()->e_trddt->text(), QStringLiteral("00000000"));
    }
    EXPECT_EQ(w.ui()->l_trddttm_stock->text(), QString());
    EXPECT_EQ(w.ui()->l_trddttm_exchng->text(), QString());
}

TEST_F(WatchList, RowsTypedByHandAndAKeyChange)
{
    addQuote("('20240105','2','IBM','1530',110,10,'2')");
    Tf_ptflo w;
    showActive(w);
    showCurrency(w, "2");
    const QString stored = QStringLiteral("SELECT BRANDCD,TRDDT,TRDTM,LASTP,CHNGP,EXCHNGRATE,SORTORD FROM PTFLO "
                                          "ORDER BY BRANDCD");
    // A rate row typed into the blank row: its rate is its price, every decimal shown.
    Tfr_ptflo *typed = w.frame(1);
    auto *brand = typed->ui()->cb_brandcd;
    brand->setFocus();
    brand->setText(QStringLiteral("2"));
    // Leaving the brand field completes the typed code with its name.
    typed->ui()->ne_lastp->setFocus();
    EXPECT_EQ(brand->currentText(), QStringLiteral("2:米ドル"));
    QTest::keyClicks(typed->ui()->ne_lastp, QStringLiteral("145.257"));
    // Moving to another row saves this one. The typed 145.257 is rounded to 145.26 first, and
    // price and rate are both stored in that form.
    w.frame(2)->ui()->cb_brandcd->setFocus();
    EXPECT_EQ(rows(stored), (QStringList{QStringLiteral("2|00000000|~|145.26|~|145.26|~"),
                                         QStringLiteral("IBM|20240105|1530|110|10|~|2")}));
    // Saving recomputes nothing shown until the next reload.
    EXPECT_EQ(typed->ui()->l_chngp->text(), QString());
    EXPECT_TRUE(typed->ui()->btn_web->isHidden());

    // The loaded IBM row becomes MSFT: IBM's record goes, the quote date stays.
    Tfr_ptflo *ibm = w.frame(0);
    ibm->ui()->cb_brandcd->setFocus();
    ibm->ui()->cb_brandcd->setText(QStringLiteral("MSFT"));
    w.frame(2)->ui()->cb_brandcd->setFocus();
    // Price, change and sort order move to the new key along with the date, but the quote time
    // 1530 is dropped.
    EXPECT_EQ(rows(stored), (QStringList{QStringLiteral("2|00000000|~|145.26|~|145.26|~"),
                                         QStringLiteral("MSFT|20240105|~|110|10|~|2")}));
    EXPECT_EQ(msg->count(), 0);

    // A cleared blank row can take a new row at once.
    Tfr_ptflo *third = w.frame(2);
    third->ui()->cb_brandcd->setFocus();
    // The row deleted is the one holding the focus, so the focus is set first. The focus then
    // stays there, and the new code can be typed without entering the row again.
    w.deleteRow(); // empty brand: only cleared
    third->ui()->cb_brandcd->setText(QStringLiteral("AAPL"));
    w.frame(3)->ui()->cb_brandcd->setFocus();
    // A row typed by hand is stored under the date 00000000.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TRDDT FROM PTFLO WHERE BRANDCD='AAPL'")), QStringLiteral("00000000"));
    EXPECT_EQ(msg->count(), 0);
}

TEST_F(WatchList, AutoUpdateIntervalRules)
{
    ini_ptflo_autoupdf = QStringLiteral("1");
    // Both settings are in place before the window opens, because its timer is set up from them.
    ini_ptflo_autoupdtm = 0;
    {
        // A stored 0 leaves the timer off, ticked or not.
        Tf_ptflo w;
        showActive(w);
        EXPECT_TRUE(w.chk_ptfloautoupdf->isChecked());
        EXPECT_EQ(w.e_ptfloautoupdtm->text(), QStringLiteral("0"));
        EXPECT_FALSE(w.tm_ptflo->isActive());
        struct Step {
            // Minutes become milliseconds, so 5 gives 5 * 60000 = 300000. Text that is no number
            // is stored as 0. Zero and negative entries leave the running interval alone. 99999999
            // minutes would be 5999999940000 ms, which is held at INT_MAX.
            const char *typed;
            int stored, interval;
            bool active;
        } steps[] = {
            {"5", 5, 300000, true},
            {"0", 0, 300000, true},          // not applied, but kept in the setting
            {"", 0, 300000, true},
            {"-3", -3, 300000, true},
            {"x", 0, 300000, true},
            {"99999999", 99999999, INT_MAX, true}, // far beyond an int of milliseconds
            {"2", 2, 120000, true},
        };
        for (const Step &s : steps) {
            // setText does not emit textEdited, so the signal of real typing is sent by hand.
            w.e_ptfloautoupdtm->setText(QString::fromLatin1(s.typed));
            Q_EMIT w.e_ptfloautoupdtm->textEdited(w.e_ptfloautoupdtm->text());
            EXPECT_EQ(ini_ptflo_autoupdtm, s.stored) << s.typed;
            EXPECT_EQ(w.tm_ptflo->interval(), s.interval) << s.typed;
            EXPECT_EQ(w.tm_ptflo->isActive(), s.active) << s.typed;
        }
        w.chk_ptfloautoupdf->click();
        EXPECT_EQ(ini_ptflo_autoupdf, QStringLiteral("0"));
        EXPECT_FALSE(w.tm_ptflo->isActive());
        w.chk_ptfloautoupdf->click();
        EXPECT_EQ(ini_ptflo_autoupdf, QStringLiteral("1"));
        EXPECT_TRUE(w.tm_ptflo->isActive());
        // The running timer ignores this 0, but the setting keeps it, and the next window opens
        // with it.
        w.e_ptfloautoupdtm->setText(QStringLiteral("0"));
        Q_EMIT w.e_ptfloautoupdtm->textEdited(w.e_ptfloautoupdtm->text());
        w.close();
    }
    Tf_ptflo again;
    showActive(again);
    EXPECT_TRUE(again.chk_ptfloautoupdf->isChecked());
    EXPECT_FALSE(again.tm_ptflo->isActive());
    // Unticking and ticking again does not start the timer while the stored interval is 0.
    again.chk_ptfloautoupdf->click();
    again.chk_ptfloautoupdf->click();
    EXPECT_FALSE(again.tm_ptflo->isActive());
}

TEST_F(WatchList, QuotePageButtonOpensThePageOfTheRowsCurrency)
{
    // A third currency shows what happens to a row for which no quote page exists.
    sql(QStringLiteral("INSERT INTO CRNCY (CRNCYCD,CRNCYNM) VALUES ('3','ユーロ')"));
    addQuote("('20240105','1','7203','1500',2500,NULL,'1')");
    addQuote("('20240105','2','IBM','1530',110,10,'1')");
    addQuote("('20240105','3','SAP','1530',110,10,'1')");
    const QString oldDomestic = ini_stockp_domhost, oldUs = ini_stockp_ushost;
    BrowserCatcher browser;
    Tf_ptflo w;
    showActive(w);
    struct Case {
        const char *crncycd, *domhost, *ushost, *opened, *message;
    } cases[] = {
        {"1", "127.0.0.1:8080", "", "http://127.0.0.1:8080/quotes?SYMBOLS=7203&detailed=t", ""},
        {"2", "", "127.0.0.1:8081", "http://127.0.0.1:8081/q?s=IBM", ""},
        {"3", "127.0.0.1:8080", "127.0.0.1:8081", "", ""}, // no page for other currencies
        {"1", "", "127.0.0.1:8081", "", "取得先ホストが設定されていません。\nプログラムを終了してから、velmo.INI の [STOCKP] DOMHOST / USHOST に設定してください。"},
        {"2", "127.0.0.1:8080", " ", "", "取得先ホストが設定されていません。\nプログラムを終了してから、velmo.INI の [STOCKP] DOMHOST / USHOST に設定してください。"},
    };
    for (const Case &c : cases) {
        ini_stockp_domhost = QString::fromLatin1(c.domhost);
        ini_stockp_ushost = QString::fromLatin1(c.ushost);
        showCurrency(w, c.crncycd);
        // Both records are emptied for each case, so an earlier address or message cannot satisfy
        // a later one.
        browser.opened.clear();
        msg->clear();
        // The button is shown for the third currency as well; there the click opens nothing and
        // gives no message.
        ASSERT_FALSE(w.frame(0)->ui()->btn_web->isHidden()) << c.crncycd;
        w.frame(0)->ui()->btn_web->click();
        EXPECT_EQ(browser.opened, c.opened[0] ? QStringList{QString::fromLatin1(c.opened)} : QStringList())
            << c.crncycd << c.domhost;
        // The message concerns the host of the row's own currency. A host set for the other one
        // does not help, and a single blank counts as not set.
        EXPECT_EQ(msg->last(), QString::fromUtf8(c.message)) << c.crncycd << c.domhost;
    }
    ini_stockp_domhost = oldDomestic;
    ini_stockp_ushost = oldUs;
}

TEST_F(WatchList, UpdatesWaitWhileBusyAndACloseWaitsForTheUpdate)
{
    QuoteSites sites;
    Tf_stockp stockp;
    updateWith(stockp);
    addQuote("('00000000','1','7203',NULL,NULL,NULL,'1')");
    ini_ptflo_autoupdf = QStringLiteral("1");
    QPointer<Tf_ptflo> w = openFreedOnClose();
    ASSERT_TRUE(w->tm_ptflo->isActive());
    {
        // Busy with something else: a tick skips its update and the timer
        // waits for the next interval; the button does nothing.
        BusyScope busy;
        // The tick is called directly, so the test does not have to wait for a real interval.
        w->tm_ptfloTimer();
        EXPECT_TRUE(w->tm_ptflo->isActive());
        w->tbtn_ptflo_inetupdClick();
        EXPECT_TRUE(sites.dom.requests().isEmpty());
    }
    QApplication::processEvents();
    // Closed while the update waits for its page: the window stays until the
    // update has returned into it and reloaded the list.
    bool stayedOpen = false;
    // Runs inside the update, when the server receives a request. More than one page is fetched,
    // so the window is checked before it is used.
    sites.dom.onRequest = [&](const QString &) {
        if (!w)
            return;
        EXPECT_FALSE(w->tm_ptflo->isActive()); // off while its update runs
        w->close();
        // close() returns while the window is still open; the closing itself is put off until the
        // update is done.
        stayedOpen = w && w->isOpen();
    };
    w->tm_ptfloTimer();
    EXPECT_TRUE(stayedOpen);
    ASSERT_TRUE(w);
    // The reload has already happened here, before the waiting close gets its turn in settle.
    EXPECT_EQ(w->frame(0)->ui()->ne_lastp->GetText(), QStringLiteral("2,500"));
    // The timer is not started again for a window that is about to close.
    EXPECT_FALSE(w->tm_ptflo->isActive());
    settle(w);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(msg->count(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT TRDDT,LASTP FROM PTFLO WHERE BRANDCD='7203'")),
              QStringList{QStringLiteral("20250519|2500")});
    f_stockp = nullptr;
}

TEST_F(WatchList, AQuestionAfterTheUpdateIsAnsweredBeforeTheWaitingCloseRuns)
{
    QuoteSites sites;
    Tf_stockp stockp;
    updateWith(stockp);
    // A row without a quote date cannot be saved: leaving it asks.
    addQuote("(NULL,'1','7203',NULL,NULL,NULL,'1')");
    QPointer<Tf_ptflo> w = openFreedOnClose();
    // Each question stays open a moment, as a real box does, while timers
    // and posted work run.
    QStringList asked;
    // The nested event loop keeps each question open for 30 ms. A close waiting in the queue could
    // run during that time and delete the window under the question, which is what this test
    // watches for.
    setMsgBoxBackend([&](MsgKind, const QString &text) {
        asked << text;
        QEventLoop open;
        QTimer::singleShot(30, &open, &QEventLoop::quit);
        open.exec();
        return 1;
    });
    // While the page is awaited the user types into the row and closes the window.
    sites.dom.onRequest = [&](const QString &) {
        Ui::Tfr_ptflo &u = *w->frame(0)->ui();
        u.ne_lastp->setFocus();
        // The typed digit makes the row changed, so it has to be saved or given up before the
        // reload.
        QTest::keyClicks(u.ne_lastp, QStringLiteral("1"));
        w->close();
    };
    w->tbtn_ptflo_inetupdClick();
    settle(w);
    // The backend refers to local variables, so it is removed before an assertion can end the
    // test.
    setMsgBoxBackend(nullptr);
    // Exactly one question is expected: the waiting close must not ask again about the row. On
    // failure the texts are printed.
    ASSERT_EQ(asked.size(), 1) << asked.join('\n').toStdString();
    EXPECT_TRUE(asked.first().startsWith(QStringLiteral("現在の行で必要なデータが全て入力されていない")));
    EXPECT_TRUE(w.isNull());
    // The fetched price is stored, and the digit typed during the wait is gone.
    EXPECT_EQ(rows(QStringLiteral("SELECT TRDDT,LASTP FROM PTFLO WHERE BRANDCD='7203'")),
              QStringList{QStringLiteral("20250519|2500")});
    f_stockp = nullptr;
}

TEST_F(WatchList, ARowOnlyClickedIntoWhileTheUpdateWaitsShowsTheFetchedQuote)
{
    QuoteSites sites;
    Tf_stockp stockp;
    updateWith(stockp);
    addQuote("('20250516','1','7203','1500',2400,-5,'1')");
    QPointer<Tf_ptflo> w = openFreedOnClose();
    // While the page is awaited the user clicks into the row and types nothing.
    sites.dom.onRequest = [&](const QString &) { w->frame(0)->ui()->ne_lastp->setFocus(); };
    w->tbtn_ptflo_inetupdClick();
    ASSERT_TRUE(w);
    EXPECT_EQ(msg->count(), 0);
    // Date, price, change and bid all come from the fetched page; nothing of the row loaded
    // earlier was written back over them.
    EXPECT_EQ(rows(QStringLiteral("SELECT TRDDT,LASTP,CHNGP,BIDP FROM PTFLO WHERE BRANDCD='7203'")),
              QStringList{QStringLiteral("20250519|2500|12|2499")});
    EXPECT_EQ(w->frame(0)->ui()->ne_lastp->GetText(), QStringLiteral("2,500"));
    // The reload leaves the focus in the field the user clicked.
    EXPECT_TRUE(w->frame(0)->ui()->ne_lastp->hasFocus());
    // The window is closed and freed before the price window it used is released.
    w->close();
    settle(w);
    f_stockp = nullptr;
}

#include "watch_list_window_test.moc"
