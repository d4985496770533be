#pragma once
// The pieces of the websocket protocol (RFC 6455) that both ends of a connection share: the opening
// handshake's key and its answer, the header block of the opening, frames as written on the wire, and the
// reading of a byte stream into messages. No extension and no subprotocol is ever offered or accepted, so
// the reserved bits of a frame are always zero.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace websocket {

enum class Opcode : quint8 { continuacion = 0x0, texto = 0x1, binario = 0x2, cierre = 0x8, ping = 0x9, pong = 0xA };

// The close codes this code sends or tells apart.
namespace codigo {
constexpr int normal = 1000;
constexpr int yendose = 1001;
constexpr int errorDeProtocolo = 1002;
constexpr int datosNoAceptados = 1003;
constexpr int sinCodigo = 1005;  // a close frame without a code; never sent
constexpr int anormal = 1006;    // the connection ended without a close frame; never sent
constexpr int datosInvalidos = 1007;
constexpr int mensajeDemasiadoGrande = 1009;
}  // namespace codigo

// Whether a close frame may carry the code: 1000-1003, 1007-1014 and 3000-4999 (the rest is reserved).
bool codigoDeCierreValido(int codigo);

// A fresh Sec-WebSocket-Key: base64 of 16 random bytes.
QByteArray claveNueva();
// The Sec-WebSocket-Accept that answers a key: base64(SHA-1(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11")).
QByteArray aceptacionDe(QByteArrayView clave);
// A fresh masking key for one frame of a client, from the system's random source (the protocol wants it
// unpredictable).
quint32 mascaraNueva();

// A frame as written on the wire: a client's is masked with `mascara`, a server's goes without one.
QByteArray trama(Opcode opcode, QByteArrayView datos, std::optional<quint32> mascara, bool fin = true);
// The payload of a close frame: the code, then the reason in UTF-8 cut at a character to the 123 bytes a
// control frame leaves.
QByteArray datosDeCierre(int codigo, const QString& motivo);

// Well-formed UTF-8 as RFC 3629 has it: no overlong form, no surrogate, nothing past U+10FFFF.
bool esUtf8Valido(QByteArrayView bytes);

// The header block of an opening request or answer (without the empty line that ends it).
struct Cabeceras {
    QByteArray primeraLinea;
    QList<QPair<QByteArray, QByteArray>> campos;  // as they came, values trimmed

    // The value of a field (names match without regard to case); several fields of that name are joined
    // with ", ". Empty when absent.
    QByteArray valor(QByteArrayView nombre) const;
    // Whether a comma-separated field holds the token (without regard to case): "Connection: keep-alive, Upgrade".
    bool tieneToken(QByteArrayView nombre, QByteArrayView token) const;
};
// None when a line is not "name: value".
std::optional<Cabeceras> leerCabeceras(QByteArrayView bloque);
// The bound of an opening's header block: past it without the empty line, the other end is refused.
constexpr qsizetype kCabecerasMaximas = 16 * 1024;

// What a reader takes out of the stream.
struct Mensaje {
    enum class Tipo { texto, binario, ping, pong, cierre, falla };
    Tipo tipo = Tipo::falla;
    QByteArray datos;         // the whole message (its fragments joined), or the control frame's payload
    int codigo = 0;           // cierre: the code received (codigo::sinCodigo when none); falla: the code to close with
    QString motivo;           // cierre: the reason received; falla: how the stream broke the protocol
    QList<quint32> mascaras;  // the masking key of each of its frames, in order (a server reads masked frames)
};

// Reads messages out of the bytes of a connection as they come. A text or binary message is put back
// together from its fragments; a control frame between them comes out on its own. A text that is not
// UTF-8 is a falla with 1007, a message past the bound one with 1009 (told by the frame's header, before its
// payload is kept), any other break of the protocol one with 1002. Nothing comes out after a falla or a
// close frame.
class LectorDeMensajes {
public:
    // The side that reads: a server reads a client's masked frames, a client a server's unmasked ones.
    enum class Lado { cliente, servidor };

    LectorDeMensajes(Lado lado, qint64 maximo);

    void agregar(QByteArrayView bytes);
    // The next message, or none until more bytes come.
    std::optional<Mensaje> siguiente();

private:
    std::optional<Mensaje> falla(int codigo, QString motivo);
    Mensaje control(Opcode opcode, QByteArray datos, quint32 mascara);

    Lado m_lado;
    qint64 m_maximo;
    QByteArray m_entrada;
    qsizetype m_leidos = 0;  // bytes of m_entrada already taken
    bool m_terminado = false;
    // The message whose fragments are coming.
    bool m_enCurso = false;
    Opcode m_tipo = Opcode::texto;
    QByteArray m_mensaje;
    QList<quint32> m_mascaras;
};

}  // namespace websocket
