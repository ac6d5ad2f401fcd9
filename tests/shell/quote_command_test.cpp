#include "shell_fixture.h"

#include "support/page_server.h"
#include "support/quote_pages.h"

#include "core/app_shell.h"
#include "core/busy.h"
#include "core/settings.h"
#include "platform/cp932.h"
#include "prices/VELMO_stockp.h"

#include <QApplication>
#include <QTimer>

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
                         [this] { return window->clientSize(); }, [this] { events << QStringLiteral("asset"); }});
        window->setCommandsEnabled(true);
        stockp = std::make_unique<Tf_stockp>();
        f_stockp = stockp.get();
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
