/*
 * Runs updatePricesFromInternet() from the request to the database row, against page servers
 * inside the test. A test puts its pages, names the held symbols with hold(), calls run(), and
 * then picks the requests and messages out of events and reads the tables. Since everything lands
 * in that one list, its order can be checked as well as its content. What has to be true after
 * each update, such as the hourglass being gone and the assets computed last, is checked in run()
 * itself.
 */
#include "support/page_server.h"
#include "support/quote_pages.h"
#include "support/test_env.h"

#include "core/VELMO_common.h"
#include "core/VELMO_dm.h"
#include "core/busy.h"
#include "platform/page_converter.h"
#include "quotes/quote_update.h"

#include <QCursor>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

namespace {

// These are the beginnings of the messages. The cause follows them, so the tests use startsWith()
// or append the cause, as they do with kNoHost.
const char *const kDomesticFailed = "国内株価インターネット更新でエラーが発生しました。\n";
const char *const kRatesFailed = "為替レートインターネット更新でエラーが発生しました。\n";
const char *const kUsFailed = "米国株価インターネット更新でエラーが発生しました。\n";
const char *const kNoHost =
    "取得先ホストが設定されていません。\nプログラムを終了してから、velmo.INI の [STOCKP] DOMHOST / USHOST に設定してください。";

// Two quote sites inside the test, the domestic one also serving the rates;
// one log of the requests, status texts, messages and asset computations in
// the order they came.
class QuoteUpdate : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        setNow(QDateTime(QDate(2025, 5, 19), QTime(12, 0)));
        installAppShell({[this](int, const QString &text) { events << QStringLiteral("status:") + text; }, {}});
        // Each box is answered at once, so no test waits for a click. A box of another kind adds a
        // second entry, which messages() also returns, so comparing the messages fails.
        setMsgBoxBackend([this](MsgKind kind, const QString &text) {
            events << QStringLiteral("msg:") + text;
            if (kind != MsgKind::Information)
                events << QStringLiteral("(not an information box)");
            return 1;
        });
        dom.onRequest = [this](const QString &t) { request(QStringLiteral("dom ") + t); };
        us.onRequest = [this](const QString &t) { request(QStringLiteral("us ") + t); };
        // Short, because tests with a server that stays silent have to wait this long.
        http.setTransferTimeout(1000);
        // Together with the dollar, code 2, which is there already, this makes two foreign
        // currencies, so the rate part has a second page to fetch or to leave out.
        sql(QStringLiteral("INSERT INTO CRNCY (CRNCYCD,CRNCYNM) VALUES ('3','ユーロ')"));
        putPages();
    }
    void TearDown() override
    {
        // The shell's callback writes into events, so it is taken out before this object goes.
        installAppShell({});
        ProgramFolderTest::TearDown();
    }

    // The pages of every symbol as the sites serve them normally.
    void putPages()
    {
        // The normal pages differ in encoding: CP932 and EUC-JP for the stocks, UTF-8 and CP932
        // for the rates. An ordinary update thus passes through each conversion.
        putDomestic(QStringLiteral("7203"), domesticPage(QStringLiteral("7203")), "CP932",
                    "text/html; charset=Shift_JIS");
        DomesticCells other;
        other.name = QStringLiteral("ソフトバンクグループ");
        other.last = QStringLiteral("8,000");
        putDomestic(QStringLiteral("9984"), domesticPage(QStringLiteral("9984"), other), "EUC-JP-MS",
                    "text/html; charset=EUC-JP");
        dom.put(QStringLiteral("/q?s=USDJPY=X&d=t"), encodedAs(ratePage(QStringLiteral("USDJPY"), QStringLiteral("150")), "UTF-8"),
                "text/html; charset=utf-8");
        dom.put(QStringLiteral("/q?s=EURJPY=X&d=t"), encodedAs(ratePage(QStringLiteral("EURJPY"), QStringLiteral("160")), "CP932"));
        us.put(QStringLiteral("/q?s=AAPL"), usPage(QStringLiteral("AAPL")).toLatin1());
    }

    void request(const QString &what)
    {
        events << what;
        // Called while the update waits for its page, the one moment at which the cursor can be
        // seen from outside. A wrong cursor leaves an entry that run() looks for.
        if (!QGuiApplication::overrideCursor() || QGuiApplication::overrideCursor()->shape() != Qt::WaitCursor)
            events << QStringLiteral("(no hourglass)");
    }
    void putDomestic(const QString &code, const QString &page, const char *encoding, const QByteArray &type)
    {
        // The target has to match the requested address character for character; a page not put
        // under it is answered with 404.
        dom.put(QStringLiteral("/quotes?SYMBOLS=") + code + QStringLiteral("&detailed=t"), encodedAs(page, encoding), type);
    }
    // A symbol is currency, colon, code: 1:7203 gives CRNCYCD 1 and BRANDCD 7203. The currency
    // must be a single character, as the code is cut from the third one on.
    void hold(const QStringList &symbols, const QString &table = QStringLiteral("HVSTOCK"))
    {
        for (const QString &s : symbols)
            sql(QStringLiteral("INSERT INTO %1 (CRNCYCD,BRANDCD) VALUES ('%2','%3')")
                    .arg(table, s.left(1), s.mid(2)));
    }

    // One update; the end is the same on every path.
    bool run(QuoteTable table, const QString &code, QuoteSource source = QuoteSource())
    {
        PageConverter converter;
        // An empty get means that the caller passed no source, so the usual web source is built
        // here.
        if (!source.get)
            source = webQuoteSource(http, converter);
        const bool ran = updatePricesFromInternet(table, code, hosts, source, assetComputation);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(events.contains(QStringLiteral("(no hourglass)"))) << events.join('\n').toStdString();
        EXPECT_FALSE(appBusy());
        if (ran) {
            // Exactly one computation is expected in the whole list, so a test that calls run()
            // again has to clear events first.
            EXPECT_EQ(events.count(QStringLiteral("asset")), 1);
            EXPECT_EQ(events.mid(events.size() - 3),
                      (QStringList{QStringLiteral("status:資産設定中"), QStringLiteral("asset"), QStringLiteral("status:")}));
        }
        return ran;
    }
    // The anchor at the start matters, since a failure message can carry an address too and must
    // not count as a request.
    QStringList requests() const { return events.filter(QRegularExpression(QStringLiteral("^(dom|us) "))); }
    QStringList messages() const { return events.filter(QRegularExpression(QStringLiteral("^msg:|^\\(not"))); }
    QStringList stockp() { return rows(QStringLiteral("SELECT * FROM STOCKP ORDER BY CRNCYCD,BRANDCD")); }

    PageServer dom, us;
    // Members are set up in the order of their declaration, so hosts has to come after the two
    // servers whose addresses it reads.
    QuoteHosts hosts{dom.host(), us.host()};
    HttpGetter http;
    QStringList events;
    const std::function<void()> assetComputation = [this] { events << QStringLiteral("asset"); };
};

} // namespace

