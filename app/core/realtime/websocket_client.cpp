/*
 * Drives one websocket over a Qt TCP or TLS socket as a state machine held in m_estado. Socket
 * bytes enter at leer, which gives them to leerApertura while connecting and to m_lector
 * afterwards; procesar then turns each message read into a signal, a pong or a close. Failures
 * pass through fallar, which emits errorOccurred, and a connection ends in terminar, which emits
 * disconnected. Handlers may reopen or delete the client, so leerApertura, procesar and fallar
 * check a QPointer and m_intento before they go on after an emit.
 */
#include "core/realtime/websocket_client.h"

#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>

#include <utility>

using websocket::Mensaje;
using websocket::Opcode;
namespace codigo = websocket::codigo;

namespace {

bool esSeguro(const QUrl& url) { return url.scheme().compare(QLatin1String("wss"), Qt::CaseInsensitive) == 0; }

bool esDireccionDeWebSocket(const QUrl& url) {
    const bool plano = url.scheme().compare(QLatin1String("ws"), Qt::CaseInsensitive) == 0;
    return url.isValid() && (plano || esSeguro(url)) && !url.host().isEmpty();
}

// The explicit port wins; without one, wss gives 443 and ws gives 80.
int puertoDe(const QUrl& url) { return url.port(esSeguro(url) ? 443 : 80); }

// "host" or "host:port" as the Host field wants it (an IPv6 address in brackets, the port only when not the
// scheme's).
QByteArray campoHost(const QUrl& url) {
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) host = '[' + host + ']';
    // A wss address with 443 written out gives the bare host, while a ws address with 443 gives
    // "host:443".
    if (puertoDe(url) != (esSeguro(url) ? 443 : 80)) host += ':' + QByteArray::number(puertoDe(url));
    return host;
}

// Ends the socket and lets it go on a later turn, on its own: it may be emitting the signal that brought us
// here, also when the handler destroys the client.
void soltar(QTcpSocket* socket) {
    // Signals are cut before abort(), which could otherwise call back into the client. The parent
    // is cleared because a client being destroyed deletes its children at once, and the socket has
    // to outlive the signal it may be emitting.
    socket->disconnect();
    socket->setParent(nullptr);
    socket->abort();
    socket->deleteLater();
}

// The request target has to begin with a slash, so an address with a query and no path gives
// "/?x=1". The fragment is left out.
QByteArray destinoDe(const QUrl& url) {
    QByteArray destino = url.path(QUrl::FullyEncoded).toLatin1();
    if (destino.isEmpty()) destino = "/";
    if (url.hasQuery()) destino += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    return destino;
}

}  // namespace

WebSocketClient::WebSocketClient(TimerSource& timers, QObject* parent) : QObject(parent), m_timers(timers) {}

WebSocketClient::~WebSocketClient() {
    m_plazo.cancel();
    if (m_socket) soltar(std::exchange(m_socket, nullptr));  // a close frame written is already with the system
}

