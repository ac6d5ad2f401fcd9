/*
 * Tests the stock change window: moving a change to another key, its applied flag, applying due
 * changes to trades and holdings, and refusing bad input. Rows are either inserted into STOCKCHNG
 * before the window opens or typed into a frame, and leaving the frame for the one below stores
 * them. The clock is fixed at 20240601, which decides whether a change is already due.
 */
#include "support/test_env.h"

#include "entry_window_support.h"

#include "widgets/numeric_edit.h"
#include "core/settings.h"
#include "entry/VELMO_stockchng.h"
#include "widgets/entry_fields.h"
#include "widgets/row_frame.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {
// Comes before anything is applied, so Cancel must end the action with this as the only message.
const char *const kApplyQuestion = "株式変更として登録され、基準日に到達している銘柄を対象に更新を行います。\nよろしいですか？\n"
                                   "※この処理のやり直しができるように、データのバックアップをしておくことをお勧めします。";

class StockChangeWindow : public ProgramFolderTest {
protected:
    ForeignTradesSetting foreignTrades_{"1"};

    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        setNow(QDateTime(QDate(2024, 6, 1), QTime(8, 0)));
        sql(QStringLiteral("INSERT INTO SCRTYCO VALUES ('A','A証券','1')"));
    }
    // The text goes into the statement as it is, so it has to be a complete SQL value list for the
    // table, in column order and with its own quotes.
    void change(const char *values)
    {
        sql(QStringLiteral("INSERT INTO STOCKCHNG VALUES (%1)").arg(QString::fromUtf8(values)));
    }
    QStringList changes() { return rows(QStringLiteral("SELECT * FROM STOCKCHNG ORDER BY BASEDT")); }
    // Picks the setter by the actual type of the field. Whatever is neither a combo nor a numeric
    // field is cast to QLineEdit without a check, so other kinds, such as the check box, must not
    // be passed in.
    static void setField(QWidget *w, const QString &text)
    {
        if (auto *combo = qobject_cast<MasterCombo *>(w))
            combo->setText(text);
        else if (auto *ne = qobject_cast<TNumericEdit *>(w))
            ne->SetText(text);
        else
            static_cast<QLineEdit *>(w)->setText(text);
    }
    // Leaves the row the focus is in for the first field of the frame below.
    static void leave(Tf_stockchng &w, int slot) { field<QWidget>(w.frameAt(slot + 1), "cb_chngkindcd")->setFocus(); }
};
} // namespace

TEST_F(StockChangeWindow, ChangingAKeyFieldMovesTheChange)
{
    // Each case changes one of the five key fields and leaves the others alone. The expected text
    // repeats the whole row, so a lost name, flag or NULL would show as well.
    struct Case {
        const char *field, *typed, *stored;
    } cases[] = {
        {"e_basedt", "20240401", "20240401|20240302|1|1|7203|旧|1|~|~|2|1"},
        {"e_chngdt", "20240402", "20240301|20240402|1|1|7203|旧|1|~|~|2|1"},
        {"cb_chngkindcd", "2", "20240301|20240302|2|1|7203|旧|1|~|~|2|1"},
        {"cb_crncycd", "2", "20240301|20240302|1|2|7203|旧|1|~|~|2|1"},
        {"cb_brandcd", "6758", "20240301|20240302|1|1|6758|旧|1|~|~|2|1"},
    };
    for (const Case &c : cases) {
        sql(QStringLiteral("DELETE FROM STOCKCHNG"));
        change("'20240301','20240302','1','1','7203','旧',1,NULL,NULL,2,'1'");
        Tf_stockchng w;
        showActive(w);
        QWidget *f = field<QWidget>(w.frameAt(0), c.field);
        f->setFocus();
        setField(f, QString::fromLatin1(c.typed));
        leave(w, 0);
        // Exactly one row may be left. Two would mean that the change was copied to the new key
        // and the old one stayed behind.
        EXPECT_EQ(changes(), QStringList{QString::fromUtf8(c.stored)}) << c.field;
        EXPECT_EQ(msg->count(), 0) << c.field;
    }
}