TEST_F(QuoteUpdate, TheCurrencyCodeChoosesThePartsInTheirOrder)
{
    hold({QStringLiteral("1:7203"), QStringLiteral("1:9984"), QStringLiteral("2:AAPL")});
    const QString d1 = QStringLiteral("dom /quotes?SYMBOLS=7203&detailed=t");
    const QString d2 = QStringLiteral("dom /quotes?SYMBOLS=9984&detailed=t");
    const QString usd = QStringLiteral("dom /q?s=USDJPY=X&d=t");
    const QString eur = QStringLiteral("dom /q?s=EURJPY=X&d=t");
    const QString aapl = QStringLiteral("us /q?s=AAPL");
    // An empty code runs all three parts, 1 the domestic stocks, 2 the rates and the US stocks.
    // Any other code fetches the rates alone, and both of them: 3 does not narrow it to the euro.
    // The rates come before the US stocks, whose rows take the dollar's rate.
    const struct {
        const char *code;
        QStringList requests;
    } cases[] = {
        {"", {d1, d2, usd, eur, aapl}},
        {"1", {d1, d2}},
        {"2", {usd, eur, aapl}},
        {"3", {usd, eur}},
        {"9", {usd, eur}},
    };
    for (const auto &c : cases) {
        events.clear();
        // Emptied so that the rows of one case cannot influence the next.
        sql(QStringLiteral("DELETE FROM STOCKP"));
        ASSERT_TRUE(run(QuoteTable::STOCKP, QLatin1String(c.code)));
        EXPECT_EQ(requests(), c.requests) << c.code;
        EXPECT_EQ(messages(), QStringList()) << c.code;
    }

    // The whole update once more: the texts as it goes, and what it wrote.
    events.clear();
    sql(QStringLiteral("DELETE FROM STOCKP"));
    run(QuoteTable::STOCKP, QString());
    EXPECT_EQ(events.filter(QStringLiteral("status:")),
              (QStringList{"status:株価情報取得中:7203", "status:株価情報取得中:9984", "status:為替レート取得中:米ドル",
                           "status:為替レート取得中:ユーロ", "status:株価情報取得中:AAPL", "status:資産設定中", "status:"}));
    // Shift_JIS, EUC-JP and UTF-8 pages alike; the US row dated by its page
    // and carrying the dollar's rate, not the euro's.
    EXPECT_EQ(stockp(), (QStringList{"20250519|1|7203|2500|2490|2510|2480|1234500|1",
                                     "20250519|1|9984|8000|2490|2510|2480|1234500|1",
                                     "20250519|2|2|150|~|~|~|~|150",
                                     "20250516|2|AAPL|189.84|187.5|190.1|186.9|52345678|150",
                                     "20250519|3|3|160|~|~|~|~|160"}));
    // The rate rows bring no names with them, so BRAND holds the three stocks only, and none of
    // them is given a sort order.
    EXPECT_EQ(rows(QStringLiteral("SELECT CRNCYCD,BRANDCD,BRANDNM,SORTORD FROM BRAND ORDER BY 1,2")),
              (QStringList{"1|7203|トヨタ自動車|~", "1|9984|ソフトバンクグループ|~", "2|AAPL|Apple Inc.|~"}));
}