void WebSocketClient::open(const QUrl& url) {
    // Ending a held connection emits its disconnected from here, before the fields below are
    // reset, so that handler still reads the old close code and reason.
    abort();
    ++m_intento;
    m_url = url;
    m_apertura.clear();
    // A new reader drops any half-read frame of the last connection and takes the size limit in
    // force now.
    m_lector = websocket::LectorDeMensajes(websocket::LectorDeMensajes::Lado::cliente, m_maximo);
    m_cierreEnviado = false;
    m_codigoDeCierre = codigo::anormal;
    m_motivoDeCierre.clear();
    m_error = QAbstractSocket::UnknownSocketError;
    m_textoDeError.clear();
    m_estado = QAbstractSocket::ConnectingState;
    m_plazo = m_timers.singleShot(m_limite, [this] {
        fallar(QAbstractSocket::SocketTimeoutError, QStringLiteral("el servidor no abrió el websocket a tiempo"));
    });

    if (!esDireccionDeWebSocket(url)) {
        // Told on a later turn, as every other failure of the opening.
        QMetaObject::invokeMethod(
            this,
            [this, intento = m_intento] {
                // The client may have been reopened before this turn; the captured number keeps a
                // stale refusal from ending the newer attempt.
                if (m_intento == intento)
                    fallar(QAbstractSocket::HostNotFoundError, QStringLiteral("dirección de websocket inválida"));
            },
            Qt::QueuedConnection);
        return;
    }
    if (esSeguro(url)) {
        auto* tls = new QSslSocket(this);
        if (m_tls) tls->setSslConfiguration(*m_tls);
        m_socket = tls;
        // Over TLS the request waits for encrypted rather than connected, so it is not written
        // before the TLS handshake is done.
        connect(tls, &QSslSocket::encrypted, this, &WebSocketClient::enviarApertura);
    } else {
        m_socket = new QTcpSocket(this);
        connect(m_socket, &QAbstractSocket::connected, this, &WebSocketClient::enviarApertura);
    }
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &WebSocketClient::alErrorDelSocket);
    connect(m_socket, &QAbstractSocket::disconnected, this, &WebSocketClient::alDesconectarseElSocket);
    connect(m_socket, &QIODevice::readyRead, this, &WebSocketClient::leer);
    if (auto* tls = qobject_cast<QSslSocket*>(m_socket))
        tls->connectToHostEncrypted(url.host(), quint16(puertoDe(url)));
    else
        m_socket->connectToHost(url.host(), quint16(puertoDe(url)));
}

// The result counts the UTF-8 text, not the frame: "ñ" gives 2. An empty message is sent when
// connected and also returns 0.
qint64 WebSocketClient::sendTextMessage(const QString& mensaje) {
    if (m_estado != QAbstractSocket::ConnectedState) return 0;
    const QByteArray utf8 = mensaje.toUtf8();
    enviar(Opcode::texto, utf8);
    return utf8.size();
}

void WebSocketClient::close(int codigoDeCierre, const QString& motivo) {
    // A second close keeps the code, the reason and the deadline of the first.
    if (m_estado == QAbstractSocket::ClosingState) return;
    if (m_estado != QAbstractSocket::ConnectedState) {
        abort();
        return;
    }
    m_codigoDeCierre = codigoDeCierre;
    m_motivoDeCierre = motivo;
    enviar(Opcode::cierre, websocket::datosDeCierre(codigoDeCierre, motivo));
    m_cierreEnviado = true;
    m_estado = QAbstractSocket::ClosingState;
    m_socket->flush();  // the close frame leaves even when the client is destroyed right after
    // If the server never answers, the connection ends here with our own code as closeCode().
    m_plazo = m_timers.singleShot(m_limite, [this] { terminar(); });
}

void WebSocketClient::abort() { terminar(); }

void WebSocketClient::enviarApertura() {
    // Kept in a member because rechazoDeLaApertura checks the server's accept value against it.
    m_clave = websocket::claveNueva();
    m_socket->write("GET " + destinoDe(m_url) +
                    " HTTP/1.1\r\n"
                    "Host: " +
                    campoHost(m_url) +
                    "\r\n"
                    "Upgrade: websocket\r\n"
                    "Connection: Upgrade\r\n"
                    "Sec-WebSocket-Key: " +
                    m_clave +
                    "\r\n"
                    "Sec-WebSocket-Version: 13\r\n"
                    "\r\n");
}

void WebSocketClient::leer() {
    if (!m_socket) return;
    const QByteArray bytes = m_socket->readAll();
    if (m_estado == QAbstractSocket::ConnectingState) {
        leerApertura(bytes);
        return;
    }
    // Bytes are still read in ClosingState, since the server's close frame may be yet to come.
    m_lector.agregar(bytes);
    procesar();
}

