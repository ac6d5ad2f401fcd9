// Every row-list window, every question or message its rows show, and what
// the rest of the program may ask for while the box is open: the box's event
// loop must not run it. Here because only the shell links every window.
#include "support/test_env.h"

#include "prices/quote_sites.h"

#include "core/app_shell.h"
#include "core/busy.h"
#include "core/msgbox.h"
#include "core/settings.h"
#include "entry/VELMO_cashblnc.h"
#include "entry/VELMO_dvd.h"
#include "entry/VELMO_hvstock.h"
#include "entry/VELMO_stockchng.h"
#include "entry/VELMO_tgl.h"
#include "entry/VELMO_trd.h"
#include "prices/VELMO_ptflo.h"
#include "prices/VELMO_stockp.h"
#include "widgets/entry_fields.h"
#include "widgets/numeric_edit.h"
#include "widgets/row_frame.h"

#include <QApplication>
#include <QEventLoop>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {
// These are only the beginnings of the box texts; run() compares them with startsWith.
const QString kDelete = QStringLiteral("現在カーソルがある行のデータを削除します。");
const QString kDiscard = QStringLiteral("現在の行で必要なデータが全て入力されていない");
const QString kCancel = QStringLiteral("現在カーソルがある行のデータの変更をキャンセルします。");

// One window of the table: its rows, how it is made and where its rows can
// be spoilt.
struct ListWindow {
    const char *name;
    const char *rows;   // the stored rows compared, in key order
    QStringList seed;   // four records
    // Returns a new window that the caller owns; run() puts it into a unique_ptr at once.
    std::function<RowListWindow *()> make;
    // This and `wrong` are object names, looked up inside the third row's frame, so they must name
    // fields that every row has.
    const char *spoilt; // emptied, the row cannot be saved
    const char *wrong;  // a field whose check refuses `wrongText`
    const char *wrongText;
    const char *wrongMessage;
};

// GoogleTest finds this by its name and argument type and prints the window's name in failures,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const ListWindow &w, std::ostream *os)
{
    *os << w.name;
}

QStringList numbered(const char *pattern)
{
    // arg() replaces every %1 in the pattern, so for 3 the text '200%1',%1*1000 becomes
    // '2003',3*1000. No digit may follow a %1 directly, because Qt reads up to two digits as the
    // marker's number.
    QStringList out;
    for (int i = 1; i <= 4; ++i)
        out << QString::fromUtf8(pattern).arg(i);
    return out;
}

