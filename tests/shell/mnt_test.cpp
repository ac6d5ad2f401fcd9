#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "core/mnt_table_model.h"
#include "shell/VELMO_mnt.h"
#include "shell/VELMO_pick.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

// Collects the complaints of the item views while it lives ("edit: index was
// invalid" when a cell editor is asked for on a row that no longer exists).
class ViewWarnings {
public:
    ViewWarnings() : previous_(qInstallMessageHandler(&ViewWarnings::handle)) { current_ = this; }
    ~ViewWarnings()
    {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    QString all() const { return texts_.join(QLatin1Char('\n')); }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        if (current_ && text.startsWith(QLatin1String("edit: ")))
            current_->texts_ << text;
    }
    static inline ViewWarnings *current_ = nullptr;
    QtMessageHandler previous_;
    QStringList texts_;
};

class MntDialogTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // Inserted in reverse, yet the grid lists A証券 first. Row 0 is therefore code 1 and row 1
        // is code 2 in the tests below.
        sql(QStringLiteral("INSERT INTO SCRTYCO VALUES ('2','B証券','2'),('1','A証券','1')"));
        // Two charge rows that differ in currency. With company 1 and kind 1 chosen, a currency
        // filter of 1 or 2 shows exactly one of them.
        sql(QStringLiteral("INSERT INTO TRDCHRG (SCRTYCOCD,CRNCYCD,CHRGKINDCD,CNT,MINTRDP,MAXTRDP,CHRG) VALUES "
                           "('1','1','1',1,0,1000000,1050),('1','2','1',1,0,5000,10)"));
        // The pick window is built first and published through f_pick, so that it is ready when
        // the maintenance window opens a value list.
        pick = std::make_unique<Tf_pick>();
        f_pick = pick.get();
        dialog = std::make_unique<Tf_mnt>();
        f_mnt = dialog.get();
        dialog->show();
    }
    void TearDown() override
    {
        // Taken down in the reverse order, so the maintenance window goes while the pick window
        // still exists.
        dialog.reset();
        pick.reset();
        f_mnt = nullptr;
        f_pick = nullptr;
        ProgramFolderTest::TearDown();
    }

    MntTableModel *model() { return static_cast<MntTableModel *>(dm->tbl_mnt); }
    // Returns the grid of the current tab, so it has to be asked for again after a tab change and
    // not kept.
    QTableView *grid() { return dialog->boundGrid(); }
    template <class W> W *w(const char *name) { return dialog->findChild<W *>(QLatin1String(name)); }
    // Selects a page the way a click would, so the pending row is posted first and the change can
    // be refused. A test that depends on it checks the current page.
    void showTab(const char *tab)
    {
        auto *tabs = w<QTabWidget>("pc_mnt");
        tabs->setCurrentWidget(w<QWidget>(tab));
    }
    QModelIndex cell(int row, const char *field) { return model()->index(row, model()->fieldIndex(QLatin1String(field))); }
    QString shown(int row, const char *field) { return cell(row, field).data().toString(); }

    // Types into a cell through its editor, then presses Enter there.
    void typeInto(int row, const char *field, const QString &text, bool enter = true)
    {
        const QModelIndex index = cell(row, field);
        grid()->setCurrentIndex(index);
        grid()->edit(index);
        auto *editor = qobject_cast<QLineEdit *>(grid()->indexWidget(index));
        ASSERT_NE(editor, nullptr) << field;
        editor->setText(text);
        if (enter)
            QTest::keyClick(editor, Qt::Key_Return);
    }
    // Replaces a filter combo's text the way typing does.
    void typeFilter(const char *combo, const QString &text)
    {
        QLineEdit *edit = w<QComboBox>(combo)->lineEdit();
        edit->selectAll();
        // Keys are used because they raise the signals of user input, which setText on a line edit
        // does not do in full. With an empty text this Backspace alone clears the filter.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    // Offscreen, only the active window gets the keyboard focus.
    void activate()
    {
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // Keys as the user gives them: to whatever has the focus, the grid or its
    // cell editor.
    void press(Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    void type(const QString &text)
    {
        // The first key opens the cell editor, which takes the others.
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    // Each text typed into a cell, then Tab.
    void typeRow(const QStringList &cells)
    {
        for (const QString &text : cells) {
            type(text);
            press(Qt::Key_Tab);
        }
    }
    QString currentKey() { return model()->keyOf(grid()->currentIndex().row()).value(0).toString(); }
    QString currentField() { return model()->record().fieldName(grid()->currentIndex().column()); }
    // The first column of a grid is the last column of its table's key.
    static QString codeField(const char *key) { return QString::fromLatin1(key).section(QLatin1Char(','), -1); }
    QStringList stored(const char *table, const char *key)
    {
        return rows(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QLatin1String(table), QLatin1String(key)));
    }

    // One grid of the window with two stored rows.
    struct GridCase {
        const char *tab;
        const char *table;
        const char *key;         // its key, for ORDER BY
        const char *rows;        // the two rows, as VALUES
        int comboEnters;         // Enter in the filter row until the grid has the focus
        QStringList typed;       // a new row, one text per column of the grid
        const char *typedRow;    // that row as stored
        const char *next;        // a code that sorts after the new row's
        const char *nextRow;     // a row of that code only, as stored
        const char *taken;       // the code of the second row
    };
    static std::vector<GridCase> gridCases()
    {
        return {
            {"ts_scrtyco", "SCRTYCO", "SCRTYCOCD", "('1','A','1'),('2','B','2')", 0, {"9", "Nine", "9"},
             "9|Nine|9", "X", "X|~|~", "2"},
            {"ts_crncy", "CRNCY", "CRNCYCD", "('1','Yen','Y','1'),('2','Dollar','D','2')", 0, {"9", "Nine", "N", "9"},
             "9|Nine|N|9", "X", "X|~|~|~", "2"},
            {"ts_trdkind", "TRDKIND", "TRDKINDCD", "('11','Buy','-','11'),('21','Sell','+','21')", 0,
             {"91", "Nine", "0", "9"}, "91|Nine|0|9", "X1", "X1|~|~|~", "21"},
            {"ts_trdcharge", "TRDCHRG", "SCRTYCOCD,CRNCYCD,CHRGKINDCD,CNT",
             "('1','1','1',1,0,1000,10,1,'1',0,0,0,'1'),('1','1','1',2,1001,5000,20,2,'1',0,0,0,'1')", 3,
             {"9", "5001", "9000", "0.5", "0.05", "2", "5000", "30", "3", "1"},
             "1|1|1|9|5001|9000|0.5|0.05|2|5000|30|3|1", "12", "1|1|1|12|~|~|~|~|~|~|~|~|~", "2"},
            {"ts_brand", "BRAND", "CRNCYCD,BRANDCD", "('1','1001','A','1'),('1','1002','B','2')", 1,
             {"9999", "Nine", "9"}, "1|9999|Nine|9", "X", "1|X|~|~", "1002"},
        };
    }
    // Runs a check in every grid of the window, each with its two rows, and
    // closes the window after it.
    template <class Check> void inEveryGrid(Check check)
    {
        for (const GridCase &c : gridCases()) {
            SCOPED_TRACE(c.tab);
            openGrid(c);
            msg->clear();
            ViewWarnings warnings;
            check(c, stored(c.table, c.key));
            EXPECT_EQ(warnings.all(), QString());
            dialog->reject();
            restore(c);
            dialog->show();
        }
    }
    // The case's two rows as the table's only rows; the filter rows of the
    // later grids start from them.
    void restore(const GridCase &c)
    {
        sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.table)));
        sql(QStringLiteral("INSERT INTO %1 VALUES %2").arg(QLatin1String(c.table), QLatin1String(c.rows)));
    }
    // Shows the case's grid with its two rows, the focus in it on the first row.
    void openGrid(const GridCase &c)
    {
        restore(c);
        showTab(std::string(c.tab) == "ts_scrtyco" ? "ts_crncy" : "ts_scrtyco");
        showTab(c.tab);
        activate();
        press(Qt::Key_Return, c.comboEnters);
        ASSERT_EQ(QApplication::focusWidget(), grid()) << c.tab;
        ASSERT_EQ(grid()->currentIndex().row(), 0) << c.tab;
    }

    std::unique_ptr<Tf_pick> pick;
    std::unique_ptr<Tf_mnt> dialog;
};

