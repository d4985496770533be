#pragma once
// A tiny backend of fixed answers on 127.0.0.1 for entries whose dialogs ask the backend themselves: each route
// answers its JSON, or never answers (the request stays in flight); any other gets 404. One request per
// connection. A child of the entry's window, so it goes with it. The gallery takes its picture once every
// request in flight is one that a route holds on purpose (retenidos()).
//
//   auto* backend = new gallery::RespuestasFijas(ventana);
//   backend->responder("GET", "/tenant/mercadopago/devices", Json{{"devices", ...}});
//   backend->colgar("GET", "/tenant/mercadopago/payment-intent/pi-1");
//   ... apiClientProvider.overrideWith([url = backend->baseUrl()](Ref&) { return std::make_unique<ApiClient>(url); })
#include "core/json/json.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

namespace gallery {

class RespuestasFijas : public QObject {
public:
    explicit RespuestasFijas(QObject* parent) : QObject(parent) {
        m_servidor.listen(QHostAddress::LocalHost, 0);
        connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_servidor.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, s, [this, s] { leer(s); });
            }
        });
    }

    ~RespuestasFijas() override { s_retenidos -= m_retenidos; }

    // The requests that routes of every live backend hold without an answer.
    static int retenidos() { return s_retenidos; }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(m_servidor.serverPort()); }

    void responder(const QByteArray& metodo, const QString& ruta, const Json& cuerpo, int status = 200) {
        m_rutas.insert(clave(metodo, ruta), Ruta{status, QByteArray::fromStdString(cuerpo.dump())});
    }
    void colgar(const QByteArray& metodo, const QString& ruta) { m_rutas.insert(clave(metodo, ruta), std::nullopt); }

private:
    struct Ruta {
        int status;
        QByteArray cuerpo;
    };

    static QString clave(const QByteArray& metodo, const QString& ruta) {
        return QString::fromLatin1(metodo) + QLatin1Char(' ') + ruta;
    }

    void leer(QTcpSocket* s) {
        QByteArray& pedido = m_pedidos[s];
        pedido += s->readAll();
        const qsizetype fin = pedido.indexOf("\r\n\r\n");
        if (fin < 0) return;
        const QList<QByteArray> linea = pedido.left(pedido.indexOf("\r\n")).split(' ');
        qsizetype largo = 0;
        for (const QByteArray& cabecera : pedido.left(fin).split('\n'))
            if (cabecera.toLower().startsWith("content-length:")) largo = cabecera.mid(15).trimmed().toLongLong();
        if (pedido.size() < fin + 4 + largo || linea.size() < 2) return;
        QByteArray ruta = linea[1].left(linea[1].indexOf('?') < 0 ? linea[1].size() : linea[1].indexOf('?'));
        if (ruta.startsWith("/api")) ruta = ruta.mid(4);
        m_pedidos.remove(s);
        const auto it = m_rutas.constFind(clave(linea[0], QString::fromUtf8(QByteArray::fromPercentEncoding(ruta))));
        if (it != m_rutas.constEnd() && !it->has_value()) {  // in flight for ever, or until the client lets it go
            ++m_retenidos;
            ++s_retenidos;
            connect(s, &QTcpSocket::disconnected, this, [this] {
                --m_retenidos;
                --s_retenidos;
            });
            return;
        }
        const Ruta r =
            it != m_rutas.constEnd() ? **it : Ruta{404, QByteArrayLiteral("{\"message\":\"No encontrado\"}")};
        s->write("HTTP/1.1 " + QByteArray::number(r.status) +
                 " X\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(r.cuerpo.size()) +
                 "\r\nConnection: close\r\n\r\n" + r.cuerpo);
        s->disconnectFromHost();
    }

    QTcpServer m_servidor;
    QHash<QString, std::optional<Ruta>> m_rutas;
    QHash<QTcpSocket*, QByteArray> m_pedidos;
    int m_retenidos = 0;
    static inline int s_retenidos = 0;
};

}  // namespace gallery
