// Every online-only write that makes a record (a purchase, a delivery note, a quote and its copy, a credit note, a
// stock adjustment, the conversion of a quote or a delivery note into a sale) carries the "id" of the person's action
// first in its body: the retry of the same values through the same action keeps it, so a backend that honours it
// makes the record once; another form (another action) or the same values after a success get a new one. And a
// conversion refused after one whose answer was lost reads the document: found converted, its sale is the result.
#include "repositories/articulos_repository.h"
#include "repositories/compras_repository.h"
#include "repositories/notas_credito_repository.h"
#include "repositories/presupuestos_repository.h"
#include "repositories/remitos_repository.h"

#include "core/network/api_error.h"
#include "core/offline/app_database.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/id_enviado.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>

using testing_support::conIdPrimero;
using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::idEnviado;
using testing_support::SecureStoreSandbox;
using testing_support::unaVezPorId;

namespace {

const Json kVentaDelDocumento = Json::parse(R"({"id": "v-7", "numero": 7, "total": 1000, "forma_pago": "efectivo",
    "tipo_comprobante": "X", "cliente": {"id": "cl-1", "nombre": "Luis"}})");

Json documentoConVenta(const char* id, const char* estado, const Json& ventaId) {
    return Json{{"id", id}, {"numero", 3}, {"total", 1000}, {"estado", estado}, {"venta_id", ventaId}};
}

ArticuloModel articuloDeLinea(const char* id) {
    ArticuloModel a;
    a.id = QString::fromLatin1(id);
    a.descripcion = a.id;
    a.precioVenta = 1000;
    a.precio = 1000;
    return a;
}

class EscriturasEnLineaTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        esperar(sandbox.store->write(SecureStorageService::kDeviceId, QStringLiteral("dev-1")));
    }

    FakeBackend backend;
    SecureStoreSandbox sandbox;
    QTemporaryDir dir;
    std::shared_ptr<ApiClient> api = std::make_shared<ApiClient>(backend.baseUrl());
    ComprasRepository compras{ComprasApiService(api), sandbox.service()};
    RemitosRepository remitos{RemitosApiService(api), sandbox.service(), VentasApiService(api)};
    PresupuestosRepository presupuestos{PresupuestosApiService(api), sandbox.service(), VentasApiService(api)};
    NotasCreditoRepository notas{NotasCreditoApiService(api)};
    ArticulosRepository articulos{ArticulosApiService(api),
                                  std::make_shared<AppDatabase>(DatabaseConnection::inFolder(dir.path())),
                                  [] { return std::optional<QString>(QStringLiteral("t-1")); }};
};

// One write: the start of its path, an answer the repository reads, and the call as the person's `accion` with a
// value the person may change (a quantity, a payment method, the quote copied).
struct Escritura {
    const char* nombre;
    const char* ruta;
    Json respuesta;
    std::function<QCoro::Task<void>(EscriturasEnLineaTest&, IdDeAccion, int valor)> hacer;
};

template <typename T>
QCoro::Task<void> sinValor(QCoro::Task<T> tarea) {
    co_await std::move(tarea);
}

const Json kCompraHecha = Json::parse(R"({"id": "c-1", "total": 1000, "forma_pago": "efectivo"})");
const Json kRemitoHecho = Json::parse(R"({"id": "r-1", "numero": 1, "total": 1000})");
const Json kPresupuestoHecho = Json::parse(R"({"id": "pr-1", "numero": 1, "total": 1000})");
const Json kNotaHecha = Json::parse(R"({"id": "nc-1", "numero": 1, "total": 1000, "motivo": "Roto"})");

