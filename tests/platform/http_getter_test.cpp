#include "support/page_server.h"
#include "support/test_env.h"

#include "platform/http_getter.h"

#include <QElapsedTimer>

namespace {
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
    http.setTransferTimeout(1000);
    http.setBodyCap(1024);
    const QString base = QStringLiteral("http://") + server.host();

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
        EXPECT_TRUE(message.endsWith(c.url)) << message.toStdString();
        EXPECT_LT(t.elapsed(), 5000) << c.url.toStdString();
    }
}