void WebSocketClient::leerApertura(const QByteArray& bytes) {
    m_apertura += bytes;
    // Searching everything gathered so far finds the empty line even when its four bytes arrive in
    // separate reads.
    const qsizetype fin = m_apertura.indexOf("\r\n\r\n");
    if (fin < 0) {
        if (m_apertura.size() > websocket::kCabecerasMaximas)
            fallar(QAbstractSocket::ConnectionRefusedError, QStringLiteral("respuesta de apertura demasiado larga"));
        return;
    }
    if (const QString rechazo = rechazoDeLaApertura(m_apertura.left(fin)); !rechazo.isEmpty()) {
        fallar(QAbstractSocket::ConnectionRefusedError, rechazo);
        return;
    }
    // What came after the empty line are the server's first frames.
    m_lector.agregar(QByteArrayView(m_apertura).sliced(fin + 4));
    m_apertura.clear();
    // The state is set before connected is emitted, so its handler can send at once. Frames that
    // came with the answer wait in the reader until the handler returns, so connected precedes the
    // first text.
    m_estado = QAbstractSocket::ConnectedState;
    m_plazo.cancel();
    const QPointer<WebSocketClient> vivo(this);
    const quint64 intento = m_intento;
    emit connected();
    if (vivo && m_intento == intento) procesar();
}

// Why the server's answer does not open the websocket; empty when it does.
QString WebSocketClient::rechazoDeLaApertura(const QByteArray& bloque) const {
    const std::optional<websocket::Cabeceras> cabeceras = websocket::leerCabeceras(bloque);
    if (!cabeceras) return QStringLiteral("respuesta de apertura mal formada");
    // "HTTP/1.1 101 Switching Protocols" splits into the version, "101" and the reason words,
    // which are not looked at.
    const QList<QByteArray> estado = cabeceras->primeraLinea.split(' ');
    if (estado.size() < 2 || !estado[0].startsWith("HTTP/1."))
        return QStringLiteral("respuesta de apertura mal formada");
    if (estado[1] != "101")
        return QStringLiteral("el servidor respondió %1 en lugar de abrir el websocket")
            .arg(QString::fromLatin1(estado[1].left(3)));
    if (!cabeceras->tieneToken("Upgrade", "websocket") || !cabeceras->tieneToken("Connection", "upgrade"))
        return QStringLiteral("la respuesta de apertura no pasa a websocket");
    // valor joins repeated fields with a comma, so an accept value sent twice does not match
    // either.
    if (cabeceras->valor("Sec-WebSocket-Accept") != websocket::aceptacionDe(m_clave))
        return QStringLiteral("la respuesta de apertura no acepta la clave enviada");
    if (!cabeceras->valor("Sec-WebSocket-Extensions").isEmpty() ||
        !cabeceras->valor("Sec-WebSocket-Protocol").isEmpty())
        return QStringLiteral("la respuesta de apertura pide una extensión o un subprotocolo no ofrecidos");
    return {};
}

void WebSocketClient::procesar() {
    const QPointer<WebSocketClient> vivo(this);
    const quint64 intento = m_intento;
    // Asked before each message, because handling the previous one may have ended, reopened or
    // deleted the client. vivo goes first: the other conditions read members.
    const auto sigue = [&] {
        return vivo && m_intento == intento &&
               (m_estado == QAbstractSocket::ConnectedState || m_estado == QAbstractSocket::ClosingState);
    };
    while (sigue()) {
        std::optional<Mensaje> mensaje = m_lector.siguiente();
        if (!mensaje) return;
        switch (mensaje->tipo) {
        case Mensaje::Tipo::texto:
            // After our close frame, the server's messages reach nobody.
            if (m_estado == QAbstractSocket::ConnectedState)
                emit textMessageReceived(QString::fromUtf8(mensaje->datos));
            break;
        case Mensaje::Tipo::binario:
            // The reader delivers binary messages as well formed; refusing them is decided here.
            cerrarPorFalla(codigo::datosNoAceptados, QStringLiteral("mensaje binario"));
            break;
        case Mensaje::Tipo::ping:
            // No pong follows our close frame, which must be the last frame sent.
            if (m_estado == QAbstractSocket::ConnectedState) enviar(Opcode::pong, mensaje->datos);
            break;
        case Mensaje::Tipo::pong:
            break;
        case Mensaje::Tipo::cierre:
            alCierreDelServidor(mensaje->codigo, mensaje->motivo);
            break;
        case Mensaje::Tipo::falla:
            cerrarPorFalla(mensaje->codigo, mensaje->motivo);
            break;
        }
    }
}