TEST_F(QuoteUpdate, AFailedPageEndsItsPartWithOneMessage)
{
    // 1002 has no page, so the domestic part ends there: the row of 1001 stays written and 1003 is
    // not asked for, though its page is ready. The rates still follow.
    hold({QStringLiteral("1:1001"), QStringLiteral("1:1002"), QStringLiteral("1:1003")});
    putDomestic(QStringLiteral("1001"), domesticPage(QStringLiteral("1001")), "CP932", "text/html");
    putDomestic(QStringLiteral("1003"), domesticPage(QStringLiteral("1003")), "CP932", "text/html");
    run(QuoteTable::STOCKP, QString());
    EXPECT_EQ(requests(), (QStringList{"dom /quotes?SYMBOLS=1001&detailed=t", "dom /quotes?SYMBOLS=1002&detailed=t",
                                       "dom /q?s=USDJPY=X&d=t", "dom /q?s=EURJPY=X&d=t"}));
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("msg:") + QString::fromUtf8(kDomesticFailed))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("HTTP 404")));
    // The message ends with the address that failed, which tells the user the symbol at which the
    // part stopped.
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("http://") + dom.host() + QStringLiteral("/quotes?SYMBOLS=1002&detailed=t")));
    // 2 and 3 are the rate rows of the dollar and the euro.
    EXPECT_EQ(rows(QStringLiteral("SELECT BRANDCD FROM STOCKP ORDER BY 1")), (QStringList{"1001", "2", "3"}));
}

TEST_F(QuoteUpdate, ASilentServerTimesOutAndTheNextPartRuns)
{
    hold({QStringLiteral("1:7203"), QStringLiteral("2:AAPL")});
    PageServer::Page silent;
    // The server takes the request and sends nothing, so only the one-second timeout ends the
    // wait.
    silent.answer = false;
    dom.put(QStringLiteral("/q?s=USDJPY=X&d=t"), silent);
    run(QuoteTable::STOCKP, QString());
    // The euro belongs to the same part as the dollar and is dropped with it; the US stocks are a
    // part of their own and are fetched.
    EXPECT_EQ(requests(), (QStringList{"dom /quotes?SYMBOLS=7203&detailed=t", "dom /q?s=USDJPY=X&d=t", "us /q?s=AAPL"}));
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("msg:") + QString::fromUtf8(kRatesFailed)));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("応答がありません")));
    // No dollar rate was read: the US row has none.
    EXPECT_EQ(stockp(), (QStringList{"20250519|1|7203|2500|2490|2510|2480|1234500|1",
                                     "20250516|2|AAPL|189.84|187.5|190.1|186.9|52345678|~"}));
}

