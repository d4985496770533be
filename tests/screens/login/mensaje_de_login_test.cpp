// The text of a failed sign-in: first match wins.
#include "screens/login/mensaje_de_login.h"

#include "core/json/json.h"
#include "core/network/api_error.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Turns kinds of failed sign-in into exception pointers, hands them to mensajeDeLogin and compares
// the text that comes back. The table rows share no state, so a row can be added or moved without
// touching the others. These three texts are the fixed ones, used where nothing from the server's
// body is shown.
const QString kGenerico = QStringLiteral("Ocurrió un error. Intentá de nuevo.");
const QString kSinConexion = QStringLiteral("No se pudo conectar con el servidor. Revisá tu conexión.");
const QString kDemasiados = QStringLiteral("Demasiados intentos. Esperá un minuto y probá de nuevo.");

// An answer that did arrive, with its status and body. The type defaults to JSON, and the HTML row
// passes its own to get a body that cannot be read as JSON.
ApiError respuesta(int status, const char* cuerpo, const QByteArray& tipo = "application/json") {
    return ApiError::conRespuesta(status, {{"Content-Type", tipo}}, cuerpo);
}

TEST(MensajeDeLogin, primeraReglaQueCoincide) {
    struct Caso {
        const char* nombre;
        // May be null: the sinExcepcion row passes nullptr and still expects the generic text.
        std::exception_ptr error;
        QString esperado;
    };
    // The rows fix the precedence. A 429 gives the fixed text although its body has a message. In
    // a 422 the email error beats the password error even when the password comes first in the
    // body, an error on another field such as tenant falls back to the general message, and
    // without that message a fixed text asks to check the data.
    const std::vector<Caso> casos{
        {"noEsUnErrorDePedido", std::make_exception_ptr(std::runtime_error("x")), kGenerico},
        {"usuarioIlegible", std::make_exception_ptr(FormatoInvalido("id", "se esperaba texto")), kGenerico},
        {"sinExcepcion", nullptr, kGenerico},
        {"conexionRechazada", std::make_exception_ptr(ApiError::sinRespuesta(ApiError::Reason::ConnectionFailed)),
         kSinConexion},
        {"tiempoDeRespuestaAgotado", std::make_exception_ptr(ApiError::sinRespuesta(ApiError::Reason::ReceiveTimeout)),
         kSinConexion},
        {"429", std::make_exception_ptr(respuesta(429, R"({"message": "Too Many Attempts."})")), kDemasiados},
        {"ambosCamposDaElDelEmail",
         std::make_exception_ptr(
             respuesta(422, R"({"message": "x", "errors": {"password": ["Clave mal."], "email": ["Email mal."]}})")),
         QStringLiteral("Email mal.")},
        {"soloLaContrasena",
         std::make_exception_ptr(respuesta(422, R"({"message": "x", "errors": {"password": ["Clave mal."]}})")),
         QStringLiteral("Clave mal.")},
        {"otroCampoDaElMensajeGeneral",
         std::make_exception_ptr(respuesta(422, R"({"message": "Cuenta bloqueada.", "errors": {"tenant": ["y"]}})")),
         QStringLiteral("Cuenta bloqueada.")},
        {"camposSinMensajeGeneral", std::make_exception_ptr(respuesta(422, R"({"errors": {"tenant": ["y"]}})")),
         QStringLiteral("Revisá los datos ingresados.")},
        {"soloMensaje", std::make_exception_ptr(respuesta(401, R"({"message": "Credenciales inválidas."})")),
         QStringLiteral("Credenciales inválidas.")},
        {"cuerpoQueNoEsJson", std::make_exception_ptr(respuesta(500, "<html>caído</html>", "text/html")), kGenerico},
        {"respuestaIlegible",
         std::make_exception_ptr(
             ApiError::conRespuesta(200, {{"Content-Type", "application/json"}}, "{", ApiError::Reason::Unreadable)),
         kGenerico},
    };
    // EXPECT lets the remaining rows run after a mismatch, and nombre tells which one failed.
    for (const Caso& c : casos) EXPECT_EQ(mensajeDeLogin(c.error), c.esperado) << c.nombre;
}

}  // namespace
