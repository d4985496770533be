// DeepLinkService over a real socket: what each request is answered, which answer reaches which callback,
// and how the listener stands up to input that is not a browser's redirect.
#include "core/platform/fakes/fake_timers.h"
#include "services/deep_link_service.h"
#include "support/async_test.h"
#include "support/registro_capturado.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;
using testing_support::esperarHasta;
using testing_support::procesarEventos;

namespace {

// The tests compare these texts for equality with what the page shows or the callback receives, so
// a change of wording in the service has to be repeated here.
const QString kListo = QStringLiteral("Listo");
const QString kNoSePudo = QStringLiteral("No se pudo ingresar");
const QString kPuedeCerrar = QStringLiteral("Podés cerrar esta ventana y volver a la app.");
const QString kVencido = QStringLiteral("El ingreso con Google venció. Probá de nuevo.");
const QString kInesperado = QStringLiteral("Ocurrió un error inesperado. Probá de nuevo.");

// ---- The client side ----

const QHostAddress kIpv4(QHostAddress::LocalHost);
const QHostAddress kIpv6(QHostAddress::LocalHostIPv6);

// What a client saw of one connection. Its methods cut the raw bytes into status line, headers and
// body, so a test can look at exactly what was on the wire.
struct Intercambio {
    bool conectada = false;
    bool cerrada = false;  // the listener closed the connection
    QByteArray recibido;

    QByteArray lineaDeEstado() const { return recibido.left(recibido.indexOf("\r\n")); }
    // The +2 keeps the line end of the last header, so that one too can be searched as a full line
    // between two "\r\n".
    QByteArray cabeceras() const { return recibido.left(recibido.indexOf("\r\n\r\n") + 2); }
    QByteArray cuerpo() const {
        const qsizetype fin = recibido.indexOf("\r\n\r\n");
        // The blank line between head and body is 4 bytes long. Without it there is no body yet,
        // and the result is empty.
        return fin < 0 ? QByteArray() : recibido.mid(fin + 4);
    }
    QString entre(const char* abre, const char* cierra) const {
        const QByteArray c = cuerpo();
        const qsizetype desde = c.indexOf(abre);
        // Something no page contains, so a missing tag shows as such in the failed comparison and
        // is not taken for an empty text.
        if (desde < 0) return QStringLiteral("<falta>");
        const qsizetype inicio = desde + qstrlen(abre);
        return QString::fromUtf8(c.mid(inicio, c.indexOf(cierra, inicio) - inicio));
    }
    QString titulo() const { return entre("<h1>", "</h1>"); }
    QString parrafo() const { return entre("<p>", "</p>"); }
};

// Sends `bytes` on a new connection to `direccion` and waits until the listener closes it.
Intercambio enviarA(const QHostAddress& direccion, quint16 puerto, const QByteArray& bytes, int espera = 3000) {
    Intercambio r;
    QTcpSocket socket;
    // Connected before the socket is used, so bytes that arrive during one of the waits below are
    // collected as they come.
    QObject::connect(&socket, &QIODevice::readyRead, [&] { r.recibido += socket.readAll(); });
    socket.connectToHost(direccion, puerto);
    bool intentado = false;  // a refused connection may never be seen connected
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, [&] { intentado = true; });
    // The wait ends on success or on an error, so a refused connection does not cost the whole
    // time. The state is then looked at again to tell the two apart.
    r.conectada =
        esperarHasta([&] { return socket.state() == QAbstractSocket::ConnectedState || intentado; }, espera) &&
        socket.state() == QAbstractSocket::ConnectedState;
    if (!r.conectada) {
        // An error while connecting counts as closed; when the time simply ran out, both flags
        // stay false.
        r.cerrada = intentado;
        return r;
    }
    socket.write(bytes);
    // Reading the socket itself now and then: an idle socket is not always told of a reset, as after a close by a
    // listener that left bytes unread (wine's Windows sockets are not); the next read finds it.
    r.cerrada = esperarHasta(
        [&] { return socket.state() == QAbstractSocket::UnconnectedState || (socket.waitForReadyRead(0), false); },
        espera);
    // Takes what may still be in the buffer once the wait is over, such as bytes found by the last
    // read.
    r.recibido += socket.readAll();
    return r;
}

Intercambio enviar(quint16 puerto, const QByteArray& bytes, int espera = 3000) {
    return enviarA(kIpv4, puerto, bytes, espera);
}

// The target goes in unchanged, so the caller must already have encoded what needs encoding in a
// URL.
QByteArray solicitud(const QByteArray& destino) {
    return "GET " + destino + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/html\r\n\r\n";
}

// Lets every dispatch already queued by the listener run.
void drenar() {
    // Events posted to one thread at equal priority run in the order of posting. Once this one has
    // run, the callbacks the listener queued before it have run too, so a test can also assert
    // that nothing was called.
    bool listo = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { listo = true; }, Qt::QueuedConnection);
    esperarHasta([&] { return listo; });
}

// Where this machine has no IPv6 loopback, what needs [::1] is skipped.
bool hayLoopbackIpv6() {
    // Port 0 asks for any free port, so only the address can make this fail. The port is given
    // back when the function returns.
    QTcpServer prueba;
    return prueba.listen(kIpv6, 0);
}
const char* const kSinIpv6 = "this machine has no IPv6 loopback (::1)";

// ---- What reached the callbacks ----

struct Registro {
    // Collects what the callbacks receive. The lambdas hold the address of this object, so it must
    // outlive their installation, and it must not be moved; assigning {} empties it in place and
    // leaves installed callbacks working.
    QStringList tokens;
    QList<std::pair<QString, QList<TenantOption>>> elecciones;
    QStringList errores;

    DeepLinkService::Callbacks callbacks() {
        return {[this](const QString& token) { tokens << token; },
                [this](const QString& ticket, const QList<TenantOption>& tenants) {
                    elecciones.append({ticket, tenants});
                },
                [this](const QString& mensaje) { errores << mensaje; }};
    }
    // Compared with 0 or 1, this also shows that none of the other callbacks ran.
    qsizetype total() const { return tokens.size() + elecciones.size() + errores.size(); }
};

QByteArray base64(const QByteArray& texto) { return texto.toBase64(); }

// Two businesses whose Base64 holds a "+" (so its encoding in the query matters).
const QByteArray kTenantsJson =
    QStringLiteral(R"([{"id":"t-1","nombre_comercio":"Can & Gato >>"},{"id":"t-2","nombre_comercio":"Ñandú Sur"}])")
        .toUtf8();
// The same two businesses once decoded, in the same order. The comparison covers Base64, UTF-8 and
// JSON reading in one go.
const QList<TenantOption> kTenants{{QStringLiteral("t-1"), QStringLiteral("Can & Gato >>")},
                                   {QStringLiteral("t-2"), QStringLiteral("Ñandú Sur")}};

