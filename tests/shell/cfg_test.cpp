/*
 * Shows the settings dialog on known global settings, works its fields and compares the globals
 * and the CFG row afterwards. The fixture sets the globals before it builds the dialog; each
 * showing loads them into the fields, OK writes them back to the globals and the table, and Cancel
 * leaves both as they were. Most tests go through showAndOk(), while those about typing and focus
 * use an active window and real key and mouse events.
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "core/number_text.h"
#include "widgets/numeric_edit.h"
#include "core/settings.h"
#include "shell/VELMO_cfg.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

class CfgDialogTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
        // OK does not set the tax year. The value is put here so that a test can see it survive.
        sql(QStringLiteral("UPDATE CFG SET FITRYEAR='2025'"));
        setGlobals(Globals{});
        dialog = std::make_unique<Tf_cfg>();
    }
    void TearDown() override
    {
        // The dialog goes first, while the environment it was built in is still there.
        dialog.reset();
        ProgramFolderTest::TearDown();
    }

    struct Globals {
        double capital = 1000000;
        QString sellord = QStringLiteral("1");
        // The order is that of the pointers in setGlobals() and of globalsText(): four cfg_ctt
        // rates, then four cfg_dvd rates. All three places have to change together.
        double rates[8] = {15, 5, 15, 5, 7, 3, 20, 0};
        QString dvdtcd = QStringLiteral("1");
        QString overtrdf = QStringLiteral("1");
        QString logf = QStringLiteral("0");
        QString bkupdir = QStringLiteral("/home/u/bk/");
        int bkupnum = 3;
        int bkupcnt = 2;
        QString bkupquitf = QStringLiteral("1");
        QString importoverf = QStringLiteral("0");
        QString stockpstartf = QStringLiteral("1");
    };

    static void setGlobals(const Globals &g)
    {
        cfg_capital = g.capital;
        cfg_sellord = g.sellord;
        double *rates[8] = {&cfg_cttitrate, &cfg_cttptrate, &cfg_cttitrateo, &cfg_cttptrateo,
                            &cfg_dvditrate, &cfg_dvdptrate, &cfg_dvditrateo, &cfg_dvdptrateo};
        for (int i = 0; i < 8; ++i)
            *rates[i] = g.rates[i];
        cfg_dvdtcd = g.dvdtcd;
        cfg_overtrdf = g.overtrdf;
        cfg_logf = g.logf;
        cfg_bkupdir = g.bkupdir;
        cfg_bkupnum = g.bkupnum;
        cfg_bkupcnt = g.bkupcnt;
        cfg_bkupquitf = g.bkupquitf;
        ini_import_overf = g.importoverf;
        ini_stockp_startf = g.stockpstartf;
    }

    // The globals in the column order of the stored row, for comparisons.
    static QString globalsText()
    {
        return QStringList{numText(cfg_capital), cfg_sellord, numText(cfg_cttitrate), numText(cfg_cttptrate),
                           numText(cfg_cttitrateo), numText(cfg_cttptrateo), numText(cfg_dvditrate),
                           numText(cfg_dvdptrate), numText(cfg_dvditrateo), numText(cfg_dvdptrateo), cfg_dvdtcd,
                           cfg_overtrdf, cfg_logf, cfg_bkupdir, QString::number(cfg_bkupnum),
                           QString::number(cfg_bkupcnt), cfg_bkupquitf, ini_import_overf, ini_stockp_startf}
            .join(QLatin1Char('|'));
    }

    QString storedRow()
    {
        // Rows are joined with line breaks, so a second row in CFG would also fail a comparison.
        // NULL reads as ~.
        const QStringList r = rows(QStringLiteral(
            "SELECT SETDT,CAPITAL,SELLORD,FITRYEAR,CTTITRATE,CTTPTRATE,CTTITRATEO,CTTPTRATEO,DVDITRATE,DVDPTRATE,"
            "DVDITRATEO,DVDPTRATEO,DVDTCD,OVERTRDF,LOGF,BKUPDIR,BKUPNUM,BKUPCNT,BKUPQUITF FROM CFG"));
        return r.join(QLatin1Char('\n'));
    }

    // Gives null when no child has both the name and the type. A TNumericEdit can also be fetched
    // as a QLineEdit, whose text() is the number as displayed, such as 1,000,000.
    template <class W> W *w(const char *name) { return dialog->findChild<W *>(QLatin1String(name)); }

    void showAndOk()
    {
        dialog->show();
        w<QPushButton>("bbtn_ok")->click();
        // An ASSERT in a helper leaves only the helper, so the calling test goes on after a
        // failure here.
        ASSERT_FALSE(dialog->isVisible());
    }

    std::unique_ptr<Tf_cfg> dialog;
};

TEST_F(CfgDialogTest, GlobalsSurviveTheDialogIncludingTheHiddenGroups)
{
    Globals other;
    other.capital = 0;
    other.sellord = QStringLiteral("2");
    other.dvdtcd = QStringLiteral("2");
    other.overtrdf = QStringLiteral("0");
    other.logf = QStringLiteral("1");
    other.bkupquitf = QStringLiteral("0");
    other.importoverf = QStringLiteral("1");
    other.stockpstartf = QStringLiteral("0");
    other.bkupnum = 0;
    // One dialog serves both rounds, so the second passes only if showing it loads the globals
    // again. The second set turns each flag round and has 0 for cfg_capital and cfg_bkupnum, which
    // must come back as 0.
    for (const Globals &g : {Globals{}, other}) {
        setGlobals(g);
        const QString before = globalsText();
        showAndOk();
        EXPECT_EQ(globalsText(), before);
    }
    EXPECT_EQ(w<QLineEdit>("ne_dvdptrateo")->text(), QStringLiteral("0"));
}

TEST_F(CfgDialogTest, OtherChoiceCodesComeBackAsTwo)
{
    // Code 1 selects the first of two choices. A code of 9 and an empty one both fall to the
    // second, and OK then writes 2.
    cfg_sellord = QStringLiteral("9");
    cfg_dvdtcd = QString();
    showAndOk();
    EXPECT_EQ(cfg_sellord, QStringLiteral("2"));
    EXPECT_EQ(cfg_dvdtcd, QStringLiteral("2"));
}

TEST_F(CfgDialogTest, OkStoresTheRowWithNullTextsAndLeavesTheTaxYear)
{
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // Typed as a user does: the field takes its value when it is left.
    auto *capital = w<TNumericEdit>("ne_capital");
    capital->setFocus();
    capital->selectAll();
    QTest::keyClicks(capital, QStringLiteral("2500000"));
    w<QLineEdit>("e_bkupdir")->clear();
    w<QCheckBox>("chk_logf")->setChecked(true);
    w<TNumericEdit>("ne_bkupnum")->SetText(QStringLiteral("5"));
    // A mouse click moves the focus to the button, so the capital field is left and takes the
    // typed number. Calling click() would leave the focus where it was.
    QTest::mouseClick(w<QPushButton>("bbtn_ok"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());

    // The cleared folder is stored as NULL, and the tax year is still 2025.
    EXPECT_EQ(storedRow(), QStringLiteral("20260314|2500000|1|2025|15|5|15|5|7|3|20|0|1|1|1|~|5|2|1"));
    EXPECT_EQ(cfg_capital, 2500000);
    EXPECT_EQ(cfg_bkupdir, QString());
    EXPECT_EQ(cfg_logf, QStringLiteral("1"));
}

TEST_F(CfgDialogTest, LargeCapitalAndQuotedFolderAreStoredWhole)
{
    // Fifteen digits are exact in a double, which holds whole numbers up to about 9 x 10^15. The
    // apostrophe would end an SQL text too early if it went in unescaped.
    cfg_capital = 123456789012345;
    cfg_bkupdir = QStringLiteral("/home/o'brien/バックアップ/");
    showAndOk();
    EXPECT_EQ(cfg_capital, 123456789012345);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAPITAL FROM CFG")), QStringLiteral("123456789012345"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT BKUPDIR FROM CFG")), QStringLiteral("/home/o'brien/バックアップ/"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CFG")), QStringLiteral("1"));
}

TEST_F(CfgDialogTest, CancelChangesNothingAndTheNextShowingReloads)
{
    const QString before = globalsText();
    const QString row = storedRow();
    dialog->show();
    w<QCheckBox>("chk_overtrdf")->setChecked(false);
    w<TNumericEdit>("ne_capital")->SetText(QStringLiteral("5"));
    w<QRadioButton>("rb_sel")->setChecked(true);
    w<QPushButton>("bbtn_cancel")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(globalsText(), before);
    EXPECT_EQ(storedRow(), row);

    // The edits of the cancelled round are still in the widgets until this showing replaces them
    // with the globals.
    dialog->show();
    EXPECT_TRUE(w<QCheckBox>("chk_overtrdf")->isChecked());
    EXPECT_EQ(w<QLineEdit>("ne_capital")->text(), QStringLiteral("1,000,000"));
    EXPECT_TRUE(w<QRadioButton>("rb_fifo")->isChecked());
}

TEST_F(CfgDialogTest, OkOnAnEmptyTableStoresTheRow)
{
    sql(QStringLiteral("DELETE FROM CFG"));
    showAndOk();
    // With no earlier row there is no tax year to keep, so that column is NULL.
    EXPECT_EQ(storedRow(), QStringLiteral("20260314|1000000|1|~|15|5|15|5|7|3|20|0|1|1|0|/home/u/bk/|3|2|1"));
    EXPECT_EQ(msg->count(), 0);
}

TEST_F(CfgDialogTest, OpensOnItsFirstFieldAndTypingReplacesTheNumber)
{
    cfg_capital = 0;
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    auto *capital = w<TNumericEdit>("ne_capital");
    EXPECT_EQ(QApplication::focusWidget(), capital);
    // There is no selectAll() here: the 0 has to be selected already, or the digits would be added
    // to it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3000000"));
    EXPECT_EQ(capital->GetText(), QStringLiteral("3000000"));
    QTest::mouseClick(w<QPushButton>("bbtn_ok"), Qt::LeftButton);
    EXPECT_EQ(cfg_capital, 3000000);
}

TEST_F(CfgDialogTest, OnlyTheFirstShowingOpensOnTheFirstTab)
{
    auto *tabs = w<QTabWidget>("pc_cfg");
    dialog->show();
    EXPECT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("ts_trd"));
    // Tabs count from 0, so this is the fourth. Closing only hides the dialog, and the same object
    // shows its last tab again.
    tabs->setCurrentIndex(3);
    dialog->reject();
    dialog->show();
    EXPECT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("ts_bkup"));
    EXPECT_FALSE(w<QWidget>("gb_sellord")->isVisible());
    EXPECT_FALSE(w<QWidget>("GroupBox1")->isVisible());
}

} // namespace
