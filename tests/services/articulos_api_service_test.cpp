// The requests of the article REST calls as the backend receives them: method, path, query and body.
#include "services/articulos_api_service.h"

#include "support/async_test.h"
#include "support/backend_adjuntos.h"
#include "support/fake_backend.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

namespace {

// Awaits a call whose answer is not what a test looks at: the fixture's empty object reads into no record.
template <typename T>
void correr(QCoro::Task<T> tarea) {
    // The exception comes from reading the answer, after the request has already reached the
    // backend, so swallowing it hides nothing that enviado() looks at. Another type of exception
    // still escapes and fails the test.
    try {
        // A QCoro task is move-only, so it has to be handed on with a move.
        esperar(std::move(tarea));
    } catch (const FormatoInvalido&) {
    }
}

class ArticulosApiServiceTest : public ::testing::Test {
protected:
    // One stub answers the GET, POST and PUT calls of these tests, so a test adds its own only
    // when the content of the answer matters.
    void SetUp() override { backend.onPrefix("", "/", FakeResponse::json(200, Json::object())); }

    // Runs one call and gives the request that reached the backend.
    FakeRequest enviado(const std::function<void()>& llamada) {
        // A test may come here several times; without the clearing, the count below would include
        // the requests of earlier calls.
        backend.clearRequests();
        llamada();
        // Fails when the call sent nothing or sent a second request. It is an EXPECT because an
        // ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(backend.requests().size(), 1);
        return backend.lastRequest();
    }

