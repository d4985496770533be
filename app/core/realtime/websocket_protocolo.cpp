/*
 * Builds and reads websocket frames and the pieces of the HTTP opening, without touching a socket.
 * Outgoing data becomes one frame in trama, with datosDeCierre preparing the payload of a close.
 * Incoming bytes are added to LectorDeMensajes with agregar, and siguiente is then called until it
 * returns nothing, giving one whole message, control frame or failure per call. The reader keeps
 * the unread bytes and the message under way between calls, and after a close frame or a failure
 * it yields nothing more.
 */
#include "core/realtime/websocket_protocolo.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QtEndian>

#include <array>
#include <utility>

namespace websocket {

namespace {

constexpr QByteArrayView kGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
// Lengths up to 125 fit in the second header byte, so a control frame has no extended length. A
// close frame spends two bytes on its code, which leaves 123 for the reason.
constexpr qsizetype kControlMaximo = 125;

// The high bit of the four-bit opcode marks close, ping and pong.
bool esControl(Opcode opcode) { return (quint8(opcode) & 0x8) != 0; }

// The value comes straight from the wire, so the cast may yield an Opcode with no name; it falls
// out of the switch and is refused.
bool opcodeConocido(quint8 opcode) {
    switch (Opcode(opcode)) {
    case Opcode::continuacion:
    case Opcode::texto:
    case Opcode::binario:
    case Opcode::cierre:
    case Opcode::ping:
    case Opcode::pong:
        return true;
    }
    return false;
}

// The key in network order, as it is sent: 0x01020304 gives 01 02 03 04, and 01 applies to the
// first data byte.
std::array<uchar, 4> bytesDe(quint32 mascara) {
    std::array<uchar, 4> bytes{};
    qToBigEndian(mascara, bytes.data());
    return bytes;
}

// The same operation masks and unmasks: each byte XOR the key's byte at its position modulo 4.
void aplicarMascara(char* datos, qsizetype largo, quint32 mascara) {
    const std::array<uchar, 4> clave = bytesDe(mascara);
    for (qsizetype i = 0; i < largo; ++i) datos[i] = char(uchar(datos[i]) ^ clave[std::size_t(i % 4)]);
}

// The longest prefix of UTF-8 text that fits in `maximo` bytes without cutting a character.
QByteArray cortadoA(const QByteArray& utf8, qsizetype maximo) {
    if (utf8.size() <= maximo) return utf8;
    // utf8[fin] is the first byte to be dropped. While it is a continuation byte the cut falls
    // inside a character, so it moves back. With a maximum of 123 and "é" at bytes 122 and 123,
    // fin goes to 122 and the whole character is left out.
    qsizetype fin = maximo;
    while (fin > 0 && (uchar(utf8[fin]) & 0xC0) == 0x80) --fin;
    return utf8.left(fin);
}

}  // namespace

// The gaps matter: 1004 to 1006 and 1015 are reserved and may not appear in a close frame.
// siguiente treats a received code outside these ranges as a protocol error.
bool codigoDeCierreValido(int codigo) {
    return (codigo >= 1000 && codigo <= 1003) || (codigo >= 1007 && codigo <= 1014) ||
           (codigo >= 3000 && codigo <= 4999);
}

QByteArray claveNueva() {
    std::array<quint32, 4> azar{};
    QRandomGenerator::system()->fillRange(azar.data(), azar.size());
    // Sixteen random bytes become 24 characters of Base64.
    return QByteArray(reinterpret_cast<const char*>(azar.data()), 16).toBase64();
}

// The hash runs over the Base64 text of the key as sent, not over the sixteen bytes it encodes.
QByteArray aceptacionDe(QByteArrayView clave) {
    QCryptographicHash sha1(QCryptographicHash::Sha1);
    sha1.addData(clave);
    sha1.addData(kGuid);
    return sha1.result().toBase64();
}

quint32 mascaraNueva() { return QRandomGenerator::system()->generate(); }

QByteArray trama(Opcode opcode, QByteArrayView datos, std::optional<quint32> mascara, bool fin) {
    QByteArray salida;
    // The longest header takes 14 bytes: 2 fixed, 8 of extended length and 4 of key.
    salida.reserve(14 + datos.size());
    salida.append(char((fin ? 0x80 : 0x00) | quint8(opcode)));
    const quint8 conMascara = mascara ? 0x80 : 0x00;
    const auto largo = quint64(datos.size());
    // The length takes the shortest of three forms. Masked, 5 bytes give 0x85; 200 bytes give 0xFE
    // and then 00 C8; 70000 bytes give 0xFF and then 00 00 00 00 00 01 11 70.
    if (largo < 126) {
        salida.append(char(conMascara | largo));
    } else if (largo <= 0xFFFF) {
        salida.append(char(conMascara | 126));
        std::array<uchar, 2> bytes{};
        qToBigEndian(quint16(largo), bytes.data());
        salida.append(reinterpret_cast<const char*>(bytes.data()), 2);
    } else {
        salida.append(char(conMascara | 127));
        std::array<uchar, 8> bytes{};
        qToBigEndian(largo, bytes.data());
        salida.append(reinterpret_cast<const char*>(bytes.data()), 8);
    }
    if (mascara) {
        const std::array<uchar, 4> clave = bytesDe(*mascara);
        salida.append(reinterpret_cast<const char*>(clave.data()), 4);
    }
    // Only the data is masked; the header and the key before this position stay readable.
    const qsizetype inicio = salida.size();
    salida.append(datos);
    if (mascara) aplicarMascara(salida.data() + inicio, datos.size(), *mascara);
    return salida;
}

QByteArray datosDeCierre(int codigo, const QString& motivo) {
    std::array<uchar, 2> bytes{};
    qToBigEndian(quint16(codigo), bytes.data());
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), 2) + cortadoA(motivo.toUtf8(), kControlMaximo - 2);
}