TEST_F(MntDialogTest, NewBracketRowGetsTheFilterCodesAndEnterAppendsARow)
{
    showTab("ts_trdcharge");
    EXPECT_EQ(w<QComboBox>("cb_scrtycocd")->currentText(), QStringLiteral("1:A証券"));
    EXPECT_EQ(w<QComboBox>("cb_crncycd")->currentText(), QStringLiteral("1:円"));
    EXPECT_EQ(w<QComboBox>("cb_chrgkindcd")->currentText(), QStringLiteral("1:注文金額単位"));
    ASSERT_EQ(model()->rowCount(), 1);
    EXPECT_EQ(shown(0, "CHRG"), QStringLiteral("1050"));
    EXPECT_TRUE(grid()->isColumnHidden(model()->fieldIndex(QStringLiteral("SCRTYCOCD"))));

    // Its lists read whole in a narrow field.
    auto *kinds = w<QComboBox>("cb_chrgkindcd");
    kinds->setFixedWidth(40);
    kinds->showPopup();
    EXPECT_GE(kinds->view()->viewport()->width(), kinds->view()->fontMetrics().horizontalAdvance(QStringLiteral("2:１日金額単位")));
    kinds->hidePopup();

    typeFilter("cb_crncycd", QStringLiteral("2"));
    ASSERT_EQ(model()->rowCount(), 1);
    EXPECT_EQ(shown(0, "CHRG"), QStringLiteral("10"));

    // Enter on the last cell of the last row appends an empty row.
    grid()->setCurrentIndex(cell(0, "BUNITCD"));
    QTest::keyClick(grid(), Qt::Key_Return);
    ASSERT_EQ(model()->rowCount(), 2);
    EXPECT_EQ(grid()->currentIndex(), cell(1, "CNT"));

    typeInto(1, "CNT", QStringLiteral("2"));
    EXPECT_EQ(grid()->currentIndex(), cell(1, "MINTRDP")) << "Enter moves to the next column";
    typeInto(1, "MINTRDP", QStringLiteral("5000.5"));
    typeInto(1, "BUNITCD", QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM TRDCHRG WHERE CNT=2")),
              QStringList{QStringLiteral("1|2|1|2|5000.5|~|~|~|~|~|~|~|1")});
    ASSERT_EQ(model()->rowCount(), 3);
    EXPECT_EQ(grid()->currentIndex(), cell(2, "CNT"));

    // The appended row left empty is dropped on closing.
    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TRDCHRG")), QStringLiteral("3"));
}