// A running listener with a recorder installed as its page. The service keeps its state in static
// members, so it is reset before and after each test; otherwise an attempt or a callback would
// leak into the next one.
class DeepLinkListener : public ::testing::Test {
protected:
    // The small head limit keeps the oversized requests short. The 10 s are longer than the 3 s a
    // client waits here, so the time limit does not interfere in tests that are about something
    // else.
    void SetUp() override { reiniciar({.maxHeadBytes = 1024, .headTimeout = 10s, .maxConnections = 16}); }
    void TearDown() override { DeepLinkService::reset(); }

    void reiniciar(DeepLinkOptions opciones) {
        // Needed because initialize() keeps a listener that is already running, and new options
        // would then have no effect.
        DeepLinkService::reset();
        // Port 0 lets the system choose a free one, so tests do not depend on a fixed port; the
        // chosen one is read back below.
        ASSERT_TRUE(DeepLinkService::initialize(0, opciones));
        puerto = DeepLinkService::port();
        ASSERT_NE(puerto, 0);
        // The address of the recorder identifies the owner, and limpiarCallbacks() must be given
        // the same one.
        DeepLinkService::instalarCallbacks(&registro, registro.callbacks());
    }

    Intercambio pedir(const QByteArray& destino, const QHostAddress& direccion = kIpv4) {
        Intercambio r = enviarA(direccion, puerto, solicitud(destino));
        // The callback runs after the connection has closed, so the end of the exchange alone does
        // not mean it has been called.
        drenar();
        return r;
    }
    // An answer carrying the value of a new attempt.
    Intercambio responder(const QByteArray& resto, const QHostAddress& direccion = kIpv4) {
        // A new attempt replaces the one before it, so a test that needs an earlier value must use
        // pedir() instead.
        const QByteArray state = DeepLinkService::startAttempt().toLatin1();
        // With nothing to add, the query is the state alone, without a trailing "&".
        return pedir("/?state=" + state + (resto.isEmpty() ? "" : "&" + resto), direccion);
    }

    quint16 puerto = 0;
    Registro registro;
};

// ---- The answer pages ----

TEST_F(DeepLinkListener, lasPaginasSonHtmlEnEspanolConEstado200YCierranLaConexion) {
    const Intercambio exito = responder("token=1%7Csesion-secreta");
    // The attempt was used up by the request before, and this one carries no value at all, so it
    // gets the text for an expired sign-in.
    const Intercambio error = pedir("/favicon.ico");

    // The accepted and the refused request share the same frame and status; only the title and the
    // paragraph tell them apart.
    for (const Intercambio* r : {&exito, &error}) {
        // Until the listener has closed, the page may be incomplete and the checks below would
        // mean nothing.
        ASSERT_TRUE(r->cerrada);
        EXPECT_EQ(r->lineaDeEstado(), "HTTP/1.1 200 OK");
        EXPECT_TRUE(r->cabeceras().contains("\r\nContent-Type: text/html; charset=utf-8\r\n"));
        EXPECT_TRUE(r->cabeceras().contains("\r\nConnection: close\r\n"));
        // The length counts bytes, not letters: the "é" of "Podés" takes two in UTF-8. A count of
        // letters would be too small and cut the page short.
        EXPECT_TRUE(r->cabeceras().contains("\r\nContent-Length: " + QByteArray::number(r->cuerpo().size()) + "\r\n"));
        const QByteArray cuerpo = r->cuerpo();
        EXPECT_TRUE(cuerpo.startsWith("<!DOCTYPE html>"));
        EXPECT_TRUE(cuerpo.contains("<html lang=\"es\">"));
        EXPECT_TRUE(cuerpo.contains("<meta charset=\"utf-8\">"));
        EXPECT_TRUE(cuerpo.contains("<title>Morvantel</title>"));
        EXPECT_TRUE(cuerpo.contains("background: #141A33"));
        EXPECT_TRUE(cuerpo.contains("gap: 12px"));
        // The token must not appear in the page, where the browser would keep it in view.
        EXPECT_FALSE(cuerpo.contains("sesion-secreta"));
    }
    EXPECT_EQ(exito.titulo(), kListo);
    EXPECT_EQ(exito.parrafo(), kPuedeCerrar);
    EXPECT_TRUE(exito.cuerpo().contains(kPuedeCerrar.toUtf8()));  // UTF-8 on the wire
    EXPECT_EQ(error.titulo(), kNoSePudo);
    EXPECT_EQ(error.parrafo(), kVencido);
}

// ---- Accepted answers: page and dispatch ----

enum class Llamada { Ninguna, Token, Eleccion, Error };

// One accepted answer and its two effects, given separately because they can differ: a choice
// without its list shows the error page and calls no callback, while error=auth_failed shows it
// and also reports the error.
struct CasoRespuesta {
    const char* nombre;
    QByteArray consulta;  // after "state=<value>&"
    bool exito;           // "Listo" page; else the error page with `mensaje`
    QString mensaje;
    Llamada llamada;
    QString valor;  // the token, the ticket or the error message handed over
};

