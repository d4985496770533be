#include "core/network/api_error.h"
#include "core/network/validation_errors.h"

#include <gtest/gtest.h>

namespace {

const QString kGenerico = QStringLiteral("Ocurrió un error. Intentá de nuevo.");
const QString kRevisar = QStringLiteral("Revisá los datos ingresados.");

ApiError respuestaJson(int status, const Json& body) {
    return ApiError::conRespuesta(status, {{"Content-Type", "application/json"}},
                                  QByteArray::fromStdString(body.dump()));
}

struct Caso {
    const char* nombre;
    ApiError error;
    ValidationErrors::FieldErrors errores;
    QString mensaje;
};

TEST(ValidationErrors, FromRequestError) {
    const Caso casos[] = {
        {"422 with a field of two messages and a message",
         respuestaJson(422, {{"message", "El nombre ya existe."}, {"errors", {{"nombre", {"Primero", "Segundo"}}}}}),
         {{"nombre", "Primero"}}, QStringLiteral("El nombre ya existe.")},
        {"the same without message",
         respuestaJson(422, {{"errors", {{"nombre", {"Primero", "Segundo"}}, {"email", {"Inválido"}}}}}),
         {{"nombre", "Primero"}, {"email", QStringLiteral("Inválido")}}, kRevisar},
        {"fields keep the order of the answer",
         respuestaJson(422, {{"errors", {{"zeta", {"z"}}, {"alfa", {"a"}}}}}), {{"zeta", "z"}, {"alfa", "a"}}, kRevisar},
        {"text, empty list, object and null members, message null",
         respuestaJson(422, {{"errors", {{"a", "texto"}, {"b", Json::array()}, {"c", {{"x", 1}}}, {"d", nullptr}}},
                             {"message", nullptr}}),
         {}, kGenerico},
        {"a number as message", respuestaJson(400, {{"message", 42}}), {}, QStringLiteral("42")},
        {"a first element that is not text", respuestaJson(422, {{"errors", {{"cantidad", {5, "x"}}}}}),
         {{"cantidad", "5"}}, kRevisar},
        {"errors that is not an object", respuestaJson(422, {{"errors", {"a", "b"}}, {"message", "Mal"}}), {},
         QStringLiteral("Mal")},
        {"an empty message is kept", respuestaJson(422, {{"message", ""}, {"errors", {{"a", {"x"}}}}}),
         {{"a", "x"}}, QString()},
        {"500 with an HTML body",
         ApiError::conRespuesta(500, {{"Content-Type", "text/html"}}, "<html>{\"message\":\"x\"}</html>"), {},
         kGenerico},
        {"JSON body that is a list", respuestaJson(422, Json::array({"a"})), {}, kGenerico},
        {"JSON text without a JSON content type",
         ApiError::conRespuesta(422, {{"Content-Type", "text/plain"}}, R"({"message":"x"})"), {}, kGenerico},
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
        EXPECT_EQ(ValidationErrors::fromRequestError(std::make_exception_ptr(c.error)).message(), c.mensaje);
    }
}

TEST(ValidationErrors, ForField) {
    const auto v = ValidationErrors::fromRequestError(respuestaJson(422, {{"errors", {{"nombre", {"Primero", "Segundo"}}}}}));
    EXPECT_EQ(v.forField("nombre"), QStringLiteral("Primero"));
    EXPECT_EQ(v.forField("email"), std::nullopt);
    EXPECT_EQ(v.forField(""), std::nullopt);
}

TEST(ValidationErrors, OtherErrorsGiveTheGenericMessage) {
    for (const auto& e : {std::make_exception_ptr(std::runtime_error("x")), std::make_exception_ptr(FormatoInvalido("y")),
                          std::make_exception_ptr(42), std::exception_ptr()}) {
        const auto v = ValidationErrors::fromRequestError(e);
        EXPECT_TRUE(v.errors().isEmpty());
        EXPECT_EQ(v.message(), kGenerico);
    }
    EXPECT_EQ(ValidationErrors::fromRequestError(std::runtime_error("x")).message(), kGenerico);
}

}  // namespace