// Each seed yields four different keys. Where the number is part of the brand code, the third
// record is 7203, the one brand SetUp registers. Trade and cash balance share the table TRD and
// differ in TRDCNT, 1 against 0. A new window needs an entry here, and its table must be among
// those run() empties.
const ListWindow kWindows[] = {
    {"trade", "SELECT * FROM TRD ORDER BY SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT",
     numbered("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,BRANDNM,STOCKS,UNITP,CNTRCTSUM,"
              "EXCHNGRATE,STATCD) VALUES ('1','1','2024010%1',1,'11','7203','トヨタ自動車',100,1000,100000,1,'19')"),
     [] { return new Tf_trd; }, "e_crncycd", "e_trddt", "0230", "日付の入力に誤りがあります。"},
    {"cash balance", "SELECT * FROM TRD ORDER BY SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT",
     numbered("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,CASHBLNC) VALUES ('1','1','2024010%1',0,%1*1000)"),
     [] { return new Tf_cashblnc; }, "ne_cashblnc", "cb_scrtycocd", "ZZ", "証券会社の入力に誤りがあります。"},
    {"holdings", "SELECT * FROM HVSTOCK ORDER BY CRNCYCD,BRANDCD",
     numbered("INSERT INTO HVSTOCK VALUES ('1','720%1',100,1000,'20240615')"), [] { return new Tf_hvstock; },
     "ne_getunitp", "cb_crncycd", "9", "通貨の入力に誤りがあります。"},
    {"yearly gains", "SELECT * FROM TGL ORDER BY TGLYEAR",
     numbered("INSERT INTO TGL (TGLYEAR,TGLSUM) VALUES ('200%1',%1*1000)"), [] { return new Tf_tgl; }, "ne_tglsum",
     "e_tglyear", "20", "年度の入力に誤りがあります。"},
    {"dividend", "SELECT * FROM DVD ORDER BY DLVRYDT,CRNCYCD,BRANDCD",
     numbered("INSERT INTO DVD (DLVRYDT,CRNCYCD,BRANDCD,STOCKS,UNITP,DVDSUM,DLVRYSUM) "
              "VALUES ('2024010%1','1','720%1',100,10,1000,1000)"),
     [] { return new Tf_dvd; }, "cb_brandcd", "cb_crncycd", "9", "通貨の入力に誤りがあります。"},
    {"stock change", "SELECT * FROM STOCKCHNG ORDER BY BASEDT,CHNGDT,CHNGKINDCD,CRNCYCD,BRANDCD",
     numbered("INSERT INTO STOCKCHNG (BASEDT,CHNGDT,CHNGKINDCD,CRNCYCD,BRANDCD,BSTOCKS,ASTOCKS,CHNGUPDF) "
              "VALUES ('2024070%1','2024070%1','1','1','720%1',1,2,'0')"),
     [] { return new Tf_stockchng; }, "cb_brandcd", "cb_chngkindcd", "9", "変更種別の入力に誤りがあります。"},
    {"price", "SELECT * FROM STOCKP ORDER BY TRDDT,CRNCYCD,BRANDCD",
     numbered("INSERT INTO STOCKP (TRDDT,CRNCYCD,BRANDCD,LASTP,EXCHNGRATE) VALUES ('20240615','1','720%1',%1*1000,1)"),
     [] { return new Tf_stockp; }, "ne_lastp", "ne_lastp", "1-2", "範囲外の数値が入力されました。"},
    {"watch list", "SELECT * FROM PTFLO ORDER BY CRNCYCD,BRANDCD",
     numbered("INSERT INTO PTFLO (TRDDT,CRNCYCD,BRANDCD,LASTP,SORTORD) VALUES ('20240105','1','720%1',%1*1000,'%1')"),
     [] { return new Tf_ptflo; }, "e_trddt", "ne_lastp", "1-2", "範囲外の数値が入力されました。"},
};

// Cancel is asked only for the trade window, since run() casts to Tf_trd for it.
enum class Question { Delete, Discard, Cancel, FieldMessage };
enum class Action { None, ShrinkAndRestore, Reload, Close, QuoteUpdate, AutoUpdateTick };

const char *nameOf(Question q)
{
    // There is no default label, so a compiler that warns about switches can point out a new
    // enumerator; the return below only serves values outside the enum.
    switch (q) {
    case Question::Delete: return "delete";
    case Question::Discard: return "discard";
    case Question::Cancel: return "cancel";
    case Question::FieldMessage: return "field message";
    }
    return "";
}

const char *nameOf(Action a)
{
    switch (a) {
    case Action::None: return "none";
    case Action::ShrinkAndRestore: return "shrink below the row and restore";
    case Action::Reload: return "reload";
    case Action::Close: return "close";
    case Action::QuoteUpdate: return "quote update";
    case Action::AutoUpdateTick: return "auto-update tick";
    }
    return "";
}

// Empties a field in the way its type needs. Anything that is neither an amount nor a combo is
// taken for a QLineEdit without a check, so a table entry naming another kind of widget must get
// its own branch here.
void empty(QWidget *field)
{
    if (auto *amount = qobject_cast<TNumericEdit *>(field))
        amount->SetText(QString());
    else if (auto *combo = qobject_cast<MasterCombo *>(field))
        combo->setText(QString());
    else
        static_cast<QLineEdit *>(field)->clear();
}