std::vector<CasoRespuesta> casosDeRespuesta() {
    const QByteArray tenants = base64(kTenantsJson);
    // Encodes the "+", "/" and "=" of Base64, which mean something else in a query.
    const QByteArray tenantsCodificados = QUrl::toPercentEncoding(QString::fromLatin1(tenants));
    const QByteArray eleccion = "requires_tenant_selection=1&ticket=tk-9&tenants=";
    // Wraps the JSON in proper Base64 and URL encoding, so a case built with it fails because of
    // its content and not at an earlier step.
    auto invalidos = [&](const QByteArray& json) {
        return eleccion + QUrl::toPercentEncoding(QString::fromLatin1(base64(json)));
    };
    // The cases fix an order of precedence: a complete choice wins over a token, and a token wins
    // over an error. For example, "error=auth_failed&token=tok" signs in with "tok". A choice
    // counts only with the exact value 1, a ticket and a readable, non-empty list of businesses.
    return {
        {"token", "token=1%7Csesion-secreta", true, {}, Llamada::Token, QStringLiteral("1|sesion-secreta")},
        {"tokenYErrorGanaElToken", "error=auth_failed&token=tok", true, {}, Llamada::Token, QStringLiteral("tok")},
        {"eleccionGanaAlToken",
         eleccion + tenantsCodificados + "&token=tok",
         true,
         {},
         Llamada::Eleccion,
         QStringLiteral("tk-9")},
        // A "+" that reached us unencoded becomes a space under form decoding; Base64 has no spaces.
        {"eleccionConMasSinCodificar", eleccion + tenants, true, {}, Llamada::Eleccion, QStringLiteral("tk-9")},
        {"eleccionSinTicketUsaElToken",
         "requires_tenant_selection=1&tenants=" + tenantsCodificados + "&token=tok",
         true,
         {},
         Llamada::Token,
         QStringLiteral("tok")},
        {"requiresDistintoDeUnoUsaElToken",
         "requires_tenant_selection=true&ticket=tk&tenants=" + tenantsCodificados + "&token=tok",
         true,
         {},
         Llamada::Token,
         QStringLiteral("tok")},
        // A choice that cannot be offered is a failed sign-in, not "Listo".
        {"eleccionSinTenantsNiToken",
         "requires_tenant_selection=1&ticket=tk-9",
         false,
         kInesperado,
         Llamada::Ninguna,
         {}},
        {"tenantsQueNoSonBase64", eleccion + "%25%25%25", false, kInesperado, Llamada::Ninguna, {}},
        {"tenantsQueNoSonUnaLista",
         invalidos(R"({"id":"t-1","nombre_comercio":"A"})"),
         false,
         kInesperado,
         Llamada::Ninguna,
         {}},
        {"tenantSinNombre", invalidos(R"([{"id":"t-1"}])"), false, kInesperado, Llamada::Ninguna, {}},
        {"tenantConIdNumerico",
         invalidos(R"([{"id":1,"nombre_comercio":"A"}])"),
         false,
         kInesperado,
         Llamada::Ninguna,
         {}},
        {"tenantsQueNoSonUtf8",
         invalidos("[{\"id\":\"t-1\",\"nombre_comercio\":\"\xff\"}]"),
         false,
         kInesperado,
         Llamada::Ninguna,
         {}},
        {"tenantsVacios", invalidos("[]"), false, kInesperado, Llamada::Ninguna, {}},
        {"errorNoAutorizado", "error=not_authorized", false,
         QStringLiteral("No encontramos un negocio con esa cuenta de Google. Registrá tu negocio primero."),
         Llamada::Error,
         QStringLiteral("No encontramos un negocio con esa cuenta de Google. Registrá tu negocio primero.")},
        {"errorAuthFailed", "error=auth_failed", false,
         QStringLiteral("Google no pudo confirmar tu cuenta. Probá de nuevo."), Llamada::Error,
         QStringLiteral("Google no pudo confirmar tu cuenta. Probá de nuevo.")},
        {"errorInvalidState", "error=invalid_state", false, kVencido, Llamada::Error, kVencido},
        {"errorDesconocido", "error=cuota%20agotada", false, kInesperado, Llamada::Error, kInesperado},
        {"errorSinCodigo", "error=", false, kInesperado, Llamada::Error, kInesperado},
        {"sinTokenNiError", "", false, kInesperado, Llamada::Ninguna, {}},
    };
}

// Takes the listener and the recorder from the other fixture and adds the case, so each case runs
// with a fresh service.
class RespuestaAceptada : public DeepLinkListener, public ::testing::WithParamInterface<CasoRespuesta> {};

TEST_P(RespuestaAceptada, muestraSuPaginaYLlamaASuCallback) {
    const CasoRespuesta& caso = GetParam();
    // Sends the query behind a valid state, so acceptance is settled and only the rest of the
    // query decides the result.
    const Intercambio r = responder(caso.consulta);

    ASSERT_TRUE(r.cerrada);
    if (caso.exito) {
        EXPECT_EQ(r.titulo(), kListo);
        EXPECT_EQ(r.parrafo(), kPuedeCerrar);
    } else {
        EXPECT_EQ(r.titulo(), kNoSePudo);
        EXPECT_EQ(r.parrafo(), caso.mensaje);
    }
    EXPECT_FALSE(r.cuerpo().contains("tok")) << "the page never echoes a query value";
    EXPECT_FALSE(DeepLinkService::attemptInProgress()) << "an accepted answer uses the attempt up";

    // The value is checked first and then the total, so a case fails both when the wrong callback
    // runs and when a second one runs as well.
    switch (caso.llamada) {
    case Llamada::Ninguna:
        EXPECT_EQ(registro.total(), 0);
        break;
    case Llamada::Token:
        EXPECT_EQ(registro.tokens, QStringList{caso.valor});
        EXPECT_EQ(registro.total(), 1);
        break;
    case Llamada::Eleccion:
        // Stops before the first entry is read from a list that might be empty.
        ASSERT_EQ(registro.elecciones.size(), 1);
        EXPECT_EQ(registro.elecciones[0].first, caso.valor);
        EXPECT_EQ(registro.elecciones[0].second, kTenants);
        EXPECT_EQ(registro.total(), 1);
        break;
    case Llamada::Error:
        EXPECT_EQ(registro.errores, QStringList{caso.valor});
        EXPECT_EQ(registro.total(), 1);
        break;
    }
}

