// The ARCA repository against the fake backend: the requests each operation sends, the answers it reads,
// "no configuration yet", and the expected refusals of the connection test.
#include "repositories/arca_repository.h"

#include "core/network/api_error.h"

#include "support/async_test.h"
#include "support/fake_backend.h"

#include <gtest/gtest.h>

#include <memory>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeResponse;

namespace {

// Runs the repository over a real API client and a fake backend, without a provider container.
// Each test registers the answers, awaits an operation, and then checks both the value returned
// and the request the backend recorded. The tests separate three outcomes: answers that carry a
// normal result, refusals turned into values, and failures that reach the caller as exceptions.
// Which of them applies depends on the status and on the shape of the body, so the cases vary
// both.
const char* const kConfiguracion =
    R"({"cuit": "20123456789", "razon_social": "Vet", "condicion_iva": "monotributista", "punto_venta": 2,
        "tiene_clave": true})";
// The net amount and the error text are filled in although the state is rejected, so the same body
// serves wherever a voucher has to be parsed.
const char* const kComprobanteRechazado =
    R"({"id": "cb-1", "estado": "rechazado", "letra": "B", "tipo": 6, "punto_venta": 2, "importe_total": 100,
        "importe_neto": 83, "error": "CUIT del receptor inválido"})";

class ArcaRepositoryTest : public ::testing::Test {
protected:
    FakeBackend backend;
    // Built from the backend's address, so the backend has to be declared before it.
    ArcaRepository repo{ArcaApiService(std::make_shared<ApiClient>(backend.baseUrl()))};
};

