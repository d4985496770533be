// The shared pieces of the websocket protocol against the protocol's own examples (RFC 6455 sections 1.3 and
// 5.7), so that the client and the test server, which share them, cannot agree on a mistake.
#include "core/realtime/websocket_protocolo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using websocket::LectorDeMensajes;
using websocket::Mensaje;
using websocket::Opcode;
namespace codigo = websocket::codigo;

namespace {

using Lado = LectorDeMensajes::Lado;

// The parameters are int because a braced value such as 0x81 would be a narrowing error for a
// signed char. The cast keeps the low eight bits, so 0x81 goes in as that same byte whatever the
// sign of char.
QByteArray bytes(std::initializer_list<int> valores) {
    QByteArray salida;
    for (const int v : valores) salida.append(char(v));
    return salida;
}

// Every message the reader gives for the input, fed in one go or a byte at a time.
std::vector<Mensaje> leerTodo(Lado lado, const QByteArray& entrada, bool deAUnByte, qint64 maximo = 1 << 20) {
    // The side is the one that reads: servidor takes masked frames and cliente takes unmasked
    // ones, and the other way round is a protocol error. The limit counts the payload bytes of a
    // message.
    LectorDeMensajes lector(lado, maximo);
    std::vector<Mensaje> mensajes;
    // One chunk can complete several messages, so this asks until the reader has nothing more to
    // give. A single call would leave the later ones inside and the size checks in the tests would
    // fail.
    const auto sacar = [&] {
        while (std::optional<Mensaje> m = lector.siguiente()) mensajes.push_back(*m);
    };
    if (deAUnByte) {
        for (const char c : entrada) {
            // The view points at the loop variable, which is gone after this turn, so the reader
            // has to keep its own copy of an unfinished header or payload. Draining after each
            // byte also shows that a frame cut at any point gives the same messages as one fed
            // whole.
            lector.agregar(QByteArrayView(&c, 1));
            sacar();
        }
    } else {
        lector.agregar(entrada);
        sacar();
    }
    return mensajes;
}

TEST(WebSocketProtocolo, laAceptacionDeLaClaveDelEjemplo) {
    EXPECT_EQ(websocket::aceptacionDe("dGhlIHNhbXBsZSBub25jZQ=="), QByteArray("s3pPLMBiTxaQ9kYGzzhZRbK+xOo="));

    const QByteArray una = websocket::claveNueva();
    const QByteArray otra = websocket::claveNueva();
    EXPECT_EQ(QByteArray::fromBase64(una).size(), 16);
    // Sixteen bytes make five groups of three and one byte over: 5 * 4 characters plus a last
    // group of 4 with its padding, 24 in all. The decoded size is checked as well, since 17 or 18
    // bytes would also encode to 24 characters.
    EXPECT_EQ(una.size(), 24);
    EXPECT_NE(una, otra);
}

// The frames of section 5.7, written by trama() to the byte and read back by the side they go to.
TEST(WebSocketProtocolo, lasTramasDelEjemploSeEscribenYSeLeen) {
    // The two sizes exercise the longer length fields. Up to 125 the length fits in the second
    // byte; 256 needs the 16-bit form after 0x7E, and 65536 is the first size that no longer fits
    // there, so it takes the 64-bit form after 0x7F.
    const QByteArray largo256(256, 'a');
    const QByteArray largo65536(65536, 'b');
    struct Caso {
        const char* nombre;
        Opcode opcode;
        QByteArray datos;
        // Without a value the frame is written unmasked. The same field later chooses the side
        // that reads the frame back and the list of masks expected from it.
        std::optional<quint32> mascara;
        // False leaves the top bit of the first byte clear, so a text frame starts with 0x01
        // instead of 0x81.
        bool fin;
        QByteArray cabecera;  // the bytes before the payload (the whole frame when `datos` is short)
        Mensaje::Tipo tipo;
    };
    // In the masked text, 0x81 is the final bit plus opcode 1, and 0x85 is the mask bit plus
    // length 5. The four mask bytes follow, highest first, and the payload is XORed with them in
    // rotation: 0x48 ^ 0x37 = 0x7f, 0x65 ^ 0xfa = 0x9f, and the fifth byte starts again at the
    // first mask byte, 0x6f ^ 0x37 = 0x58.
    const Caso casos[] = {
        {"texto sin máscara", Opcode::texto, "Hello", std::nullopt, true,
         bytes({0x81, 0x05, 0x48, 0x65, 0x6c, 0x6c, 0x6f}), Mensaje::Tipo::texto},
        {"texto con máscara", Opcode::texto, "Hello", 0x37fa213d, true,
         bytes({0x81, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58}), Mensaje::Tipo::texto},
        {"ping sin máscara", Opcode::ping, "Hello", std::nullopt, true,
         bytes({0x89, 0x05, 0x48, 0x65, 0x6c, 0x6c, 0x6f}), Mensaje::Tipo::ping},
        {"pong con máscara", Opcode::pong, "Hello", 0x37fa213d, true,
         bytes({0x8a, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58}), Mensaje::Tipo::pong},
        {"256 bytes binarios", Opcode::binario, largo256, std::nullopt, true, bytes({0x82, 0x7E, 0x01, 0x00}),
         Mensaje::Tipo::binario},
        {"64 KiB binarios", Opcode::binario, largo65536, std::nullopt, true,
         bytes({0x82, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00}), Mensaje::Tipo::binario},
        {"primer fragmento", Opcode::texto, "Hel", std::nullopt, false, bytes({0x01, 0x03, 0x48, 0x65, 0x6c}),
         Mensaje::Tipo::texto},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QByteArray escrita = websocket::trama(caso.opcode, caso.datos, caso.mascara, caso.fin);
        ASSERT_TRUE(escrita.startsWith(caso.cabecera));
        // For the large payloads `cabecera` holds just the header, so the total size and the
        // payload are compared apart: 4 + 256 = 260 bytes and 10 + 65536 = 65546. Comparing the
        // payload as it stands works because both large cases are unmasked; a masked one would
        // need its bytes XORed first.
        if (caso.datos.size() > 5) {
            EXPECT_EQ(escrita.size(), caso.cabecera.size() + caso.datos.size());
            EXPECT_EQ(escrita.mid(caso.cabecera.size()), caso.datos);
        } else {
            EXPECT_EQ(escrita, caso.cabecera);
        }
        // An unfinished fragment gives no message until its continuation arrives, so there is
        // nothing to read back here. The next test covers the joining.
        if (!caso.fin) continue;
        for (const bool deAUnByte : {false, true}) {
            // Masked frames travel from client to server, so a case with a mask is read as the
            // server and one without as the client. With the sides swapped the reader would answer
            // with a falla.
            const auto leidos = leerTodo(caso.mascara ? Lado::servidor : Lado::cliente, escrita, deAUnByte);
            ASSERT_EQ(leidos.size(), 1u);
            EXPECT_EQ(leidos[0].tipo, caso.tipo);
            EXPECT_EQ(leidos[0].datos, caso.datos);
            // The reader reports the mask it found, which lets a test see that the sender really
            // masked: one entry for this single masked frame, an empty list for an unmasked one.
            EXPECT_EQ(leidos[0].mascaras, caso.mascara ? QList<quint32>{*caso.mascara} : QList<quint32>{});
        }
    }
}

// A message in fragments comes out whole, with a control frame between them on its own, first.
TEST(WebSocketProtocolo, unMensajeEnFragmentosSaleEnteroYElControlDelMedioAntes) {
    // "Hel" opens a text without the final bit, the ping comes in between, and 0x80 (final bit,
    // opcode 0) closes the text with "lo". The ping is complete at the end of its own frame while
    // the text still waits, which is why it comes out first.
    const QByteArray entrada = bytes({0x01, 0x03, 0x48, 0x65, 0x6c}) +
                               websocket::trama(Opcode::ping, "p", std::nullopt) + bytes({0x80, 0x02, 0x6c, 0x6f}) +
                               // "€" cut between two fragments is still one character
                               websocket::trama(Opcode::texto, "\xE2\x82", std::nullopt, false) +
                               websocket::trama(Opcode::continuacion, "\xAC", std::nullopt);
    for (const bool deAUnByte : {false, true}) {
        const auto leidos = leerTodo(Lado::cliente, entrada, deAUnByte);
        ASSERT_EQ(leidos.size(), 3u);
        EXPECT_EQ(leidos[0].tipo, Mensaje::Tipo::ping);
        EXPECT_EQ(leidos[0].datos, "p");
        EXPECT_EQ(leidos[1].tipo, Mensaje::Tipo::texto);
        EXPECT_EQ(leidos[1].datos, "Hello");
        // Neither fragment is valid UTF-8 alone, so the check has to span the whole message. A
        // reader that judged each frame by itself would refuse this text.
        EXPECT_EQ(leidos[2].datos, "\xE2\x82\xAC");
    }
}

TEST(WebSocketProtocolo, unCierreDaSuCodigoYSuMotivoYNadaDespues) {
    // The payload is the code in two bytes, highest first, and then the reason in UTF-8: 4001 goes
    // as 0x0F 0xA1. The accented letter makes the reason longer in bytes than in characters, so a
    // mix-up of the two would show.
    const QByteArray cierre =
        websocket::trama(Opcode::cierre, websocket::datosDeCierre(4001, QStringLiteral("Adiós")), std::nullopt);
    // Both frames arrive in the same buffer, so the reader already holds the text when it handles
    // the close and must still drop it. A second message would mean that data after a close
    // reaches the application.
    const auto leidos = leerTodo(Lado::cliente, cierre + websocket::trama(Opcode::texto, "tarde", std::nullopt), false);
    ASSERT_EQ(leidos.size(), 1u);
    EXPECT_EQ(leidos[0].tipo, Mensaje::Tipo::cierre);
    EXPECT_EQ(leidos[0].codigo, 4001);
    EXPECT_EQ(leidos[0].motivo, QStringLiteral("Adiós"));

    // An empty close payload is legal. It is reported with a code of its own, so that the receiver
    // can tell it from a close that carried one.
    const auto sinCodigo = leerTodo(Lado::cliente, websocket::trama(Opcode::cierre, {}, std::nullopt), false);
    ASSERT_EQ(sinCodigo.size(), 1u);
    EXPECT_EQ(sinCodigo[0].codigo, codigo::sinCodigo);

    // A long reason is cut at a character to what a control frame holds.
    const QByteArray datos = websocket::datosDeCierre(1000, QString(200, QChar(0x00F1)));
    EXPECT_LE(datos.size(), 125);
    EXPECT_GE(datos.size(), 124);
    EXPECT_TRUE(websocket::esUtf8Valido(datos.mid(2)));
}

// What breaks the protocol gives one falla with the code to close with, and nothing after it.
TEST(WebSocketProtocolo, loQueRompeElProtocoloDaSuCodigoDeCierre) {
    // Unmasked frames, as a server sends them. Most cases read as the client, so the fault under
    // test is the single thing wrong with the frame.
    const auto sin = [](Opcode op, const QByteArray& datos, bool fin = true) {
        return websocket::trama(op, datos, std::nullopt, fin);
    };
    const auto con = [](Opcode op, const QByteArray& datos) { return websocket::trama(op, datos, 0x01020304); };
    // The reason is added as raw bytes after an empty one. Passed as a QString it would be encoded
    // to valid UTF-8, and the case with a broken reason could not be built.
    const auto cierreCon = [&](int c, const QByteArray& motivo = {}) {
        return sin(Opcode::cierre, websocket::datosDeCierre(c, {}) + motivo);
    };
    struct Caso {
        const char* nombre;
        Lado lado;
        QByteArray entrada;
        int codigo;
        // The cases that leave this out get 1 MiB, far above their payloads. The two about size
        // set 256.
        qint64 maximo = 1 << 20;
    };
    // In the first byte, 0xC1 has a reserved bit on top of a final text frame, and 0x83 and 0x8B
    // carry opcodes 3 and 11, which are not assigned. The size cases pass the limit of 256 by one:
    // 0x0101 is 257 in a single frame, and 200 bytes already held plus 0x39 (57) is 257 across
    // fragments, so the limit applies to the joined message and not to each frame.
    const Caso casos[] = {
        {"bit reservado", Lado::cliente, bytes({0xC1, 0x01, 0x61}), codigo::errorDeProtocolo},
        {"tipo desconocido", Lado::cliente, bytes({0x83, 0x00}), codigo::errorDeProtocolo},
        {"control desconocido", Lado::cliente, bytes({0x8B, 0x00}), codigo::errorDeProtocolo},
        {"trama del servidor con máscara", Lado::cliente, con(Opcode::texto, "a"), codigo::errorDeProtocolo},
        {"trama del cliente sin máscara", Lado::servidor, sin(Opcode::texto, "a"), codigo::errorDeProtocolo},
        {"ping fragmentado", Lado::cliente, sin(Opcode::ping, "a", false), codigo::errorDeProtocolo},
        {"ping de 126 bytes", Lado::cliente, sin(Opcode::ping, QByteArray(126, 'a')), codigo::errorDeProtocolo},
        {"continuación sin comienzo", Lado::cliente, sin(Opcode::continuacion, "a"), codigo::errorDeProtocolo},
        {"texto nuevo a mitad de otro", Lado::cliente, sin(Opcode::texto, "a", false) + sin(Opcode::texto, "b"),
         codigo::errorDeProtocolo},
        {"largo con el bit alto", Lado::cliente, bytes({0x81, 0x7F, 0x80, 0, 0, 0, 0, 0, 0, 1}),
         codigo::errorDeProtocolo},
        {"cierre de un byte", Lado::cliente, bytes({0x88, 0x01, 0x03}), codigo::errorDeProtocolo},
        {"cierre con 1005", Lado::cliente, cierreCon(1005), codigo::errorDeProtocolo},
        {"cierre con 999", Lado::cliente, cierreCon(999), codigo::errorDeProtocolo},
        {"cierre con 2999", Lado::cliente, cierreCon(2999), codigo::errorDeProtocolo},
        {"cierre con 5000", Lado::cliente, cierreCon(5000), codigo::errorDeProtocolo},
        {"motivo de cierre que no es UTF-8", Lado::cliente, cierreCon(1000, "\xC3"), codigo::datosInvalidos},
        {"texto que no es UTF-8", Lado::cliente,
         sin(Opcode::texto,
             "ma\xF1"
             "ana"),
         codigo::datosInvalidos},
        {"texto en fragmentos que no es UTF-8", Lado::cliente,
         sin(Opcode::texto, "\xE2\x82", false) + sin(Opcode::continuacion, "a"), codigo::datosInvalidos},
        // Told by the header alone: the payload is never waited for.
        {"trama más grande que el límite", Lado::cliente, bytes({0x81, 0x7E, 0x01, 0x01}),
         codigo::mensajeDemasiadoGrande, 256},
        {"fragmentos que pasan el límite", Lado::cliente,
         sin(Opcode::texto, QByteArray(200, 'a'), false) + bytes({0x00, 0x7E, 0x00, 0x39}),
         codigo::mensajeDemasiadoGrande, 256},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        for (const bool deAUnByte : {false, true}) {
            // A valid text follows each broken input. It must not come out, because after a fault
            // the reader can no longer tell where a frame begins. In the two size cases its few
            // bytes are too short to fill the announced payload, so a reader that waited for the
            // payload would give no message at all and fail the size check.
            const auto leidos =
                leerTodo(caso.lado, caso.entrada + sin(Opcode::texto, "después"), deAUnByte, caso.maximo);
            ASSERT_EQ(leidos.size(), 1u);
            EXPECT_EQ(leidos[0].tipo, Mensaje::Tipo::falla);
            EXPECT_EQ(leidos[0].codigo, caso.codigo);
            EXPECT_FALSE(leidos[0].motivo.isEmpty());
        }
    }
    // Right at the limit is still a message.
    const auto justo = leerTodo(Lado::cliente, sin(Opcode::texto, QByteArray(256, 'a')), false, 256);
    ASSERT_EQ(justo.size(), 1u);
    EXPECT_EQ(justo[0].tipo, Mensaje::Tipo::texto);
}

TEST(WebSocketProtocolo, utf8BienFormado) {
    // The literal with the ñ is split because a hex escape swallows every hex digit after it:
    // "\xB1ana" would read the first "a" as part of the escape. The upper bound is tested on both
    // sides, F4 8F BF BF being the last code point and F4 90 80 80 the one after it.
    const std::pair<const char*, bool> casos[] = {
        {"", true},
        {"hola", true},
        {"ma\xC3\xB1"
         "ana",
         true},                           // ñ
        {"\xE2\x82\xAC", true},           // €
        {"\xF0\x9F\x90\xB6", true},       // a dog, four bytes
        {"\xF4\x8F\xBF\xBF", true},       // U+10FFFF
        {"\xEF\xBB\xBF", true},           // the BOM is a character
        {"\xC0\xAF", false},              // overlong "/"
        {"\xE0\x80\xAF", false},          // overlong, three bytes
        {"\xF0\x80\x80\xAF", false},      // overlong, four bytes
        {"\xED\xA0\x80", false},          // a surrogate
        {"\xF4\x90\x80\x80", false},      // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", false},  // five bytes
        {"\xE2\x82", false},              // cut
        {"\x80", false},                  // a continuation alone
        {"\xC3\x28", false},              // a lead without its continuation
        {"\xFF", false},
    };
    for (const auto& [texto, valido] : casos) {
        // The trace is in hex because many of these inputs are not printable text.
        SCOPED_TRACE(QByteArray(texto).toHex().toStdString());
        // strlen gives the full length because no case holds a zero byte. One with an embedded
        // zero would be cut there without notice, so it would need an explicit size.
        EXPECT_EQ(websocket::esUtf8Valido(QByteArrayView(texto, qsizetype(std::strlen(texto)))), valido);
    }
}

TEST(WebSocketProtocolo, lasCabecerasSeLeenSinMirarMayusculas) {
    // Connection comes twice, in different case and with loose spaces, and the last header has no
    // line break after it. The parser has to cope with all of that.
    const auto cabeceras = websocket::leerCabeceras(
        "HTTP/1.1 101 Switching Protocols\r\n"
        "upgrade: WebSocket\r\n"
        "Connection: keep-alive\r\n"
        "CONNECTION:  Upgrade \r\n"
        "Sec-WebSocket-Accept: x=");
    // The lines below dereference the result, so the test stops here if the parser refused the
    // block.
    ASSERT_TRUE(cabeceras);
    EXPECT_EQ(cabeceras->primeraLinea, "HTTP/1.1 101 Switching Protocols");
    EXPECT_TRUE(cabeceras->tieneToken("Upgrade", "websocket"));
    // The token is in the second Connection line, so looking at the first one alone would miss it
    // and a valid handshake would be refused.
    EXPECT_TRUE(cabeceras->tieneToken("Connection", "upgrade"));
    // Repeated headers are joined in order with a comma and a space after trimming: "keep-alive"
    // and "  Upgrade " give "keep-alive, Upgrade". The name is looked up in any case, but the
    // value keeps its own.
    EXPECT_EQ(cabeceras->valor("connection"), "keep-alive, Upgrade");
    EXPECT_EQ(cabeceras->valor("sec-websocket-accept"), "x=");
    EXPECT_TRUE(cabeceras->valor("Sec-WebSocket-Protocol").isEmpty());
    // One line without a colon makes the whole block fail; it is not skipped.
    EXPECT_FALSE(websocket::leerCabeceras("HTTP/1.1 101 OK\r\nsin dos puntos"));
}

}  // namespace
