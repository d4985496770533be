// The Mercado Pago repository against the fake backend: the exact request of every operation (method, target
// with its query, body), the values read from realistic answers, and the answers that fail an operation.
#include "repositories/mercado_pago_repository.h"

#include "core/network/api_error.h"

#include "support/async_test.h"
#include "support/fake_backend.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

namespace {

// Two separate lists in one answer, each read by its own operation. The second terminal has no
// operating_mode, so reading the list must not require it.
const char* const kDispositivos = R"({
    "devices": [{"id": "PAX_A910__SMARTPOS1", "operating_mode": "PDV"}, {"id": "NEWLAND_N950__N9501"}],
    "otros_dispositivos": [{"id": "GERTEC_MP35P__8701", "operating_mode": "STANDALONE"}]
})";

// Two charges with opposite gaps: the first is approved without a sale, the second is rejected,
// tied to a voided sale, and null in its date, user and payment ids. Together they cover each of
// these optional values both present and absent.
const char* const kPaginaCobros = R"({"current_page": 2, "last_page": 3, "total": 41, "data": [
    {"id": "pc-1", "monto": 250000, "estado": "aprobado", "terminal_id": "T-1", "created_at": "2025-05-02T18:00:00Z",
     "venta": null, "usuario": {"name": "Ana"}, "mp_order_id": "ORD-1", "mp_payment_id": "123"},
    {"id": "pc-2", "monto": 9900, "estado": "rechazado", "terminal_id": "T-1", "created_at": null,
     "venta": {"id": "v-3", "numero": 12, "estado": "anulada"}, "usuario": null, "mp_order_id": null,
     "mp_payment_id": null}
]})";

class MercadoPagoRepositoryTest : public ::testing::Test {
protected:
    // Registers a 200 answer for one route. The path is given without the /api prefix that shows
    // up in the recorded targets.
    void responder(const QByteArray& metodo, const QString& ruta, const Json& cuerpo) {
        backend.on(metodo, ruta, FakeResponse::json(200, cuerpo));
    }

    // Declared ahead of repo because repo's initializer asks it for its base address.
    FakeBackend backend;
    MercadoPagoRepository repo{MercadoPagoApiService(std::make_shared<ApiClient>(backend.baseUrl()))};
};

