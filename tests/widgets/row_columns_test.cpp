/*
 * Runs one frame with a column of each kind through the whole life of a record: load it from a
 * query, read back the key and the SQL literals, change two fields, then empty the frame. The
 * records come from plain SELECT lists, so the expected texts stand beside the stored values they
 * derive from. The point throughout is the difference between what a field shows and what it
 * writes.
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "core/number_text.h"
#include "core/query.h"
#include "core/sql.h"
#include "widgets/entry_fields.h"
#include "widgets/numeric_edit.h"
#include "widgets/row_frame.h"

#include <QCheckBox>
#include <QLineEdit>

// The column list of a row frame: what the base loads, shows as the key,
// writes and empties for each kind of field.
namespace {
class ColumnsFrame : public RowFrame {
public:
    ColumnsFrame()
    {
        e_context = new QLineEdit(this);
        e_date = new DateEdit(this);
        cb_code = new MasterCombo(this);
        cb_code->setTable(QStringLiteral("CRNCY"));
        cb_bare = new MasterCombo(this);
        e_text = new QLineEdit(this);
        ne_amount = new TNumericEdit(this);
        ne_amount->SetComma(true);
        ne_amount->SetDecimalPlace(2);
        // Has no decimal places set, so a stored 0.125 shows as 0, and the test expects 0.125 to
        // be written all the same.
        ne_typed = new TNumericEdit(this);
        ne_typed->SetComma(true);
        chk_flag = new QCheckBox(this);
        // Applies to the stored value on its way into the field: 'ab' shows as AB and is then
        // written back as 'AB'.
        auto upper = [](const QString &stored) { return stored.toUpper(); };
        // The order matters to the test. rowValues() leaves out context, key and insert-only
        // columns, so BARE is at index 0, TXT 1, AMT 2, TYPED 3 and FLAG 4. ZERO and STATE have no
        // widget and carry a fixed text instead.
        setColumns({
            {"CTX", e_context, Kind::Hidden, Context},
            {"DT", e_date, Kind::Date, Key},
            {"CD", cb_code, Kind::Code, Key},
            {"ZERO", Kind::Amount, Key, QStringLiteral("0")},
            {"BARE", cb_bare, Kind::BareCode, Plain, upper},
            {"TXT", e_text, Kind::Text},
            {"AMT", ne_amount, Kind::Amount},
            {"TYPED", ne_typed, Kind::TypedAmount},
            {"FLAG", chk_flag, Kind::Flag},
            {"STATE", Kind::Text, InsertOnly, QStringLiteral("00")},
        });
    }
    // The test moves no focus and commits no row, so fixed answers are enough here.
    bool isTouched() const override { return false; }
    bool hasRequired() const override { return false; }
    QWidget *firstField() const override { return e_date; }
    QWidget *lastField() const override { return chk_flag; }
    QWidget *enterTarget(QWidget *) const override { return nullptr; }
    void clear() { clearFrame(); }

    QLineEdit *e_context;
    DateEdit *e_date;
    MasterCombo *cb_code;
    MasterCombo *cb_bare;
    QLineEdit *e_text;
    TNumericEdit *ne_amount;
    TNumericEdit *ne_typed;
    QCheckBox *chk_flag;
};

// Joins the pairs as NAME=literal with commas, so that one string comparison covers names, values
// and order.
QString literals(const QVector<RowFrame::ColumnValue> &values)
{
    QStringList out;
    for (const auto &v : values)
        out << v.first + QLatin1Char('=') + v.second;
    return out.join(QLatin1Char(','));
}
} // namespace

class RowColumns : public ProgramFolderTest {};

TEST_F(RowColumns, LoadShowsKeyWritesAndEmptiesEachKind)
{
    struct Case {
        // The aliases must match the names given to setColumns, since they are how a value finds
        // its column.
        const char *record; // the columns as a SELECT list
        QStringList shownKey;
        QString code, bare, amount, typed;
        bool flag;
        QString values, insertOnly;
    } cases[] = {
        {"'C1' CTX,'20240105' DT,'2' CD,'ab' BARE,'it''s' TXT,1234.5 AMT,0.125 TYPED,'1' FLAG",
         {"C1", "20240105", "2", "0"},
         "2:米ドル", "AB", "1,234.50", "0", true,
         "BARE='AB',TXT='it''s',AMT=1234.50,TYPED=0.125,FLAG='1'", "STATE='00'"},
        // NULLs: empty fields, written as NULL; but an empty typed amount writes 0.
        {"NULL CTX,NULL DT,NULL CD,NULL BARE,NULL TXT,NULL AMT,NULL TYPED,NULL FLAG",
         {"", "", "", "0"},
         "", "", "", "", false,
         "BARE=NULL,TXT=NULL,AMT=NULL,TYPED=0,FLAG=NULL", "STATE='00'"},
        // An unknown code stays as stored; an amount is written as shown.
        {"'C' CTX,'20240105' DT,'9' CD,'x' BARE,'t' TXT,-3 AMT,7 TYPED,'0' FLAG",
         {"C", "20240105", "9", "0"},
         "9", "X", "-3.00", "7", false,
         "BARE='X',TXT='t',AMT=-3.00,TYPED=7,FLAG='0'", "STATE='00'"},
        // An amount with more decimals than shown keeps them until it is changed.
        {"'C' CTX,'20240105' DT,'2' CD,'ab' BARE,'t' TXT,1234.567 AMT,NULL TYPED,'1' FLAG",
         {"C", "20240105", "2", "0"},
         "2:米ドル", "AB", "1,234.57", "", true,
         "BARE='AB',TXT='t',AMT=1234.567,TYPED=0,FLAG='1'", "STATE='00'"},
    };
    for (const Case &c : cases) {
        // A new frame for each record, so no value or changed state is carried over from the one
        // before.
        ColumnsFrame f;
        Query q;
        ASSERT_TRUE(openSql(q, QStringLiteral("SELECT ") + QString::fromUtf8(c.record)));
        f.loadRecord(q);
        EXPECT_EQ(f.shownKey(), c.shownKey) << c.record;
        EXPECT_EQ(f.cb_code->currentText(), c.code) << c.record;
        EXPECT_EQ(f.cb_bare->currentText(), c.bare) << c.record;
        EXPECT_EQ(f.ne_amount->GetText(), c.amount) << c.record;
        EXPECT_EQ(f.ne_typed->GetText(), c.typed) << c.record;
        EXPECT_EQ(f.chk_flag->isChecked(), c.flag) << c.record;
        EXPECT_EQ(literals(f.rowValues()), c.values) << c.record;
        EXPECT_EQ(literals(f.insertOnlyValues()), c.insertOnly) << c.record;
        // Skips the record with a NULL amount. For 1234.567 the new value is 1234.568: the field
        // still shows 1,234.57, but the literal now follows that text and no longer the stored
        // decimals.
        if (f.ne_amount->Value() != 0) {
            f.ne_amount->SetText(numText(f.ne_amount->Value() + 0.001)); // changed: written as shown
            EXPECT_EQ(f.rowValues().value(2).second, sqlNumText(f.ne_amount->GetText())) << c.record;
        }
        // A flag as loaded writes what it was loaded from; changed, what it shows.
        f.chk_flag->setChecked(!c.flag);
        EXPECT_EQ(f.rowValues().value(4).second, sqlBool(!c.flag)) << c.record;

        // Emptying keeps the context and the fixed key.
        f.clear();
        EXPECT_EQ(f.shownKey(), (QStringList{c.shownKey.value(0), "", "", "0"})) << c.record;
        // The same for all records, whatever was loaded or changed before. An emptied flag writes
        // '0', unlike one loaded from NULL, which writes NULL.
        EXPECT_EQ(literals(f.rowValues()), QStringLiteral("BARE=NULL,TXT=NULL,AMT=NULL,TYPED=0,FLAG='0'")) << c.record;
    }
}