// If our close frame went first, this one is the answer and our code and reason stay. Otherwise
// the server's code is stored and sent back without its reason; a close frame without a code gets
// an empty one in return.
void WebSocketClient::alCierreDelServidor(int codigoDeCierre, const QString& motivo) {
    if (!m_cierreEnviado) {
        m_codigoDeCierre = codigoDeCierre;
        m_motivoDeCierre = motivo;
        enviar(Opcode::cierre,
               codigoDeCierre == codigo::sinCodigo ? QByteArray() : websocket::datosDeCierre(codigoDeCierre, {}));
        m_cierreEnviado = true;
    }
    cerrarTcp();
}

// The server broke the protocol: our close frame with the code, and the connection ends without waiting.
void WebSocketClient::cerrarPorFalla(int codigoDeCierre, const QString& motivo) {
    // Only one close frame may leave, and the code stored with it stays. This path emits no
    // errorOccurred: the caller learns of the break from disconnected and its code.
    if (!m_cierreEnviado) {
        m_codigoDeCierre = codigoDeCierre;
        m_motivoDeCierre = motivo;
        enviar(Opcode::cierre, websocket::datosDeCierre(codigoDeCierre, motivo));
        m_cierreEnviado = true;
    }
    cerrarTcp();
}

// The closing handshake is done (or given up): the TCP connection ends once what was written has left.
void WebSocketClient::cerrarTcp() {
    m_estado = QAbstractSocket::ClosingState;
    m_plazo = m_timers.singleShot(m_limite, [this] { terminar(); });
    // Nothing that uses a member may follow this call: terminar may already have cleared m_socket,
    // and a handler may have deleted the client.
    m_socket->disconnectFromHost();  // may end it at once (alDesconectarseElSocket)
}

void WebSocketClient::alErrorDelSocket() {
    if (m_estado == QAbstractSocket::ClosingState) {
        terminar();  // while closing, any end of the socket is the end
        return;
    }
    // Qt reports a drop by the peer as an error before disconnected. Ending the connection here
    // also cuts the socket's signals, so the drop is not told twice.
    if (m_socket) fallar(m_socket->error(), m_socket->errorString());
}

void WebSocketClient::alDesconectarseElSocket() {
    if (m_estado == QAbstractSocket::ClosingState) {
        terminar();
        return;
    }
    fallar(QAbstractSocket::RemoteHostClosedError, QStringLiteral("el servidor cerró la conexión"));
}

// errorOccurred is emitted while the state is still the old one. If its handler calls abort(),
// terminar runs there, and the call below finds UnconnectedState and returns, so disconnected is
// emitted once.
void WebSocketClient::fallar(QAbstractSocket::SocketError error, const QString& texto) {
    if (m_estado == QAbstractSocket::UnconnectedState) return;
    m_error = error;
    m_textoDeError = texto;
    const QPointer<WebSocketClient> vivo(this);
    const quint64 intento = m_intento;
    emit errorOccurred(error);
    // The handler may have ended, opened again or destroyed the client.
    if (vivo && m_intento == intento) terminar();
}

// The state changes first, so a nested call returns at the top. The emit stays last because its
// handler may delete the client or open it again.
void WebSocketClient::terminar() {
    if (m_estado == QAbstractSocket::UnconnectedState) return;
    m_estado = QAbstractSocket::UnconnectedState;
    m_plazo.cancel();
    if (m_socket) soltar(std::exchange(m_socket, nullptr));
    emit disconnected(m_codigoDeCierre);
}

void WebSocketClient::enviar(Opcode opcode, QByteArrayView datos) {
    if (m_socket) m_socket->write(websocket::trama(opcode, datos, websocket::mascaraNueva()));
}