    // The order of these three fields matters: the client reads the address of the running backend
    // in its initializer, and the service takes the client.
    FakeBackend backend;
    std::shared_ptr<ApiClient> client = std::make_shared<ApiClient>(backend.baseUrl());
    ArticulosApiService api{client};
};

TEST_F(ArticulosApiServiceTest, PathsAndMethods) {
    struct Caso {
        const char* nombre;
        std::function<void()> llamada;
        QByteArray metodo;
        QString ruta;
    };
    // The lambdas only describe the calls; nothing is sent until enviado() runs one of them in the
    // loop below.
    const Caso casos[] = {
        {"listar", [&] { correr(api.listar(std::nullopt)); }, "GET", "/articulos"},
        {"ver", [&] { correr(api.ver("a-1")); }, "GET", "/articulos/a-1"},
        {"crear", [&] { correr(api.crear(Json::object())); }, "POST", "/articulos"},
        {"actualizar", [&] { correr(api.actualizar("a-1", Json::object())); }, "PUT", "/articulos/a-1"},
        {"buscarPorCodigo", [&] { correr(api.buscarPorCodigo("7790001")); }, "GET", "/articulos/buscar-codigo/7790001"},
        {"ajustarStock", [&] { correr(api.ajustarStock("a-1", "acc-1", 1, "")); }, "POST",
         "/articulos/a-1/ajustar-stock"},
        {"movimientos", [&] { correr(api.movimientos("a-1")); }, "GET", "/articulos/a-1/movimientos"},
        {"exportar", [&] { correr(api.exportar()); }, "GET", "/articulos/exportar"},
        {"importar", [&] { correr(api.importar("x", "a.csv")); }, "POST", "/articulos/importar"},
        {"actualizarPreciosMasivo",
         [&] { correr(api.actualizarPreciosMasivo("precio_venta", std::nullopt, std::nullopt, "monto", 1)); }, "POST",
         "/articulos/actualizar-precios-masivo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const FakeRequest r = enviado(c.llamada);
        EXPECT_EQ(r.method, c.metodo);
        EXPECT_EQ(r.path, c.ruta);
        // None of these calls adds a query, not even listar() without a search text.
        EXPECT_TRUE(r.query.isEmpty());
    }
}

TEST_F(ArticulosApiServiceTest, SearchIsSentAsTypedAndOnlyWhenNotEmpty) {
    using Query = QList<std::pair<QString, QString>>;
    EXPECT_EQ(enviado([&] { correr(api.listar(std::nullopt)); }).query, Query());
    // A null string counts as no search, the same as nullopt: the parameter is left out rather
    // than sent empty.
    EXPECT_EQ(enviado([&] { correr(api.listar(QString())); }).query, Query());
    // Blank is not empty: the three spaces go out untrimmed.
    EXPECT_EQ(enviado([&] { correr(api.listar(QStringLiteral("   "))); }).query, Query({{"search", "   "}}));
    EXPECT_EQ(enviado([&] { correr(api.listar(QStringLiteral(" perro & gato%_ "))); }).query,
              Query({{"search", " perro & gato%_ "}}));
}

TEST_F(ArticulosApiServiceTest, BarcodeStaysOneEncodedPathSegment) {
    // Left as they are, "/" would split the segment, "?" would start a query, "#" a fragment and
    // "%" an escape.
    const FakeRequest r = enviado([&] { correr(api.buscarPorCodigo(QStringLiteral("77/90?x=1#a%b"))); });
    // "/" becomes %2F, "?" %3F, "=" %3D, "#" %23 and "%" %25. Only the raw path shows this, since
    // the decoded one below reads the same with or without the encoding of the slash.
    EXPECT_EQ(r.rawPath, "/articulos/buscar-codigo/77%2F90%3Fx%3D1%23a%25b");
    EXPECT_EQ(r.path, "/articulos/buscar-codigo/77/90?x=1#a%b");
    EXPECT_TRUE(r.query.isEmpty());
}

TEST_F(ArticulosApiServiceTest, BodiesAreSentAsGiven) {
    // The null is there on purpose: a field without a value must arrive as null and not be dropped
    // from the body.
    const Json articulo = Json::parse(R"({"descripcion": "Collar", "precio_venta": 2500, "marca": null})");
    EXPECT_EQ(enviado([&] { correr(api.crear(articulo)); }).json(), articulo);
    EXPECT_EQ(enviado([&] { correr(api.actualizar("a-1", articulo)); }).json(), articulo);

    const Json ajuste = enviado([&] { correr(api.ajustarStock("a-1", "acc-1", -3, "")); }).json();
    // Comparing the text fixes the order of the keys as well as the values. The sign of -3 is
    // kept, and an empty note is sent as an empty string.
    EXPECT_EQ(ajuste.dump(), R"({"id":"acc-1","cantidad":-3,"nota":""})");
}

TEST_F(ArticulosApiServiceTest, ImportSendsOneFilePartNamedArchivo) {
    const FakeRequest r = enviado([&] { correr(api.importar("codigo;precio\n7790001;2500\n", "precios.csv")); });
    // Only the start is compared because the boundary follows it.
    EXPECT_TRUE(r.header("Content-Type").startsWith("multipart/form-data"));
    const auto partes = testing_support::partesMultipart(r);
    // Must stop the test on failure, because partes[0] is read next; the raw body is printed to
    // show what was sent instead.
    ASSERT_EQ(partes.size(), 1) << r.body.constData();
    // The disposition alone: no media type of ours.
    EXPECT_EQ(partes[0].cabeceras,
              QList<QByteArray>{R"(Content-Disposition: form-data; name="archivo"; filename="precios.csv")"});
    EXPECT_EQ(partes[0].bytes, "codigo;precio\n7790001;2500\n");
}

TEST_F(ArticulosApiServiceTest, ExportKeepsTheRawBytes) {
    // Even a body that claims JSON is not decoded.
    const QByteArray csv = "descripcion;precio\n\"Collar\";2500\n";
    // This stub is for the exact path and is answered in place of the fixture's general one.
    backend.on("GET", "/articulos/exportar", FakeResponse::bytes(200, csv, "application/json"));
    // The text is not valid JSON, so an attempt to decode it could not give these bytes back.
    EXPECT_EQ(esperar(api.exportar()), csv);
}

}  // namespace
