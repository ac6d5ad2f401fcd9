#include "platform/http_getter.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

HttpError::HttpError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

namespace {

constexpr int kMaxRedirects = 10;

// A redirect is followed only where the page was asked for: the same scheme,
// host and port.
bool sameSite(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port(80) == b.port(80);
}

enum class GivenUp { No, Time, Size };

// One GET as it ended, before its outcome is judged.
struct Exchange {
    GivenUp givenUp = GivenUp::No;
    int status = 0;
    QString reason;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;
    QByteArray body, contentType, location;
};

// One GET, without following a redirect, waited for at most `ms`.
Exchange exchange(QNetworkAccessManager &manager, const QUrl &address, qint64 ms, qint64 cap)
{
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = manager.get(request);
    // The reply goes when this call ends, whichever way it ends, and tells
    // the locals of this call nothing more.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(reply, [](QNetworkReply *r) {
        r->disconnect();
        r->deleteLater();
    });
    Exchange x;
    // Aborting a reply that has not finished closes its connection instead of
    // putting it back in the manager's pool, so no later request waits on it.
    auto giveUp = [reply, &x](GivenUp why) {
        if (x.givenUp != GivenUp::No)
            return;
        x.givenUp = why;
        reply->abort();
    };
    // The body is measured as its bytes arrive: Qt's progress signal comes
    // at most every 100 ms and only with new data, so a body sent over the
    // cap at once and then held would wait for the timeout, and a fast one
    // pile up a hundred megabytes before it is seen.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > cap)
            giveUp(GivenUp::Size);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (reply->bytesAvailable() > cap)
            giveUp(GivenUp::Size);
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer); // not a moment before the time given
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] { giveUp(GivenUp::Time); });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(int(qMax<qint64>(ms, 0)));
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();

    if (x.givenUp != GivenUp::No)
        return x;
    x.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    x.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    x.error = reply->error();
    x.errorString = reply->errorString();
    x.location = reply->rawHeader("Location");
    x.contentType = reply->rawHeader("Content-Type");
    x.body = reply->readAll();
    if (x.body.size() > cap)
        x.givenUp = GivenUp::Size;
    return x;
}

} // namespace

HttpGetter::HttpGetter() : manager_(std::make_unique<QNetworkAccessManager>())
{
    manager_->setProxy(QNetworkProxy::NoProxy);
}

HttpGetter::~HttpGetter() = default;

HttpResponse HttpGetter::get(const QString &url)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || address.scheme() != QLatin1String("http"))
        throw HttpError(QStringLiteral("アドレスが正しくありません。\n") + url);

    // The time is for the whole response, from the request to its last byte
    // (redirects included): a page that sends a byte now and then is given
    // up like a silent one.
    const QDeadlineTimer deadline(timeoutMs_);
    QUrl at = address;
    for (int redirects = 0;; ++redirects) {
        const Exchange x = exchange(*manager_, at, deadline.remainingTime(), bodyCap_);
        // The address asked for, and where a followed redirect led.
        const QString where = at == address ? url : url + QStringLiteral(" → ") + at.toString();
        if (x.givenUp == GivenUp::Time)
            throw HttpError(QStringLiteral("ページの応答がありません（%1秒）。\n").arg(timeoutMs_ / 1000.0) + where);
        if (x.givenUp == GivenUp::Size)
            throw HttpError(QStringLiteral("ページが大きすぎます（%1バイトを超えています）。\n").arg(bodyCap_) + where);
        if (x.status >= 300 && x.status < 400 && !x.location.isEmpty()) {
            const QUrl target = at.resolved(QUrl::fromEncoded(x.location));
            if (!sameSite(address, target))
                throw HttpError(QStringLiteral("ページが別のサイトへ転送されたため、取得しませんでした。\n") + url
                                + QStringLiteral(" → ") + target.toString());
            if (redirects == kMaxRedirects)
                throw HttpError(QStringLiteral("ページを取得できませんでした（転送が%1回を超えています）。\n")
                                    .arg(kMaxRedirects)
                                + where);
            at = target;
            continue;
        }
        if (x.status >= 400)
            throw HttpError(QStringLiteral("ページを取得できませんでした（HTTP %1 %2）。\n").arg(x.status).arg(x.reason)
                            + where);
        if (x.error != QNetworkReply::NoError)
            throw HttpError(QStringLiteral("ページを取得できませんでした（%1）。\n").arg(x.errorString) + where);
        HttpResponse response;
        response.body = x.body;
        response.contentType = x.contentType;
        return response;
    }
}
