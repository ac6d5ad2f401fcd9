/*
 * Runs HttpGetter against test servers whose pages answer, fail, stall, run on or redirect.
 * Failures arrive as HttpError, which causeOf() turns into text, so a test can check the cause,
 * the address and the time taken together. Each test uses one getter for all its requests, so
 * whatever a failed request leaves behind shows up in the next ones.
 */
#include "support/page_server.h"
#include "support/test_env.h"

#include "platform/http_getter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUrl>

#include <functional>

namespace {
// Returns the message of the HttpError that get() throws, or "(no error)" when it returns
// normally, so success can be compared like any other outcome. The response itself is dropped, and
// exceptions of other types pass through.
QString causeOf(HttpGetter &http, const QString &url)
{
    try {
        http.get(url);
    } catch (const HttpError &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}
} // namespace

TEST(HttpGetter, FetchesThePageAndItsType)
{
    PageServer server;
    server.put(QStringLiteral("/q?s=A"), "<b>1</b>", "text/html; charset=EUC-JP");
    HttpGetter http;
    const HttpResponse r = http.get(QStringLiteral("http://") + server.host() + QStringLiteral("/q?s=A"));
    EXPECT_EQ(r.body, QByteArray("<b>1</b>"));
    EXPECT_EQ(r.contentType, QByteArray("text/html; charset=EUC-JP"));
    // One request and no more, with the query string still on the path.
    EXPECT_EQ(server.requests(), QStringList{QStringLiteral("/q?s=A")});
}

TEST(HttpGetter, FailuresNameTheirCauseAndTheAddress)
{
    PageServer server;
    PageServer::Page silent;
    silent.answer = false;
    server.put(QStringLiteral("/silent"), silent);
    PageServer::Page error;
    error.status = 503;
    server.put(QStringLiteral("/error"), error);
    server.put(QStringLiteral("/big"), QByteArray(2048, 'x'));
    HttpGetter http;
    // Small limits keep the test short: the silent page is given up after about a second, and the
    // 2048 bytes of /big go over the cap of 1024.
    http.setTransferTimeout(1000);
    http.setBodyCap(1024);
    const QString base = QStringLiteral("http://") + server.host();

    // The last two cases aren't pages of the server: one address has a port where no server is
    // expected, the other a blank in its host name, which makes the URL invalid.
    const struct {
        QString url, cause;
    } cases[] = {
        {base + QStringLiteral("/missing"), QStringLiteral("HTTP 404")},
        {base + QStringLiteral("/error"), QStringLiteral("HTTP 503")},
        {base + QStringLiteral("/silent"), QStringLiteral("応答がありません")},
        {base + QStringLiteral("/big"), QStringLiteral("1024バイトを超えています")},
        {QStringLiteral("http://127.0.0.1:1/none"), QStringLiteral("取得できませんでした")},
        {QStringLiteral("http://127.0.0.1 bad/"), QStringLiteral("アドレスが正しくありません")},
    };
    for (const auto &c : cases) {
        QElapsedTimer t;
        t.start();
        const QString message = causeOf(http, c.url);
        EXPECT_TRUE(message.contains(c.cause)) << message.toStdString();
        // The address closes the message just as it was passed in, even when it can't be parsed.
        EXPECT_TRUE(message.endsWith(c.url)) << message.toStdString();
        // Far above the timeout of 1000 ms, so a slow machine passes and a request that hangs
        // doesn't.
        EXPECT_LT(t.elapsed(), 5000) << c.url.toStdString();
    }
}

namespace {
// Runs the event loop until `done` holds or `ms` have passed.
bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so a condition met in the last pass counts even when the time is up.
    return done();
}
} // namespace

// A request given up ends within its time plus a second, closes its
// connection, and the next request is served at once.
TEST(HttpGetter, AGivenUpRequestEndsInTimeAndLetsItsConnectionGo)
{
    PageServer server;
    PageServer::Page trickle;
    // 100 bytes at 200 ms each would take some 20 seconds. As no gap reaches the 1000 ms limit, a
    // timeout that restarts with each byte would never fire; the limit has to cover the whole
    // transfer.
    trickle.body = QByteArray(100, 'x');
    trickle.trickleMs = 200; // a byte now and then: never idle, never done
    server.put(QStringLiteral("/trickle"), trickle);
    PageServer::Page endless;
    endless.endless = true; // no length, no end
    server.put(QStringLiteral("/endless"), endless);
    PageServer::Page silent;
    silent.answer = false;
    server.put(QStringLiteral("/silent"), silent);
    PageServer::Page burst;
    // Four times the body cap of 64 KiB set below.
    burst.body = QByteArray(256 * 1024, 'x');
    burst.keepOpen = true; // over the cap at once, then the server waits on a connection it keeps alive
    server.put(QStringLiteral("/burst"), burst);
    server.put(QStringLiteral("/page"), "<b>1</b>");
    HttpGetter http;
    http.setTransferTimeout(1000);
    http.setBodyCap(64 * 1024);
    const QString base = QStringLiteral("http://") + server.host();

    // The messages give the limits in their own units: 1000 ms reads as 1秒, 64 * 1024 as 65536.
    // /trickle comes again at the end, so a timeout is also tried after the other failures.
    const struct {
        const char *path, *cause;
    } cases[] = {
        {"/trickle", "応答がありません（1秒）"},
        {"/endless", "65536バイトを超えています"},
        {"/silent", "応答がありません（1秒）"},
        {"/burst", "65536バイトを超えています"},
        {"/trickle", "応答がありません（1秒）"},
    };
    for (const auto &c : cases) {
        QElapsedTimer t;
        t.start();
        const QString message = causeOf(http, base + QLatin1String(c.path));
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.cause))) << c.path << ": " << message.toStdString();
        // The timeout of one second plus one more to end in.
        EXPECT_LT(t.elapsed(), 2000) << c.path;
        // The server learns of a closed connection only through the event loop, so the count is
        // polled and not read once.
        EXPECT_TRUE(waitFor([&] { return server.openConnections() == 0; }, 1000)) << c.path;
        // Restarted so that the limit below covers the follow-up request alone, without the wait
        // for the connection to close.
        t.restart();
        EXPECT_EQ(causeOf(http, base + QStringLiteral("/page")), QStringLiteral("(no error)")) << "after " << c.path;
        EXPECT_LT(t.elapsed(), 1000) << "after " << c.path;
    }
}