// A page that never ends, or that is sent elsewhere, ends its part with the
// part's message within the time allowed plus a second; its connection goes
// and the next part fetches as usual. A page whose label does not fit its
// bytes is read all the same.
TEST_F(QuoteUpdate, APageThatNeverEndsEndsItsPartInTime)
{
    hold({QStringLiteral("1:7203"), QStringLiteral("1:9984"), QStringLiteral("2:AAPL")});
    // 64 * 1024 is the 65536 that the messages below name.
    http.setBodyCap(64 * 1024);
    PageServer elsewhere;
    const QString d1 = QStringLiteral("dom /quotes?SYMBOLS=7203&detailed=t");
    const QString d2 = QStringLiteral("dom /quotes?SYMBOLS=9984&detailed=t");
    const QString usd = QStringLiteral("dom /q?s=USDJPY=X&d=t");
    const QString eur = QStringLiteral("dom /q?s=EURJPY=X&d=t");
    const QString aapl = QStringLiteral("us /q?s=AAPL");
    const QString first = QStringLiteral("/quotes?SYMBOLS=7203&detailed=t");
    const QString dollar = QStringLiteral("/q?s=USDJPY=X&d=t");

    PageServer::Page trickle;
    trickle.body = encodedAs(domesticPage(QStringLiteral("7203")), "CP932");
    // A piece arrives every 200 ms, so a timeout that starts afresh with each piece would not
    // fire. The page is cut off in time only if the second counts for the whole transfer.
    trickle.trickleMs = 200; // never idle long, done in a minute
    PageServer::Page endless;
    endless.endless = true;
    PageServer::Page burst;
    // Four times the cap.
    burst.body = QByteArray(256 * 1024, 'x');
    burst.keepOpen = true; // no length, over the cap at once, and a connection the server keeps open
    PageServer::Page away;
    away.status = 302;
    // The target is a third server of the test, so a redirect that was followed would show up
    // among its requests.
    away.location = (QStringLiteral("http://") + elsewhere.host() + first).toLatin1();
    PageServer::Page silent;
    silent.answer = false;
    PageServer::Page mislabelled;
    mislabelled.body = encodedAs(domesticPage(QStringLiteral("7203")), "CP932");
    mislabelled.contentType = "text/html; charset=EUC-JP";
    PageServer::Page wrongMeta;
    wrongMeta.body = "<meta charset=\"utf-8\">" + encodedAs(ratePage(QStringLiteral("USDJPY"), QStringLiteral("150")), "CP932");

    // written lists code|rate, sorted by currency and then code, so AAPL stands between the
    // dollar's row and the euro's. A failed first stock leaves out the second one too. When the
    // dollar's page fails, the euro is not fetched and AAPL is written without a rate.
    const struct {
        const char *what;
        PageServer *server;
        QString target;
        PageServer::Page page;
        const char *failed, *cause; // no message when null
        QStringList requests, written;
    } cases[] = {
        {"trickle", &dom, first, trickle, kDomesticFailed, "応答がありません（1秒）", {d1, usd, eur, aapl},
         {"2|150", "AAPL|150", "3|160"}},
        {"endless", &dom, dollar, endless, kRatesFailed, "65536バイトを超えています", {d1, d2, usd, aapl},
         {"7203|1", "9984|1", "AAPL|~"}},
        {"burst", &dom, first, burst, kDomesticFailed, "65536バイトを超えています", {d1, usd, eur, aapl},
         {"2|150", "AAPL|150", "3|160"}},
        {"elsewhere", &dom, first, away, kDomesticFailed, "別のサイトへ転送", {d1, usd, eur, aapl},
         {"2|150", "AAPL|150", "3|160"}},
        {"silent", &us, QStringLiteral("/q?s=AAPL"), silent, kUsFailed, "応答がありません（1秒）", {d1, d2, usd, eur, aapl},
         {"7203|1", "9984|1", "2|150", "3|160"}},
        {"mislabelled", &dom, first, mislabelled, nullptr, nullptr, {d1, d2, usd, eur, aapl},
         {"7203|1", "9984|1", "2|150", "AAPL|150", "3|160"}},
        {"wrong meta", &dom, dollar, wrongMeta, nullptr, nullptr, {d1, d2, usd, eur, aapl},
         {"7203|1", "9984|1", "2|150", "AAPL|150", "3|160"}},
    };
    for (const auto &c : cases) {
        // Puts back the page that the case before replaced, and so has to come before this case's
        // own page.
        putPages();
        c.server->put(c.target, c.page);
        events.clear();
        sql(QStringLiteral("DELETE FROM STOCKP"));
        QElapsedTimer t;
        t.start();
        run(QuoteTable::STOCKP, QString());
        EXPECT_LT(t.elapsed(), 2000) << c.what;
        EXPECT_EQ(requests(), c.requests) << c.what;
        const QStringList shown = messages();
        if (c.failed) {
            EXPECT_EQ(shown.size(), 1) << c.what << ": " << shown.join('\n').toStdString();
            // value(0) gives an empty text when no message came, so a failing case does not crash
            // and the remaining ones still run.
            const QString text = shown.value(0);
            EXPECT_TRUE(text.startsWith(QStringLiteral("msg:") + QString::fromUtf8(c.failed))) << c.what;
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.cause))) << c.what << ": " << text.toStdString();
        } else {
            EXPECT_EQ(shown, QStringList()) << c.what;
        }
        EXPECT_EQ(rows(QStringLiteral("SELECT BRANDCD,EXCHNGRATE FROM STOCKP ORDER BY CRNCYCD,BRANDCD")), c.written)
            << c.what;
        QElapsedTimer gone;
        gone.start();
        // The servers learn of a closed connection through the event loop, so it is kept turning
        // until the counts are 0, for a second at most. A count taken right away could still
        // include a connection that is closing.
        while ((dom.openConnections() || us.openConnections()) && gone.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(dom.openConnections() + us.openConnections(), 0) << c.what;
    }
    EXPECT_EQ(elsewhere.requests(), QStringList());
}