// Has no branch for amounts, unlike empty(): "1-2" must land in the field as raw text for its
// check to refuse. QLineEdit::setText does not consult a validator.
void typeRaw(QWidget *field, const QString &text)
{
    if (auto *combo = qobject_cast<MasterCombo *>(field))
        combo->setText(text);
    else
        static_cast<QLineEdit *>(field)->setText(text);
}

class ListWindowQuestions : public ProgramFolderTest, public ::testing::WithParamInterface<ListWindow> {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // Pins the clock to the day the price seed uses, 20240615, so the outcome does not depend
        // on when the test runs.
        setNow(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        oldForeign_ = cfg_overtrdf;
        oldAuto_ = ini_ptflo_autoupdf;
        oldMinutes_ = ini_ptflo_autoupdtm;
        // These settings are globals shared with the other tests, hence the old values saved above
        // and put back in TearDown.
        cfg_overtrdf = QStringLiteral("1");
        ini_ptflo_autoupdf = QStringLiteral("1");
        ini_ptflo_autoupdtm = 5;
        // Stands in for the main window: a callback that does nothing and a fixed area of 800 by
        // 600.
        installAppShell({[](int, const QString &) {}, [] { return QSize(800, 600); }});
        sql(QStringLiteral("INSERT INTO SCRTYCO VALUES ('1','テスト証券','1')"));
        sql(QStringLiteral("INSERT INTO BRAND VALUES ('1','7203','トヨタ自動車',NULL)"));
    }
    void TearDown() override
    {
        // run() lends this global the address of a window it owns, so the pointer must not be
        // carried into another test.
        f_stockp = nullptr;
        // The last backend belongs to this test and would otherwise answer boxes in the next one.
        setMsgBoxBackend(nullptr);
        installAppShell({});
        cfg_overtrdf = oldForeign_;
        ini_ptflo_autoupdf = oldAuto_;
        ini_ptflo_autoupdtm = oldMinutes_;
        ProgramFolderTest::TearDown();
    }