// Decodes each character and checks its value, not just the byte pattern. minimo is the smallest
// value that needs that many bytes, so the overlong C0 80, which decodes to 0, is refused. ED A0
// 80 decodes to the surrogate 0xD800 and F4 90 80 80 to 0x110000, past the last character; both
// are refused. Empty input is valid.
bool esUtf8Valido(QByteArrayView bytes) {
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar b = uchar(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int siguen = 0;
        char32_t punto = 0;
        char32_t minimo = 0;
        if ((b & 0xE0) == 0xC0) {
            siguen = 1, punto = b & 0x1F, minimo = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            siguen = 2, punto = b & 0x0F, minimo = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            siguen = 3, punto = b & 0x07, minimo = 0x10000;
        } else {
            return false;
        }
        // The last byte needed is at i + siguen, so E2 82 alone (0 + 2 >= 2) is a character cut
        // short.
        if (i + siguen >= n) return false;
        for (int k = 1; k <= siguen; ++k) {
            const uchar c = uchar(bytes[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            punto = (punto << 6) | (c & 0x3F);
        }
        if (punto < minimo || punto > 0x10FFFF || (punto >= 0xD800 && punto <= 0xDFFF)) return false;
        i += siguen + 1;
    }
    return true;
}

// Repeated fields are joined in order, as one comma-separated list. A missing field and one with
// an empty value both give an empty result.
QByteArray Cabeceras::valor(QByteArrayView nombre) const {
    QByteArray unidos;
    for (const auto& [campo, valor] : campos) {
        if (campo.compare(nombre, Qt::CaseInsensitive) != 0) continue;
        if (!unidos.isEmpty()) unidos += ", ";
        unidos += valor;
    }
    return unidos;
}

// Compares whole list elements: "keep-alive, Upgrade" contains "upgrade", but "upgrade-x" does
// not.
bool Cabeceras::tieneToken(QByteArrayView nombre, QByteArrayView token) const {
    for (const QByteArray& parte : valor(nombre).split(','))
        if (parte.trimmed().compare(token, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The block must come without its closing empty line, because a later line with no colon, or with
// nothing before it, makes the whole block malformed. The first line is stored unchecked for the
// caller to judge.
std::optional<Cabeceras> leerCabeceras(QByteArrayView bloque) {
    const QList<QByteArray> lineas = bloque.toByteArray().split('\n');
    Cabeceras cabeceras;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        QByteArray linea = lineas[i];
        if (linea.endsWith('\r')) linea.chop(1);
        if (i == 0) {
            cabeceras.primeraLinea = linea;
            continue;
        }
        // Only the first colon divides, so a value such as "host:80" stays whole.
        const qsizetype dosPuntos = linea.indexOf(':');
        if (dosPuntos <= 0) return std::nullopt;
        cabeceras.campos.append({linea.left(dosPuntos).trimmed(), linea.mid(dosPuntos + 1).trimmed()});
    }
    return cabeceras;
}

LectorDeMensajes::LectorDeMensajes(Lado lado, qint64 maximo) : m_lado(lado), m_maximo(maximo) {}

void LectorDeMensajes::agregar(QByteArrayView bytes) {
    if (m_terminado) return;
    // What was taken goes before the new bytes join: the buffer holds at most one frame beyond what came.
    if (m_leidos > 0) {
        // Removing bytes here, and not after each frame, avoids shifting the rest of the buffer
        // once per frame when many arrive together.
        m_entrada.remove(0, m_leidos);
        m_leidos = 0;
    }
    m_entrada.append(bytes);
}

// A failure is final: m_terminado makes agregar ignore later bytes and siguiente return nothing,
// since frame boundaries can no longer be relied on.
std::optional<Mensaje> LectorDeMensajes::falla(int codigo, QString motivo) {
    m_terminado = true;
    m_entrada.clear();
    m_leidos = 0;
    m_mensaje.clear();
    Mensaje mensaje;
    mensaje.tipo = Mensaje::Tipo::falla;
    mensaje.codigo = codigo;
    mensaje.motivo = std::move(motivo);
    return mensaje;
}

// Leaves m_mensaje alone, because a control frame may arrive between the fragments of a message.
Mensaje LectorDeMensajes::control(Opcode opcode, QByteArray datos, quint32 mascara) {
    Mensaje mensaje;
    mensaje.tipo = opcode == Opcode::ping   ? Mensaje::Tipo::ping
                   : opcode == Opcode::pong ? Mensaje::Tipo::pong
                                            : Mensaje::Tipo::cierre;
    if (m_lado == Lado::servidor) mensaje.mascaras = {mascara};
    mensaje.datos = std::move(datos);
    return mensaje;
}

std::optional<Mensaje> LectorDeMensajes::siguiente() {
    while (!m_terminado) {
        const qsizetype disponibles = m_entrada.size() - m_leidos;
        // Nothing is consumed until a whole frame is present. Each early return leaves m_leidos in
        // place, and the next call reads the same header again with more bytes behind it.
        if (disponibles < 2) return std::nullopt;
        const auto* p = reinterpret_cast<const uchar*>(m_entrada.constData() + m_leidos);
        const bool fin = (p[0] & 0x80) != 0;
        const quint8 opcode = p[0] & 0x0F;
        const bool enmascarada = (p[1] & 0x80) != 0;
        quint64 largo = p[1] & 0x7F;
        qsizetype cabecera = 2;
        if (largo == 126) {
            if (disponibles < 4) return std::nullopt;
            largo = qFromBigEndian<quint16>(p + 2);
            cabecera = 4;
        } else if (largo == 127) {
            if (disponibles < 10) return std::nullopt;
            largo = qFromBigEndian<quint64>(p + 2);
            cabecera = 10;
            // The top bit of the 64-bit length must be zero, which also keeps the value within a
            // signed size.
            if (largo >> 63) return falla(codigo::errorDeProtocolo, QStringLiteral("largo de trama inválido"));
        }

        // These bits have a meaning only under a negotiated extension.
        if ((p[0] & 0x70) != 0) return falla(codigo::errorDeProtocolo, QStringLiteral("bits reservados en uso"));
        if (!opcodeConocido(opcode))
            return falla(codigo::errorDeProtocolo, QStringLiteral("tipo de trama desconocido"));
        const auto tipo = Opcode(opcode);
        // Masking goes one way: a reader on the server side requires it, and one on the client
        // side refuses it.
        if (enmascarada != (m_lado == Lado::servidor))
            return falla(codigo::errorDeProtocolo, enmascarada ? QStringLiteral("trama del servidor con máscara")
                                                               : QStringLiteral("trama del cliente sin máscara"));
        if (esControl(tipo)) {
            if (!fin || largo > quint64(kControlMaximo))
                return falla(codigo::errorDeProtocolo, QStringLiteral("trama de control fragmentada o larga"));
        } else if (tipo == Opcode::continuacion) {
            if (!m_enCurso) return falla(codigo::errorDeProtocolo, QStringLiteral("continuación sin mensaje"));
        } else if (m_enCurso) {
            return falla(codigo::errorDeProtocolo, QStringLiteral("mensaje nuevo antes del fin del anterior"));
        }
        // Judged from the header, before the data is awaited, and over all fragments together:
        // with a maximum of 1048576 and 1000000 bytes gathered, the next fragment may bring 48576.
        // Earlier fragments passed this same check, so the subtraction does not go below zero.
        if (!esControl(tipo) && largo > quint64(m_maximo - m_mensaje.size()))
            return falla(codigo::mensajeDemasiadoGrande, QStringLiteral("mensaje de más de %1 bytes").arg(m_maximo));

        if (enmascarada) cabecera += 4;
        // The first test keeps the subtraction from going negative before it becomes unsigned. A
        // masked frame of 200 bytes needs 4 + 4 + 200 = 208.
        if (disponibles < cabecera || quint64(disponibles - cabecera) < largo) return std::nullopt;
        const quint32 mascara = enmascarada ? qFromBigEndian<quint32>(p + cabecera - 4) : 0;
        // The data is copied out because the buffer may be cleared just below; p must not be used
        // after that.
        QByteArray datos(m_entrada.constData() + m_leidos + cabecera, qsizetype(largo));
        if (enmascarada) aplicarMascara(datos.data(), datos.size(), mascara);
        m_leidos += cabecera + qsizetype(largo);
        if (m_leidos == m_entrada.size()) {
            m_entrada.clear();
            m_leidos = 0;
        }

        if (tipo == Opcode::cierre) {
            Mensaje cierre = control(tipo, std::move(datos), mascara);
            // An empty close frame is valid and keeps this value. With data, the first two bytes
            // are the code and the rest is the reason.
            cierre.codigo = codigo::sinCodigo;
            if (cierre.datos.size() == 1) return falla(codigo::errorDeProtocolo, QStringLiteral("cierre de un byte"));
            if (cierre.datos.size() >= 2) {
                cierre.codigo = qFromBigEndian<quint16>(cierre.datos.constData());
                const QByteArrayView motivo = QByteArrayView(cierre.datos).sliced(2);
                if (!codigoDeCierreValido(cierre.codigo))
                    return falla(codigo::errorDeProtocolo,
                                 QStringLiteral("código de cierre %1 reservado").arg(cierre.codigo));
                if (!esUtf8Valido(motivo))
                    return falla(codigo::datosInvalidos, QStringLiteral("motivo de cierre que no es UTF-8"));
                cierre.motivo = QString::fromUtf8(motivo);
            }
            m_terminado = true;  // the other end sends nothing after its close frame
            return cierre;
        }
        if (esControl(tipo)) return control(tipo, std::move(datos), mascara);

        // Continuation frames do not carry the type of the message, so the first frame's type is
        // remembered until the last one.
        if (tipo != Opcode::continuacion) {
            m_enCurso = true;
            m_tipo = tipo;
        }
        m_mensaje += datos;
        if (enmascarada) m_mascaras.append(mascara);
        if (!fin) continue;

        m_enCurso = false;
        // Checked on the whole message, since a fragment may end in the middle of a character.
        if (m_tipo == Opcode::texto && !esUtf8Valido(m_mensaje))
            return falla(codigo::datosInvalidos, QStringLiteral("texto que no es UTF-8"));
        Mensaje mensaje;
        mensaje.tipo = m_tipo == Opcode::texto ? Mensaje::Tipo::texto : Mensaje::Tipo::binario;
        // Taking the data leaves m_mensaje empty, so the size limit starts afresh for the next
        // message.
        mensaje.datos = std::exchange(m_mensaje, {});
        mensaje.mascaras = std::exchange(m_mascaras, {});
        return mensaje;
    }
    return std::nullopt;
}

}  // namespace websocket
