/*
 * Implements the server end of WebSocket over Qt TCP or TLS sockets. FakeWebSocketServer reads the
 * opening request of each accepted socket, logs it, and either refuses it, hands it to a custom
 * reply or upgrades it. An upgraded socket passes to a WebSocketDelServidor, queued until the user
 * of newConnection takes it with nextPendingConnection. From then on that object feeds incoming
 * bytes to a message reader, answers pings and closes, and emits the text messages. Two flags
 * steer its end: m_cierreEnviado silences it after its close frame, and m_desconectado makes
 * disconnected fire once.
 */
#include "fake_websocket_server.h"

#include <QPointer>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>
#include <utility>

namespace testing_support {

namespace {

using websocket::Mensaje;
using websocket::Opcode;

// A test sends what it likes: the server reads up to this much in one message of the client.
constexpr qint64 kMensajeMaximo = 64 * 1024 * 1024;

// The key of a valid opening request, else none.
std::optional<QByteArray> claveDe(const websocket::Cabeceras& pedido) {
    // Splitting on single spaces must give exactly three parts, as in "GET /app/k HTTP/1.1"; a
    // doubled space adds an empty part and fails.
    const QList<QByteArray> linea = pedido.primeraLinea.split(' ');
    if (linea.size() != 3 || linea[0] != "GET" || !linea[1].startsWith('/') || linea[2] != "HTTP/1.1")
        return std::nullopt;
    if (pedido.valor("Host").isEmpty() || !pedido.tieneToken("Upgrade", "websocket") ||
        !pedido.tieneToken("Connection", "upgrade") || pedido.valor("Sec-WebSocket-Version") != "13")
        return std::nullopt;
    const QByteArray clave = pedido.valor("Sec-WebSocket-Key");
    // Strict decoding, since the lenient mode would skip invalid characters. The key must hold 16
    // bytes, yet its encoded text is what gets returned, because the accept value is computed from
    // that.
    const auto decodificada = QByteArray::fromBase64Encoding(clave, QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificada || decodificada.decoded.size() != 16) return std::nullopt;
    return clave;
}

}  // namespace

WebSocketDelServidor::WebSocketDelServidor(QTcpSocket* socket, QUrl url, websocket::Cabeceras apertura, QObject* parent)
    : QObject(parent),
      m_socket(socket),
      m_url(std::move(url)),
      m_apertura(std::move(apertura)),
      m_lector(websocket::LectorDeMensajes::Lado::servidor, kMensajeMaximo) {
    // Takes the socket over from the TCP server that created it, so both now live and die
    // together.
    m_socket->setParent(this);
    connect(m_socket, &QIODevice::readyRead, this, [this] { leer(m_socket->readAll()); });
    connect(m_socket, &QAbstractSocket::disconnected, this, &WebSocketDelServidor::alDesconectarse);
    // Frames that came with the opening are read once the taker has connected its handlers.
    QMetaObject::invokeMethod(
        this, [this] { leer(m_socket->readAll()); }, Qt::QueuedConnection);
}

// The child socket is destroyed after this body and can emit disconnected while closing; cutting
// the link keeps that from reaching a half-destroyed object.
WebSocketDelServidor::~WebSocketDelServidor() { m_socket->disconnect(this); }

void WebSocketDelServidor::sendTextMessage(const QString& mensaje) {
    if (abierto() && !m_cierreEnviado) m_socket->write(websocket::trama(Opcode::texto, mensaje.toUtf8(), std::nullopt));
}

// Unlike sendTextMessage, this still writes after a close frame was sent.
void WebSocketDelServidor::enviarCrudo(const QByteArray& bytes) {
    if (abierto()) m_socket->write(bytes);
}

// Sends the close frame once and leaves TCP open; leer ends the link when the client's own close
// frame arrives.
void WebSocketDelServidor::close(int codigo, const QString& motivo) {
    if (!abierto() || m_cierreEnviado) return;
    m_socket->write(websocket::trama(Opcode::cierre, websocket::datosDeCierre(codigo, motivo), std::nullopt));
    m_cierreEnviado = true;
}

void WebSocketDelServidor::abort() {
    m_socket->abort();
    // Covers a socket that was already down and emits nothing itself; otherwise the signal has
    // already run this and the flag makes it a no-op. Handlers of disconnected must therefore use
    // deleteLater rather than delete this object.
    alDesconectarse();
}

bool WebSocketDelServidor::abierto() const {
    // False as soon as terminarTcp starts closing, even while written bytes are still leaving.
    return !m_desconectado && m_socket->state() == QAbstractSocket::ConnectedState;
}

void WebSocketDelServidor::leer(QByteArrayView bytes) {
    if (m_desconectado) return;
    m_lector.agregar(bytes);
    // A handler of textMessageReceived may delete this object, so the loop tests the pointer
    // before touching any member.
    const QPointer<WebSocketDelServidor> vivo(this);
    while (vivo && !m_desconectado) {
        std::optional<Mensaje> mensaje = m_lector.siguiente();
        if (!mensaje) return;
        // Recorded whatever the type, including messages that arrive after the close frame and are
        // not emitted.
        m_recibidos.append(*mensaje);
        switch (mensaje->tipo) {
        case Mensaje::Tipo::texto:
            if (!m_cierreEnviado) emit textMessageReceived(QString::fromUtf8(mensaje->datos));
            break;
        case Mensaje::Tipo::ping:
            if (!m_cierreEnviado) m_socket->write(websocket::trama(Opcode::pong, mensaje->datos, std::nullopt));
            break;
        case Mensaje::Tipo::cierre:
            m_codigoDelCliente = mensaje->codigo;
            m_motivoDelCliente = mensaje->motivo;
            if (!m_cierreEnviado) {
                // A close frame that carried no code is echoed with an empty payload, since that
                // marker must not be sent as a real code.
                const QByteArray eco = mensaje->codigo == websocket::codigo::sinCodigo
                                           ? QByteArray()
                                           : websocket::datosDeCierre(mensaje->codigo, {});
                m_socket->write(websocket::trama(Opcode::cierre, eco, std::nullopt));
                m_cierreEnviado = true;
            }
            terminarTcp();
            break;
        // The reader found a protocol error or an oversized message: the client is told its code
        // and reason, and TCP ends without waiting for a reply.
        case Mensaje::Tipo::falla:
            if (!m_cierreEnviado)
                m_socket->write(websocket::trama(
                    Opcode::cierre, websocket::datosDeCierre(mensaje->codigo, mensaje->motivo), std::nullopt));
            m_cierreEnviado = true;
            terminarTcp();
            break;
        case Mensaje::Tipo::binario:
        case Mensaje::Tipo::pong:
            break;
        }
    }
}

// The server ends the TCP connection first, once what was written has left.
void WebSocketDelServidor::terminarTcp() { m_socket->disconnectFromHost(); }

void WebSocketDelServidor::alDesconectarse() {
    if (m_desconectado) return;
    // Set before emitting, so a handler that calls abort() does not trigger a second signal.
    m_desconectado = true;
    emit disconnected();
}

FakeWebSocketServer::FakeWebSocketServer(QObject* parent) : QObject(parent), m_servidor(new QTcpServer(this)) {
    connect(m_servidor, &QTcpServer::pendingConnectionAvailable, this, &FakeWebSocketServer::alAceptar);
}

// Replaces the underlying server, so it has to be called before listen(): a port already being
// listened on would be released.
void FakeWebSocketServer::setTls(const QSslConfiguration& configuracion) {
    delete m_servidor;
    auto* tls = new QSslServer(this);
    tls->setSslConfiguration(configuracion);
    m_servidor = tls;
    // A connection is pending once its TLS handshake is done.
    connect(m_servidor, &QTcpServer::pendingConnectionAvailable, this, &FakeWebSocketServer::alAceptar);
}

FakeWebSocketServer::~FakeWebSocketServer() = default;

bool FakeWebSocketServer::listen(const QHostAddress& direccion, quint16 puerto) {
    return m_servidor->listen(direccion, puerto);
}

void FakeWebSocketServer::close() { m_servidor->close(); }

quint16 FakeWebSocketServer::serverPort() const { return m_servidor->serverPort(); }

QString FakeWebSocketServer::errorString() const { return m_servidor->errorString(); }

WebSocketDelServidor* FakeWebSocketServer::nextPendingConnection() {
    return m_pendientes.isEmpty() ? nullptr : m_pendientes.takeFirst();
}

void FakeWebSocketServer::alAceptar() {
    while (QTcpSocket* socket = m_servidor->nextPendingConnection()) {
        connect(socket, &QIODevice::readyRead, this, [this, socket] { leerPedido(socket); });
        // Frees sockets that leave before being upgraded.
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void FakeWebSocketServer::leerPedido(QTcpSocket* socket) {
    // Peeking leaves the bytes in place, so a request that arrives in pieces is examined again
    // from its start on each readyRead.
    const QByteArray visto = socket->peek(websocket::kCabecerasMaximas + 4);
    const qsizetype fin = visto.indexOf("\r\n\r\n");
    if (fin < 0 && visto.size() <= websocket::kCabecerasMaximas) return;  // more is coming
    // The request is handled once. Only links to this server are cut; the deleteLater one has the
    // socket as receiver and stays.
    socket->disconnect(this);
    // Consumes just the headers and the blank line: with fin at 200 it reads 204 bytes, and frames
    // sent right behind them stay for the WebSocketDelServidor.
    if (fin >= 0) socket->read(fin + 4);
    const std::optional<websocket::Cabeceras> pedido =
        websocket::leerCabeceras(visto.left(std::max<qsizetype>(fin, 0)));
    // A request that cannot be parsed is logged too, with its first 200 bytes as the first line.
    m_pedidos.append(pedido.value_or(websocket::Cabeceras{visto.left(200), {}}));
    const std::optional<QByteArray> clave = fin >= 0 && pedido ? claveDe(*pedido) : std::nullopt;
    if (!clave) {
        socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    const QByteArray aceptacion = websocket::aceptacionDe(*clave);
    // A custom reply replaces the upgrade: no WebSocketDelServidor is created and newConnection is
    // not emitted.
    if (m_respuesta) {
        socket->write(m_respuesta(aceptacion));  // the socket stays until the client leaves
        return;
    }
    socket->write(
        "HTTP/1.1 101 Switching Protocols\r\n"
        "Upgrade: websocket\r\n"
        "Connection: Upgrade\r\n"
        "Sec-WebSocket-Accept: " +
        aceptacion + "\r\n\r\n");
    // The socket is about to belong to the WebSocketDelServidor, which still uses its pointer
    // after a disconnection, so it must no longer delete itself.
    QObject::disconnect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    const QUrl url(QStringLiteral("ws://") +
                   QString::fromLatin1(pedido->valor("Host") + pedido->primeraLinea.split(' ')[1]));
    // Queued before the signal, because a directly connected handler takes it during the emit.
    m_pendientes.append(new WebSocketDelServidor(socket, url, *pedido, this));
    emit newConnection();
}

}  // namespace testing_support
