/*
 * Serves the stored pages over real sockets, with a choice of ways for an answer to be slow,
 * endless or absent. Each connection gathers its bytes until the request head is complete; serve
 * then looks up the page and decides how the body is sent and how it ends. A connection gets at
 * most one answer, even when it is kept alive. The requests and sockets are recorded along the
 * way, for tests to inspect.
 */
#include "support/page_server.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

PageServer::PageServer()
{
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            sockets_ << socket;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            // The tracked QPointer turns null once the socket is deleted.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

PageServer::~PageServer() = default;

QString PageServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort());
}

void PageServer::put(const QString &target, const Page &page)
{
    pages_.insert(target, page);
}

void PageServer::put(const QString &target, const QByteArray &body, const QByteArray &contentType)
{
    Page page;
    page.body = body;
    page.contentType = contentType;
    put(target, page);
}

int PageServer::openConnections() const
{
    int open = 0;
    // Deleted sockets are null here, and those still closing are no longer in the connected state;
    // neither counts.
    for (const QPointer<QTcpSocket> &s : sockets_) {
        if (s && s->state() == QAbstractSocket::ConnectedState)
            ++open;
    }
    return open;
}

void PageServer::serve(QTcpSocket *socket)
{
    // The whole head first; a GET has no body.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    // The head may arrive in pieces, so what has come so far is kept on the socket itself. Bytes
    // that follow the answered request are ignored.
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n") || socket->property("served").toBool())
        return;
    socket->setProperty("served", true);
    // "GET /a?b=1 HTTP/1.1" splits into three parts, the second being the target.
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QString target = requestLine.size() >= 2 ? QString::fromLatin1(requestLine.at(1)) : QString();
    requests_ << target;
    // Called before the lookup, so a page the callback puts already applies to this request.
    if (onRequest)
        onRequest(target);

    const auto found = pages_.constFind(target);
    Page page;
    if (found != pages_.constEnd()) {
        page = *found;
    } else {
        page.status = 404;
        page.body = "<html><body>Not Found</body></html>";
    }
    // The connection stays open in silence, which lets a client run into its timeout.
    if (!page.answer)
        return;
    const QByteArray reason = page.status == 200 ? " OK"
                              : page.status == 404 ? " Not Found"
                              : page.status / 100 == 3 ? " Found"
                                                       : " Error";
    QByteArray response = "HTTP/1.1 " + QByteArray::number(page.status) + reason + "\r\n";
    if (!page.contentType.isEmpty())
        response += "Content-Type: " + page.contentType + "\r\n";
    if (!page.location.isEmpty())
        response += "Location: " + page.location + "\r\n";
    // A trickled page still announces its full length, so the client can tell that more is to
    // come.
    if (!page.endless && !page.keepOpen)
        response += "Content-Length: " + QByteArray::number(page.body.size()) + "\r\n";
    response += page.keepOpen ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    if (page.keepOpen) {
        // Only the client can end this body, by closing the connection.
        socket->write(response + page.body);
    } else if (page.endless) {
        socket->write(response);
        pour(socket, page.body);
    } else if (page.trickleMs > 0) {
        socket->write(response);
        trickle(socket, page.body, page.trickleMs);
    } else {
        socket->write(response + page.body);
        // Qt sends what is still queued before it closes the connection.
        socket->disconnectFromHost();
    }
}

// With "abc" and 10 ms, the bytes go out at about 10, 20 and 30 ms and the connection closes at
// 40. An empty body closes at the first tick.
void PageServer::trickle(QTcpSocket *socket, const QByteArray &body, int intervalMs)
{
    // A child of the socket, so it stops when the client's connection is deleted.
    auto *timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent] {
        if (*sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(body.mid((*sent)++, 1));
    });
    timer->start(intervalMs);
}

void PageServer::pour(QTcpSocket *socket, const QByteArray &body)
{
    // Topped up as the client reads, so the server never holds much unsent.
    const QByteArray chunk = body.isEmpty() ? QByteArray(16 * 1024, 'x') : body;
    // With the default chunk of 16 KiB, sixteen writes reach the 256 KiB mark; each bytesWritten
    // signal then refills what has left.
    auto topUp = [socket, chunk] {
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024)
            socket->write(chunk);
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
    topUp();
}
