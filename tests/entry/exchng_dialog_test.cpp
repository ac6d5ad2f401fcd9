/*
 * Fills in the currency exchange dialog as a user would, presses its register button and checks
 * the two TRD rows, or legs, that one exchange becomes. The fixture opens the dialog for each test
 * and looks up fields by object name in its frame. Questions are answered through `msg`, where
 * Cancel has to be set before the press because the question appears during it. Refused, failed
 * and incomplete entries must leave TRD without a row.
 */
#include "support/test_env.h"

#include "entry_window_support.h"

#include "core/VELMO_dm.h"
#include "widgets/numeric_edit.h"
#include "core/settings.h"
#include "entry/VELMO_exchng.h"
#include "entry/VELMO_fr_exchng.h"
#include "widgets/entry_fields.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
// Asked once both legs are stored. OK goes on to recompute the balances, Cancel leaves CASHBLNC as
// NULL.
const char *const kRegisteredQuestion = "為替取引を登録しました。\nこれにより、取引データの残高が変更になると思われます。\n"
                                        "残高を更新しますか？";

class ExchangeDialog : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        sql(QStringLiteral("INSERT INTO SCRTYCO VALUES ('A','A証券','1')"));
        // A third currency is needed to try a pair without yen, code 1.
        sql(QStringLiteral("INSERT INTO CRNCY VALUES ('3','ユーロ','€','3')"));
        dialog = std::make_unique<Tf_exchng>();
        showActive(*dialog);
        fr = dialog->frame();
    }
    void TearDown() override
    {
        // The dialog goes first, while what the base fixture set up still exists.
        dialog.reset();
        ProgramFolderTest::TearDown();
    }
    template <class T>
    T *f(const char *name)
    {
        return field<T>(fr, name);
    }
    // Fills the six inputs and the charges, leaving each field as the user would.
    void fill(const char *from, const char *to)
    {
        // Each field gets the focus before its text, so the leave handling of the previous field
        // runs on a finished value. The last move, to the memo, does the same for the tax on the
        // charge.
        f<QWidget>("cb_scrtycocd")->setFocus();
        f<MasterCombo>("cb_scrtycocd")->setText(QStringLiteral("A"));
        f<QWidget>("e_trddt")->setFocus();
        f<QLineEdit>("e_trddt")->setText(QStringLiteral("20240105"));
        f<QWidget>("cb_fcrncycd")->setFocus();
        f<MasterCombo>("cb_fcrncycd")->setText(QString::fromLatin1(from));
        f<QWidget>("cb_tcrncycd")->setFocus();
        f<MasterCombo>("cb_tcrncycd")->setText(QString::fromLatin1(to));
        typeNumber("ne_exchngrate", "100");
        typeNumber("ne_unitp", "1000");
        typeNumber("ne_chrg", "500");
        typeNumber("ne_chrgt", "25");
        f<QWidget>("e_memo")->setFocus();
    }
    // Sends real key presses. The field is cleared first, since the digits would otherwise join
    // what it already shows.
    void typeNumber(const char *name, const char *text)
    {
        auto *ne = f<TNumericEdit>(name);
        ne->setFocus();
        ne->clear();
        QTest::keyClicks(ne, QString::fromLatin1(text));
    }
    void pressRegister() { QTest::mouseClick(field<QPushButton>(dialog.get(), "bbtn_ok"), Qt::LeftButton); }
    // Neither the fixture nor the tests insert trades directly, so the total count of TRD is the
    // number of legs registered.
    QString legs() { return scalar(QStringLiteral("SELECT COUNT(*) FROM TRD")); }

    std::unique_ptr<Tf_exchng> dialog;
    Tfr_exchng *fr = nullptr;
};
} // namespace

TEST_F(ExchangeDialog, ShowsTheYenAmountsAndRegistersBothLegs)
{
    fill("1", "2");
    // The settlement date was not typed; it was filled from the trade date.
    EXPECT_EQ(f<QLineEdit>("e_dlvrydt")->text(), QStringLiteral("20240105"));
    // 1000 units at a rate of 100 make 100,000 yen, and the charges are 500 + 25 = 525. Yen is
    // paid out here, so the charges are added: 100,525.
    EXPECT_EQ(f<TNumericEdit>("ne_cntrctsum")->GetText(), QStringLiteral("100,000"));
    EXPECT_EQ(f<TNumericEdit>("ne_chrgttl")->GetText(), QStringLiteral("525"));
    EXPECT_EQ(f<TNumericEdit>("ne_dlvrysum")->GetText(), QStringLiteral("100,525"));
    msg->answerCancel(); // no recalculation
    pressRegister();
    EXPECT_EQ(msg->texts(), QStringList{QString::fromUtf8(kRegisteredQuestion)});
    // The yen leg given away is kind 41 and carries the charges; the foreign leg received is kind
    // 31 and holds the bare 1000 units.
    EXPECT_EQ(rows(QStringLiteral("SELECT CRNCYCD,TRDCNT,TRDKINDCD,DLVRYSUM,CASHBLNC FROM TRD ORDER BY CRNCYCD")),
              (QStringList{QStringLiteral("1|9999|41|100525|~"), QStringLiteral("2|9999|31|1000|~")}));
    EXPECT_FALSE(dialog->isVisible());
    // The dialog is only hidden, not destroyed, so its fields can still be read, and they have
    // been emptied.
    EXPECT_EQ(f<MasterCombo>("cb_scrtycocd")->currentText(), QString());
}