TEST_F(StockChangeWindow, AppliedFlagRoundTrip)
{
    change("'20240701','20240701','1','1','7203',NULL,1,NULL,NULL,2,'0'");
    // A new window is opened in each round, so the box shows what the table holds: 0 at first,
    // then the 1 saved by the first round.
    for (bool tick : {true, false}) {
        Tf_stockchng w;
        showActive(w);
        auto *flag = field<QCheckBox>(w.frameAt(0), "chk_chngupdf");
        EXPECT_EQ(flag->isChecked(), !tick);
        // Puts the focus into the row, as setChecked does not move it and the row is stored only
        // on being left.
        field<QWidget>(w.frameAt(0), "e_bbrandnm")->setFocus();
        flag->setChecked(tick);
        leave(w, 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT CHNGUPDF FROM STOCKCHNG")), tick ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

TEST_F(StockChangeWindow, ApplyingTheDueSplitIncludesTheRowBeingTyped)
{
    // Two buys lie on either side of the split of 20240501. The one of 20240401 is doubled from
    // 100 to 200 shares, the later one of 50 stays as it is.
    sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,BRANDNM,STOCKS,UNITP,CNTRCTSUM,"
                       "DLVRYSUM,DLVRYDT,STATCD) VALUES ('A','1','20240401',1,'11','7203','トヨタ',100,0,100000,100000,"
                       "'20240403','00')"));
    sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,BRANDNM,STOCKS,UNITP,CNTRCTSUM,"
                       "DLVRYSUM,DLVRYDT,STATCD) VALUES ('A','1','20240502',1,'11','7203','トヨタ',50,0,60000,60000,"
                       "'20240506','00')"));
    Tf_stockchng w;
    showActive(w);
    // The split is typed and not yet left when the button is pressed.
    RowFrame *row = w.frameAt(0);
    field<QWidget>(row, "cb_chngkindcd")->setFocus();
    // A split of kind 1 that turns 1 share into 2. Its dates lie before the fixed clock, so it is
    // due at once.
    const std::pair<const char *, const char *> typed[] = {{"cb_chngkindcd", "1"}, {"cb_crncycd", "1"},
                                                           {"e_basedt", "20240501"}, {"e_chngdt", "20240501"},
                                                           {"cb_brandcd", "7203"},   {"ne_bstocks", "1"},
                                                           {"ne_astocks", "2"}};
    for (const auto &t : typed)
        setField(field<QWidget>(row, t.first), QString::fromLatin1(t.second));
    // The handler is called directly and the focus never leaves the row, so the typed split takes
    // part only if the handler commits the row itself.
    w.tbtn_upd_stockchngClick();
    EXPECT_EQ(msg->texts(),
              (QStringList{QString::fromUtf8(kApplyQuestion),
                           QStringLiteral("株式変更を行いました。\n(変更された取引データは1件あります。詳細はログを参照してください。)")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT TRDDT,CHNGSTOCKS FROM TRD ORDER BY TRDDT")),
              (QStringList{QStringLiteral("20240401|200"), QStringLiteral("20240502|~")}));
    // 200 shares after the split plus the 50 bought later make 250. The trades were pending, so
    // the action also brings the holdings up to date.
    EXPECT_EQ(rows(QStringLiteral("SELECT BRANDCD,RSTSTOCKS FROM HVSTOCK")), QStringList{QStringLiteral("7203|250")});
    EXPECT_TRUE(field<QCheckBox>(w.frameAt(0), "chk_chngupdf")->isChecked());

    // Nothing due any more.
    msg->clear();
    // The split now carries its applied flag. A second run must skip it, or the 200 shares would
    // be doubled again.
    w.tbtn_upd_stockchngClick();
    EXPECT_EQ(msg->last(), QStringLiteral("株式変更を行いました。\n(変更された取引データはありません)"));
    // Cancel on the question applies nothing.
    msg->clear();
    msg->answerCancel();
    w.tbtn_upd_stockchngClick();
    // Only the question was shown; the message with the result did not follow.
    EXPECT_EQ(msg->count(), 1);
}

TEST_F(StockChangeWindow, UnknownKindAndNonPositiveSharesAreRefused)
{
    // Kind 9 is not among the known kinds, so the combo shows the bare code without a name. The
    // bad value comes from the table and is reported only once the field is left.
    change("'20240301','20240302','9','1','7203',NULL,1,NULL,NULL,2,'0'");
    Tf_stockchng w;
    showActive(w);
    RowFrame *row = w.frameAt(0);
    auto *kind = field<MasterCombo>(row, "cb_chngkindcd");
    EXPECT_EQ(kind->currentText(), QStringLiteral("9"));
    kind->setFocus();
    field<QWidget>(row, "e_basedt")->setFocus();
    EXPECT_EQ(msg->texts(), QStringList{QStringLiteral("変更種別の入力に誤りがあります。")});
    // The refusal brings the focus back to the field at fault, although another field had been
    // entered.
    EXPECT_EQ(QApplication::focusWidget(), kind);
    kind->setText(QStringLiteral("2"));
    // Zero and a negative count are both refused, as a change must leave a positive number of
    // shares.
    for (const char *shares : {"0", "-5"}) {
        msg->clear();
        auto *astocks = field<TNumericEdit>(row, "ne_astocks");
        astocks->setFocus();
        // Clearing matters in the second round, where the refused 0 is still in the field.
        astocks->clear();
        QTest::keyClicks(astocks, QString::fromLatin1(shares));
        leave(w, 0);
        EXPECT_EQ(msg->texts(), QStringList{QStringLiteral("株数の入力に誤りがあります。")}) << shares;
        EXPECT_EQ(QApplication::focusWidget(), astocks) << shares;
    }
    field<TNumericEdit>(row, "ne_astocks")->SetText(QStringLiteral("3"));
    leave(w, 0);
    // Once the shares are positive the same row is accepted, with the corrected kind 2 in place of
    // 9.
    EXPECT_EQ(changes(), QStringList{QStringLiteral("20240301|20240302|2|1|7203|~|1|~|~|3|0")});
}
