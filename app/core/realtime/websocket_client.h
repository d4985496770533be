#pragma once
// Our websocket client (RFC 6455) over a TCP socket of Qt Network, or a TLS one for wss:// (Qt's TLS back-end
// of the platform: Schannel on Windows, OpenSSL elsewhere, verifying the server's certificate and name).
//
// - open(url) connects and sends the opening handshake: GET with Host, Upgrade, Connection, a fresh random
//   Sec-WebSocket-Key and Sec-WebSocket-Version 13, offering no extension and no subprotocol. An answer that is
//   not "101" with the Sec-WebSocket-Accept of that key and the upgrade headers, or that names an extension or a
//   subprotocol, is refused. The opening is bounded (setConnectTimeout) on the given TimerSource.
// - Text messages both ways; one that comes in fragments is given whole. Every frame sent is masked with a
//   fresh random key.
// - A ping of the server is answered with a pong of its data. A binary message ends the connection with 1003,
//   a text that is not UTF-8 with 1007, a message past setMaxMessageSize (1 MiB by default) with 1009, any
//   other break of the protocol with 1002.
// - close(code, reason) begins the closing handshake and waits for the server's close frame (bounded by the same
//   deadline as the opening); a close frame of the server is answered with its code.
// - Every end after open() is told once: errorOccurred first when it is a failure (of the socket, of TLS, a
//   refused opening, the deadline), then disconnected with closeCode(): the code of the close frame that began
//   the closing, ours or the server's, and 1006 when the connection ended without one. abort() ends it at once.
//   A handler may call close(), abort() or open() or delete the client.
// - Lives on the thread that creates it.
#include "core/platform/timers.h"
#include "core/realtime/websocket_protocolo.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

class QTcpSocket;

class WebSocketClient : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMensajeMaximo = 1024 * 1024;
    static constexpr std::chrono::milliseconds kLimite{30'000};

    explicit WebSocketClient(TimerSource& timers = SystemTimerSource::instance(), QObject* parent = nullptr);
    ~WebSocketClient() override;
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    // Connects to a ws:// or wss:// address; a connection still held is aborted first.
    void open(const QUrl& url);
    // Sends a text message; the UTF-8 bytes sent, 0 when not connected.
    qint64 sendTextMessage(const QString& mensaje);
    // Begins the closing handshake with a code a client may send (1000, 1001, 3000-4999...); before the
    // opening is done, the same as abort().
    void close(int codigo = websocket::codigo::normal, const QString& motivo = {});
    // Ends the connection at once, without a close frame.
    void abort();

    QAbstractSocket::SocketState state() const { return m_estado; }
    int closeCode() const { return m_codigoDeCierre; }
    const QString& closeReason() const { return m_motivoDeCierre; }
    QAbstractSocket::SocketError error() const { return m_error; }
    const QString& errorString() const { return m_textoDeError; }
    const QUrl& requestUrl() const { return m_url; }

    // For the next open().
    void setMaxMessageSize(qint64 bytes) { m_maximo = bytes; }
    void setConnectTimeout(std::chrono::milliseconds limite) { m_limite = limite; }
    // The TLS settings of a wss:// connection (the certificates trusted...); the system's by default.
    void setSslConfiguration(const QSslConfiguration& configuracion) { m_tls = configuracion; }

signals:
    void connected();
    void textMessageReceived(const QString& mensaje);
    void disconnected(int codigoDeCierre);
    void errorOccurred(QAbstractSocket::SocketError error);

private:
    void enviarApertura();
    void leer();
    void leerApertura(const QByteArray& bytes);
    QString rechazoDeLaApertura(const QByteArray& bloque) const;
    void procesar();
    void alCierreDelServidor(int codigo, const QString& motivo);
    void cerrarPorFalla(int codigo, const QString& motivo);
    void cerrarTcp();
    void alErrorDelSocket();
    void alDesconectarseElSocket();
    void fallar(QAbstractSocket::SocketError error, const QString& texto);
    void terminar();
    void enviar(websocket::Opcode opcode, QByteArrayView datos);

    TimerSource& m_timers;
    QTcpSocket* m_socket = nullptr;  // a QSslSocket for wss://; a child of this client
    QAbstractSocket::SocketState m_estado = QAbstractSocket::UnconnectedState;
    quint64 m_intento = 0;  // one per open(): a handler that opened again is told apart
    QUrl m_url;
    QByteArray m_clave;
    QByteArray m_apertura;  // the server's answer to the opening, until its empty line
    websocket::LectorDeMensajes m_lector{websocket::LectorDeMensajes::Lado::cliente, kMensajeMaximo};
    bool m_cierreEnviado = false;
    int m_codigoDeCierre = websocket::codigo::anormal;
    QString m_motivoDeCierre;
    QAbstractSocket::SocketError m_error = QAbstractSocket::UnknownSocketError;
    QString m_textoDeError;
    qint64 m_maximo = kMensajeMaximo;
    std::chrono::milliseconds m_limite = kLimite;
    std::optional<QSslConfiguration> m_tls;
    TimerHandle m_plazo;  // of the opening, then of the closing
};