const QList<Escritura>& escrituras() {
    static const QList<Escritura> lista{
        {"compra", "/compras", kCompraHecha,
         [](EscriturasEnLineaTest& t, IdDeAccion a, int v) {
             return sinValor(t.compras.crear(a, false, QStringLiteral("efectivo"), {{articuloDeLinea("a-1"), v, 500}},
                                             QString(), QStringLiteral("p-1")));
         }},
        {"remito", "/remitos", kRemitoHecho,
         [](EscriturasEnLineaTest& t, IdDeAccion a, int v) {
             return sinValor(t.remitos.crear(a, std::nullopt, {{articuloDeLinea("a-1"), v}}));
         }},
        {"presupuesto", "/presupuestos", kPresupuestoHecho,
         [](EscriturasEnLineaTest& t, IdDeAccion a, int v) {
             return sinValor(t.presupuestos.crear(
                 a, std::nullopt, 15, {LineaPresupuesto::deFormulario("a-1", v, 1000, 1000, false)}, QString(), 0.0));
         }},
        {"copia de presupuesto", "/presupuestos/pr-", kPresupuestoHecho,
         [](EscriturasEnLineaTest& t, IdDeAccion a, int v) {
             return sinValor(t.presupuestos.duplicar(a, v == 1 ? QStringLiteral("pr-1") : QStringLiteral("pr-2")));
         }},
        {"nota de crédito", "/ventas/v-1/notas-credito", kNotaHecha,
         [](EscriturasEnLineaTest& t, IdDeAccion a, int v) {
             return sinValor(
                 t.notas.crear(a, QStringLiteral("v-1"), {{QStringLiteral("vi-1"), v}}, QStringLiteral("Roto")));
         }},
        {"ajuste de stock", "/articulos/a-1/ajustar-stock", Json{{"ok", true}},
         [](EscriturasEnLineaTest& t, IdDeAccion a, int v) {
             return t.articulos.ajustarStock(a, QStringLiteral("a-1"), v, QStringLiteral("Conteo"));
         }},
        {"presupuesto en venta", "/presupuestos/pr-1/convertir-venta", kVentaDelDocumento,
         [](EscriturasEnLineaTest& t, IdDeAccion a, int v) {
             return sinValor(t.presupuestos.convertirAVenta(
                 a, QStringLiteral("pr-1"), v == 1 ? QStringLiteral("efectivo") : QStringLiteral("tarjeta")));
         }},
        {"remito en venta", "/remitos/r-1/convertir-venta", kVentaDelDocumento,
         [](EscriturasEnLineaTest& t, IdDeAccion a, int v) {
             return sinValor(t.remitos.convertirAVenta(
                 a, QStringLiteral("r-1"), v == 1 ? QStringLiteral("efectivo") : QStringLiteral("tarjeta")));
         }},
    };
    return lista;
}

TEST_F(EscriturasEnLineaTest, TheRetryOfTheSameValuesKeepsTheActionsIdAndAnythingElseGetsANewOne) {
    for (const Escritura& e : escrituras()) {
        SCOPED_TRACE(e.nombre);
        const QString ruta = QString::fromLatin1(e.ruta);
        const auto intentar = [&](const IdDeAccion& accion, int valor) {
            try {
                esperar(e.hacer(*this, accion, valor));
            } catch (const std::exception&) {
            }
            EXPECT_TRUE(backend.lastRequest().path.startsWith(ruta));
            return idEnviado(backend.lastRequest().json());
        };
        const IdDeAccion formulario;

        backend.onPrefix("POST", ruta, FakeResponse::drop());
        const QString primero = intentar(formulario, 1);
        EXPECT_TRUE(conIdPrimero(backend.lastRequest().json()));
        backend.onPrefix("POST", ruta, FakeResponse::headersThenDrop(201));
        EXPECT_EQ(intentar(formulario, 1), primero);    // the same values, retried: the same action
        EXPECT_NE(intentar(IdDeAccion(), 1), primero);  // another form: another action
        const QString otroValor = intentar(formulario, 2);
        EXPECT_NE(otroValor, primero);

        backend.onPrefix("POST", ruta, FakeResponse::json(201, e.respuesta));
        EXPECT_EQ(intentar(formulario, 2), otroValor);  // the retry that got through
        EXPECT_NE(intentar(formulario, 2), otroValor);  // done: the same values again are another action
    }
}