TEST_F(MntDialogTest, KeyboardStartsARowInAnEmptyGridAndDownOnTheLastRowAppends)
{
    showTab("ts_brand");
    ASSERT_EQ(model()->rowCount(), 0);
    // Down in the empty grid starts a row; on that untouched row it adds no second one.
    QTest::keyClick(grid(), Qt::Key_Down);
    ASSERT_EQ(model()->rowCount(), 1);
    EXPECT_EQ(grid()->currentIndex(), cell(0, "BRANDCD"));
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(model()->rowCount(), 1);
    dialog->navigatorClick(MntNavigator::Cancel);
    ASSERT_EQ(model()->rowCount(), 0);

    QTest::keyClick(grid(), Qt::Key_Insert);
    ASSERT_EQ(model()->rowCount(), 1);
    EXPECT_EQ(grid()->currentIndex(), cell(0, "BRANDCD"));
    typeInto(0, "BRANDCD", QStringLiteral("7203"));
    typeInto(0, "BRANDNM", QStringLiteral("トヨタ"));
    // Down on the last row posts it and appends the next.
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM BRAND")), QStringList{QStringLiteral("1|7203|トヨタ|~")});
    ASSERT_EQ(model()->rowCount(), 2);
    EXPECT_EQ(grid()->currentIndex().row(), 1);
    // An ordinary move up and down stays a move.
    QTest::keyClick(grid(), Qt::Key_Up);
    EXPECT_EQ(model()->rowCount(), 1) << "the empty row is dropped when left";
    EXPECT_EQ(msg->count(), 0) << msg->last().toStdString();
}

