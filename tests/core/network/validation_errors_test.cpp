/*
 * Checks how a failed request becomes what a person is shown: one text for each field and a
 * general message. The tests build an ApiError from a status, headers and body text, pass it to
 * ValidationErrors::fromRequestError and compare errors() and message(). Later ones try bodies
 * nested too deep to be read and values too long to be shown whole. The last covers
 * esEscrituraIncierta and mensajeDeFalloDeRegistro, which tell a write that failed from one that
 * may have been applied.
 */
#include "core/json/json.h"
#include "core/network/api_error.h"
#include "core/network/validation_errors.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>

namespace {

// These two repeat the wording ValidationErrors gives, so a change of text there has to be made
// here too.
const QString kGenerico = QStringLiteral("Ocurrió un error. Intentá de nuevo.");
const QString kRevisar = QStringLiteral("Revisá los datos ingresados.");

// The body goes in as text with its content type, not as a Json value, because both decide whether
// it is read at all.
ApiError respuestaJson(int status, const Json& body) {
    return ApiError::conRespuesta(status, {{"Content-Type", "application/json"}},
                                  QByteArray::fromStdString(body.dump()));
}

struct Caso {
    const char* nombre;
    ApiError error;
    // Compared in order as well as by content: zeta before alfa is part of what is expected.
    ValidationErrors::FieldErrors errores;
    QString mensaje;
};

// The message is the answer's own if it has one, even an empty one; else kRevisar if some field
// error was read; else kGenerico. A null message counts as absent, and the number 42 is shown as
// "42". A field counts only if its value is a list with something in it, and just the first
// element is kept: {"a":"texto","b":[],"c":{"x":1},"d":null} leaves no field, so with a null
// message the result is kGenerico.
TEST(ValidationErrors, FromRequestError) {
    // A body is read only if its content type says JSON and it parses to an object:
    // {"message":"x"} sent as text/plain is ignored, and so is the list ["a"].
    const Caso casos[] = {
        {"422 with a field of two messages and a message",
         respuestaJson(422, {{"message", "El nombre ya existe."}, {"errors", {{"nombre", {"Primero", "Segundo"}}}}}),
         {{"nombre", "Primero"}},
         QStringLiteral("El nombre ya existe.")},
        {"the same without message",
         respuestaJson(422, {{"errors", {{"nombre", {"Primero", "Segundo"}}, {"email", {"Inválido"}}}}}),
         {{"nombre", "Primero"}, {"email", QStringLiteral("Inválido")}},
         kRevisar},
        {"fields keep the order of the answer",
         respuestaJson(422, {{"errors", {{"zeta", {"z"}}, {"alfa", {"a"}}}}}),
         {{"zeta", "z"}, {"alfa", "a"}},
         kRevisar},
        {"text, empty list, object and null members, message null",
         respuestaJson(422, {{"errors", {{"a", "texto"}, {"b", Json::array()}, {"c", {{"x", 1}}}, {"d", nullptr}}},
                             {"message", nullptr}}),
         {},
         kGenerico},
        {"a number as message", respuestaJson(400, {{"message", 42}}), {}, QStringLiteral("42")},
        {"a first element that is not text",
         respuestaJson(422, {{"errors", {{"cantidad", {5, "x"}}}}}),
         {{"cantidad", "5"}},
         kRevisar},
        {"errors that is not an object",
         respuestaJson(422, {{"errors", {"a", "b"}}, {"message", "Mal"}}),
         {},
         QStringLiteral("Mal")},
        {"an empty message is kept",
         respuestaJson(422, {{"message", ""}, {"errors", {{"a", {"x"}}}}}),
         {{"a", "x"}},
         QString()},
        {"500 with an HTML body",
         ApiError::conRespuesta(500, {{"Content-Type", "text/html"}}, "<html>{\"message\":\"x\"}</html>"),
         {},
         kGenerico},
        {"JSON body that is a list", respuestaJson(422, Json::array({"a"})), {}, kGenerico},
        {"JSON text without a JSON content type",
         ApiError::conRespuesta(422, {{"Content-Type", "text/plain"}}, R"({"message":"x"})"),
         {},
         kGenerico},
        {"empty body", ApiError::conRespuesta(422, {{"Content-Type", "application/json"}}, ""), {}, kGenerico},
        {"connection refused", ApiError::sinRespuesta(ApiError::Reason::ConnectionFailed), {}, kGenerico},
        {"timeout", ApiError::sinRespuesta(ApiError::Reason::ReceiveTimeout), {}, kGenerico},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ValidationErrors v = ValidationErrors::fromRequestError(c.error);
        EXPECT_EQ(v.errors(), c.errores);
        EXPECT_EQ(v.message(), c.mensaje);
        // The same through the other two entry points.
        EXPECT_EQ(ValidationErrors::fromRequestError(static_cast<const std::exception&>(c.error)).errors(), c.errores);
        // Neither a std::exception reference nor an exception_ptr shows an ApiError in its static
        // type, so it has to be found at run time to give the same result.
        EXPECT_EQ(ValidationErrors::fromRequestError(std::make_exception_ptr(c.error)).message(), c.mensaje);
    }
}

TEST(ValidationErrors, ForField) {
    const auto v =
        ValidationErrors::fromRequestError(respuestaJson(422, {{"errors", {{"nombre", {"Primero", "Segundo"}}}}}));
    EXPECT_EQ(v.forField("nombre"), QStringLiteral("Primero"));
    // A field without an error gives nullopt, not an empty text.
    EXPECT_EQ(v.forField("email"), std::nullopt);
    EXPECT_EQ(v.forField(""), std::nullopt);
}

TEST(ValidationErrors, OtherErrorsGiveTheGenericMessage) {
    // The 42 is no std::exception, so a handler for that type misses it, and a null exception_ptr
    // must not be rethrown, so it has to be told apart first.
    for (const auto& e :
         {std::make_exception_ptr(std::runtime_error("x")), std::make_exception_ptr(FormatoInvalido("y")),
          std::make_exception_ptr(42), std::exception_ptr()}) {
        const auto v = ValidationErrors::fromRequestError(e);
        EXPECT_TRUE(v.errors().isEmpty());
        EXPECT_EQ(v.message(), kGenerico);
    }
    EXPECT_EQ(ValidationErrors::fromRequestError(std::runtime_error("x")).message(), kGenerico);
}

// ---- Bodies nobody would send: deep or huge values ------------------------------------------------

std::string listasAnidadas(int profundidad, const std::string& dentro = {}) {
    // For example, listasAnidadas(3, "1") gives [[[1]]]; with nothing inside, the innermost list
    // is empty.
    return std::string(static_cast<std::size_t>(profundidad), '[') + dentro +
           std::string(static_cast<std::size_t>(profundidad), ']');
}

// For example, objetosAnidados(2) gives {"clave":{"clave":1}}.
std::string objetosAnidados(int profundidad) {
    std::string texto;
    for (int i = 0; i < profundidad; ++i) texto += R"({"clave":)";
    return texto + "1" + std::string(static_cast<std::size_t>(profundidad), '}');
}

ApiError cuerpo422(const std::string& cuerpo) {
    return ApiError::conRespuesta(422, {{"Content-Type", "application/json"}}, QByteArray::fromStdString(cuerpo));
}

TEST(ValidationErrors, DeeplyNestedBodiesGiveTheGenericMessage) {
    // Too deep to be an answer of this backend: read as an undecoded body, never walked.
    const std::string hondo = listasAnidadas(200000);
    // The depth is tried in both places a value is taken from: the message, and the first element
    // of a field's list.
    for (const std::string& cuerpo : {R"({"message":)" + hondo + "}", R"({"errors":{"nombre":[)" + hondo + "]}}"}) {
        const ValidationErrors v = ValidationErrors::fromRequestError(cuerpo422(cuerpo));
        EXPECT_TRUE(v.errors().isEmpty());
        EXPECT_EQ(v.message(), kGenerico);
    }
}

TEST(ValidationErrors, ValuesThatAreNotTextAreShownShortened) {
    // Comes to about 109,000 characters, commas included.
    std::string numeros;
    for (int i = 0; i < 20000; ++i) numeros += (i ? "," : "") + std::to_string(i);
    const std::string textoLargo(100000, 'x');
    struct CasoLargo {
        const char* nombre;
        std::string cuerpo;
        std::string comienzo;
    };
    // The deep objects take 60 * 9 characters to open, 1 for the value and 60 to close, 601 in
    // all: too long to show whole, yet not too deep to be read.
    const CasoLargo casos[] = {
        {"a long list as message", R"({"message":[)" + numeros + "]}", "[0,1,2,3,"},
        {"a long text inside a list", R"({"message":[")" + textoLargo + R"("]})", "[\"xxxx"},
        {"deep objects", R"({"message":)" + objetosAnidados(60) + "}", R"({"clave":{"clave":)"},
        {"a long list as first field error", R"({"errors":{"a":[[)" + numeros + "]]}}", "[0,1,2,3,"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ValidationErrors v = ValidationErrors::fromRequestError(cuerpo422(c.cuerpo));
        // Just the last case has a field error; the other three show the value as the message.
        // There the outer list belongs to the field, and its first element is the whole inner
        // list.
        const QString mostrado = v.errors().isEmpty() ? v.message() : v.errors().front().second;
        EXPECT_TRUE(mostrado.startsWith(QString::fromStdString(c.comienzo))) << mostrado.left(40).toStdString();
        EXPECT_TRUE(mostrado.endsWith(QStringLiteral("…")));
        EXPECT_LE(mostrado.size(), 201);  // 200 characters and the ellipsis
    }
    // Small values that are not text keep their whole JSON form, even at the deepest nesting an answer may have.
    const std::string permitido = listasAnidadas(kProfundidadMaximaJson - 1, "1");
    // The object around the message is a level too, so the lists stop one short of the limit.
    // Their text is 2 * (kProfundidadMaximaJson - 1) + 1 characters and has to fit in the 200
    // shown whole, so a limit much above 100 would fail here.
    EXPECT_EQ(ValidationErrors::fromRequestError(cuerpo422(R"({"message":)" + permitido + "}")).message(),
              QString::fromStdString(permitido));
    EXPECT_EQ(ValidationErrors::fromRequestError(cuerpo422(R"({"message":{"a":[1,2.5,true,null]}})")).message(),
              QStringLiteral(R"({"a":[1,2.5,true,null]})"));
}

// A write that failed may have been applied only when no answer came or a 2xx could not be read; then a creation
// says so, with the record's name, instead of the prefix and the message.
TEST(ValidationErrors, UnaEscrituraInciertaYSuMensaje) {
    // Takes each error by its own type: make_exception_ptr stores the static type it is given, so
    // a std::exception parameter would slice the ApiError and its reason would be lost.
    const auto ptr = [](auto e) { return std::make_exception_ptr(std::move(e)); };
    const struct {
        const char* nombre;
        std::exception_ptr error;
        bool incierta;
    } casos[] = {
        {"refused", ptr(respuestaJson(422, {{"message", "Sin stock"}})), false},
        {"server error", ptr(respuestaJson(500, {{"message", "Server Error"}})), false},
        {"no connection", ptr(ApiError::sinRespuesta(ApiError::Reason::ConnectionFailed)), true},
        {"dropped", ptr(ApiError::sinRespuesta(ApiError::Reason::Dropped)), true},
        {"deadline", ptr(ApiError::sinRespuesta(ApiError::Reason::DeadlinePassed)), true},
        {"2xx that said JSON and did not parse",
         ptr(ApiError::conRespuesta(201, {{"Content-Type", "application/json"}}, "{\"saldo\"",
                                    ApiError::Reason::Unreadable)),
         true},
        {"2xx record of the wrong shape", ptr(FormatoInvalido("saldo", "no es un entero")), true},
        {"another failure", ptr(std::runtime_error("otro")), false},
        {"none", std::exception_ptr(), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A 500 counts as a definite failure just like a 422, because an answer came; a null
        // pointer is accepted and is not uncertain.
        EXPECT_EQ(esEscrituraIncierta(c.error), c.incierta);
    }
    // The participle agrees with the record's noun.
    EXPECT_EQ(mensajeDeFalloDeRegistro(casos[2].error, QStringLiteral("No se pudo guardar: "),
                                       QStringLiteral("la compra"), Genero::femenino),
              QStringLiteral("No sabemos si la compra quedó registrada: revisá la lista antes de intentar de nuevo."));
    // The cases are picked by position (2 no connection, 5 the unreadable 201, 0 the refusal), so
    // one inserted before them changes what is checked. The last argument replaces "la lista" as
    // the place to look.
    EXPECT_EQ(mensajeDeFalloDeRegistro(casos[5].error, QStringLiteral("No se pudo registrar: "),
                                       QStringLiteral("el pago"), Genero::masculino, QStringLiteral("el saldo")),
              QStringLiteral("No sabemos si el pago quedó registrado: revisá el saldo antes de intentar de nuevo."));
    // With a definite failure the record's name and gender go unused: the text is the prefix
    // followed by the answer's message.
    EXPECT_EQ(mensajeDeFalloDeRegistro(casos[0].error, QStringLiteral("No se pudo guardar: "),
                                       QStringLiteral("la compra"), Genero::femenino),
              QStringLiteral("No se pudo guardar: Sin stock"));
}

}  // namespace