// A backend that honours the id answers the retry of a write whose answer was lost with the record it made, so the
// person's retry through the same form makes one record.
TEST_F(EscriturasEnLineaTest, ABackendThatHonoursTheIdMakesTheRecordOnceWhateverTheRetries) {
    for (const Escritura& e : escrituras()) {
        SCOPED_TRACE(e.nombre);
        int hechos = 0;
        bool perder = true;
        const FakeBackend::Handler hacer = unaVezPorId([&, respuesta = e.respuesta](const FakeRequest&) {
            ++hechos;
            return FakeResponse::json(201, respuesta);
        });
        // Made, and its first answer lost on the way back.
        backend.onPrefix("POST", QString::fromLatin1(e.ruta), [&, hacer](const FakeRequest& r) {
            FakeResponse respuesta = hacer(r);
            return std::exchange(perder, false) ? FakeResponse::drop() : respuesta;
        });
        const IdDeAccion formulario;
        EXPECT_THROW(esperar(e.hacer(*this, formulario, 1)), ApiError);
        esperar(e.hacer(*this, formulario, 1));
        EXPECT_EQ(hechos, 1);
    }
}

// The backend made the sale but its answer was lost, and it refuses the retry (the document is converted already):
// the document says so, and its sale is the conversion's result. Without an earlier uncertain conversion, or with the
// document not converted, the refusal stands.
TEST_F(EscriturasEnLineaTest, AConversionRefusedAfterALostAnswerGivesTheSaleTheDocumentWasTurnedInto) {
    struct Documento {
        const char* nombre;
        const char* ruta;
        std::function<QCoro::Task<VentaModel>(EscriturasEnLineaTest&, IdDeAccion, QString forma)> convertir;
    };
    const Documento documentos[] = {
        {"presupuesto", "/presupuestos/pr-1",
         [](EscriturasEnLineaTest& t, IdDeAccion a, QString f) {
             return t.presupuestos.convertirAVenta(a, "pr-1", f);
         }},
        {"remito", "/remitos/r-1",
         [](EscriturasEnLineaTest& t, IdDeAccion a, QString f) { return t.remitos.convertirAVenta(a, "r-1", f); }},
    };
    const FakeResponse yaConvertido = FakeResponse::json(422, Json{{"message", "Ya fue convertido en venta."}});
    for (const Documento& d : documentos) {
        SCOPED_TRACE(d.nombre);
        const QString ruta = QString::fromLatin1(d.ruta);
        const QString conversion = ruta + QStringLiteral("/convertir-venta");
        backend.clearRoutes();
        backend.on("GET", ruta, FakeResponse::json(200, documentoConVenta("x", "convertido", "v-7")));
        backend.on("GET", "/ventas/v-7", FakeResponse::json(200, kVentaDelDocumento));

        // Refused without an earlier uncertain conversion: the refusal stands, nothing is read.
        backend.on("POST", conversion, yaConvertido);
        EXPECT_THROW(esperar(d.convertir(*this, IdDeAccion(), QStringLiteral("efectivo"))), ApiError);
        EXPECT_TRUE(backend.requestsTo("GET", ruta).isEmpty());

        // Lost, then refused, with the same method or another: the sale the document names.
        for (const char* forma : {"efectivo", "tarjeta"}) {
            SCOPED_TRACE(forma);
            const IdDeAccion pagina;
            backend.on("POST", conversion, FakeResponse::drop());
            EXPECT_THROW(esperar(d.convertir(*this, pagina, QStringLiteral("efectivo"))), ApiError);
            backend.on("POST", conversion, yaConvertido);
            EXPECT_EQ(esperar(d.convertir(*this, pagina, QString::fromLatin1(forma))),
                      VentaModel::fromJson(kVentaDelDocumento));
            // Found done: a later refusal is a refusal.
            EXPECT_THROW(esperar(d.convertir(*this, pagina, QString::fromLatin1(forma))), ApiError);
        }

        // Lost, then refused, but the document is still in force, or cannot be read: the refusal stands.
        for (const FakeResponse& lectura : {FakeResponse::json(200, documentoConVenta("x", "vigente", nullptr)),
                                            FakeResponse::json(500, Json::object())}) {
            backend.on("GET", ruta, lectura);
            backend.on("POST", conversion, FakeResponse::text(201, "{\"id\": ", "application/json"));
            EXPECT_ANY_THROW(esperar(d.convertir(*this, IdDeAccion(), QStringLiteral("efectivo"))));
            backend.on("POST", conversion, yaConvertido);
            EXPECT_THROW(esperar(d.convertir(*this, IdDeAccion(), QStringLiteral("efectivo"))), ApiError);
        }
    }
}

}  // namespace