TEST_F(MntDialogTest, EditPendingWhenTheFilterChangesKeepsTheKeysOfItsOwnFilter)
{
    struct Case {
        const char *tab;
        const char *combo;
        const char *typed;
        const char *field;
        const char *stored; // the edited row, read back by its own keys
    };
    const Case cases[] = {
        {"ts_trdcharge", "cb_chrgkindcd", "2", "CHRG",
         "SELECT CHRG FROM TRDCHRG WHERE SCRTYCOCD='1' AND CRNCYCD='1' AND CHRGKINDCD='1' AND CNT=1"},
        {"ts_trdcharge", "cb_scrtycocd", "2", "CHRG",
         "SELECT CHRG FROM TRDCHRG WHERE SCRTYCOCD='1' AND CRNCYCD='1' AND CHRGKINDCD='1' AND CNT=1"},
        {"ts_brand", "cb_brand_crncycd", "2", "BRANDNM", "SELECT BRANDNM FROM BRAND WHERE CRNCYCD='1' AND BRANDCD='7203'"},
    };
    sql(QStringLiteral("INSERT INTO BRAND VALUES ('1','7203','トヨタ','1')"));
    for (const Case &c : cases) {
        // Leaving for another tab and coming back puts the filters on their first entries again.
        // The second case relies on it, because the first left the kind filter at 2 and the row to
        // edit has kind 1.
        showTab("ts_scrtyco");
        showTab(c.tab);
        // Leaves the editor open, so the filter change has to commit the text itself and store it
        // under the old keys.
        typeInto(0, c.field, QStringLiteral("777"), false);
        typeFilter(c.combo, QString::fromLatin1(c.typed));
        EXPECT_EQ(msg->count(), 0) << c.combo << ": " << msg->last().toStdString();
        EXPECT_EQ(scalar(QString::fromLatin1(c.stored)), QStringLiteral("777")) << c.combo;
        // The first two cases read the same row. Without this reset the 777 of the first would let
        // the second pass unearned.
        sql(QStringLiteral("UPDATE TRDCHRG SET CHRG=1050 WHERE CRNCYCD='1'"));
    }
}

TEST_F(MntDialogTest, NewBrandRowGetsTheCurrencyAndAnEmptyCodeFiltersNull)
{
    sql(QStringLiteral("INSERT INTO BRAND VALUES (NULL,'9999','無通貨','1'),('2','IBM','IBM','1')"));
    showTab("ts_brand");
    EXPECT_EQ(w<QComboBox>("cb_brand_crncycd")->currentText(), QStringLiteral("1:円"));
    // One brand row has no currency and the other has currency 2, so the filter on currency 1
    // finds nothing.
    EXPECT_EQ(model()->rowCount(), 0);
    dialog->navigatorClick(MntNavigator::Insert);
    typeInto(0, "BRANDCD", QStringLiteral("7203"));
    typeInto(0, "BRANDNM", QStringLiteral("トヨタ自動車"));
    dialog->navigatorClick(MntNavigator::Post);
    // The currency 1 in front comes from the filter; the last column was not entered and is NULL.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM BRAND WHERE BRANDCD='7203'")),
              QStringList{QStringLiteral("1|7203|トヨタ自動車|~")});

    // An empty filter has to look for NULL. A comparison with an empty string would not find the
    // row without a currency.
    typeFilter("cb_brand_crncycd", QString());
    ASSERT_EQ(model()->rowCount(), 1);
    EXPECT_EQ(shown(0, "BRANDCD"), QStringLiteral("9999"));
}