TEST_F(ArcaRepositoryTest, EachOperationSendsItsRequest) {
    backend.on("GET", "/arca/estado",
               FakeResponse::json(200, Json::parse(R"({"activo": true, "ambiente": "produccion"})")));
    backend.on("GET", "/arca/configuracion", FakeResponse::json(200, Json::parse(kConfiguracion)));
    backend.on("PUT", "/arca/configuracion", FakeResponse::json(200, Json::parse(kConfiguracion)));
    backend.on("POST", "/arca/certificado", FakeResponse::json(200, Json::parse(kConfiguracion)));
    backend.on("POST", "/arca/pedido-certificado",
               FakeResponse::json(
                   200, Json::parse(R"({"archivo": "pedido.csr", "csr": "-----BEGIN CERTIFICATE REQUEST-----"})")));
    backend.on("POST", "/ventas/v-7/facturar", FakeResponse::json(200, Json::parse(kComprobanteRechazado)));
    backend.on("POST", "/ventas/v-7/factura/enlace",
               FakeResponse::json(
                   200, Json::parse(R"({"enlace": "https://f.example/x", "whatsapp": "https://wa.me/?text=x"})")));

    const ArcaEstado estado = esperar(repo.estado());
    EXPECT_TRUE(estado.activo);
    // The environment in the answer is "produccion", which must not count as a test one.
    EXPECT_FALSE(estado.esPrueba());
    EXPECT_EQ(backend.lastRequest().method, "GET");

    const auto configuracion = esperar(repo.configuracion());
    ASSERT_TRUE(configuracion);
    EXPECT_TRUE(configuracion->tieneClave);

    // Raw form texts that need converting: the CUIT loses its dashes, the point of sale "2"
    // becomes a number, the empty address becomes null, and the day-first "1/7/2019" becomes
    // "2019-07-01".
    ArcaConfiguracionValores valores = ArcaConfiguracionValores::desdeFormulario(
        "20-12345678-9", "Vet", "monotributista", "2", 1, "homologacion", "", "901", "1/7/2019", true);
    EXPECT_EQ(esperar(repo.guardar(valores)).cuit, "20123456789");
    EXPECT_EQ(backend.lastRequest().method, "PUT");
    // Compared as text, so the order of the keys, the number types and the explicit null are all
    // part of what is checked.
    EXPECT_EQ(backend.lastRequest().body,
              R"({"cuit":"20123456789","razon_social":"Vet","condicion_iva":"monotributista","punto_venta":2,)"
              R"("concepto":1,"ambiente":"homologacion","domicilio":null,"ingresos_brutos":"901",)"
              R"("inicio_actividades":"2019-07-01","activo":true})");

    // The blanks at the start and the line break at the end are there to show any trimming.
    const QString certificado = QStringLiteral("  -----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n");
    esperar(repo.subirCertificado(certificado));
    EXPECT_EQ(backend.lastRequest().json(), (Json{{"certificado", certificado}}));  // as pasted, untrimmed

    EXPECT_EQ(esperar(repo.pedidoCertificado()),
              (ArcaPedidoCertificado{"pedido.csr", "-----BEGIN CERTIFICATE REQUEST-----"}));
    // The request for the certificate is a POST that sends nothing; the same holds for invoicing
    // below.
    EXPECT_TRUE(backend.lastRequest().body.isEmpty());

    // A voucher ARCA did not authorise is an answer, not a failure.
    const ComprobanteArcaModel comprobante = esperar(repo.facturar("v-7"));
    // The rejected voucher arrives with status 200, so the state has to be read from the model and
    // its reason from the error field.
    EXPECT_TRUE(comprobante.rechazado());
    EXPECT_EQ(comprobante.error, QStringLiteral("CUIT del receptor inválido"));
    EXPECT_TRUE(backend.lastRequest().body.isEmpty());

    EXPECT_EQ(esperar(repo.enlaceFactura("v-7")), (ArcaEnlaceFactura{"https://f.example/x", "https://wa.me/?text=x"}));
    EXPECT_EQ(backend.lastRequest().method, "POST");
}

TEST_F(ArcaRepositoryTest, SaleIdsGoIntoThePathUnchangedAndDotSegmentsAreRefused) {
    // A prefix route would answer for whatever sale id were sent, so a refusal below cannot be
    // mistaken for a missing route.
    backend.onPrefix("POST", "/ventas/", FakeResponse::json(200, Json::parse(kComprobanteRechazado)));
    esperar(repo.facturar("a b"));
    // The space comes through as part of a single segment, in the path as the backend reads it.
    EXPECT_EQ(backend.lastRequest().path, "/ventas/a b/facturar");
    // Forgets the successful call, so that the empty list at the end speaks for the two refused
    // ids alone.
    backend.clearRequests();
    // The id is turned down before a request is made: as a path segment, ".." means the parent and
    // "." the current level, so either could lead to another route.
    EXPECT_THROW(esperar(repo.facturar("..")), RutaInvalida);
    EXPECT_THROW(esperar(repo.enlaceFactura(".")), RutaInvalida);
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(ArcaRepositoryTest, AnAnswerThatIsNotAnObjectMeansNoConfigurationYet) {
    // A JSON null, a list and a 204 without a body all have to read as "none yet", not as a
    // parsing error.
    for (const FakeResponse& respuesta :
         {FakeResponse::json(200, nullptr), FakeResponse::json(200, Json::array()), FakeResponse::empty(204)}) {
        backend.on("GET", "/arca/configuracion", respuesta);
        EXPECT_EQ(esperar(repo.configuracion()), std::nullopt);
    }
    // An object is read strictly; an error answer reaches the caller.
    backend.on("GET", "/arca/configuracion", FakeResponse::json(200, Json::object()));
    // An empty object is still an object, so it is parsed, and the missing fields make it
    // malformed. Treating it as "none yet" would hide a broken answer.
    EXPECT_THROW(esperar(repo.configuracion()), FormatoInvalido);
    backend.on("GET", "/arca/configuracion", FakeResponse::json(500, Json{{"message", "x"}}));
    EXPECT_THROW(esperar(repo.configuracion()), ApiError);
}

TEST_F(ArcaRepositoryTest, TheConnectionTestAnswersExpectedRefusalsAndRaisesTheRest) {
    backend.on(
        "POST", "/arca/probar",
        FakeResponse::json(200, Json::parse(R"({"message": "Conexión correcta.", "ultimos": {"A": 15, "B": 122}})")));
    const ArcaPruebaResultado ok = esperar(repo.probar());
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.mensaje, "Conexión correcta.");
    // The last numbers are compared as an ordered list of pairs, so A must come before B.
    EXPECT_EQ(ok.ultimos, (QList<std::pair<QString, qint64>>{{"A", 15}, {"B", 122}}));

    // With either status, a body with a text message becomes a result whose ok is false, carrying
    // the server's words and no last numbers. The caller can show it without catching anything.
    for (const int status : {422, 500}) {
        backend.on("POST", "/arca/probar",
                   FakeResponse::json(status, Json{{"message", "El certificado no es válido"}}));
        EXPECT_EQ(esperar(repo.probar()), (ArcaPruebaResultado{"El certificado no es válido", false, {}})) << status;
    }

    struct Caso {
        const char* nombre;
        FakeResponse respuesta;
        // Whether the error must report that the server answered; of these cases, only the dropped
        // connection did not.
        bool conRespuesta;
    };
    // None of these offers a message that can be shown: there is no answer, the body is not JSON,
    // the message is a number, the body is a list, or the key is absent. Each must therefore be
    // raised and not turned into a refusal.
    const Caso fallos[] = {
        {"no answer", FakeResponse::drop(), false},
        {"an HTML error page", FakeResponse::text(502, "<html>Bad gateway</html>", "text/html"), true},
        {"a message that is no text", FakeResponse::json(422, Json{{"message", 5}}), true},
        {"a list", FakeResponse::json(422, Json::array({"message"})), true},
        {"an object without message", FakeResponse::json(422, Json{{"errors", Json::object()}}), true},
    };
    for (const Caso& caso : fallos) {
        backend.on("POST", "/arca/probar", caso.respuesta);
        try {
            esperar(repo.probar());
            // Records the failure without throwing, so the catch below does not see it and the
            // loop goes on to the remaining cases.
            ADD_FAILURE() << caso.nombre << ": se esperaba un error";
        } catch (const ApiError& e) {
            // The case's name is added to the output, since the loop would otherwise not tell
            // which body failed.
            EXPECT_EQ(e.hasResponse(), caso.conRespuesta) << caso.nombre;
        }
    }
    // A passed test with a number that is not an integer is malformed, not a refusal.
    backend.on("POST", "/arca/probar",
               FakeResponse::json(200, Json::parse(R"({"message": "x", "ultimos": {"A": "5"}})")));
    // The "5" is quoted, so it is a string; the status is 200, which is why the error is one of
    // format and not an ApiError.
    EXPECT_THROW(esperar(repo.probar()), FormatoInvalido);
}

}  // namespace