TEST_F(QuoteUpdate, NothingReadKeepsTheRowTypedForToday)
{
    // A currency without a pair, a rate page without a rate, a stock page
    // without prices: the rows typed for today stay as they are.
    sql(QStringLiteral("INSERT INTO CRNCY (CRNCYCD,CRNCYNM) VALUES ('4','ドル')"));
    putDomestic(QStringLiteral("7203"), pageWithoutQuotes(), "CP932", "text/html");
    dom.put(QStringLiteral("/q?s=EURJPY=X&d=t"), encodedAs(ratePage(QStringLiteral("EURJPY"), QStringLiteral("-")), "CP932"));
    // The typed figures differ from those of the pages, so an overwritten row would show.
    const QString typed =
        QStringLiteral("('20250519','1','7203',999,1),('20250519','3','3',170,170),('20250519','4','4',88,88)");
    for (const QuoteTable table : {QuoteTable::STOCKP, QuoteTable::PTFLO}) {
        const QString name = table == QuoteTable::STOCKP ? QStringLiteral("STOCKP") : QStringLiteral("PTFLO");
        events.clear();
        // The watch list is itself the list of what to fetch: its typed row 7203 leads to the
        // request, and HVSTOCK stays empty. STOCKP needs the symbol held as well.
        sql(QStringLiteral("DELETE FROM HVSTOCK"));
        if (table == QuoteTable::STOCKP)
            hold({QStringLiteral("1:7203")});
        sql(QStringLiteral("INSERT INTO %1 (TRDDT,CRNCYCD,BRANDCD,LASTP,EXCHNGRATE) VALUES ").arg(name) + typed);
        const QString select =
            QStringLiteral("SELECT TRDDT,CRNCYCD,BRANDCD,LASTP,EXCHNGRATE FROM %1 ORDER BY CRNCYCD").arg(name);
        const QStringList before = rows(select);
        run(table, QString());
        // Currency 4, ドル, has no pair and so no request.
        EXPECT_EQ(requests(), (QStringList{"dom /quotes?SYMBOLS=7203&detailed=t", "dom /q?s=USDJPY=X&d=t",
                                           "dom /q?s=EURJPY=X&d=t"}))
            << name.toStdString();
        // The dollar's page is sound and adds its row, which sorts between the typed rows 1 and 3;
        // the others are unchanged.
        EXPECT_EQ(rows(select), (QStringList{before[0], "20250519|2|2|150|150", before[1], before[2]}))
            << name.toStdString();
    }
}

TEST_F(QuoteUpdate, NamesAreRegisteredOnceAndKept)
{
    hold({QStringLiteral("1:7203"), QStringLiteral("1:9984")});
    // This name was there before the update, so the page's own name for 9984 must not replace it.
    sql(QStringLiteral("INSERT INTO BRAND (CRNCYCD,BRANDCD,BRANDNM) VALUES ('1','9984','ＳＢＧ')"));
    run(QuoteTable::STOCKP, QStringLiteral("1"));
    DomesticCells renamed;
    renamed.name = QStringLiteral("別の名前");
    // The second update finds another name on the page of 7203; the one registered first has to
    // stay.
    putDomestic(QStringLiteral("7203"), domesticPage(QStringLiteral("7203"), renamed), "CP932", "text/html");
    events.clear();
    run(QuoteTable::STOCKP, QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT CRNCYCD,BRANDCD,BRANDNM FROM BRAND ORDER BY 2")),
              (QStringList{"1|7203|トヨタ自動車", "1|9984|ＳＢＧ"}));
}