TEST_F(MntDialogTest, CellEntryWidthsCountCp932Bytes)
{
    showTab("ts_brand");
    dialog->navigatorClick(MntNavigator::Insert);
    const QModelIndex index = cell(0, "BRANDCD");
    grid()->setCurrentIndex(index);
    grid()->edit(index);
    auto *editor = qobject_cast<QLineEdit *>(grid()->indexWidget(index));
    ASSERT_NE(editor, nullptr);
    for (const QChar c : QStringLiteral("ＡＢＣＤＥＦ")) {
        // Each event carries its character as text, since a full-width letter has no key code of
        // its own.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor, &key);
    }
    // The limit is ten bytes. A full-width letter takes two, so five fit and the sixth is refused;
    // of the twelve digits below, ten remain.
    EXPECT_EQ(editor->text(), QStringLiteral("ＡＢＣＤＥ"));
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("123456789012"));
    EXPECT_EQ(editor->text(), QStringLiteral("1234567890"));
}

TEST_F(MntDialogTest, ClearedCellsAreStoredAsNull)
{
    // The last case clears the key of company 1, so it looks the row up by name. It must stay
    // last, since the first case still needs that code.
    struct Case {
        const char *tab;
        const char *field;
        const char *check;
    } cases[] = {
        {"ts_scrtyco", "SORTORD", "SELECT typeof(SORTORD) FROM SCRTYCO WHERE SCRTYCOCD='1'"},
        {"ts_crncy", "CRNCYMARK", "SELECT typeof(CRNCYMARK) FROM CRNCY WHERE CRNCYCD='1'"},
        {"ts_trdcharge", "MAXTRDP", "SELECT typeof(MAXTRDP) FROM TRDCHRG WHERE CRNCYCD='1'"},
        {"ts_scrtyco", "SCRTYCOCD", "SELECT typeof(SCRTYCOCD) FROM SCRTYCO WHERE SCRTYCONM='A証券'"},
    };
    for (const Case &c : cases) {
        showTab(c.tab);
        typeInto(0, c.field, QString());
        dialog->navigatorClick(MntNavigator::Post);
        // typeof tells NULL from an empty string, for which it would return "text".
        EXPECT_EQ(scalar(QString::fromUtf8(c.check)), QStringLiteral("null")) << c.field;
        // Moves to a tab outside the list, so that showTab in the next round is a real change and
        // loads the table afresh.
        showTab("ts_brand");
    }
    EXPECT_EQ(msg->count(), 0) << msg->texts().join(QLatin1Char(0x0a)).toStdString();
}

TEST_F(MntDialogTest, DuplicateKeyShowsTheErrorAndKeepsTheRowAsTyped)
{
    const QStringList before = rows(QStringLiteral("SELECT * FROM SCRTYCO ORDER BY SCRTYCOCD"));
    dialog->navigatorClick(MntNavigator::Insert);
    // Code 2 is already taken by B証券, so the database refuses the row when it is posted.
    typeInto(0, "SCRTYCOCD", QStringLiteral("2"));
    typeInto(0, "SCRTYCONM", QStringLiteral("重複"));
    dialog->navigatorClick(MntNavigator::Post);
    ASSERT_EQ(msg->count(), 1);
    EXPECT_TRUE(msg->last().contains(QStringLiteral("UNIQUE"))) << msg->last().toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM SCRTYCO ORDER BY SCRTYCOCD")), before);
    EXPECT_EQ(shown(0, "SCRTYCONM"), QStringLiteral("重複"));

    // Neither the tab nor the window may change while the row is refused.
    showTab("ts_crncy");
    // Still the old page: the change was tried, the row was posted again, refused again, and the
    // page put back.
    EXPECT_EQ(w<QTabWidget>("pc_mnt")->currentWidget()->objectName(), QStringLiteral("ts_scrtyco"));
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible());
    // One message from the first post, one from the tab change and one from the attempt to close.
    EXPECT_EQ(msg->count(), 3);

    // Dropping the refused row moves the cursor; that move must not post it again.
    dialog->navigatorClick(MntNavigator::Cancel);
    EXPECT_EQ(msg->count(), 3) << msg->last().toStdString();
    EXPECT_EQ(model()->rowCount(), 2);

    // The same for a refused row deleted with the navigator: only the question.
    dialog->navigatorClick(MntNavigator::Insert);
    typeInto(0, "SCRTYCOCD", QStringLiteral("1"));
    dialog->navigatorClick(MntNavigator::Post);
    ASSERT_EQ(msg->count(), 4);
    dialog->navigatorClick(MntNavigator::Delete);
    // The fourth message was the second refusal and the fifth is the delete question, which msg
    // answers with OK. Another post on the way would have made six.
    EXPECT_EQ(msg->count(), 5) << msg->last().toStdString();
    EXPECT_EQ(model()->rowCount(), 2);

    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM SCRTYCO ORDER BY SCRTYCOCD")), before);
}

