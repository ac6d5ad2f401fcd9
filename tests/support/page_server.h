#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// A web server inside the process, on 127.0.0.1 at a port the system picks:
// it answers GETs with the pages put for their targets (path and query as
// requested), 404 for any other, and logs every target in order. It runs on
// the caller's event loop, so a client waiting in a nested loop is served.
class PageServer : public QObject {
public:
    struct Page {
        QByteArray body;
        QByteArray contentType = "text/html";
        int status = 200;
        bool answer = true;    // false: the request is read and never answered
        QByteArray location;   // sent as the Location header (with a 3xx status)
        int trickleMs = 0;     // above 0: the body goes out one byte per interval
        bool endless = false;  // the body, without a length, sent again and again until the client goes
        bool keepOpen = false; // the body sent once, without a length, and the connection kept alive after it
    };

    PageServer();
    ~PageServer() override;

    // "127.0.0.1:port", as the host settings take it.
    QString host() const;

    void put(const QString &target, const Page &page);
    void put(const QString &target, const QByteArray &body, const QByteArray &contentType = "text/html");

    QStringList requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }

    // The connections a client holds open now.
    int openConnections() const;

    // Called with each target as it arrives, before it is answered.
    std::function<void(const QString &target)> onRequest;

private:
    void serve(QTcpSocket *socket);
    void trickle(QTcpSocket *socket, const QByteArray &body, int intervalMs);
    void pour(QTcpSocket *socket, const QByteArray &body);

    QTcpServer server_;
    QHash<QString, Page> pages_;
    QStringList requests_;
    QList<QPointer<QTcpSocket>> sockets_;
};
