#include "shell_fixture.h"

#include "entry/entry_window_support.h"
#include "prices/web_test_support.h"
#include "support/page_server.h"
#include "support/quote_pages.h"

#include "core/app_shell.h"
#include "core/busy.h"
#include "core/mnt_table_model.h"
#include "core/settings.h"
#include "entry/VELMO_cashblnc.h"
#include "entry/VELMO_dvd.h"
#include "entry/VELMO_exchng.h"
#include "entry/VELMO_fr_exchng.h"
#include "entry/VELMO_hvstock.h"
#include "entry/VELMO_stockchng.h"
#include "entry/VELMO_tgl.h"
#include "entry/VELMO_trd.h"
#include "platform/cp932.h"
#include "prices/VELMO_ptflo.h"
#include "prices/VELMO_stockp.h"
#include "prices/VELMO_web.h"
#include "prices/VELMO_website.h"
#include "reports/VELMO_fitr.h"
#include "reports/VELMO_prpty.h"
#include "reports/VELMO_qr_fitr.h"
#include "reports/VELMO_statistics.h"
#include "reports/tax_forms.h"
#include "shell/VELMO_cfg.h"
#include "shell/VELMO_export.h"
#include "shell/VELMO_import.h"
#include "shell/VELMO_log.h"
#include "shell/VELMO_mnt.h"
#include "shell/VELMO_pick.h"
#include "shell/VELMO_verinfo.h"
#include "widgets/busy_refusal.h"
#include "widgets/entry_fields.h"
#include "widgets/numeric_edit.h"
#include "widgets/row_frame.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include <functional>

namespace {
// The main window's quote command with the price window object behind it,
// the hosts of the settings pointing at a site inside the test.
class QuoteCommandTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setNow(QDateTime(QDate(2025, 5, 19), QTime(12, 0)));
        installAppShell({[this](int, const QString &text) { events << QStringLiteral("status:") + text; },
                         [this] { return window->clientSize(); }});
        window->setCommandsEnabled(true);
        stockp = std::make_unique<Tf_stockp>();
        f_stockp = stockp.get();
        stockp->assetComputation = [this] { events << QStringLiteral("asset"); };
        ini_stockp_domhost = site.host();
        ini_stockp_ushost = site.host();
        sql(QStringLiteral("INSERT INTO HVSTOCK (CRNCYCD,BRANDCD) VALUES ('1','7203')"));
        site.put(QStringLiteral("/quotes?SYMBOLS=7203&detailed=t"), Cp932::encode(domesticPage(QStringLiteral("7203"))));
        site.put(QStringLiteral("/q?s=USDJPY=X&d=t"), Cp932::encode(ratePage(QStringLiteral("USDJPY"), QStringLiteral("150"))));
    }
    void TearDown() override
    {
        f_stockp = nullptr;
        stockp.reset();
        ShellTest::TearDown();
    }

    PageServer site;
    std::unique_ptr<Tf_stockp> stockp;
};
} // namespace