TEST_F(MntDialogTest, PendingEditIsPostedWhenTheTabChanges)
{
    // The editor is still open when the tab changes, so its text has to reach the model before the
    // model turns to the other table.
    typeInto(1, "SCRTYCONM", QStringLiteral("B証券（新）"), false);
    showTab("ts_crncy");
    EXPECT_EQ(scalar(QStringLiteral("SELECT SCRTYCONM FROM SCRTYCO WHERE SCRTYCOCD='2'")), QStringLiteral("B証券（新）"));
    // The shared model now serves the new tab, which means the post above took place before the
    // switch.
    EXPECT_EQ(model()->tableName(), QStringLiteral("CRNCY"));
}

TEST_F(MntDialogTest, ValueListReturnsItsChoiceAndCancelChangesNothing)
{
    showTab("ts_trdkind");
    ASSERT_EQ(shown(0, "CASHFLCTF"), QStringLiteral("-"));
    grid()->setCurrentIndex(cell(0, "CASHFLCTF"));

    // Queues the choice first and then opens the list. editButtonClick blocks while the list is
    // open, so the queued function runs inside it and ends it with a button click.
    auto choose = [this](int row, bool ok) {
        QTimer::singleShot(0, pick.get(), [this, row, ok] {
            auto *list = pick->findChild<QTableWidget *>(QStringLiteral("sg_pick"));
            EXPECT_EQ(pick->st_fldnm()->text(), QStringLiteral("現金増減"));
            EXPECT_EQ(list->rowCount(), 3);
            list->setCurrentCell(row, 0);
            pick->findChild<QPushButton *>(QLatin1String(ok ? "bbtn_ok" : "bbtn_cancel"))->click();
        });
        dialog->editButtonClick(grid());
    };
    choose(1, true);
    EXPECT_EQ(pick->e_retcd()->text(), QStringLiteral("+"));
    EXPECT_EQ(pick->e_retnm()->text(), QStringLiteral("増加"));
    EXPECT_EQ(shown(0, "CASHFLCTF"), QStringLiteral("+"));
    // Selects another row and then cancels. The "+" from the first choice has to stay in the cell.
    choose(2, false);
    EXPECT_EQ(shown(0, "CASHFLCTF"), QStringLiteral("+"));
    // Choosing a value changes only the row being edited; this post brings it into the table.
    dialog->navigatorClick(MntNavigator::Post);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CASHFLCTF FROM TRDKIND WHERE TRDKINDCD='11'")), QStringLiteral("+"));
}