TEST_F(ExchangeDialog, RegisteringCanRecomputeTheBalances)
{
    fill("2", "1");
    // Yen is received this time, so the charges are taken off: 100,000 - 525 = 99,475.
    EXPECT_EQ(f<TNumericEdit>("ne_dlvrysum")->GetText(), QStringLiteral("99,475"));
    pressRegister(); // OK to the question
    ASSERT_EQ(msg->count(), 2);
    // Both balances start from nothing: 0 + 99475 for yen and 0 - 1000 for the foreign currency.
    EXPECT_EQ(rows(QStringLiteral("SELECT CRNCYCD,TRDKINDCD,CASHBLNC FROM TRD ORDER BY CRNCYCD")),
              (QStringList{QStringLiteral("1|31|99475"), QStringLiteral("2|41|-1000")}));
}

TEST_F(ExchangeDialog, RefusedPairsWriteNothingAndKeepTheEntry)
{
    struct Case {
        const char *from, *to, *message;
    } cases[] = {
        {"1", "1", "同じ通貨での為替取引はできません。"},
        {"2", "3", "外貨⇔外貨での為替取引はできません。"},
    };
    for (const Case &c : cases) {
        msg->clear();
        fill(c.from, c.to);
        pressRegister();
        EXPECT_EQ(msg->texts(), QStringList{QString::fromUtf8(c.message)}) << c.from << c.to;
        EXPECT_EQ(legs(), QStringLiteral("0"));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(f<TNumericEdit>("ne_unitp")->GetText(), QStringLiteral("1,000.00"));
    }
}

TEST_F(ExchangeDialog, AFailedLegShowsNoSuccessAndKeepsTheDialogOpen)
{
    // Makes the insert of the received leg fail while the paid leg could be stored. A count of 0
    // afterwards shows that the two are kept or dropped together, whichever is written first.
    sql(QStringLiteral("CREATE TRIGGER no_received BEFORE INSERT ON TRD WHEN NEW.TRDKINDCD='31' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    fill("1", "2");
    pressRegister();
    // Has to stop the test here if no message came, since the next line reads the last one.
    ASSERT_EQ(msg->count(), 1);
    EXPECT_TRUE(msg->last().startsWith(QStringLiteral("SQL実行でエラーが発生しました。")));
    EXPECT_EQ(legs(), QStringLiteral("0"));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ExchangeDialog, EnterWalksTheFieldsAndNeverRegisters)
{
    fill("1", "2");
    for (const char *name : {"e_memo", "e_dlvrydt", "ne_cntrctsum", "ne_chrgttl", "ne_dlvrysum"}) {
        f<QWidget>(name)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // Enter on the last field stays there instead of going on to the register button.
    EXPECT_EQ(QApplication::focusWidget(), f<QWidget>("ne_dlvrysum"));
    EXPECT_EQ(msg->count(), 0);
    EXPECT_EQ(legs(), QStringLiteral("0"));
    EXPECT_TRUE(dialog->isVisible());
    // An empty required field holds the Enter.
    f<QWidget>("ne_unitp")->setFocus();
    f<TNumericEdit>("ne_unitp")->clear();
    // This is the Enter key of the keypad; the loop above used Return.
    QTest::keyClick(f<QWidget>("ne_unitp"), Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), f<QWidget>("ne_unitp"));
}

TEST_F(ExchangeDialog, IncompleteEntryIsDiscardedOrKeptForEditing)
{
    f<QWidget>("cb_scrtycocd")->setFocus(); // filled with the first company on entering
    EXPECT_EQ(f<MasterCombo>("cb_scrtycocd")->currentText(), QStringLiteral("A:A証券"));
    msg->answerCancel();
    pressRegister();
    EXPECT_TRUE(dialog->isVisible());
    // Cancel keeps the entry and puts the focus on the trade date, which is still empty.
    EXPECT_EQ(QApplication::focusWidget(), f<QWidget>("e_trddt"));
    msg->answerOk();
    pressRegister();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(msg->count(), 2);
    EXPECT_EQ(legs(), QStringLiteral("0"));
}