TEST_F(QuoteCommandTest, ToolbarButtonFetchesFromTheHostsOfTheSettings)
{
    window->tbtn_stockp_inetupd->trigger();
    EXPECT_EQ(site.requests(), (QStringList{"/quotes?SYMBOLS=7203&detailed=t", "/q?s=USDJPY=X&d=t"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT TRDDT,BRANDCD,LASTP FROM STOCKP ORDER BY 2")),
              (QStringList{"20250519|2|150", "20250519|7203|2500"}));
    EXPECT_EQ(events, (QStringList{"status:株価情報取得中:7203", "status:為替レート取得中:米ドル", "status:資産設定中",
                                   "asset", "status:"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QuoteCommandTest, NothingElseStartsWhileAPageIsAwaited)
{
    bool busyMeanwhile = false;
    bool dialogShown = false;
    site.onRequest = [&](const QString &target) {
        if (target != QLatin1String("/quotes?SYMBOLS=7203&detailed=t"))
            return;
        busyMeanwhile = appBusy();
        // Should the import not be refused, its file dialog is closed again.
        QTimer::singleShot(0, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                dialogShown = true;
                modal->close();
            }
        });
        window->tbtn_stockp_inetupd->trigger();
        window->mi_import->trigger();
        QCoreApplication::processEvents();
    };
    window->tbtn_stockp_inetupd->trigger();
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_FALSE(dialogShown);
    // One update: each page once, one asset computation, no message.
    EXPECT_EQ(site.requests(), (QStringList{"/quotes?SYMBOLS=7203&detailed=t", "/q?s=USDJPY=X&d=t"}));
    EXPECT_EQ(events.count(QStringLiteral("asset")), 1);
    EXPECT_EQ(events.filter(QStringLiteral("msg:")), QStringList());
    EXPECT_FALSE(appBusy());

    // Once it has ended, the command works again.
    site.onRequest = nullptr;
    site.clearRequests();
    window->tbtn_stockp_inetupd->trigger();
    EXPECT_EQ(site.requests().size(), 2);
}

namespace {
const QString kDomesticPage = QStringLiteral("/quotes?SYMBOLS=7203&detailed=t");
const QString kRatePage = QStringLiteral("/q?s=USDJPY=X&d=t");

class BusyWindows;

// One command issued while the quote update waits for its first page: how
// to get to it (open its window, put the cursor on a row), how to issue it,
// and, for a command that leaves no box behind, whether it did its work.
struct Command {
    const char *name;
    bool refused;
    std::function<void(BusyWindows &)> issue;
    std::function<void(BusyWindows &)> prepare = {};
    std::function<bool(BusyWindows &)> ran = {};
};

// What a command did while the update waited.
struct Outcome {
    int beeps = 0;
    QStringList modals;   // the modal windows it opened (closed again at once)
    QStringList messages; // the message boxes it showed
};

// The program as the entry point builds it, its main window live, with one
// held stock whose quote page the update fetches from a site in the test.
class BusyWindows : public QuoteCommandTest {
public:
    using QuoteCommandTest::folder;
    using QuoteCommandTest::scalar;

    void SetUp() override
    {
        QuoteCommandTest::SetUp();
        setRefusalBeep([this] { ++beeps; });
        QWidget *main = window.get();
        f_cfg = new Tf_cfg(main);
        f_verinfo = new Tf_verinfo(main);
        f_mnt = new Tf_mnt(main);
        f_pick = new Tf_pick(f_mnt);
        f_export = new Tf_export(main);
        f_cashblnc = new Tf_cashblnc(main);
        f_hvstock = new Tf_hvstock(main);
        f_tgl = new Tf_tgl(main);
        f_stockchng = new Tf_stockchng(main);
        f_dvd = new Tf_dvd(main);
        f_exchng = new Tf_exchng(main);
        f_fitr = new Tf_fitr(main);
        f_statistics = new Tf_statistics(main);
        f_prpty = new Tf_prpty(main);
        f_import = new Tf_import(main);
        f_website = new Tf_website(main);
        createTaxForms(main);

        sql(QStringLiteral("INSERT INTO SCRTYCO VALUES ('A','A証券','1')"));
        // A row in each list window the commands below act on.
        sql(QStringLiteral("INSERT INTO STOCKP (TRDDT,CRNCYCD,BRANDCD,LASTP) VALUES ('20250519','1','9984',100)"));
        sql(QStringLiteral("INSERT INTO PTFLO (TRDDT,CRNCYCD,BRANDCD,LASTP) VALUES ('00000000','1','9984',100)"));
        sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,STOCKS,UNITP,CNTRCTSUM,"
                           "DLVRYSUM,STATCD) VALUES ('A','1','20250110',1,'11','9984',100,1000,100000,100000,'19')"));
    }
    void TearDown() override
    {
        setRefusalBeep({});
        // The windows go with the main window; their pointers with them.
        window.reset();
        f_cfg = nullptr;
        f_verinfo = nullptr;
        f_mnt = nullptr;
        f_pick = nullptr;
        f_export = nullptr;
        f_cashblnc = nullptr;
        f_hvstock = nullptr;
        f_tgl = nullptr;
        f_stockchng = nullptr;
        f_dvd = nullptr;
        f_exchng = nullptr;
        f_fitr = nullptr;
        f_statistics = nullptr;
        f_prpty = nullptr;
        f_import = nullptr;
        f_website = nullptr;
        f_log = nullptr;
        qr_fitr1 = qr_fitr2 = qr_fitr3 = nullptr;
        QuoteCommandTest::TearDown();
    }

    // Starts the update from the main toolbar and issues the command while
    // the first page is awaited. A modal window the command opens is noted
    // and closed again, so that a command that is not refused cannot hold
    // the test: the update then waits for that window, as the user's did.
    Outcome issueWhileAnUpdateWaits(const std::function<void()> &command)
    {
        Outcome out;
        site.onRequest = [&](const QString &target) {
            if (target != kDomesticPage)
                return;
            QTimer watch;
            watch.setInterval(10);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                QWidget *modal = QApplication::activeModalWidget();
                if (!modal)
                    return;
                out.modals << QString::fromLatin1(modal->metaObject()->className());
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            });
            watch.start();
            const int beepsBefore = beeps;
            const qsizetype eventsBefore = events.size();
            command();
            out.beeps = beeps - beepsBefore;
            out.messages = events.mid(eventsBefore).filter(QRegularExpression(QStringLiteral("^msg:")));
        };
        events.clear();
        site.clearRequests();
        window->tbtn_stockp_inetupd->trigger();
        site.onRequest = nullptr;
        return out;
    }

    // A command of the main window, by its action's name.
    void trigger(const char *name)
    {
        QAction *a = window->findChild<QAction *>(QLatin1String(name));
        ASSERT_TRUE(a) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }
    // A toolbar command of a list window.
    static void trigger(RowListWindow *w, const char *name)
    {
        QAction *a = w->toolBar()->findChild<QAction *>(QLatin1String(name));
        ASSERT_TRUE(a) << name;
        a->trigger();
    }
    static void click(QWidget *w, const char *button) { field<QPushButton>(w, button)->click(); }

    // Shows the main window, opens an MDI child by its command and puts the
    // cursor into the first row.
    void openInMain(const char *command, RowListWindow *(*child)())
    {
        window->resize(1000, 800);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        trigger(command);
        RowListWindow *w = child();
        ASSERT_TRUE(w);
        // Room for a few rows; the frames come with the body's layout.
        w->parentWidget()->resize(760, 560);
        QApplication::processEvents();
        focusFirstRow(w);
    }
    // A modal window shown as its command would, its cursor in the first row.
    static void openModal(RowListWindow *w)
    {
        showActive(*w);
        focusFirstRow(w);
    }
    static void focusFirstRow(RowListWindow *w)
    {
        RowFrame *row = w->frameAt(0);
        ASSERT_TRUE(row);
        ASSERT_TRUE(row->isStored());
        row->firstField()->setFocus();
        ASSERT_EQ(w->focusedFrame(), row);
    }
    // The maintenance window on a tab, the cursor in a column of the first row.
    static void openMaintenance(const char *tab, const char *column)
    {
        showActive(*f_mnt);
        field<QTabWidget>(f_mnt, "pc_mnt")->setCurrentWidget(field<QWidget>(f_mnt, tab));
        auto *model = static_cast<MntTableModel *>(dm->tbl_mnt);
        ASSERT_GT(model->rowCount(), 0) << tab;
        f_mnt->boundGrid()->setCurrentIndex(model->index(0, model->fieldIndex(QLatin1String(column))));
    }
    // An exchange typed in full, as the user leaves each field.
    static void typeExchange()
    {
        showActive(*f_exchng);
        Tfr_exchng *fr = f_exchng->frame();
        auto combo = [fr](const char *name, const char *text) {
            field<QWidget>(fr, name)->setFocus();
            field<MasterCombo>(fr, name)->setText(QString::fromLatin1(text));
        };
        auto number = [fr](const char *name, const char *text) {
            auto *ne = field<TNumericEdit>(fr, name);
            ne->setFocus();
            ne->clear();
            QTest::keyClicks(ne, QString::fromLatin1(text));
        };
        combo("cb_scrtycocd", "A");
        field<QWidget>(fr, "e_trddt")->setFocus();
        field<QLineEdit>(fr, "e_trddt")->setText(QStringLiteral("20250105"));
        combo("cb_fcrncycd", "1");
        combo("cb_tcrncycd", "2");
        number("ne_exchngrate", "100");
        number("ne_unitp", "1000");
        field<QWidget>(fr, "e_memo")->setFocus();
    }

    int beeps = 0;
    FakeBrowsers browsers;
};