TEST_F(MntDialogTest, TabOutOfANewRowPostsItAndGoesOnFromItInEveryGrid)
{
    inEveryGrid([this](const GridCase &c, const QStringList &before) {
        const int columns = c.typed.size();
        // Insert starts the row above the first one; the last Tab posts it. It
        // sorts last, so Tab goes on to a new row after it, with its editor open.
        press(Qt::Key_Insert);
        typeRow(c.typed);
        EXPECT_EQ(stored(c.table, c.key), before + QStringList{QString::fromUtf8(c.typedRow)});
        ASSERT_EQ(model()->rowCount(), 4);
        EXPECT_EQ(grid()->currentIndex().row(), 3);
        EXPECT_EQ(currentField(), codeField(c.key));
        EXPECT_EQ(QApplication::focusWidget(), grid()->indexWidget(grid()->currentIndex()));

        // What is typed next goes into that row and no other; Enter through it
        // posts it and goes on to a new row after it in the same way.
        type(QString::fromLatin1(c.next));
        press(Qt::Key_Return, columns);
        EXPECT_EQ(grid()->currentIndex().row(), 4);
        EXPECT_EQ(currentField(), codeField(c.key));
        const QStringList withNext = before + QStringList{QString::fromUtf8(c.typedRow), QString::fromUtf8(c.nextRow)};
        EXPECT_EQ(stored(c.table, c.key), withNext);

        // A new row only passed through, twice round its cells, is never stored.
        press(Qt::Key_F2);
        press(Qt::Key_Tab, 2 * columns);
        press(Qt::Key_Return, columns);
        EXPECT_EQ(model()->rowCount(), 5);
        press(Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(stored(c.table, c.key), withNext);
        EXPECT_EQ(msg->count(), 0) << msg->last().toStdString();
    });
}

TEST_F(MntDialogTest, RefusedRowKeepsTheCursorAndTheKeysThatFollowInEveryGrid)
{
    inEveryGrid([this](const GridCase &c, const QStringList &before) {
        const int columns = c.typed.size();
        // The new row takes the second row's code: Tab out of its last cell is
        // refused, and the cursor and the cell editor stay in that cell.
        press(Qt::Key_Insert);
        QStringList typed = c.typed;
        typed[0] = QString::fromLatin1(c.taken);
        typeRow(typed);
        ASSERT_EQ(msg->count(), 1);
        EXPECT_TRUE(msg->last().contains(QStringLiteral("UNIQUE"))) << msg->last().toStdString();
        EXPECT_EQ(stored(c.table, c.key), before);
        EXPECT_EQ(grid()->currentIndex().row(), 0);
        EXPECT_EQ(QApplication::focusWidget(), grid()->indexWidget(grid()->currentIndex()));

        // Back in the code cell, a free code; Tab then posts the row.
        press(Qt::Key_Backtab, columns - 1);
        EXPECT_EQ(grid()->currentIndex().row(), 0);
        EXPECT_EQ(currentField(), codeField(c.key));
        type(c.typed[0]);
        press(Qt::Key_Tab, columns);
        EXPECT_EQ(stored(c.table, c.key), before + QStringList{QString::fromUtf8(c.typedRow)});
        EXPECT_EQ(msg->count(), 1) << msg->last().toStdString();
    });
}

TEST_F(MntDialogTest, PostedRowIsFoundByItsKeyWhereverTheKeyOrderPutsIt)
{
    sql(QStringLiteral("DELETE FROM SCRTYCO"));
    sql(QStringLiteral("INSERT INTO SCRTYCO VALUES ('1','A','1'),('3','C','3')"));
    showTab("ts_crncy");
    showTab("ts_scrtyco");
    activate();
    ViewWarnings warnings;

    // A new row above the first that sorts between the two: Tab goes on from
    // where it stands now, to the row after it, and Shift+Tab comes back.
    press(Qt::Key_Insert);
    typeRow({QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("2")});
    EXPECT_EQ(currentKey(), QStringLiteral("3"));
    EXPECT_EQ(currentField(), QStringLiteral("SCRTYCOCD"));
    press(Qt::Key_Backtab);
    EXPECT_EQ(currentKey(), QStringLiteral("2"));
    EXPECT_EQ(currentField(), QStringLiteral("SORTORD"));

    // Its code changed to one that sorts last, then a click on the row below:
    // the post moves that row up, and the cursor goes with it.
    press(Qt::Key_Backtab, 2);
    type(QStringLiteral("5"));
    ASSERT_EQ(shown(2, "SCRTYCOCD"), QStringLiteral("3"));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(cell(2, "SCRTYCONM")).center());
    EXPECT_EQ(currentKey(), QStringLiteral("3"));
    EXPECT_EQ(currentField(), QStringLiteral("SCRTYCONM"));
    type(QStringLiteral("Z"));
    press(Qt::Key_Return);

    // Up leaves that row for the one above; the navigator's moves go by the
    // rows as they stand, and its delete removes the row the cursor is on.
    press(Qt::Key_Up);
    EXPECT_EQ(currentKey(), QStringLiteral("1"));
    dialog->navigatorClick(MntNavigator::Last);
    EXPECT_EQ(currentKey(), QStringLiteral("5"));
    dialog->navigatorClick(MntNavigator::Prior);
    EXPECT_EQ(currentKey(), QStringLiteral("3"));
    dialog->navigatorClick(MntNavigator::First);
    EXPECT_EQ(currentKey(), QStringLiteral("1"));
    dialog->navigatorClick(MntNavigator::Delete);
    dialog->reject();
    EXPECT_EQ(stored("SCRTYCO", "SCRTYCOCD"), (QStringList{QStringLiteral("3|Z|3"), QStringLiteral("5|B|2")}));
    EXPECT_EQ(warnings.all(), QString());
    EXPECT_EQ(msg->texts(), QStringList{QStringLiteral("レコードを削除しますか？")});
}