TEST_F(MercadoPagoRepositoryTest, EachOperationSendsExactlyItsRequest) {
    // A catch-all: the empty method and the "/" prefix let it answer the GET, POST and DELETE
    // calls below. Its one object holds the keys of all the operations, and each reads just its
    // own, so no case fails for lack of an answer.
    backend.onPrefix("", "/", FakeResponse::json(200, Json::parse(R"({
        "connected": true, "authorization_url": "https://auth.example/x", "devices": [], "payment_intent_id": "pi-1",
        "status": "OPEN", "current_page": 1, "last_page": 1, "total": 0, "data": []})")));
    // The operations return different types, so each call is wrapped in a function that waits for
    // it and drops the result; only the request is checked.
    struct Caso {
        const char* nombre;
        std::function<void()> llamada;
        QByteArray metodo;
        QByteArray destino;  // as sent, query included
        QByteArray cuerpo;   // empty: no body
    };
    // Both terminal lists send the same request and differ only in what they read. In a terminal
    // id, a space becomes %20, "/" becomes %2F and "?" becomes %3F, so "T 1/../x?y" stays a single
    // path segment. The charges query has page first, then estado if given, then sin_venta=1 if
    // asked for; a false flag is left out instead of sent as 0. Cancelling is a DELETE that does
    // carry a body.
    const std::vector<Caso> casos = {
        {"estaConectado", [&] { esperar(repo.estaConectado()); }, "GET", "/api/tenant/mercadopago/status", ""},
        {"obtenerUrlDeConexion", [&] { esperar(repo.obtenerUrlDeConexion()); }, "POST",
         "/api/tenant/mercadopago/connect", ""},
        {"desconectar", [&] { esperar(repo.desconectar()); }, "POST", "/api/tenant/mercadopago/disconnect", ""},
        {"listarDispositivos", [&] { esperar(repo.listarDispositivos()); }, "GET", "/api/tenant/mercadopago/devices",
         ""},
        {"listarDispositivosNoIntegrados", [&] { esperar(repo.listarDispositivosNoIntegrados()); }, "GET",
         "/api/tenant/mercadopago/devices", ""},
        {"activarModoIntegrado", [&] { esperar(repo.activarModoIntegrado("PAX_A910__SMARTPOS1")); }, "POST",
         "/api/tenant/mercadopago/devices/PAX_A910__SMARTPOS1/modo-integrado", ""},
        // A terminal id cannot change which path is called.
        {"activarModoIntegrado con / y espacio", [&] { esperar(repo.api().activarModoIntegrado("T 1/../x?y")); },
         "POST", "/api/tenant/mercadopago/devices/T%201%2F..%2Fx%3Fy/modo-integrado", ""},
        {"crearCobro", [&] { esperar(repo.crearCobro("T-1", 250000)); }, "POST",
         "/api/tenant/mercadopago/payment-intent", R"({"device_id":"T-1","monto":250000})"},
        // The backend's intent id goes in as given.
        {"consultarEstado", [&] { esperar(repo.consultarEstado("pi-abc_1")); }, "GET",
         "/api/tenant/mercadopago/payment-intent/pi-abc_1", ""},
        {"cancelarCobro", [&] { esperar(repo.cancelarCobro("T-1", "pi-abc_1")); }, "DELETE",
         "/api/tenant/mercadopago/payment-intent/pi-abc_1", R"({"device_id":"T-1"})"},
        {"listarCobros sin filtros", [&] { esperar(repo.listarCobros(std::nullopt, 2, false)); }, "GET",
         "/api/tenant/mercadopago/cobros?page=2", ""},
        {"listarCobros con estado", [&] { esperar(repo.listarCobros(QStringLiteral("devuelto"), 1, false)); }, "GET",
         "/api/tenant/mercadopago/cobros?page=1&estado=devuelto", ""},
        {"listarCobros sin venta", [&] { esperar(repo.listarCobros(std::nullopt, 1, true)); }, "GET",
         "/api/tenant/mercadopago/cobros?page=1&sin_venta=1", ""},
        {"listarCobros con todo", [&] { esperar(repo.listarCobros(QStringLiteral("aprobado"), 4, true)); }, "GET",
         "/api/tenant/mercadopago/cobros?page=4&estado=aprobado&sin_venta=1", ""},
    };
    for (const Caso& caso : casos) {
        // Without this the count below would include the requests of earlier cases.
        backend.clearRequests();
        caso.llamada();
        // Exactly one: an operation that asked twice or made an extra read would fail. It is fatal
        // because the checks after it need a last request.
        ASSERT_EQ(backend.requests().size(), 1) << caso.nombre;
        const FakeRequest& r = backend.lastRequest();
        EXPECT_EQ(r.method, caso.metodo) << caso.nombre;
        // The raw target is compared before any decoding, since a decoded %2F would look the same
        // as a real slash.
        EXPECT_EQ(r.rawTarget, caso.destino) << caso.nombre;
        EXPECT_EQ(r.body, caso.cuerpo) << caso.nombre;
    }
}

TEST_F(MercadoPagoRepositoryTest, ReadsTheLinkAndTheTerminals) {
    // A false link is a normal answer, not a failure; a missing or mistyped one is covered in the
    // malformed cases.
    responder("GET", "/tenant/mercadopago/status", Json{{"connected", false}});
    EXPECT_FALSE(esperar(repo.estaConectado()));
    responder("POST", "/tenant/mercadopago/connect",
              Json{{"authorization_url", "https://auth.mercadopago.com.ar/x?y=1"}});
    EXPECT_EQ(esperar(repo.obtenerUrlDeConexion()), "https://auth.mercadopago.com.ar/x?y=1");
    responder("POST", "/tenant/mercadopago/disconnect", Json("no es un objeto"));  // never read
    esperar(repo.desconectar());

    // This single answer serves the next two calls, which must each pick their own list.
    responder("GET", "/tenant/mercadopago/devices", Json::parse(kDispositivos));
    EXPECT_EQ(esperar(repo.listarDispositivos()),
              (QList<PointDeviceModel>{{"PAX_A910__SMARTPOS1"}, {"NEWLAND_N950__N9501"}}));
    EXPECT_EQ(esperar(repo.listarDispositivosNoIntegrados()), (QList<PointDeviceModel>{{"GERTEC_MP35P__8701"}}));
    Json sinOtros = Json::parse(kDispositivos);
    // Here a missing second list means no other terminals. The "devices" list is stricter: without
    // it, listarDispositivos fails.
    sinOtros.erase("otros_dispositivos");
    responder("GET", "/tenant/mercadopago/devices", sinOtros);
    EXPECT_EQ(esperar(repo.listarDispositivosNoIntegrados()), QList<PointDeviceModel>());
    // An explicit null is read like a missing key, as an empty list.
    responder("GET", "/tenant/mercadopago/devices", Json{{"devices", Json::array()}, {"otros_dispositivos", nullptr}});
    EXPECT_EQ(esperar(repo.listarDispositivosNoIntegrados()), QList<PointDeviceModel>());
}

TEST_F(MercadoPagoRepositoryTest, APaymentIntentIsCreatedAndItsStateJudgedFromItsStatus) {
    // The intent id is opaque text and comes back exactly as the backend gave it; later calls put
    // it in their path.
    responder("POST", "/tenant/mercadopago/payment-intent", Json{{"payment_intent_id", "7a1b2c3d-order"}});
    EXPECT_EQ(esperar(repo.crearCobro("T-1", 1500)), "7a1b2c3d-order");

    // Only a recognised final status ends the wait. OPEN, null and a missing status all give
    // esperando, so an answer that says nothing is never taken as paid or failed. A status of
    // another type, such as a number, is an error instead.
    const std::vector<std::pair<Json, PointPaymentEstado>> casos = {
        {Json{{"status", "FINISHED"}}, PointPaymentEstado::aprobado},
        {Json{{"status", "canceled"}}, PointPaymentEstado::fallido},
        {Json{{"status", "OPEN"}}, PointPaymentEstado::esperando},
        {Json{{"status", nullptr}}, PointPaymentEstado::esperando},
        {Json::object(), PointPaymentEstado::esperando},
    };
    for (const auto& [respuesta, esperado] : casos) {
        // The route is the same in each pass, so the new answer has to take the place of the
        // previous one.
        responder("GET", "/tenant/mercadopago/payment-intent/pi-1", respuesta);
        // The answer is printed on failure, as these cases have no name.
        EXPECT_EQ(esperar(repo.consultarEstado("pi-1")), esperado) << respuesta.dump();
    }
}

TEST_F(MercadoPagoRepositoryTest, ReadsAPageOfCharges) {
    // The route has no query although the request carries page=2: it is matched by path alone.
    responder("GET", "/tenant/mercadopago/cobros", Json::parse(kPaginaCobros));
    const PaginatedResponse<PointCobroModel> pagina = esperar(repo.listarCobros(std::nullopt, 2, false));
    EXPECT_EQ(pagina.currentPage(), 2);
    EXPECT_EQ(pagina.lastPage(), 3);
    // Fatal, because the checks below index both charges.
    ASSERT_EQ(pagina.data().size(), 2);
    // Approved with a null sale, so money came in that no sale accounts for.
    EXPECT_TRUE(pagina.data()[0].cobradoSinVenta());
    // The payment id stays text even though it is all digits.
    EXPECT_EQ(pagina.data()[0].mpPaymentId, QStringLiteral("123"));
    // The number and the voided flag are both taken from the nested sale: "numero": 12 gives 12,
    // and "estado": "anulada" gives true.
    EXPECT_EQ(pagina.data()[1].ventaNumero, 12);
    EXPECT_TRUE(pagina.data()[1].ventaAnulada);
    // False on both counts: the charge was rejected, and it has a sale.
    EXPECT_FALSE(pagina.data()[1].cobradoSinVenta());
}

TEST_F(MercadoPagoRepositoryTest, AMalformedAnswerFailsItsOperation) {
    struct Caso {
        const char* nombre;
        QByteArray metodo;
        QString ruta;
        Json respuesta;
        std::function<void()> llamada;
    };
    Json cobroSinMonto = Json::parse(kPaginaCobros);
    // Only the second charge is broken, so the case shows that one bad record fails the whole page
    // instead of being skipped.
    cobroSinMonto["data"][1].erase("monto");
    // Values are not converted: 1 is not accepted as true, nor 77 as an id. A missing required key
    // fails like a mistyped one, and so does a single bad terminal among good ones, even in the
    // optional second list.
    const std::vector<Caso> casos = {
        {"connected no booleano", "GET", "/tenant/mercadopago/status", Json{{"connected", 1}},
         [&] { esperar(repo.estaConectado()); }},
        {"connected ausente", "GET", "/tenant/mercadopago/status", Json::object(),
         [&] { esperar(repo.estaConectado()); }},
        {"url no texto", "POST", "/tenant/mercadopago/connect", Json{{"authorization_url", nullptr}},
         [&] { esperar(repo.obtenerUrlDeConexion()); }},
        {"sin devices", "GET", "/tenant/mercadopago/devices", Json{{"otros_dispositivos", Json::array()}},
         [&] { esperar(repo.listarDispositivos()); }},
        {"devices no lista", "GET", "/tenant/mercadopago/devices", Json{{"devices", Json::object()}},
         [&] { esperar(repo.listarDispositivos()); }},
        {"terminal sin id", "GET", "/tenant/mercadopago/devices",
         Json::parse(R"({"devices": [{"id": "T-1"}, {"operating_mode": "PDV"}]})"),
         [&] { esperar(repo.listarDispositivos()); }},
        {"otro no objeto", "GET", "/tenant/mercadopago/devices",
         Json::parse(R"({"devices": [], "otros_dispositivos": ["T-2"]})"),
         [&] { esperar(repo.listarDispositivosNoIntegrados()); }},
        {"intent id no texto", "POST", "/tenant/mercadopago/payment-intent", Json{{"payment_intent_id", 77}},
         [&] { esperar(repo.crearCobro("T-1", 1)); }},
        {"status no texto", "GET", "/tenant/mercadopago/payment-intent/pi-1", Json{{"status", 3}},
         [&] { esperar(repo.consultarEstado("pi-1")); }},
        {"un cobro malo falla la pagina", "GET", "/tenant/mercadopago/cobros", cobroSinMonto,
         [&] { esperar(repo.listarCobros(std::nullopt, 1, false)); }},
    };
    for (const Caso& caso : casos) {
        // Leaves only the route of the current case, so an operation cannot be answered by an
        // earlier one.
        backend.clearRoutes();
        responder(caso.metodo, caso.ruta, caso.respuesta);
        // The answers are all 200, so the error has to come from reading the body.
        EXPECT_THROW(caso.llamada(), FormatoInvalido) << caso.nombre;
    }
}

TEST_F(MercadoPagoRepositoryTest, HttpErrorsAndMissingAnswersReachTheCaller) {
    backend.on("DELETE", "/tenant/mercadopago/payment-intent/pi-1",
               FakeResponse::json(409, Json{{"message", "Ya cobrado"}}));
    try {
        esperar(repo.cancelarCobro("T-1", "pi-1"));
        FAIL() << "se esperaba un error";
    } catch (const ApiError& e) {
        // The caller can tell from the 409 that the backend refused the cancellation, which is
        // different from not having reached it.
        EXPECT_EQ(e.status(), 409);
    }
    // Switching a terminal's mode has no answer to read, yet a lost connection must still be
    // reported.
    backend.on("POST", "/tenant/mercadopago/devices/T-1/modo-integrado", FakeResponse::drop());
    EXPECT_THROW(esperar(repo.activarModoIntegrado("T-1")), ApiError);
    // The body lacks "connected" too, but the HTTP status decides first: the caller gets an
    // ApiError, not false.
    backend.on("GET", "/tenant/mercadopago/status", FakeResponse::json(500, Json{{"message", "boom"}}));
    EXPECT_THROW(esperar(repo.estaConectado()), ApiError);
}

}  // namespace
