#pragma once
// The server side of websockets (RFC 6455) on a QTcpServer, for the tests: the realtime test server speaks
// over it, and the websocket client's tests shape with it what a server may answer.
//
// - An opening request with Upgrade, Connection, Sec-WebSocket-Version 13 and a key of 16 bytes is answered
//   "101" with its Sec-WebSocket-Accept, and becomes a connection (newConnection); any other is answered "400"
//   and closed. setRespuestaDeApertura replaces the answer (a wrong key, another status...): the request then
//   becomes no connection. With setTls it listens for wss:// (TLS first, then the same).
// - A connection sends unmasked frames, reads the client's, which must be masked (else it closes with 1002),
//   answers a ping with its pong and a close frame with its code, then ends the TCP connection. Every message
//   and control frame the client sent is kept, with its masks.
// - Lives on the thread that creates it and works while that thread's event loop runs.
#include "core/realtime/websocket_protocolo.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace testing_support {

// One client's websocket, as the server holds it.
class WebSocketDelServidor : public QObject {
    Q_OBJECT
public:
    ~WebSocketDelServidor() override;

    // ws://<Host><target> of the opening request, and its header block.
    const QUrl& requestUrl() const { return m_url; }
    const websocket::Cabeceras& apertura() const { return m_apertura; }

    void sendTextMessage(const QString& mensaje);
    // Bytes as they are (frames a client must refuse, a message in fragments...).
    void enviarCrudo(const QByteArray& bytes);
    // Begins the closing handshake; the TCP connection ends once the client answers it.
    void close(int codigo, const QString& motivo = {});
    // Ends the TCP connection at once, without a close frame (disconnected is emitted before it returns).
    void abort();

    bool abierto() const;
    // The code and reason of the client's close frame (codigo::sinCodigo without a code; 0 before one came).
    int closeCode() const { return m_codigoDelCliente; }
    const QString& closeReason() const { return m_motivoDelCliente; }
    // What the client sent, oldest first: texts, pings, pongs, its close, or the falla its frames broke.
    const QList<websocket::Mensaje>& recibidos() const { return m_recibidos; }

signals:
    void textMessageReceived(const QString& mensaje);
    void disconnected();

private:
    friend class FakeWebSocketServer;
    WebSocketDelServidor(QTcpSocket* socket, QUrl url, websocket::Cabeceras apertura, QObject* parent);

    void leer(QByteArrayView bytes);
    void terminarTcp();
    void alDesconectarse();

    QTcpSocket* m_socket;
    QUrl m_url;
    websocket::Cabeceras m_apertura;
    websocket::LectorDeMensajes m_lector;
    bool m_cierreEnviado = false;
    bool m_desconectado = false;
    int m_codigoDelCliente = 0;
    QString m_motivoDelCliente;
    QList<websocket::Mensaje> m_recibidos;
};

class FakeWebSocketServer : public QObject {
    Q_OBJECT
public:
    // Given the Sec-WebSocket-Accept that the request's key calls for, the whole answer to send.
    using RespuestaDeApertura = std::function<QByteArray(const QByteArray& aceptacion)>;

    explicit FakeWebSocketServer(QObject* parent = nullptr);
    ~FakeWebSocketServer() override;

    // Before listen: connections are TLS with these settings (support/certificado_de_prueba.h).
    void setTls(const QSslConfiguration& configuracion);
    bool listen(const QHostAddress& direccion = QHostAddress::LocalHost, quint16 puerto = 0);
    // Stops listening; connections already open stay.
    void close();
    quint16 serverPort() const;
    QString errorString() const;

    // The connections opened and not yet taken, oldest first; the one taken is the caller's to delete.
    WebSocketDelServidor* nextPendingConnection();
    void setRespuestaDeApertura(RespuestaDeApertura respuesta) { m_respuesta = std::move(respuesta); }
    // Every opening request that came, answered or refused, oldest first.
    const QList<websocket::Cabeceras>& pedidos() const { return m_pedidos; }

signals:
    void newConnection();

private:
    void alAceptar();
    void leerPedido(QTcpSocket* socket);

    QTcpServer* m_servidor;
    RespuestaDeApertura m_respuesta;
    QList<WebSocketDelServidor*> m_pendientes;
    QList<websocket::Cabeceras> m_pedidos;
};

}  // namespace testing_support