// Test names in GoogleTest must be unique and made of letters and digits, hence the case names
// without spaces.
INSTANTIATE_TEST_SUITE_P(Consultas, RespuestaAceptada, ::testing::ValuesIn(casosDeRespuesta()),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(DeepLinkListener, aceptaCualquierMetodoRutaYFormaDeDestino) {
    struct Caso {
        const char* nombre;
        QByteArray antes;    // up to the state value
        QByteArray despues;  // after it
    };
    // The query is split around the state because its value is not known until the attempt starts.
    // The cases differ in method, path, form of the target, line ends and HTTP version, and one
    // has a body, which has no part in the result.
    const std::vector<Caso> casos{
        {"post con cuerpo",
         "POST /callback/google?state=", "&token=tok HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhola!"},
        {"forma absoluta", "GET http://127.0.0.1:8888/?state=", "&token=tok HTTP/1.1\r\nHost: x\r\n\r\n"},
        {"solo LF", "GET /?state=", "&token=tok HTTP/1.0\nHost: x\n\n"},
        {"valores repetidos: cuenta el primero", "GET /?state=", "&token=tok&state=otro&token=otro HTTP/1.1\r\n\r\n"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Emptied for each case; the token of the previous one would otherwise make the comparison
        // fail.
        registro = {};
        const QByteArray state = DeepLinkService::startAttempt().toLatin1();
        // Uses enviar(), since these requests are written out whole and solicitud() would build
        // its own request line.
        const Intercambio r = enviar(puerto, caso.antes + state + caso.despues);
        drenar();
        EXPECT_EQ(r.titulo(), kListo);
        EXPECT_EQ(registro.tokens, QStringList{QStringLiteral("tok")});
    }

    // The value itself is read with URL decoding.
    QByteArray state = DeepLinkService::startAttempt().toLatin1();
    // Writes the first character as an escape: "A", which is 0x41, becomes "%41". The cast avoids
    // a negative number where char is signed.
    state = "%" + QByteArray::number(static_cast<unsigned char>(state[0]), 16).toUpper() + state.mid(1);
    registro = {};
    EXPECT_EQ(pedir("/?state=" + state + "&token=tok").titulo(), kListo);
    EXPECT_EQ(registro.tokens.size(), 1);
}

// ---- The acceptance rule ----

TEST_F(DeepLinkListener, soloElValorDelIntentoEnCursoSeAceptaYUnaSolaVez) {
    // No attempt in progress: nothing is accepted.
    EXPECT_EQ(pedir("/?state=cualquiera&token=tok").parrafo(), kVencido);

    // One attempt serves the whole list below, so its last use also proves that none of the
    // refused requests spent it.
    const QByteArray state = DeepLinkService::startAttempt().toLatin1();
    QByteArray otraLetra = state;
    // Same length, one letter different. The choice between A and B makes sure that the letter
    // really changes.
    otraLetra[otraLetra.size() - 1] = state.back() == 'A' ? 'B' : 'A';
    // The value must match completely: missing, empty, altered, one character short, one too long
    // and in lower case are all refused, and so is a parameter named "State". If the value had no
    // capitals, its lower case would be the valid one, so an "x" is added in that case.
    const QList<QByteArray> refusados{
        "/favicon.ico",
        "/?token=tok",
        "/?state=&token=tok",
        "/?state=" + otraLetra + "&token=tok",
        "/?state=" + state.chopped(1) + "&token=tok",
        "/?state=" + state + "x&token=tok",
        "/?State=" + state + "&token=tok",
        "/?state=" + state.toLower() + (state.toLower() == state ? "x" : "") + "&token=tok",
    };
    for (const QByteArray& destino : refusados) {
        SCOPED_TRACE(destino.constData());
        const Intercambio r = pedir(destino);
        EXPECT_EQ(r.titulo(), kNoSePudo);
        EXPECT_EQ(r.parrafo(), kVencido);
        // If a stray request could end the attempt, a browser asking for its icon would break the
        // sign-in under way.
        EXPECT_TRUE(DeepLinkService::attemptInProgress()) << "a refused request does not use the attempt up";
    }
    // The refused requests carried a token as well, yet none of it reached a callback.
    EXPECT_EQ(registro.total(), 0);

    // The path plays no part in the decision; the state alone does.
    EXPECT_EQ(pedir("/cualquier/ruta?state=" + state + "&token=tok").titulo(), kListo);
    // The same answer again (a reload of the page) is refused.
    EXPECT_EQ(pedir("/cualquier/ruta?state=" + state + "&token=tok").parrafo(), kVencido);
    EXPECT_EQ(registro.tokens, QStringList{QStringLiteral("tok")});
}

// Starting an attempt discards the one before. The first value is tried before and after the
// second completes, because using up the newer attempt must not revive the older one.
TEST_F(DeepLinkListener, conDosIntentosSoloElUltimoPuedeCompletarse) {
    const QByteArray primero = DeepLinkService::startAttempt().toLatin1();
    const QByteArray segundo = DeepLinkService::startAttempt().toLatin1();
    ASSERT_NE(primero, segundo);

    EXPECT_EQ(pedir("/?state=" + primero + "&token=viejo").parrafo(), kVencido);
    EXPECT_EQ(pedir("/?state=" + segundo + "&token=nuevo").titulo(), kListo);
    EXPECT_EQ(pedir("/?state=" + primero + "&token=viejo").parrafo(), kVencido);
    EXPECT_EQ(pedir("/?state=" + segundo + "&token=otro").parrafo(), kVencido);
    // Only one of the four requests got through, and it is the one that carried the current value.
    EXPECT_EQ(registro.tokens, QStringList{QStringLiteral("nuevo")});
}

TEST(DeepLinkAttempt, elValorEsDe256BitsUrlSeguroYNuevoCadaVez) {
    DeepLinkService::reset();
    // 32 bytes are 256 bits, and at 6 bits per character they need 43 characters without padding.
    // The alphabet has no character that would need encoding in a query.
    const QRegularExpression urlSeguro(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
    QSet<QString> vistos;
    for (int i = 0; i < 50; ++i) {
        const QString valor = DeepLinkService::startAttempt();
        EXPECT_TRUE(urlSeguro.match(valor).hasMatch()) << valor.toStdString();
        vistos.insert(valor);
    }
    // The set drops duplicates, so a size of 50 means that no value came twice.
    EXPECT_EQ(vistos.size(), 50);
    // No listener was started in this test: an attempt exists on its own, and reset() ends it.
    EXPECT_TRUE(DeepLinkService::attemptInProgress());
    DeepLinkService::reset();
    EXPECT_FALSE(DeepLinkService::attemptInProgress());
}

// ---- Who receives an answer ----

TEST_F(DeepLinkListener, sinPaginaDeIngresoLaRespuestaSeContestaYSeIgnora) {
    // Removes the recorder that the fixture installed, so there is nobody to hand an answer to.
    DeepLinkService::limpiarCallbacks(&registro);
    ASSERT_FALSE(DeepLinkService::hasCallbacks());

    EXPECT_EQ(responder("token=tok").titulo(), kListo);
    // The answer uses the attempt up even though no one received it, so it cannot be sent again
    // later to a page that opens.
    EXPECT_FALSE(DeepLinkService::attemptInProgress());
    EXPECT_EQ(responder("error=auth_failed").parrafo(),
              QStringLiteral("Google no pudo confirmar tu cuenta. Probá de nuevo."));
    EXPECT_EQ(responder("requires_tenant_selection=1&ticket=tk&tenants=" +
                        QUrl::toPercentEncoding(QString::fromLatin1(base64(kTenantsJson))))
                  .titulo(),
              kListo);

    // A page that opens afterwards receives nothing of what came before.
    DeepLinkService::instalarCallbacks(&registro, registro.callbacks());
    // Gives a delivery that was held back the chance to show itself; without this the count could
    // be zero just because it had not run yet.
    drenar();
    EXPECT_EQ(registro.total(), 0);
}

TEST_F(DeepLinkListener, unaPaginaSoloQuitaSusPropiosCallbacks) {
    // Takes the fixture's own recorder away, so that only "a" and "b" can answer.
    DeepLinkService::limpiarCallbacks(&registro);
    Registro a;
    Registro b;
    // Sends a token in a new attempt and tells who got it. A name is returned only if that
    // recorder has exactly this token and the other has nothing, so anything mixed ends up as
    // "ambas" and fails the comparison.
    auto quien = [&](const char* token) -> QString {
        a = {};
        b = {};
        responder(QByteArray("token=") + token);
        if (a.tokens == QStringList{QString::fromLatin1(token)} && b.total() == 0) return QStringLiteral("a");
        if (b.tokens == QStringList{QString::fromLatin1(token)} && a.total() == 0) return QStringLiteral("b");
        if (a.total() + b.total() == 0) return QStringLiteral("nadie");
        return QStringLiteral("ambas");
    };

    // Two pages can be open at once, and the one installed last receives the answers.
    DeepLinkService::instalarCallbacks(&a, a.callbacks());
    DeepLinkService::instalarCallbacks(&b, b.callbacks());
    EXPECT_EQ(quien("t1"), "b");

    // The older page closes while the newer is shown: the newer keeps its callbacks.
    DeepLinkService::limpiarCallbacks(&a);
    EXPECT_EQ(quien("t2"), "b");

    // The newer page closes while the older is still shown: the older's are active again.
    DeepLinkService::instalarCallbacks(&a, a.callbacks());
    DeepLinkService::instalarCallbacks(&b, b.callbacks());
    DeepLinkService::limpiarCallbacks(&b);
    EXPECT_EQ(quien("t3"), "a");

    // Installing again makes a page's callbacks the active ones; clearing twice is harmless.
    DeepLinkService::instalarCallbacks(&b, b.callbacks());
    DeepLinkService::instalarCallbacks(&a, a.callbacks());
    EXPECT_EQ(quien("t4"), "a");
    // After the first of these calls "b" is the active one; the second must not take it away,
    // which "t5" then confirms.
    DeepLinkService::limpiarCallbacks(&a);
    DeepLinkService::limpiarCallbacks(&a);
    EXPECT_EQ(quien("t5"), "b");
    DeepLinkService::limpiarCallbacks(&b);
    EXPECT_FALSE(DeepLinkService::hasCallbacks());
    // The request is still answered; there is only no one left to call.
    EXPECT_EQ(quien("t6"), "nadie");
}

TEST_F(DeepLinkListener, elCallbackCorreConLaRespuestaYaEscritaYLaConexionCerrada) {
    // The socket is opened by hand here because its state has to be looked at from inside the
    // callback, where enviar() would give no access.
    const QByteArray state = DeepLinkService::startAttempt().toLatin1();
    QTcpSocket socket;
    QByteArray recibido;
    QObject::connect(&socket, &QIODevice::readyRead, [&] { recibido += socket.readAll(); });
    bool llamado = false;
    // The same owner as in the fixture, so these callbacks take the place of the recorder's. The
    // two empty ones are not called for an answer that carries a token.
    DeepLinkService::instalarCallbacks(
        &registro, {[&](const QString&) {
                        llamado = true;
                        // The callback itself waits for the client to see the close. If the
                        // listener closed only after the callback returned, this wait would run
                        // out and fail.
                        EXPECT_TRUE(esperarHasta([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
                        // The end of the document has arrived, so the whole page was written
                        // before the callback started; a slow callback cannot delay what the
                        // browser shows.
                        EXPECT_TRUE(recibido.endsWith("</html>\n"));
                    },
                    {},
                    {}});
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), puerto);
    ASSERT_TRUE(esperarHasta([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write(solicitud("/?state=" + state + "&token=tok"));
    // The client side and the listener share this thread, so events have to be processed here for
    // the request to be served at all.
    EXPECT_TRUE(esperarHasta([&] { return llamado; }));
}

// ---- The listener ----

// A port taken by other programs on both loopback addresses (only on 127.0.0.1 without IPv6), or 0.
quint16 puertoOcupadoEnAmbas(QTcpServer& ocupante4, QTcpServer& ocupante6) {
    for (int vez = 0; vez < 20; ++vez) {
        ocupante4.close();
        ocupante6.close();
        // If not even the first address can be taken, trying again would not help; the caller sees
        // 0.
        if (!ocupante4.listen(kIpv4, 0)) return 0;
        if (!hayLoopbackIpv6() || ocupante6.listen(kIpv6, ocupante4.serverPort())) return ocupante4.serverPort();
    }
    return 0;
}

TEST(DeepLinkInitialize, conElPuertoOcupadoNoFallaYSigueSinEscucha) {
    DeepLinkService::reset();
    QTcpServer ocupante4;
    QTcpServer ocupante6;
    const quint16 ocupado = puertoOcupadoEnAmbas(ocupante4, ocupante6);
    // Without a port that is really taken, the rest would test nothing.
    ASSERT_NE(ocupado, 0);

    // Starts as true, so the check below can pass only if initialize() really returned false.
    bool escucha = true;
    EXPECT_NO_THROW(escucha = DeepLinkService::initialize(ocupado));
    EXPECT_FALSE(escucha);
    EXPECT_FALSE(DeepLinkService::isListening());
    // Port 0 stands for "not listening", not for the port that was asked for.
    EXPECT_EQ(DeepLinkService::port(), 0);

    // The rest of the start-up goes on: a sign-in can start, a page can install its callbacks.
    Registro registro;
    // Both work on state that does not depend on the listener, so the caller need not ask first
    // whether the start succeeded.
    EXPECT_NO_THROW(DeepLinkService::startAttempt());
    EXPECT_NO_THROW(DeepLinkService::instalarCallbacks(&registro, registro.callbacks()));
    DeepLinkService::reset();
}

TEST(DeepLinkInitialize, escuchaSoloEnLosLoopbackYUnaVez) {
    DeepLinkService::reset();
    ASSERT_TRUE(DeepLinkService::initialize(0));
    const quint16 puerto = DeepLinkService::port();
    // With port 0, a listener opened anew would most likely get another number; the unchanged port
    // below shows that the first one is still in place.
    EXPECT_TRUE(DeepLinkService::initialize(0)) << "a second call keeps the listener";
    EXPECT_EQ(DeepLinkService::port(), puerto);

    QList<QHostAddress> loopbacks{kIpv4};
    if (hayLoopbackIpv6()) loopbacks << kIpv6;
    for (const QHostAddress& direccion : loopbacks) {
        SCOPED_TRACE(direccion.toString().toStdString());
        QTcpSocket socket;
        socket.connectToHost(direccion, puerto);
        // Connecting is enough; the handshake only completes if something listens on that address.
        EXPECT_TRUE(socket.waitForConnected(3000));
    }

    // The addresses by which other machines would reach this one. If there are none, the loop
    // below has nothing to check.
    QList<QHostAddress> otras;
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (!a.isLoopback()) otras << a;
    for (const QHostAddress& direccion : otras) {
        SCOPED_TRACE(direccion.toString().toStdString());
        QTcpSocket socket;
        socket.connectToHost(direccion, puerto);
        // Waits for the attempt to settle one way or the other. A firewall may leave it hanging
        // until the time runs out, which is fine too: only a connection is a failure.
        esperarHasta([&] {
            return socket.state() == QAbstractSocket::ConnectedState ||
                   socket.state() == QAbstractSocket::UnconnectedState;
        });
        EXPECT_NE(socket.state(), QAbstractSocket::ConnectedState);
    }
    DeepLinkService::reset();
}

// ---- Input that is not a browser's redirect ----

class SolicitudMalformada : public DeepLinkListener, public ::testing::WithParamInterface<const char*> {};

// These requests carry the valid state where they have one, so it is their form alone that keeps
// them from being accepted.
TEST_P(SolicitudMalformada, recibeLaPaginaDeErrorYNoTocaElIntento) {
    const QByteArray state = DeepLinkService::startAttempt().toLatin1();
    QByteArray bytes(GetParam());
    // The list of cases is fixed when the program starts, long before a state exists, so a
    // placeholder is filled in here.
    bytes.replace("{S}", state);

    const Intercambio r = enviar(puerto, bytes);
    drenar();

    ASSERT_TRUE(r.cerrada);
    EXPECT_EQ(r.lineaDeEstado(), "HTTP/1.1 200 OK");
    EXPECT_EQ(r.titulo(), kNoSePudo);
    // The text for an unexpected error, not the one for an expired sign-in: the request was turned
    // down for its form, before its state counted.
    EXPECT_EQ(r.parrafo(), kInesperado);
    EXPECT_EQ(registro.total(), 0);
    // The attempt stays open, so the real answer can still arrive after the malformed one.
    EXPECT_TRUE(DeepLinkService::attemptInProgress());
}

// Covers the request line (missing parts, an extra part, a double space, another version, lower
// case, a bad method, a target without "/"), raw control and non-ASCII bytes, and headers without
// a colon, without a name or continued on a second line. Bare line feeds and HTTP/1.0 are not
// among them, because another test requires them to be accepted.
INSTANTIATE_TEST_SUITE_P(
    Cabeceras, SolicitudMalformada,
    ::testing::Values("basura\r\n\r\n", "\r\n\r\n", "GET /?state={S}&token=tok\r\n\r\n",
                      "GET /?state={S}&token=tok HTTP/1.1 de-mas\r\n\r\n",
                      "GET  /?state={S}&token=tok HTTP/1.1\r\n\r\n", "GET /?state={S}&token=tok HTTP/2\r\n\r\n",
                      "GET /?state={S}&token=tok http/1.1\r\n\r\n", "G(T /?state={S}&token=tok HTTP/1.1\r\n\r\n",
                      "GET ?state={S}&token=tok HTTP/1.1\r\n\r\n", "GET /?state={S}&token=t\x01k HTTP/1.1\r\n\r\n",
                      "GET /?state={S}&token=t\xc3\xb1k HTTP/1.1\r\n\r\n",
                      "GET /?state={S}&token=tok HTTP/1.1\r\nsin dos puntos\r\n\r\n",
                      "GET /?state={S}&token=tok HTTP/1.1\r\n: sin nombre\r\n\r\n",
                      "GET /?state={S}&token=tok HTTP/1.1\r\nHost: x\r\n pliegue: viejo\r\n\r\n"));

TEST_F(DeepLinkListener, unaCabeceraDeMasDelLimiteSeCortaSinAceptarse) {
    const QByteArray state = DeepLinkService::startAttempt().toLatin1();
    const QByteArray linea = "GET /?state=" + state + "&token=tok HTTP/1.1\r\n";
    // Builds a valid head of exactly `largo` bytes: the filler takes what is left after the fixed
    // start and the 4 bytes of the closing "\r\n\r\n". One byte more or less is then the only
    // difference between the requests.
    auto cabeceraDe = [&](qsizetype largo) {
        const QByteArray inicio = linea + "X-Relleno: ";
        return inicio + QByteArray(largo - inicio.size() - 4, 'a') + "\r\n\r\n";
    };

    // One byte over the limit: closed, nothing accepted.
    Intercambio r = enviar(puerto, cabeceraDe(1025));
    drenar();
    EXPECT_TRUE(r.cerrada);
    EXPECT_EQ(registro.total(), 0);
    // The request was well formed and had the right state, so an open attempt shows that it was
    // dropped for its size alone.
    EXPECT_TRUE(DeepLinkService::attemptInProgress());

    // A stream without an end of head is cut too.
    r = enviar(puerto, linea + QByteArray(256 * 1024, 'a'));
    // The 256 KB contain no blank line, so a listener that waited for the end of the head would
    // keep collecting them.
    drenar();
    EXPECT_TRUE(r.cerrada);
    EXPECT_EQ(registro.total(), 0);
    EXPECT_TRUE(DeepLinkService::attemptInProgress());

    // Exactly at the limit is a request like any other.
    r = enviar(puerto, cabeceraDe(1024));
    drenar();
    // The attempt begun at the top is still the current one, which is why the third request
    // succeeds with the same state.
    EXPECT_EQ(r.titulo(), kListo);
    EXPECT_EQ(registro.tokens, QStringList{QStringLiteral("tok")});
}

TEST_F(DeepLinkListener, unaConexionLentaSeCortaSinRespuestaYElListenerSigue) {
    // Time in the listener moves only through avanzar(), so the 200 ms can be approached to the
    // millisecond however slow the machine is.
    FakeTimerSource reloj;
    // Starts the listener again with the fake timers. This must come before the attempt below,
    // since the reset would discard it.
    reiniciar({.maxHeadBytes = 1024, .headTimeout = 200ms, .maxConnections = 16, .timers = &reloj});
    const QByteArray state = DeepLinkService::startAttempt().toLatin1();
    const QByteArray completa = solicitud("/?state=" + state + "&token=tok");

    // Opens a connection, sends `bytes` and waits until the listener has taken it (its limit is running).
    const auto abrir = [&](QTcpSocket& socket, const QByteArray& bytes) {
        // An accepted connection starts its time limit, which adds a pending timer. Waiting for
        // the count to rise makes sure that the clock is not advanced before the limit exists.
        const std::size_t antes = reloj.pendientes();
        socket.connectToHost(QHostAddress(QHostAddress::LocalHost), puerto);
        ASSERT_TRUE(socket.waitForConnected(3000));
        socket.write(bytes);
        ASSERT_TRUE(esperarHasta([&] { return reloj.pendientes() > antes; }));
    };
    // Long enough for a close by the listener to reach the socket.
    const auto pausa = [](int ms) { esperarHasta([] { return false; }, ms); };
    // Processes events until the client has noticed the close, which arrives through the network
    // and not at the moment the clock moves.
    const auto cerrada = [](QTcpSocket& socket) {
        return esperarHasta([&] { return socket.state() == QAbstractSocket::UnconnectedState; });
    };

    // Silent, and stopped half way through the head: still served just before the limit, cut at it.
    for (const QByteArray& bytes : {QByteArray(), completa.left(completa.indexOf("\r\n") + 2)}) {
        QTcpSocket socket;
        abrir(socket, bytes);
        // 199 of the 200 ms: the connection must still be open here, and the single millisecond
        // that follows must end it.
        reloj.avanzar(199ms);
        pausa(20);
        EXPECT_EQ(socket.state(), QAbstractSocket::ConnectedState);
        reloj.avanzar(1ms);
        EXPECT_TRUE(cerrada(socket));
        // The cut is silent: no error page is sent for a request that never became complete.
        EXPECT_TRUE(socket.readAll().isEmpty());
    }

    // Dribbling a byte at a time does not extend the time: the cap is on the whole head.
    {
        QTcpSocket socket;
        abrir(socket, completa.left(1));
        // The first byte went out with abrir(), so the next one to send is at index 1.
        qsizetype enviados = 1;
        // Four steps of 50 ms reach the 200 ms exactly. If each byte started the limit again, no
        // gap would be longer than 50 ms and the connection would stay open.
        for (int paso = 0; paso < 4 && socket.state() == QAbstractSocket::ConnectedState; ++paso) {
            socket.write(completa.mid(enviados++, 1));
            // Sends the byte at once; otherwise it could wait in the buffer of the socket until
            // after the clock has moved.
            socket.flush();
            pausa(5);
            reloj.avanzar(50ms);
        }
        EXPECT_TRUE(cerrada(socket));
        // At most 5 bytes were sent, so the close comes from the time limit and not from a
        // finished request.
        EXPECT_LT(enviados, completa.size());
        EXPECT_TRUE(socket.readAll().isEmpty());
    }

    drenar();
    EXPECT_EQ(registro.total(), 0);
    // Neither kind of slow connection used the attempt up, and the same state still completes it
    // with an ordinary request.
    ASSERT_TRUE(DeepLinkService::attemptInProgress());
    EXPECT_EQ(pedir("/?state=" + state + "&token=tok").titulo(), kListo);
    EXPECT_EQ(registro.tokens.size(), 1);
}

TEST_F(DeepLinkListener, lasConexionesSimultaneasTienenTope) {
    // Two places, so that two silent connections are enough to fill the listener.
    reiniciar({.maxHeadBytes = 1024, .headTimeout = 10s, .maxConnections = 2});
    // Held by pointer because a socket can be neither copied nor moved into the vector. The
    // connections stay open as long as the vector lives.
    std::vector<std::unique_ptr<QTcpSocket>> ociosas;
    for (int i = 0; i < 2; ++i) {
        ociosas.push_back(std::make_unique<QTcpSocket>());
        ociosas.back()->connectToHost(QHostAddress(QHostAddress::LocalHost), puerto);
        ASSERT_TRUE(ociosas.back()->waitForConnected(3000));
    }
    // The system completes a connection before the listener has accepted it, so waitForConnected()
    // is not enough. Processing events lets the listener take both and count them.
    procesarEventos(50);

    const Intercambio tercera = enviar(puerto, solicitud("/favicon.ico"));
    EXPECT_TRUE(tercera.cerrada);
    // Closed without a page: past the limit, the request is not even answered.
    EXPECT_TRUE(tercera.recibido.isEmpty());
    // The newcomer is turned away; those already connected are not pushed out to make room.
    for (const auto& s : ociosas) EXPECT_EQ(s->state(), QAbstractSocket::ConnectedState);

    // A place frees when a connection ends.
    ociosas.front()->disconnectFromHost();
    // The listener has to see the disconnection before it gives the place to another.
    procesarEventos(100);
    EXPECT_EQ(responder("token=tok").titulo(), kListo);
}

// ---- Logs ----

TEST_F(DeepLinkListener, nadaDeUnaSolicitudLlegaAlRegistro) {
    // On the heap so that capturing can be ended in the middle of the test, before the checks
    // print anything of their own.
    auto log = std::make_unique<testing_support::RegistroCapturado>();

    // The exceptions carry the received value in their text, so a log line that included what()
    // would give it away and be caught below.
    DeepLinkService::instalarCallbacks(&registro,
                                       {[](const QString& token) { throw std::runtime_error(token.toStdString()); },
                                        {},
                                        [](const QString& m) { throw std::runtime_error(m.toStdString()); }});
    const QByteArray secreto = "1%7Csesion-secreta";
    // The secret travels by every route a request can take here: an accepted token, an unknown
    // error code, a refused path and state, a malformed header line and heads over the limit of
    // 1024 bytes.
    responder("token=" + secreto);
    responder("error=sesion-secreta");
    pedir("/sesion-secreta?state=sesion-secreta&token=" + secreto);
    enviar(puerto, "GET /?token=" + secreto + " HTTP/1.1\r\nsesion-secreta\r\n\r\n");
    enviar(puerto, "GET /?token=" + secreto + " HTTP/1.1\r\nX: " + QByteArray(4096, 'a') + "\r\n\r\n");
    // The last oversized request carries a state that is still valid, which must not be logged
    // either: whoever read it could answer in place of the browser.
    const QByteArray state = DeepLinkService::startAttempt().toLatin1();
    enviar(puerto,
           "GET /?state=" + state + "&token=" + secreto + " HTTP/1.1\r\nX: " + QByteArray(4096, 'a') + "\r\n\r\n");
    drenar();

    const QStringList mensajes = log->lineas();
    log.reset();
    for (const QString& m : mensajes) {
        EXPECT_FALSE(m.contains(QStringLiteral("sesion-secreta"))) << m.toStdString();
        EXPECT_FALSE(m.contains(QString::fromLatin1(state))) << m.toStdString();
        // Catches a request line written to the log as received, even if the secret part had been
        // removed from it.
        EXPECT_FALSE(m.contains(QStringLiteral("GET "))) << m.toStdString();
    }
    // A throwing callback leaves the listener serving.
    DeepLinkService::instalarCallbacks(&registro, registro.callbacks());
    EXPECT_EQ(responder("token=tok").titulo(), kListo);
    // The recorder was not installed while the other callbacks were throwing, so this single token
    // comes from the last request.
    EXPECT_EQ(registro.tokens.size(), 1);
}

// ---- Both loopback addresses ----

TEST_F(DeepLinkListener, unaRespuestaPorCualquierLoopbackLlegaALosCallbacks) {
    // Skipped, not passed, so the report shows that the IPv6 part was not tested on this machine.
    if (!hayLoopbackIpv6()) GTEST_SKIP() << kSinIpv6;
    const QByteArray tenants = QUrl::toPercentEncoding(QString::fromLatin1(base64(kTenantsJson)));
    for (const QHostAddress& direccion : {kIpv6, kIpv4}) {
        SCOPED_TRACE(direccion.toString().toStdString());
        // Emptied for each address, so what came in over one cannot satisfy the checks of the
        // other.
        registro = {};
        EXPECT_EQ(responder("token=tok", direccion).titulo(), kListo);
        EXPECT_EQ(responder("requires_tenant_selection=1&ticket=tk-9&tenants=" + tenants, direccion).titulo(), kListo);
        // An error must also be handed over on both addresses, with the same text; three requests
        // give one entry in each list.
        EXPECT_EQ(responder("error=auth_failed", direccion).titulo(), kNoSePudo);
        EXPECT_EQ(registro.tokens, QStringList{QStringLiteral("tok")});
        ASSERT_EQ(registro.elecciones.size(), 1);
        EXPECT_EQ(registro.elecciones[0].second, kTenants);
        EXPECT_EQ(registro.errores, QStringList{QStringLiteral("Google no pudo confirmar tu cuenta. Probá de nuevo.")});
    }
}

TEST_F(DeepLinkListener, lasDosDireccionesTienenUnSoloIntentoYLosMismosLimites) {
    if (!hayLoopbackIpv6()) GTEST_SKIP() << kSinIpv6;
    // One attempt for both: refused on one, still open on the other; used up on one, gone on both.
    const QByteArray state = DeepLinkService::startAttempt().toLatin1();
    // Refused over IPv6 without harm to the attempt, which the next line completes over IPv4.
    EXPECT_EQ(pedir("/?state=otro&token=tok", kIpv6).parrafo(), kVencido);
    EXPECT_EQ(pedir("/?state=" + state + "&token=tok", kIpv4).titulo(), kListo);
    // With an attempt kept for each address, this request would be accepted and the token would
    // arrive twice.
    EXPECT_EQ(pedir("/?state=" + state + "&token=tok", kIpv6).parrafo(), kVencido);
    EXPECT_EQ(registro.tokens, QStringList{QStringLiteral("tok")});

    // The head limit holds on [::1] too.
    registro = {};
    const QByteArray nuevo = DeepLinkService::startAttempt().toLatin1();
    const QByteArray linea = "GET /?state=" + nuevo + "&token=tok HTTP/1.1\r\nX-Relleno: ";
    // The filler is what is left of 1025 bytes after the start and the closing 4, so the head is
    // one byte over the limit of 1024.
    const Intercambio r = enviarA(kIpv6, puerto, linea + QByteArray(1025 - linea.size() - 4, 'a') + "\r\n\r\n");
    drenar();
    EXPECT_TRUE(r.cerrada);
    EXPECT_EQ(registro.total(), 0);
    EXPECT_TRUE(DeepLinkService::attemptInProgress());
}

TEST_F(DeepLinkListener, elTopeDeConexionesEsUnoParaLasDosDirecciones) {
    if (!hayLoopbackIpv6()) GTEST_SKIP() << kSinIpv6;
    // A limit of 2 with one idle connection on each address: counted separately, both would still
    // have a place free.
    reiniciar({.maxHeadBytes = 1024, .headTimeout = 10s, .maxConnections = 2});
    std::vector<std::unique_ptr<QTcpSocket>> ociosas;
    for (const QHostAddress& direccion : {kIpv6, kIpv4}) {
        ociosas.push_back(std::make_unique<QTcpSocket>());
        ociosas.back()->connectToHost(direccion, puerto);
        ASSERT_TRUE(ociosas.back()->waitForConnected(3000));
    }
    // Lets the listener accept both before the limit is tried, since being connected does not yet
    // mean being counted.
    procesarEventos(50);

    // Tried on both, because the shared total has to turn a connection away whichever address it
    // comes in by.
    for (const QHostAddress& direccion : {kIpv6, kIpv4}) {
        SCOPED_TRACE(direccion.toString().toStdString());
        const Intercambio tercera = enviarA(direccion, puerto, solicitud("/favicon.ico"));
        EXPECT_TRUE(tercera.cerrada);
        EXPECT_TRUE(tercera.recibido.isEmpty());
    }
    for (const auto& s : ociosas) EXPECT_EQ(s->state(), QAbstractSocket::ConnectedState);
}

// Which of the two addresses is taken and which is left for the service, so one test body covers
// both directions.
struct CasoOcupada {
    const char* nombre;
    QHostAddress ocupada;
    QHostAddress libre;
    QString enElRegistro;  // how the taken address shows in the log, before ":<port>"
};

// GoogleTest finds this by the type of its argument and prints the name; otherwise it would show
// the bytes of the object.
void PrintTo(const CasoOcupada& caso, std::ostream* os) { *os << caso.nombre; }

// Does not build on DeepLinkListener, whose SetUp() would already have a listener running; here
// the port has to be taken before the service starts.
class UnaDireccionOcupada : public ::testing::TestWithParam<CasoOcupada> {
protected:
    void TearDown() override { DeepLinkService::reset(); }
};

TEST_P(UnaDireccionOcupada, seEscuchaEnLaOtraYElFalloSeRegistra) {
    if (!hayLoopbackIpv6()) GTEST_SKIP() << kSinIpv6;
    const CasoOcupada& caso = GetParam();
    DeepLinkService::reset();
    // Another program holds the port on one address; it is free on the other.
    QTcpServer ocupante;
    quint16 ocupado = 0;
    // Looks for a port that is taken on one address and free on the other. The probe is destroyed
    // at the end of each round, which releases the port on the free side before the service asks
    // for it.
    for (int vez = 0; vez < 20 && ocupado == 0; ++vez) {
        ocupante.close();
        ASSERT_TRUE(ocupante.listen(caso.ocupada, 0));
        QTcpServer sonda;
        if (sonda.listen(caso.libre, ocupante.serverPort())) ocupado = ocupante.serverPort();
    }
    ASSERT_NE(ocupado, 0);

    // Captures only while the service starts, so the line looked for below belongs to that call.
    auto log = std::make_unique<testing_support::RegistroCapturado>();
    bool escucha = false;
    EXPECT_NO_THROW(escucha = DeepLinkService::initialize(ocupado));
    const QStringList mensajes = log->lineas();
    log.reset();

    // One address is enough for success: with both taken the result is false, as the test of the
    // occupied port shows.
    EXPECT_TRUE(escucha);
    EXPECT_TRUE(DeepLinkService::isListening());
    EXPECT_EQ(DeepLinkService::port(), ocupado);
    const QString direccion = caso.enElRegistro + QStringLiteral(":") + QString::number(ocupado);
    // Exactly one line for the failed address, with its port, for example "[::1]:" followed by the
    // number. The captured lines are printed if it is missing or repeated.
    EXPECT_EQ(mensajes.filter(QStringLiteral("no se pudo escuchar en ") + direccion).size(), 1)
        << mensajes.join(QLatin1Char('\n')).toStdString();

    Registro registro;
    DeepLinkService::instalarCallbacks(&registro, registro.callbacks());
    const QByteArray state = DeepLinkService::startAttempt().toLatin1();
    // Listening on one address only, the service still carries a sign-in through to its callback.
    const Intercambio r = enviarA(caso.libre, ocupado, solicitud("/?state=" + state + "&token=tok"));
    drenar();
    EXPECT_EQ(r.titulo(), kListo);
    EXPECT_EQ(registro.tokens, QStringList{QStringLiteral("tok")});

    // What goes to the taken address reaches the other program, not the listener.
    QTcpSocket socket;
    socket.connectToHost(caso.ocupada, ocupado);
    // The connection waits at the other program's server, which proves that the service did not
    // take the address over from it.
    EXPECT_TRUE(esperarHasta([&] { return ocupante.hasPendingConnections(); }));
}

// Both directions are needed: whichever address the service opens first, a failure there must not
// keep it from the second.
INSTANTIATE_TEST_SUITE_P(Loopbacks, UnaDireccionOcupada,
                         ::testing::Values(CasoOcupada{"ipv6Ocupada", kIpv6, kIpv4, QStringLiteral("[::1]")},
                                           CasoOcupada{"ipv4Ocupada", kIpv4, kIpv6, QStringLiteral("127.0.0.1")}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