class BusyCommands : public BusyWindows, public ::testing::WithParamInterface<Command> {};

RowListWindow *tradeWindow()
{
    return f_trd;
}
RowListWindow *watchList()
{
    return f_ptflo;
}

Command mainCommand(const char *name, bool refused, std::function<bool(BusyWindows &)> ran = {})
{
    return {name, refused, [name](BusyWindows &t) { t.trigger(name); }, {}, std::move(ran)};
}

void PrintTo(const Command &c, std::ostream *os)
{
    *os << c.name;
}

// A site list, so that the web window has a tab to show.
void writeSiteList(BusyWindows &t)
{
    QFile list(t.folder() + QStringLiteral("VELMO_WEB.DAT"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("site,https://velmo.example/\r\n");
}

std::string caseName(const ::testing::TestParamInfo<Command> &info)
{
    return info.param.name;
}
} // namespace

// The update goes on at once and finishes: each page once, one asset
// computation, nothing left busy. A refused command beeps once and shows
// nothing; an allowed one does its work without a modal window.
TEST_P(BusyCommands, IssuedWhileAnUpdateWaitsForAPage)
{
    const Command &c = GetParam();
    if (c.prepare)
        c.prepare(*this);
    ASSERT_FALSE(HasFatalFailure());
    const Outcome out = issueWhileAnUpdateWaits([&] { c.issue(*this); });
    EXPECT_EQ(out.beeps, c.refused ? 1 : 0);
    EXPECT_EQ(out.modals, QStringList());
    EXPECT_EQ(out.messages, QStringList());
    if (c.ran) {
        EXPECT_EQ(c.ran(*this), !c.refused);
    }
    EXPECT_EQ(site.requests(), (QStringList{kDomesticPage, kRatePage}));
    EXPECT_EQ(events.count(QStringLiteral("asset")), 1);
    EXPECT_FALSE(appBusy());
}

// Every command of the main window that opens a modal window or works on
// the shared datasets, the one update at a time, and the web window's first
// opening (it may say in a message box that there is no site list).
INSTANTIATE_TEST_SUITE_P(MainWindowRefuses, BusyCommands,
                         ::testing::Values(mainCommand("mi_export", true), mainCommand("mi_import", true),
                                           mainCommand("mi_stockschng", true), mainCommand("mi_dvd", true),
                                           mainCommand("mi_mnt", true), mainCommand("mi_exchng", true),
                                           mainCommand("mi_stockp_upd", true), mainCommand("mi_hvstock", true),
                                           mainCommand("mi_cashblnc_upd", true), mainCommand("mi_prpty_stat", true),
                                           mainCommand("mi_statistics", true), mainCommand("mi_fitr", true),
                                           mainCommand("mi_tgl", true), mainCommand("mi_bkup", true),
                                           mainCommand("mi_rstr", true), mainCommand("mi_cfg", true),
                                           mainCommand("mi_web", true), mainCommand("mi_verinfo", true),
                                           mainCommand("tbtn_stockp_inetupd", true),
                                           mainCommand("tbtn_web", true, [](BusyWindows &) { return !f_web.isNull(); })),
                         caseName);

// The MDI windows open no modal window over the wait; an open web window
// only comes to the front.
INSTANTIATE_TEST_SUITE_P(
    MainWindowAllows, BusyCommands,
    ::testing::Values(mainCommand("mi_trd", false, [](BusyWindows &) { return !f_trd.isNull(); }),
                      mainCommand("mi_ptflo_upd", false, [](BusyWindows &) { return !f_ptflo.isNull(); }),
                      mainCommand("mi_log", false, [](BusyWindows &) { return f_log != nullptr; }),
                      Command{"tbtn_web_open", false, [](BusyWindows &t) { t.trigger("tbtn_web"); },
                              [](BusyWindows &t) {
                                  writeSiteList(t);
                                  t.trigger("tbtn_web");
                              },
                              [](BusyWindows &) { return !f_web.isNull(); }}),
    caseName);

// The windows' own commands, in a window that was open when the update
// started (a modal one when the watch list's timer started it meanwhile).
INSTANTIATE_TEST_SUITE_P(
    WindowsRefuse, BusyCommands,
    ::testing::Values(
        Command{"price_window_delete", true, [](BusyWindows &) { BusyWindows::trigger(f_stockp, "tbtn_del"); },
                [](BusyWindows &) { BusyWindows::openModal(f_stockp); }},
        Command{"price_window_update", true,
                [](BusyWindows &) { BusyWindows::trigger(f_stockp, "tbtn_stockp_inetupd"); },
                [](BusyWindows &) { BusyWindows::openModal(f_stockp); }},
        Command{"watch_list_delete", true, [](BusyWindows &) { BusyWindows::trigger(f_ptflo, "tbtn_del"); },
                [](BusyWindows &t) { t.openInMain("mi_ptflo_upd", watchList); }},
        Command{"watch_list_update", true,
                [](BusyWindows &) { BusyWindows::trigger(f_ptflo, "tbtn_ptflo_inetupd"); },
                [](BusyWindows &t) { t.openInMain("mi_ptflo_upd", watchList); }},
        Command{"trade_window_delete", true, [](BusyWindows &) { BusyWindows::trigger(f_trd, "tbtn_del"); },
                [](BusyWindows &t) { t.openInMain("mi_trd", tradeWindow); }},
        Command{"trade_window_cancel", true, [](BusyWindows &) { BusyWindows::trigger(f_trd, "tbtn_cancel"); },
                [](BusyWindows &t) { t.openInMain("mi_trd", tradeWindow); }},
        Command{"holdings_update", true,
                [](BusyWindows &) { BusyWindows::trigger(f_hvstock, "tbtn_upd_hvstock"); },
                [](BusyWindows &) { showActive(*f_hvstock); }},
        Command{"cash_balance_update", true,
                [](BusyWindows &) { BusyWindows::trigger(f_cashblnc, "tbtn_upd_cashblnc"); },
                [](BusyWindows &) { showActive(*f_cashblnc); }},
        Command{"stock_change_update", true,
                [](BusyWindows &) { BusyWindows::trigger(f_stockchng, "tbtn_upd_stockchng"); },
                [](BusyWindows &) { showActive(*f_stockchng); }},
        Command{"exchange_register", true, [](BusyWindows &) { BusyWindows::click(f_exchng, "bbtn_ok"); },
                [](BusyWindows &) { BusyWindows::typeExchange(); },
                [](BusyWindows &t) { return t.scalar(QStringLiteral("SELECT COUNT(*) FROM TRD")) != "1"; }},
        Command{"tax_return_print", true, [](BusyWindows &) { BusyWindows::click(f_fitr, "bbtn_ok"); },
                [](BusyWindows &) {
                    showActive(*f_fitr);
                    field<QComboBox>(f_fitr, "cb_fitryear")->setEditText(QStringLiteral("2025"));
                }},
        Command{"export_start", true, [](BusyWindows &) { BusyWindows::click(f_export, "bbtn_ok"); },
                [](BusyWindows &) { showActive(*f_export); }},
        Command{"log_open_file", true, [](BusyWindows &) { f_log->findChild<QAction *>("tb_go")->trigger(); },
                [](BusyWindows &t) { t.trigger("mi_log"); }},
        Command{"web_print", true, [](BusyWindows &) { f_web->tbtn_prnClick(); },
                [](BusyWindows &t) {
                    writeSiteList(t);
                    t.trigger("tbtn_web");
                },
                [](BusyWindows &t) { return t.browsers.log.calls.filter(QStringLiteral(":print")).size() == 1; }},
        Command{"maintenance_value_list", true, [](BusyWindows &) { f_mnt->editButtonClick(f_mnt->boundGrid()); },
                [](BusyWindows &) { BusyWindows::openMaintenance("ts_trdkind", "CASHFLCTF"); }},
        Command{"maintenance_delete", true, [](BusyWindows &) { f_mnt->navigatorClick(MntNavigator::Delete); },
                [](BusyWindows &) { BusyWindows::openMaintenance("ts_scrtyco", "SCRTYCOCD"); },
                [](BusyWindows &t) { return t.scalar(QStringLiteral("SELECT COUNT(*) FROM SCRTYCO")) != "1"; }},
        Command{"site_list_save", true, [](BusyWindows &) { BusyWindows::click(f_website, "bbtn_ok"); },
                [](BusyWindows &) {
                    showActive(*f_website);
                    field<QPlainTextEdit>(f_website, "m_website")->setPlainText(QStringLiteral("site,https://velmo.example/"));
                },
                [](BusyWindows &t) { return QFile::exists(t.folder() + QStringLiteral("VELMO_WEB.DAT")); }}),
    caseName);

// Closing the trade window recalculates the ledger: asked for while an update
// waits, the close waits for the update and then runs once, after the
// update's asset computation.
TEST_F(BusyWindows, TheTradeWindowClosedWhileAnUpdateWaitsClosesAfterIt)
{
    openInMain("mi_trd", tradeWindow);
    ASSERT_FALSE(HasFatalFailure());
    const QPointer<Tf_trd> trd = f_trd;
    const auto close = [&] {
        if (trd && trd->parentWidget())
            trd->parentWidget()->close();
    };
    const Outcome out = issueWhileAnUpdateWaits([&] {
        close();
        close();
    });
    EXPECT_EQ(out.beeps, 0);
    EXPECT_EQ(out.messages, QStringList());
    EXPECT_EQ(site.requests(), (QStringList{kDomesticPage, kRatePage}));
    EXPECT_EQ(events, (QStringList{"status:株価情報取得中:7203", "status:為替レート取得中:米ドル", "status:資産設定中",
                                   "asset", "status:"}));
    ASSERT_FALSE(trd.isNull());
    EXPECT_TRUE(trd->isOpen());

    QTRY_VERIFY(trd.isNull());
    EXPECT_EQ(events.mid(5), (QStringList{"status:残高更新中", "status:", "status:持ち株更新中", "status:"}));
}