    // Seeds the rows, opens the window (and, behind it, the price window the
    // updates run on and a watch list with auto-update), asks `question`
    // about the third row and answers OK; the first box runs `action` in its
    // event loop. Returns the stored rows once the question's code is done,
    // before what waited for the box has run.
    QStringList run(const ListWindow &lw, Question question, Action action)
    {
        for (const char *table : {"TRD", "HVSTOCK", "TGL", "DVD", "STOCKCHNG", "STOCKP", "PTFLO"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        for (const QString &s : lw.seed)
            sql(s);
        // The updates need a brand to fetch, or the final check of the tick would see no request.
        // The watch list's own seed already contains 7203, so the record is added only when
        // missing.
        if (!scalar(QStringLiteral("SELECT COUNT(*) FROM PTFLO WHERE BRANDCD='7203'")).toInt())
            sql(QStringLiteral("INSERT INTO PTFLO (TRDDT,CRNCYCD,BRANDCD,SORTORD) VALUES ('00000000','1','7203','9')"));

        // Declared before the windows and so destroyed after them: a window may still hold a
        // request to these sites while it is taken down.
        QuoteSites sites;
        std::unique_ptr<RowListWindow> w(lw.make());
        // When the window under test is itself the price window or the watch list, it plays that
        // part too and no second one is made. The matching unique_ptr then stays empty, as `w` is
        // the owner.
        auto *ownStockp = qobject_cast<Tf_stockp *>(w.get());
        auto *ownPtflo = qobject_cast<Tf_ptflo *>(w.get());
        std::unique_ptr<Tf_stockp> stockp(ownStockp ? nullptr : new Tf_stockp);
        f_stockp = ownStockp ? ownStockp : stockp.get();
        f_stockp->http.setTransferTimeout(2000);
        std::unique_ptr<Tf_ptflo> watch(ownPtflo ? nullptr : new Tf_ptflo);
        Tf_ptflo *ticking = ownPtflo ? ownPtflo : watch.get();
        if (watch)
            watch->show();

        w->resize(w->width(), 700);
        w->show();
        QApplication::setActiveWindow(w.get());
        // Focus changes reach the fields only in an active window, and leaving a field or row is
        // what raises two of the questions.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->scrollBar()->setValue(0); // windows that open at the last record
        const int frames = w->frameCount();
        EXPECT_GE(frames, 3);
        // Counted from 0, so this is the third row. `above` lies in the second, and moving the
        // focus there leaves the row under test.
        RowFrame *row = w->frameAt(2);
        QWidget *above = w->frameAt(1)->firstField();
        EXPECT_TRUE(row->isStored());
        row->firstField()->setFocus();

        int requestsInBox = -1;
        QStringList asked;
        // Only the first box runs the action. Boxes raised later, by the action itself or by
        // deferred work, are just answered OK, which also prevents a nested round.
        bool armed = action != Action::None;
        setMsgBoxBackend([&](MsgKind, const QString &text) {
            asked << text;
            if (!std::exchange(armed, false))
                return 1;
            // Taken as the box opens, so that only pages fetched while it is open are counted.
            const int before = sites.dom.requests().size() + sites.us.requests().size();
            // The box's own event loop, as a real box runs one.
            QEventLoop box;
            // The quit is queued only after the action returns, and 5 ms later, so events the
            // action posts get a chance to run inside the box. That is where a wrongly undelayed
            // command would show.
            QTimer::singleShot(0, &box, [&] {
                act(action, w.get(), ticking);
                QTimer::singleShot(5, &box, &QEventLoop::quit);
            });
            box.exec();
            requestsInBox = sites.dom.requests().size() + sites.us.requests().size() - before;
            return 1;
        });

        switch (question) {
        case Question::Delete:
            w->deleteRow();
            break;
        case Question::Cancel:
            // Valid only for the trade window; the test adds this question for no other.
            static_cast<Tf_trd *>(w.get())->tbtn_cancelClick();
            break;
        case Question::Discard:
            empty(row->findChild<QWidget *>(QLatin1String(lw.spoilt)));
            above->setFocus();
            break;
        case Question::FieldMessage: {
            auto *wrong = row->findChild<QWidget *>(QLatin1String(lw.wrong));
            // The field needs the focus first, as its check is provoked by leaving it. Setting the
            // text alone would raise no box.
            wrong->setFocus();
            typeRaw(wrong, QString::fromUtf8(lw.wrongText));
            above->setFocus();
            break;
        }
        }
        const QStringList stored = rows(QString::fromUtf8(lw.rows));
        EXPECT_FALSE(asked.isEmpty());
        if (!asked.isEmpty()) {
            const QString expected = question == Question::Delete    ? kDelete
                                     : question == Question::Cancel  ? kCancel
                                     : question == Question::Discard ? kDiscard
                                                                     : QString::fromUtf8(lw.wrongMessage);
            EXPECT_TRUE(asked.first().startsWith(expected)) << asked.first().toStdString();
        }

        // What waited for the box runs now, once.
        for (int i = 0; i < 1000 && (i < 2 || appBusy()); ++i)
            QTest::qWait(5);
        // Read after the wait, so it includes boxes raised by the deferred work, not just the
        // first one.
        boxesAfter_ = asked.size();
        if (action != Action::None) {
            EXPECT_EQ(requestsInBox, 0) << "a quote page was fetched inside the box";
        }
        const int requests = sites.dom.requests().size() + sites.us.requests().size();
        // A window that has closed has no rows to count; an open one must show as many frames as
        // before the shrinking.
        if (action == Action::ShrinkAndRestore && w->isOpen()) {
            EXPECT_EQ(w->frameCount(), frames);
        }
        if (action == Action::QuoteUpdate) {
            // A quote update asked for under the box is dropped, not put off, so even after the
            // wait there is no request. The timer tick below is different: it is made up for.
            EXPECT_EQ(requests, 0) << "refused under the box";
        }
        if (action == Action::AutoUpdateTick) {
            // Its update commits the focused row first, which may ask again.
            EXPECT_TRUE(requests > 0 || asked.size() > 1) << "the tick runs once the box has closed";
        }

        // The previous backend refers to locals of this function. Closing may raise further boxes,
        // and the setting outlives run(), so one that captures nothing takes over.
        setMsgBoxBackend([](MsgKind, const QString &) { return 1; });
        w->close();
        if (watch)
            watch->close();
        for (int i = 0; i < 1000 && (i < 2 || appBusy()); ++i)
            QTest::qWait(5);
        return stored;
    }

    // Runs inside the open box's event loop. What it starts must either wait for the answer or be
    // refused; run() checks which.
    static void act(Action action, RowListWindow *w, Tf_ptflo *ticking)
    {
        switch (action) {
        case Action::None:
            break;
        case Action::ShrinkAndRestore: {
            // As small as the window goes: the third row no longer fits.
            const QSize size = w->size();
            w->resize(size.width(), 1);
            QApplication::processEvents();
            // Guards the test itself: if three rows still fitted, the shrinking would not touch
            // the row being asked about and would prove nothing.
            EXPECT_LT(w->body()->height(), 3 * w->config().pitch);
            // Goes back to the old size while the box is still open, so the row's frame is put to
            // the test in both directions before the answer arrives.
            w->resize(size);
            QApplication::processEvents();
            break;
        }
        case Action::Reload:
            w->DispData();
            break;
        case Action::Close:
            w->close();
            break;
        case Action::QuoteUpdate:
            if (auto *stockp = qobject_cast<Tf_stockp *>(w))
                stockp->tbtn_stockp_inetupdClick();
            else if (auto *ptflo = qobject_cast<Tf_ptflo *>(w))
                ptflo->tbtn_ptflo_inetupdClick();
            else
                f_stockp->UpdatePricesFromInternet(QuoteTable::STOCKP, QString()); // the main window's command
            break;
        case Action::AutoUpdateTick:
            // Calls the timer's handler directly instead of waiting for the interval to pass.
            ticking->tm_ptfloTimer();
            break;
        }
    }

    QString oldForeign_, oldAuto_;
    int oldMinutes_ = 0;
    int boxesAfter_ = 0; // the boxes asked, also by what waited for the first
};
} // namespace

TEST_P(ListWindowQuestions, WhatIsAskedForUnderAQuestionWaitsForItsAnswer)
{
    const ListWindow &lw = GetParam();
    QVector<Question> questions{Question::Delete, Question::Discard, Question::FieldMessage};
    if (QLatin1String(lw.name) == QLatin1String("trade"))
        questions << Question::Cancel;
    for (Question q : questions) {
        // The run without an action gives the rows the answer alone should leave, and each action
        // must end with the same ones. That makes six runs per question: 18 for most windows and
        // 24 for trade with its fourth question.
        const QStringList answered = run(lw, q, Action::None);
        // Copied now, because the next run() overwrites the member.
        const int boxes = boxesAfter_;
        for (Action a : {Action::ShrinkAndRestore, Action::Reload, Action::Close, Action::QuoteUpdate,
                         Action::AutoUpdateTick}) {
            SCOPED_TRACE(testing::Message() << lw.name << " / " << nameOf(q) << " / " << nameOf(a));
            EXPECT_EQ(run(lw, q, a), answered);
            // The window back at its size needs no commit: nothing is asked again.
            if (a == Action::ShrinkAndRestore) {
                // Only this action is held to the same number of boxes. Others, such as the tick
                // that commits the focused row, may rightly ask again.
                EXPECT_EQ(boxesAfter_, boxes);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryListWindow, ListWindowQuestions, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<ListWindow> &info) {
                             QString name = QString::fromLatin1(info.param.name);
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "cash balance" becomes cash_balance.
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return name.toStdString();
                         });
