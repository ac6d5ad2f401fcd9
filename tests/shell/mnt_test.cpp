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

namespace {

class MntDialogTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        sql(QStringLiteral("INSERT INTO SCRTYCO VALUES ('2','B証券','2'),('1','A証券','1')"));
        sql(QStringLiteral("INSERT INTO TRDCHRG (SCRTYCOCD,CRNCYCD,CHRGKINDCD,CNT,MINTRDP,MAXTRDP,CHRG) VALUES "
                           "('1','1','1',1,0,1000000,1050),('1','2','1',1,0,5000,10)"));
        pick = std::make_unique<Tf_pick>();
        f_pick = pick.get();
        dialog = std::make_unique<Tf_mnt>();
        f_mnt = dialog.get();
        dialog->show();
    }
    void TearDown() override
    {
        dialog.reset();
        pick.reset();
        f_mnt = nullptr;
        f_pick = nullptr;
        ProgramFolderTest::TearDown();
    }

    MntTableModel *model() { return static_cast<MntTableModel *>(dm->tbl_mnt); }
    QTableView *grid() { return dialog->boundGrid(); }
    template <class W> W *w(const char *name) { return dialog->findChild<W *>(QLatin1String(name)); }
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
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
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
        showTab("ts_scrtyco");
        showTab(c.tab);
        typeInto(0, c.field, QStringLiteral("777"), false);
        typeFilter(c.combo, QString::fromLatin1(c.typed));
        EXPECT_EQ(msg->count(), 0) << c.combo << ": " << msg->last().toStdString();
        EXPECT_EQ(scalar(QString::fromLatin1(c.stored)), QStringLiteral("777")) << c.combo;
        sql(QStringLiteral("UPDATE TRDCHRG SET CHRG=1050 WHERE CRNCYCD='1'"));
    }
}

TEST_F(MntDialogTest, NewBrandRowGetsTheCurrencyAndAnEmptyCodeFiltersNull)
{
    sql(QStringLiteral("INSERT INTO BRAND VALUES (NULL,'9999','無通貨','1'),('2','IBM','IBM','1')"));
    showTab("ts_brand");
    EXPECT_EQ(w<QComboBox>("cb_brand_crncycd")->currentText(), QStringLiteral("1:円"));
    EXPECT_EQ(model()->rowCount(), 0);
    dialog->navigatorClick(MntNavigator::Insert);
    typeInto(0, "BRANDCD", QStringLiteral("7203"));
    typeInto(0, "BRANDNM", QStringLiteral("トヨタ自動車"));
    dialog->navigatorClick(MntNavigator::Post);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM BRAND WHERE BRANDCD='7203'")),
              QStringList{QStringLiteral("1|7203|トヨタ自動車|~")});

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
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor, &key);
    }
    EXPECT_EQ(editor->text(), QStringLiteral("ＡＢＣＤＥ"));
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("123456789012"));
    EXPECT_EQ(editor->text(), QStringLiteral("1234567890"));
}

TEST_F(MntDialogTest, ClearedCellsAreStoredAsNull)
{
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
        EXPECT_EQ(scalar(QString::fromUtf8(c.check)), QStringLiteral("null")) << c.field;
        showTab("ts_brand");
    }
    EXPECT_EQ(msg->count(), 0) << msg->texts().join(QLatin1Char(0x0a)).toStdString();
}

TEST_F(MntDialogTest, DuplicateKeyShowsTheErrorAndKeepsTheRowAsTyped)
{
    const QStringList before = rows(QStringLiteral("SELECT * FROM SCRTYCO ORDER BY SCRTYCOCD"));
    dialog->navigatorClick(MntNavigator::Insert);
    typeInto(0, "SCRTYCOCD", QStringLiteral("2"));
    typeInto(0, "SCRTYCONM", QStringLiteral("重複"));
    dialog->navigatorClick(MntNavigator::Post);
    ASSERT_EQ(msg->count(), 1);
    EXPECT_TRUE(msg->last().contains(QStringLiteral("UNIQUE"))) << msg->last().toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM SCRTYCO ORDER BY SCRTYCOCD")), before);
    EXPECT_EQ(shown(0, "SCRTYCONM"), QStringLiteral("重複"));

    // Neither the tab nor the window may change while the row is refused.
    showTab("ts_crncy");
    EXPECT_EQ(w<QTabWidget>("pc_mnt")->currentWidget()->objectName(), QStringLiteral("ts_scrtyco"));
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible());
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
    EXPECT_EQ(msg->count(), 5) << msg->last().toStdString();
    EXPECT_EQ(model()->rowCount(), 2);

    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM SCRTYCO ORDER BY SCRTYCOCD")), before);
}

TEST_F(MntDialogTest, PendingEditIsPostedWhenTheTabChanges)
{
    typeInto(1, "SCRTYCONM", QStringLiteral("B証券（新）"), false);
    showTab("ts_crncy");
    EXPECT_EQ(scalar(QStringLiteral("SELECT SCRTYCONM FROM SCRTYCO WHERE SCRTYCOCD='2'")), QStringLiteral("B証券（新）"));
    EXPECT_EQ(model()->tableName(), QStringLiteral("CRNCY"));
}

TEST_F(MntDialogTest, ValueListReturnsItsChoiceAndCancelChangesNothing)
{
    showTab("ts_trdkind");
    ASSERT_EQ(shown(0, "CASHFLCTF"), QStringLiteral("-"));
    grid()->setCurrentIndex(cell(0, "CASHFLCTF"));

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
    choose(2, false);
    EXPECT_EQ(shown(0, "CASHFLCTF"), QStringLiteral("+"));
    dialog->navigatorClick(MntNavigator::Post);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CASHFLCTF FROM TRDKIND WHERE TRDKINDCD='11'")), QStringLiteral("+"));
}

} // namespace
