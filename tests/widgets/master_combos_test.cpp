/*
 * Tests the functions that fill combos from the master tables, complete a typed code to code:name,
 * and register and look up brands. All of them run on the query object of the fixture's database,
 * and the tests then compare the widget, the return value or the table rows. The currency rows put
 * in by SetUp are chosen so that sorting by number, by code or by insertion would each give
 * another list.
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "core/masters.h"
#include "widgets/master_combos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>

namespace {
QStringList items(const QComboBox &combo)
{
    QStringList out;
    for (int i = 0; i < combo.count(); ++i)
        out << combo.itemText(i);
    return out;
}
} // namespace

class Masters : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // Both tables are emptied so that the lists hold just the rows below; SCRTYCO stays empty
        // and serves as the table without rows.
        sql(QStringLiteral("DELETE FROM SCRTYCO"));
        sql(QStringLiteral("DELETE FROM CRNCY"));
        // SORTORD NULL sorts first; equal SORTORD falls back to the code; text order ("10" < "9").
        sql(QStringLiteral("INSERT INTO CRNCY VALUES ('9', 'ユーロ', NULL, '10')"));
        sql(QStringLiteral("INSERT INTO CRNCY VALUES ('001', '米ドル', NULL, '2')"));
        sql(QStringLiteral("INSERT INTO CRNCY VALUES ('1', '円', NULL, '10')"));
        // The missing name shows in the list as 5: with nothing after the colon, and makes
        // completion of this code fail.
        sql(QStringLiteral("INSERT INTO CRNCY VALUES ('5', NULL, NULL, '3')"));
        sql(QStringLiteral("INSERT INTO CRNCY VALUES ('7', '豪ドル', NULL, NULL)"));
    }
};

TEST_F(Masters, ListOrderAndFirstItem)
{
    QComboBox combo;
    combo.setEditable(true);
    fillCombo(dm->qry_main, QStringLiteral("CRNCY"), &combo);
    // Sort keys in this order: NULL for 7, then "10" for both 1 and 9, "2" for 001 and "3" for 5.
    EXPECT_EQ(items(combo), QStringList({QStringLiteral("7:豪ドル"), QStringLiteral("1:円"), QStringLiteral("9:ユーロ"),
                                         QStringLiteral("001:米ドル"), QStringLiteral("5:")}));

    setComboFirst(dm->qry_main, QStringLiteral("CRNCY"), &combo);
    EXPECT_EQ(combo.currentText(), QStringLiteral("7:豪ドル"));

    // An empty master table: empty list, empty text.
    combo.setEditText(QStringLiteral("x"));
    // The x typed before shows that the call really clears the text instead of leaving it alone.
    setComboFirst(dm->qry_main, QStringLiteral("SCRTYCO"), &combo);
    EXPECT_EQ(combo.currentText(), QString());
    fillCombo(dm->qry_main, QStringLiteral("SCRTYCO"), &combo);
    EXPECT_EQ(combo.count(), 0);
}

TEST_F(Masters, RefillKeepsTheShownTextWithoutSignals)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.setInsertPolicy(QComboBox::NoInsert);
    // 00 is no code in the table, so the text can survive only by being kept, not by an item being
    // selected again.
    combo.setEditText(QStringLiteral("00"));
    // The spies come after setEditText(), so that they count only what the refills send. Clearing
    // and adding items moves the current index of a QComboBox by itself, and with it the text.
    QSignalSpy edited(&combo, &QComboBox::editTextChanged);
    QSignalSpy index(&combo, &QComboBox::currentIndexChanged);

    fillCombo(dm->qry_main, QStringLiteral("CRNCY"), &combo);
    EXPECT_EQ(combo.currentText(), QStringLiteral("00"));
    fillBrandCombo(dm->qry_main, QString(), &combo);
    EXPECT_EQ(combo.currentText(), QStringLiteral("00"));
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(index.count(), 0);
    // Painting switched off during a refill has to be on again afterwards, or the combo would no
    // longer redraw.
    EXPECT_TRUE(combo.updatesEnabled());
}

TEST_F(Masters, CompleteComboText)
{
    struct Case {
        const char *typed;
        bool ok;
        const char *after;
    };
    // Codes compare as text, so 01 finds neither 1 nor 001. An empty field passes, since there is
    // nothing to look up. The last case has to be taken as one unknown code and not as SQL, which
    // the row count after the loop confirms.
    const Case cases[] = {
        {"001", true, "001:米ドル"},
        {"001:古い名前", true, "001:米ドル"}, // a full item is rewritten from the table
        {"1", true, "1:円"},
        {"01", false, "01"},                 // unknown code stays as typed
        {"5", false, "5"},                   // a NULL name counts as unknown
        {"", true, ""},
        {"'; DELETE FROM CRNCY; --", false, "'; DELETE FROM CRNCY; --"},
    };
    QComboBox combo;
    combo.setEditable(true);
    QLineEdit edit;
    for (const Case &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        combo.setEditText(typed);
        EXPECT_EQ(completeComboText(dm->qry_main, QStringLiteral("CRNCY"), &combo), c.ok) << c.typed;
        EXPECT_EQ(combo.currentText(), QString::fromUtf8(c.after)) << c.typed;
        edit.setText(typed);
        // The overload for a line edit follows the same table of cases as the one for a combo.
        EXPECT_EQ(completeComboText(dm->qry_main, QStringLiteral("CRNCY"), &edit), c.ok) << c.typed;
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.after)) << c.typed;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CRNCY")), QStringLiteral("5"));
    // A failed completion tells its caller by the return value alone; any message is up to the
    // caller.
    EXPECT_EQ(msg->count(), 0);
}

TEST_F(Masters, BrandsListedAndRegistered)
{
    auto &q = dm->qry_main;
    EXPECT_EQ(upsertBrand(q, QStringLiteral("2"), QStringLiteral("IBM"), QStringLiteral("アイビーエム")), 0);
    EXPECT_EQ(upsertBrand(q, QStringLiteral("1"), QStringLiteral("7203"), QStringLiteral("トヨタ")), 0);
    // Currency and code form the key together, so 7203 under currency 2 is a second row and leaves
    // トヨタ under currency 1 as it is.
    EXPECT_EQ(upsertBrand(q, QStringLiteral("2"), QStringLiteral("7203"), QStringLiteral("同じ番号")), 0);
    // The sort key is set by hand so that the next upsert can show that it replaces the name only:
    // the row ends as 2|IBM|IBM Corp.|1.
    sql(QStringLiteral("UPDATE BRAND SET SORTORD='1' WHERE BRANDCD='IBM'"));
    EXPECT_EQ(upsertBrand(q, QStringLiteral("2"), QStringLiteral("IBM"), QStringLiteral("IBM Corp.")), 0);
    // An empty part changes nothing.
    EXPECT_EQ(upsertBrand(q, QStringLiteral("2"), QStringLiteral("IBM"), QString()), 0);
    // The missing currency also returns 0, so 0 does not tell that a row was written.
    EXPECT_EQ(upsertBrand(q, QString(), QStringLiteral("X"), QStringLiteral("x")), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM BRAND ORDER BY CRNCYCD,BRANDCD")),
              QStringList({QStringLiteral("1|7203|トヨタ|~"), QStringLiteral("2|7203|同じ番号|~"),
                           QStringLiteral("2|IBM|IBM Corp.|1")}));

    QComboBox combo;
    combo.setEditable(true);
    // An empty currency lists the brands of all currencies. IBM comes last because its sort key is
    // 1 while the others have NULL.
    fillBrandCombo(q, QString(), &combo);
    EXPECT_EQ(items(combo), QStringList({QStringLiteral("7203:トヨタ"), QStringLiteral("7203:同じ番号"),
                                         QStringLiteral("IBM:IBM Corp.")}));
    fillBrandCombo(q, QStringLiteral("1"), &combo);
    EXPECT_EQ(items(combo), QStringList({QStringLiteral("7203:トヨタ")}));

    EXPECT_EQ(lookupBrandName(q, QStringLiteral("2"), QStringLiteral("7203")), QStringLiteral("同じ番号"));
    // Here an empty currency matches nothing, unlike in fillBrandCombo(), where it means all.
    EXPECT_EQ(lookupBrandName(q, QString(), QStringLiteral("7203")), QString());
    EXPECT_EQ(lookupValue(q, QStringLiteral("CRNCY"), QStringLiteral("CRNCYCD"), QString(), QStringLiteral("CRNCYNM")),
              QString());
    // No currency is passed to the completion; IBM exists under one currency only, so the name it
    // finds is not in doubt.
    combo.setEditText(QStringLiteral("IBM"));
    EXPECT_TRUE(completeComboText(q, QStringLiteral("BRAND"), &combo));
    EXPECT_EQ(combo.currentText(), QStringLiteral("IBM:IBM Corp."));
}
