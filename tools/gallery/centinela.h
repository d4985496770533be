#pragma once
// The gallery's only way out to the network: a server on 127.0.0.1 that answers nothing (a request stays in
// flight until its client goes) and notes every connection it gets. Every entry's REST client points at it,
// and it is the application's proxy, so a request to any other host (a picture, the realtime server) arrives
// here too instead of resolving a name. Only loopback addresses go past it: the fixed answers of an entry
// (respuestas_fijas.h) and kSinRespuesta.
//
//   gallery::Centinela::instancia().instalar();           // once, after the QApplication
//   ... render an entry ...
//   for (const QString& c : gallery::Centinela::instancia().tomar()) report(c);   // "GET /api/caja/actual"
#include <QByteArray>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace gallery {

// An address that refuses at once (port 1 of the loopback, which nothing serves): for an entry that shows what
// the application does when the backend gives no answer at all.
inline const QString kSinRespuesta = QStringLiteral("http://127.0.0.1:1/api");

class Centinela : public QObject {
public:
    static Centinela& instancia() {
        static Centinela c;
        return c;
    }

    // Makes it the proxy of every connection the application opens to a host that is not loopback.
    void instalar() {
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), puerto()));
    }

    quint16 puerto() const { return m_servidor.serverPort(); }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(puerto()); }

    // Whether a connection arrived since the last tomar().
    bool alguna() const { return !m_pedidos.isEmpty(); }

    // The connections that arrived since the last call, each by its request line ("GET /api/ventas HTTP/1.1",
    // "CONNECT host:443 HTTP/1.1"), or "(sin pedido)" while it has sent none; forgets them.
    QStringList tomar() {
        QStringList l;
        for (const auto& p : std::as_const(m_pedidos))
            l << (p->contains('\n') ? QString::fromUtf8(p->left(p->indexOf('\n')).trimmed())
                                    : QStringLiteral("(sin pedido)"));
        m_pedidos.clear();
        return l;
    }

private:
    Centinela() {
        m_servidor.listen(QHostAddress::LocalHost, 0);
        connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_servidor.nextPendingConnection()) {
                s->setParent(this);
                auto pedido = std::make_shared<QByteArray>();
                m_pedidos << pedido;
                // Closing it here would make the client send the request again on a new connection.
                connect(s, &QTcpSocket::readyRead, s, [s, pedido] {
                    *pedido += s->read(qMax<qint64>(0, 4096 - pedido->size()));
                    s->readAll();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    QTcpServer m_servidor;
    QList<std::shared_ptr<QByteArray>> m_pedidos;
};

}  // namespace gallery