TEST_F(MntDialogTest, RefusedTabKeepsTheKeyboardInTheGridInEveryGrid)
{
    inEveryGrid([this](const GridCase &c, const QStringList &before) {
        const int columns = c.typed.size();
        // The second row's code, then Enter: no cell editor is open when Tab
        // leaves the row's last cell, and the post is refused.
        press(Qt::Key_Insert);
        type(QString::fromLatin1(c.taken));
        press(Qt::Key_Return);
        press(Qt::Key_Tab, columns - 1);
        ASSERT_EQ(msg->count(), 1);
        EXPECT_EQ(QApplication::focusWidget(), grid());
        EXPECT_EQ(grid()->currentIndex().row(), 0);

        // The keys that follow still reach the grid: back to the code (the
        // last Shift+Tab on the first cell stays there), a free code, and Enter
        // through the row posts it.
        press(Qt::Key_Backtab, columns);
        EXPECT_EQ(QApplication::focusWidget(), grid());
        EXPECT_EQ(currentField(), codeField(c.key));
        type(QString::fromLatin1(c.next));
        press(Qt::Key_Return, columns);
        EXPECT_EQ(stored(c.table, c.key), before + QStringList{QString::fromUtf8(c.nextRow)});
        EXPECT_EQ(msg->count(), 1) << msg->last().toStdString();
    });
}

TEST_F(MntDialogTest, LeavingTheLastRowStartsANewRowOnlyWhenThePostedRowIsStillLast)
{
    struct Case {
        const char *name;
        std::function<void()> keys;
        const char *key;   // the row the cursor is on afterwards; empty: a new row
        QStringList after; // the stored rows
    };
    const int columns = 3;
    const QStringList moved{QStringLiteral("0|B|2"), QStringLiteral("1|A|1")};
    const Case cases[] = {
        // The last row's code changed so that it sorts first: the cursor goes
        // on from where the post put it, to the row after it.
        {"Enter", [&] { type(QStringLiteral("0")); press(Qt::Key_Return, columns); }, "1", moved},
        {"Tab", [&] { type(QStringLiteral("0")); press(Qt::Key_Tab, columns); }, "1", moved},
        {"Down", [&] { type(QStringLiteral("0")); press(Qt::Key_Down); }, "1", moved},
        // A new row after the last: Down out of its open cell posts what the
        // cell holds and starts the next row.
        {"Down on a new row",
         [&] {
             press(Qt::Key_Down);
             type(QStringLiteral("5"));
             press(Qt::Key_Down);
         },
         "", {QStringLiteral("1|A|1"), QStringLiteral("2|B|2"), QStringLiteral("5|~|~")}},
    };
    const GridCase brokers = gridCases().front();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openGrid(brokers);
        // The code cell of the last row.
        press(Qt::Key_End, 1, Qt::ControlModifier);
        press(Qt::Key_Home);
        ASSERT_EQ(currentKey(), QStringLiteral("2"));
        c.keys();
        EXPECT_EQ(currentKey(), QString::fromLatin1(c.key));
        EXPECT_EQ(currentField(), QStringLiteral("SCRTYCOCD"));
        EXPECT_EQ(model()->rowCount(), c.after.size() + (*c.key ? 0 : 1));
        EXPECT_EQ(stored("SCRTYCO", "SCRTYCOCD"), c.after);
        dialog->reject();
        dialog->show();
    }
    EXPECT_EQ(msg->count(), 0) << msg->last().toStdString();
}

} // namespace