// Redirects are followed on the page's own site only; elsewhere the request
// fails naming both addresses, and the other site is never asked.
TEST(HttpGetter, RedirectsStayOnTheirSite)
{
    PageServer server, elsewhere;
    const QString base = QStringLiteral("http://") + server.host();
    // Used for the /host case: the same port under the name localhost is still another site.
    const QString port = QString::number(QUrl(base).port());
    server.put(QStringLiteral("/page"), "<b>1</b>");
    elsewhere.put(QStringLiteral("/page"), "<b>2</b>");
    // Sets up a page on `server` that answers with the given status and passes `to` on as its
    // location unchanged, so a relative target stays relative.
    auto redirect = [&](const char *from, const QString &to, int status = 302) {
        PageServer::Page p;
        p.status = status;
        p.location = to.toLatin1();
        server.put(QLatin1String(from), p);
    };
    redirect("/relative", QStringLiteral("/page"));
    redirect("/absolute", base + QStringLiteral("/page"));
    redirect("/twice", QStringLiteral("/relative"));
    redirect("/gone", QStringLiteral("/missing"));
    redirect("/moved", QStringLiteral("/page"), 301);
    redirect("/seeother", QStringLiteral("/page"), 303);
    redirect("/temporary", QStringLiteral("/page"), 307);
    redirect("/permanent", QStringLiteral("/page"), 308);
    redirect("/loop", QStringLiteral("/loop"));
    // /port, /host and /scheme each differ from the page's own site in a single part, so each part
    // has to be compared.
    const struct {
        const char *from;
        QString to;
    } elsewhereCases[] = {
        {"/port", QStringLiteral("http://") + elsewhere.host() + QStringLiteral("/page")},
        {"/host", QStringLiteral("http://localhost:") + port + QStringLiteral("/page")},
        {"/scheme", QStringLiteral("https://") + server.host() + QStringLiteral("/page")},
        {"/ftp", QStringLiteral("ftp://127.0.0.1/page")},
    };
    for (const auto &c : elsewhereCases)
        redirect(c.from, c.to);
    HttpGetter http;
    http.setTransferTimeout(1000);

    for (const char *path : {"/relative", "/absolute", "/twice", "/moved", "/seeother", "/temporary", "/permanent"})
        EXPECT_EQ(http.get(base + QLatin1String(path)).body, QByteArray("<b>1</b>")) << path;
    server.clearRequests();
    const QString loop = causeOf(http, base + QStringLiteral("/loop"));
    EXPECT_TRUE(loop.contains(QStringLiteral("転送が10回を超えています"))) << loop.toStdString();
    // The first request plus ten followed redirects; the redirect in the eleventh answer is the
    // one refused.
    EXPECT_EQ(server.requests().count(QStringLiteral("/loop")), 11);
    // The redirect is followed here and its target fails, so the message holds the address asked
    // for and ends with the one that gave the 404.
    const QString gone = causeOf(http, base + QStringLiteral("/gone"));
    EXPECT_TRUE(gone.contains(QStringLiteral("HTTP 404"))) << gone.toStdString();
    EXPECT_TRUE(gone.contains(base + QStringLiteral("/gone"))) << gone.toStdString();
    EXPECT_TRUE(gone.endsWith(base + QStringLiteral("/missing"))) << gone.toStdString();

    for (const auto &c : elsewhereCases) {
        QElapsedTimer t;
        t.start();
        const QString message = causeOf(http, base + QLatin1String(c.from));
        EXPECT_TRUE(message.contains(QStringLiteral("別のサイトへ転送"))) << message.toStdString();
        EXPECT_TRUE(message.contains(base + QLatin1String(c.from))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(c.to)) << message.toStdString();
        // A refused target needs no connection, so this must end without waiting on one.
        EXPECT_LT(t.elapsed(), 2000) << c.from;
    }
    // Only /port leads to this server, and even that request must not arrive.
    EXPECT_EQ(elsewhere.requests(), QStringList());
}
