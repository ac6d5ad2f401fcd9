#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <memory>

class QNetworkAccessManager;

// A request that gave no usable page: the message names the cause and the
// address, ready to be shown after the caller's own text.
class HttpError : public std::exception {
public:
    explicit HttpError(QString message);
    const QString &message() const { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

struct HttpResponse {
    QByteArray body;
    QByteArray contentType; // the Content-Type header as the server sent it
};

// GET of a full address that waits in a local event loop, so the windows and
// timers keep running meanwhile. No proxy; redirects are followed within the
// same scheme, host and port only. A response not complete within the
// timeout, a body over the cap, a redirect to another site, a network
// failure or an HTTP status of 400 or above raises HttpError.
class HttpGetter {
public:
    HttpGetter();
    ~HttpGetter();
    HttpGetter(const HttpGetter &) = delete;
    HttpGetter &operator=(const HttpGetter &) = delete;

    HttpResponse get(const QString &url);

    // The time for the whole response, from the request to its last byte.
    void setTransferTimeout(int ms) { timeoutMs_ = ms; }
    int transferTimeout() const { return timeoutMs_; }
    void setBodyCap(qint64 bytes) { bodyCap_ = bytes; }

    static constexpr int kDefaultTimeoutMs = 20000;
    static constexpr qint64 kDefaultBodyCap = 4 * 1024 * 1024;

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
    int timeoutMs_ = kDefaultTimeoutMs;
    qint64 bodyCap_ = kDefaultBodyCap;
};