TEST_F(QuoteUpdate, WatchListRowsKeepTheirOrderAndTakeTheRates)
{
    // 2:2 is a rate row that already stands in the list, next to the stocks.
    hold({QStringLiteral("1:7203"), QStringLiteral("2:AAPL"), QStringLiteral("2:2")}, QStringLiteral("PTFLO"));
    sql(QStringLiteral("UPDATE PTFLO SET SORTORD='a' WHERE BRANDCD='7203'"));
    UsCells up;
    // Neither up nor down, so the US row is written without a change.
    up.arrow = QStringLiteral("Flat");
    us.put(QStringLiteral("/q?s=AAPL"), usPage(QStringLiteral("AAPL"), up).toLatin1());
    run(QuoteTable::PTFLO, QString());
    // The rate row of the dollar is no US symbol; every foreign currency gets its rate row.
    EXPECT_EQ(requests(), (QStringList{"dom /quotes?SYMBOLS=7203&detailed=t", "dom /q?s=USDJPY=X&d=t",
                                       "dom /q?s=EURJPY=X&d=t", "us /q?s=AAPL"}));
    // Here the time follows the code, the change, bid and ask follow the volume, and the sort
    // order comes last. The a typed for 7203 survives the update, and the euro gets a row although
    // none was there before.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM PTFLO ORDER BY CRNCYCD,BRANDCD")),
              (QStringList{"20250519|1|7203|1500|2500|2490|2510|2480|1234500|12|2499|2501|1|a",
                           "20250519|2|2|~|150|~|~|~|~|~|~|~|150|~",
                           "20250516|2|AAPL|1600|189.84|187.5|190.1|186.9|52345678|~|189.8|189.9|150|~",
                           "20250519|3|3|~|160|~|~|~|~|~|~|~|160|~"}));
    // An update of the watch list writes nothing into the other price table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM STOCKP")), QStringLiteral("0"));
}

TEST_F(QuoteUpdate, AnEmptyHostFetchesNothingAndSaysSo)
{
    hold({QStringLiteral("1:7203"), QStringLiteral("2:AAPL")});
    // The domestic host also serves the rates, so two parts fail, each with its own message, while
    // the US part runs.
    hosts.domestic.clear();
    run(QuoteTable::STOCKP, QString());
    EXPECT_EQ(requests(), QStringList{"us /q?s=AAPL"});
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("msg:") + QString::fromUtf8(kDomesticFailed) + QString::fromUtf8(kNoHost),
                                       QStringLiteral("msg:") + QString::fromUtf8(kRatesFailed) + QString::fromUtf8(kNoHost)}));
}

TEST_F(QuoteUpdate, NoConverterNoRequestButTheAssetsAreComputed)
{
    hold({QStringLiteral("1:7203"), QStringLiteral("2:AAPL")});
    PageConverter converter;
    QuoteSource source = webQuoteSource(http, converter);
    // Only the opening of the converter is replaced. Fetching remains real, so a request made all
    // the same would reach the servers and be seen.
    source.openConverter = [] { return false; };
    run(QuoteTable::STOCKP, QString(), source);
    // The whole list is compared: one message for the entire update, not one for each part, and
    // the computation still comes after it.
    EXPECT_EQ(events, (QStringList{"msg:DLLの読み込みに失敗しました。", "status:資産設定中", "asset", "status:"}));
    EXPECT_EQ(dom.requests() + us.requests(), QStringList());
    EXPECT_EQ(stockp(), QStringList());
}

TEST_F(QuoteUpdate, RefusedWhileBusy)
{
    hold({QStringLiteral("1:7203")});
    {
        // The update is called directly, as run() expects the program to be idle afterwards, and
        // inside this block it is still busy.
        BusyScope busy;
        PageConverter converter;
        EXPECT_FALSE(updatePricesFromInternet(QuoteTable::STOCKP, QString(), hosts, webQuoteSource(http, converter),
                                              assetComputation));
    }
    // A refused update leaves no trace: no message, no status text, and no asset computation
    // either.
    EXPECT_EQ(events, QStringList());
    EXPECT_EQ(stockp(), QStringList());
}
