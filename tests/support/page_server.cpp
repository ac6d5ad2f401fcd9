#include "support/page_server.h"

#include <QHostAddress>
#include <QTcpSocket>

PageServer::PageServer()
{
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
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

void PageServer::serve(QTcpSocket *socket)
{
    // The whole head first; a GET has no body.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n") || socket->property("served").toBool())
        return;
    socket->setProperty("served", true);
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QString target = requestLine.size() >= 2 ? QString::fromLatin1(requestLine.at(1)) : QString();
    requests_ << target;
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
    if (!page.answer)
        return;
    QByteArray response = "HTTP/1.1 " + QByteArray::number(page.status)
                          + (page.status == 200 ? " OK" : page.status == 404 ? " Not Found" : " Error") + "\r\n";
    if (!page.contentType.isEmpty())
        response += "Content-Type: " + page.contentType + "\r\n";
    response += "Content-Length: " + QByteArray::number(page.body.size()) + "\r\nConnection: close\r\n\r\n";
    response += page.body;
    socket->write(response);
    socket->disconnectFromHost();
}
