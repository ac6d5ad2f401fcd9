#include "platform/http_getter.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

HttpError::HttpError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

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

    QNetworkRequest request(address);
    request.setTransferTimeout(timeoutMs_);
    QNetworkReply *reply = manager_->get(request);
    // The reply goes when this call ends, whichever way it ends.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(reply,
                                                                     [](QNetworkReply *r) { r->deleteLater(); });
    bool overCap = false;
    const qint64 cap = bodyCap_;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, cap, &overCap](qint64 got, qint64 total) {
        if (!overCap && (got > cap || total > cap)) {
            overCap = true;
            reply->abort();
        }
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();

    if (overCap)
        throw HttpError(QStringLiteral("ページが大きすぎます（%1バイトを超えています）。\n").arg(cap) + url);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        throw HttpError(QStringLiteral("ページを取得できませんでした（HTTP %1 %2）。\n").arg(status).arg(reason) + url);
    }
    const QNetworkReply::NetworkError error = reply->error();
    // The transfer timeout ends the reply as cancelled; nothing else here cancels it.
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        throw HttpError(QStringLiteral("ページの応答がありません（%1秒）。\n").arg(timeoutMs_ / 1000.0) + url);
    if (error != QNetworkReply::NoError)
        throw HttpError(QStringLiteral("ページを取得できませんでした（%1）。\n").arg(reply->errorString()) + url);

    HttpResponse response;
    response.body = reply->readAll();
    if (response.body.size() > cap)
        throw HttpError(QStringLiteral("ページが大きすぎます（%1バイトを超えています）。\n").arg(cap) + url);
    response.contentType = reply->rawHeader("Content-Type");
    return response;
}
