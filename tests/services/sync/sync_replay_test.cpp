// The replay of the offline queue against the fake backend: what is sent, in which order, and what each answer
// leaves in the queue and in the local rows.
#include "services/sync/sync_service.h"

#include "models/user_model.h"
#include "providers/sync_providers.h"
#include "sesion/auth_controller.h"

#include "core/async/lanzar.h"
#include "core/offline/encolar_operacion.h"
#include "core/offline/negocio_local.h"
#include "core/offline/operacion_offline.h"
#include "support/async_test.h"
#include "support/fake_backend.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUuid>

#include <memory>
#include <optional>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

namespace {

// The same instant as the "2024-05-10T13:15:30.000Z" that the payloads carry in "ocurrida_en", so
// the queue row and its payload agree on when the operation happened.
const QDateTime kOcurrida = QDateTime::fromSecsSinceEpoch(1715346930);

// The "id" of a request's JSON body, or an empty text.
QString idDe(const FakeRequest& r) {
    // The last argument turns exceptions off, so a body that is not JSON, such as the empty one of
    // a GET, yields a discarded value instead of a throw inside the backend's matcher.
    const Json cuerpo = Json::parse(r.body.constBegin(), r.body.constEnd(), nullptr, false);
    // The order of the tests matters: operator[] on a const object needs the key to be there, and
    // get<std::string>() throws on another type. A body with {"id": 7} therefore gives an empty
    // text, as one without "id" does.
    return cuerpo.is_object() && cuerpo.contains("id") && cuerpo["id"].is_string()
               ? QString::fromStdString(cuerpo["id"].get<std::string>())
               : QString();
}

// The sync_meta value of a key, or none.
std::optional<QString> meta(AppDatabase& db, const char* clave) {
    const SqlQuery q{.where = SyncMeta::clave.equals(clave)};
    const auto fila = esperar(db.syncMeta().selectSingle(q));
    return fila ? std::optional<QString>(fila->valor) : std::nullopt;
}

// Every test gets its own fixture: a new folder with an empty database, a backend without requests
// and a service over both. The helpers go straight to the tables, so a check reads what is stored
// and not what the service reports.
class SyncReplay : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion here keeps the test body from running when the temporary folder could
        // not be created.
        ASSERT_TRUE(dir.isValid());
        api->setToken(QStringLiteral("tok-1"));
        // The default answer accepts every POST. A rule added later for one id or one path takes
        // precedence over it, and a test that calls clearRoutes() loses this one too and has to
        // add it again.
        backend.onPrefix("POST", "/", FakeResponse::json(201, Json::parse(R"({"data": {"id": "srv-1"}})")));
    }

    // A queue row with the given id, and a pending local row for it in the table of its type (unless told not to).
    void encolar(qint64 id, const QString& tipo, const QString& entidad, bool conFilaLocal = true) {
        // The payload's "id" is the entity id, which is how idDe() and responderA() tell the
        // requests apart. Type and entity go into the queue row as well, so the replay can choose
        // the path and the local row without them being in the body.
        Json payload = Json::object();
        payload["id"] = entidad;
        payload["monto"] = 1500;
        payload["ocurrida_en"] = "2024-05-10T13:15:30.000Z";
        encolarTexto(id, tipo, entidad, QString::fromStdString(payload.dump()));
        // Left out when the local row is already there, as for a closing after its opening, or
        // when the test is about its absence.
        if (conFilaLocal) filaLocal(tipo, entidad);
    }
    void encolarTexto(qint64 id, const QString& tipo, const QString& entidad, const QString& payload) {
        auto fila = OperacionesPendientesCompanion::insert(tipo, entidad, payload, kOcurrida);
        // The id is set by hand because it decides the sending order and is what the tests look
        // the row up by.
        fila.id = id;
        esperar(db->operacionesPendientes().insert(fila));
    }
    // The row is stored with pendienteSync true, so a later false can only come from the replay.
    // An opening and a closing are two operations on one local_cajas row, hence the shared branch.
    // A type without a branch inserts nothing, and pendienteSync() then gives none for it.
    void filaLocal(const QString& tipo, const QString& id) {
        if (tipo == TipoOperacionOffline::crearVenta) {
            auto v = LocalVentasCompanion::insert(id, "efectivo", "X", 1500, 0, 1500, kOcurrida);
            v.pendienteSync = true;
            esperar(db->localVentas().insert(v));
        } else if (tipo == TipoOperacionOffline::crearCliente) {
            auto c = LocalClientesCompanion::insert(id, "Ana");
            c.pendienteSync = true;
            esperar(db->localClientes().insert(c));
        } else if (tipo == TipoOperacionOffline::abrirCaja || tipo == TipoOperacionOffline::cerrarCaja) {
            auto k = LocalCajasCompanion::insert(id, 5000, "abierta", "dev-1", kOcurrida);
            k.pendienteSync = true;
            esperar(db->localCajas().insert(k));
        } else if (tipo == TipoOperacionOffline::registrarMovimiento) {
            // The register id is always "k1", whether or not the test has such a register; the
            // checks on movements look at nothing but the movement's own row.
            auto m = LocalCajaMovimientosCompanion::insert(id, "k1", "ingreso", 1500, "", kOcurrida);
            m.pendienteSync = true;
            esperar(db->localCajaMovimientos().insert(m));
        }
    }
    // pendiente_sync of a local row; none when there is no such row.
    std::optional<bool> pendienteSync(const char* tabla, const QString& id) {
        // SQL takes no bound parameter for a table name, so the name is put into the text, quoted,
        // while the id is bound.
        const auto filas = esperar(db->customSelect(
            QStringLiteral("SELECT pendiente_sync FROM \"%1\" WHERE id = ?").arg(QLatin1String(tabla)), {id}));
        // None and false have to stay apart: comparing the result with false fails for a missing
        // row, so a row that was deleted cannot pass for one that was synchronised.
        if (filas.isEmpty()) return std::nullopt;
        return fromSqlValue<bool>(filas.first().value(0));
    }
    std::optional<OperacionesPendiente> operacion(qint64 id) {
        const SqlQuery q{.where = OperacionesPendientes::id.equals(id)};
        return esperar(db->operacionesPendientes().selectSingle(q));
    }
    // Rows in state "fallida" stay in the table but are left out here. To check that the table is
    // really empty the tests count without a filter.
    qint64 pendientes() {
        return esperar(db->operacionesPendientes().count(OperacionesPendientes::estado.equals("pendiente")));
    }
    // The body ids of the requests sent, in order.
    QStringList enviados() const {
        QStringList ids;
        // A request without an id in its body adds an empty text rather than being skipped, so an
        // unexpected request still shows in the comparison.
        for (const auto& r : backend.requests()) ids << idDe(r);
        return ids;
    }
    // Runs one whole cycle before returning. An exception of the replay comes out of this call,
    // which the tests with EXPECT_THROW depend on.
    void reproducir() { esperar(servicio.reproducirOperacionesPendientes()); }
    // Answers the request whose body has this id.
    void responderA(const QString& id, FakeResponse respuesta) {
        // Both lambdas capture by value, since the backend calls them long after this function and
        // its arguments are gone.
        backend.onMatch([id](const FakeRequest& r) { return idDe(r) == id; },
                        [respuesta](const FakeRequest&) { return respuesta; });
    }

    // Declared first because the database is opened inside it. Members are destroyed in reverse
    // order, so the service and the fixture's hold on the database go before the folder is
    // removed.
    QTemporaryDir dir;
    FakeBackend backend;
    std::shared_ptr<AppDatabase> db =
        std::make_shared<AppDatabase>(DatabaseConnection::inFolder(dir.filePath("Documentos")));
    std::shared_ptr<ApiClient> api = std::make_shared<ApiClient>(backend.baseUrl());
    // Together with negocio this gives three situations: no user known (no session at all), a user
    // without a business (a session holding none) and a user of a business.
    bool conUsuario = true;  // false: no user known yet
    std::optional<QString> negocio = QStringLiteral("t-1");
    // The service gets a function and not a value, and the function reads both members at each
    // call. That is what lets a test change user or business between two cycles, or in the middle
    // of one.
    SyncService servicio{db, api, [this]() -> std::optional<SyncService::Sesion> {
                             if (!conUsuario) return std::nullopt;
                             return SyncService::Sesion{negocio};
                         }};
};

// ---- What an answer to operation 5 does, with 4 and 6 around it -----------------------------------------

enum class Efecto { Aceptada, Detiene, Fallida };

// One row of the table below: the answer given to operation 5 and what it must lead to.
// ultimoError is compared only when the effect is Fallida.
struct CasoRespuesta {
    const char* nombre;
    FakeResponse respuesta;
    Efecto efecto;
    const char* ultimoError = "";
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the type.
// Failure messages then show the case's name instead of the raw bytes of the struct.
void PrintTo(const CasoRespuesta& c, std::ostream* os) { *os << c.nombre; }

// Joins the fixture's queue helpers with the parameter, so each case runs against its own empty
// database.
class RespuestaALaQuinta : public SyncReplay, public ::testing::WithParamInterface<CasoRespuesta> {};

TEST_P(RespuestaALaQuinta, decideQueQuedaEnLaColaYEnLaFilaLocal) {
    const CasoRespuesta& caso = GetParam();
    // Three types with three local tables, so a mark set on the wrong row or table would show.
    // Operation 4 shows that what came before the answer stands, and operation 6 whether the cycle
    // went on.
    encolar(4, TipoOperacionOffline::crearVenta, "v4");
    encolar(5, TipoOperacionOffline::crearCliente, "c5");
    encolar(6, TipoOperacionOffline::registrarMovimiento, "m6");
    responderA("c5", caso.respuesta);
    // The rows are copied before the replay so that "left as it was" can be checked on the whole
    // row, not just on its state.
    const auto quintaAntes = operacion(5);
    const auto sextaAntes = operacion(6);

    reproducir();

    // 4 is always accepted: its queue row is gone and its local row synchronised.
    EXPECT_EQ(operacion(4), std::nullopt);
    // Comparing with false also requires the row to exist: only the queue row is deleted, the sale
    // itself stays.
    EXPECT_EQ(pendienteSync("local_ventas", "v4"), false);

    // Three outcomes: accepted deletes the row and goes on, a stop changes nothing and ends the
    // cycle, a failure keeps the row as "fallida" and goes on.
    switch (caso.efecto) {
    case Efecto::Aceptada:
        EXPECT_EQ(enviados(), QStringList({"v4", "c5", "m6"}));
        EXPECT_EQ(operacion(5), std::nullopt);
        EXPECT_EQ(pendienteSync("local_clientes", "c5"), false);
        EXPECT_EQ(operacion(6), std::nullopt);
        break;
    case Efecto::Detiene:
        // Nothing after 5 is sent, and 5 and 6 are left exactly as they were for the next cycle.
        EXPECT_EQ(enviados(), QStringList({"v4", "c5"}));
        // The comparison takes in the attempt count and the last error too: an answer that stops
        // the cycle is not counted as an attempt against the operation.
        EXPECT_EQ(operacion(5), quintaAntes);
        EXPECT_EQ(operacion(6), sextaAntes);
        EXPECT_EQ(pendienteSync("local_clientes", "c5"), true);
        EXPECT_EQ(pendienteSync("local_caja_movimientos", "m6"), true);
        // Operations 5 and 6; operation 4 has already left the queue.
        EXPECT_EQ(pendientes(), 2);
        break;
    case Efecto::Fallida: {
        EXPECT_EQ(enviados(), QStringList({"v4", "c5", "m6"}));
        const auto quinta = operacion(5);
        // Fatal, because the lines below dereference the row.
        ASSERT_TRUE(quinta.has_value());
        EXPECT_EQ(quinta->estado, "fallida");
        // The count goes from 0 to 1, the single refused send.
        EXPECT_EQ(quinta->intentos, 1);
        EXPECT_EQ(quinta->ultimoError, QString::fromUtf8(caso.ultimoError));
        // The payload is kept whole, so what was refused can still be read from the row.
        EXPECT_EQ(quinta->payload, quintaAntes->payload);
        EXPECT_EQ(pendienteSync("local_clientes", "c5"), true);  // so the pull never overwrites it
        EXPECT_EQ(operacion(6), std::nullopt);
        EXPECT_EQ(pendienteSync("local_caja_movimientos", "m6"), false);
        // Operation 5 is still in the table but as "fallida", and operation 6 was accepted, so
        // nothing is left for a later cycle.
        EXPECT_EQ(pendientes(), 0);
        break;
    }
    }
}

// Serves both as the answer and as the expected last error, which is compared character by
// character. It therefore has to be written just as the JSON is serialised: without spaces and
// with the keys in this order.
const char* const kValidacion = R"({"message":"El nombre ya existe.","errors":{"nombre":["El nombre ya existe."]}})";

// A missing answer, a 3xx, 401, 408, 429 and the 5xx stop the cycle; the other 4xx here fail the
// operation; a 2xx accepts it even when its body is unreadable or empty. For a failure the
// expected error is the body as received, or the message with the status when there is no body, as
// in 404 and 409. The names are limited to letters, digits and underscores because GoogleTest
// allows nothing else in them.
INSTANTIATE_TEST_SUITE_P(
    Replay, RespuestaALaQuinta,
    ::testing::Values(
        CasoRespuesta{"sin_respuesta", FakeResponse::drop(), Efecto::Detiene},
        CasoRespuesta{"401", FakeResponse::json(401, Json::parse(R"({"message": "Unauthenticated."})")),
                      Efecto::Detiene},
        CasoRespuesta{"408", FakeResponse::empty(408), Efecto::Detiene},
        CasoRespuesta{"429", FakeResponse::json(429, Json::parse(R"({"message": "Too Many Attempts."})")),
                      Efecto::Detiene},
        CasoRespuesta{"500", FakeResponse::text(500, "Server Error"), Efecto::Detiene},
        CasoRespuesta{"503", FakeResponse::empty(503), Efecto::Detiene},
        CasoRespuesta{"599", FakeResponse::empty(599), Efecto::Detiene},
        CasoRespuesta{"301", FakeResponse::empty(301).withHeader("Location", "https://otro.example/api/clientes"),
                      Efecto::Detiene},
        CasoRespuesta{"302", FakeResponse::text(302, "Found").withHeader("Location", "/login"), Efecto::Detiene},
        CasoRespuesta{"307", FakeResponse::empty(307).withHeader("Location", "/api/v2/clientes"), Efecto::Detiene},
        CasoRespuesta{"422", FakeResponse::json(422, Json::parse(kValidacion)), Efecto::Fallida, kValidacion},
        CasoRespuesta{"400", FakeResponse::text(400, "Solicitud inválida"), Efecto::Fallida, "Solicitud inválida"},
        CasoRespuesta{"403", FakeResponse::json(403, Json::parse(R"({"message":"Sin permiso"})")), Efecto::Fallida,
                      R"({"message":"Sin permiso"})"},
        CasoRespuesta{"404_sin_cuerpo", FakeResponse::empty(404), Efecto::Fallida,
                      "El servidor respondió con el estado 404."},
        CasoRespuesta{"409_sin_cuerpo", FakeResponse::empty(409), Efecto::Fallida,
                      "El servidor respondió con el estado 409."},
        CasoRespuesta{"201_con_cuerpo_ilegible", FakeResponse::bytes(201, "<html>", "application/json"),
                      Efecto::Aceptada},
        CasoRespuesta{"200_sin_cuerpo", FakeResponse::empty(200), Efecto::Aceptada}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Checks the order of preference directly: a body wins even when there is a message as well, the
// message is used when the body is empty, and the fixed text only when both are. The replay cases
// above reach just the first two.
TEST(TextoDelRechazo, IsTheBodyElseTheFailuresMessageElseUnknown) {
    EXPECT_EQ(textoDelRechazo("{\"message\":\"x\"}", "El servidor respondió con el estado 422."),
              "{\"message\":\"x\"}");
    EXPECT_EQ(textoDelRechazo("", "El servidor respondió con el estado 409."),
              "El servidor respondió con el estado 409.");
    EXPECT_EQ(textoDelRechazo("", ""), "Error desconocido");
}

TEST_F(SyncReplay, AfterAStopTheNextCycleSendsTheSameOperationAgainFromThatRow) {
    encolar(4, TipoOperacionOffline::crearVenta, "v4");
    encolar(5, TipoOperacionOffline::crearVenta, "v5");
    // The connection is dropped for v5 only; v4 is accepted and gone after this cycle, which is
    // why the next one must send v5 alone.
    responderA("v5", FakeResponse::drop());
    reproducir();
    // Taken now, since clearRequests() below discards the recorded requests.
    const QByteArray primerEnvio = backend.requests().last().body;

    // Removes the rule that drops v5 and the default of SetUp() with it, so a rule that accepts
    // has to be added before the next cycle.
    backend.clearRoutes();
    backend.onPrefix("POST", "/", FakeResponse::empty(201));
    backend.clearRequests();
    reproducir();

    EXPECT_EQ(enviados(), QStringList({"v5"}));
    // The second send is byte for byte the first: same id, same amount, same time. A repeat built
    // anew, with a new id for instance, would look like another sale to the backend.
    EXPECT_EQ(backend.requests().first().body, primerEnvio);
    EXPECT_EQ(pendientes(), 0);
    EXPECT_EQ(pendienteSync("local_ventas", "v5"), false);
}

// The client does not follow redirects, so a 3xx says nothing of the operation: it waits for the next cycle.
class RedireccionAlReproducir : public SyncReplay, public ::testing::WithParamInterface<int> {};

// Here the redirected operation is the first of the queue, and a second cycle follows to show that
// the stop is not final.
TEST_P(RedireccionAlReproducir, LeavesTheRowPendingStopsAndTheNextCycleSendsItAgain) {
    encolar(5, TipoOperacionOffline::crearVenta, "v5");
    encolar(6, TipoOperacionOffline::crearCliente, "c6");
    // The Location points to another host; the single recorded request below, together with the
    // pending row, shows that the redirect was taken neither as a success nor as a refusal.
    responderA("v5", FakeResponse::empty(GetParam()).withHeader("Location", "https://otro.example/api/ventas"));
    const auto quintaAntes = operacion(5);

    reproducir();

    EXPECT_EQ(enviados(), QStringList({"v5"}));
    EXPECT_EQ(operacion(5), quintaAntes);
    EXPECT_EQ(operacion(6)->estado, "pendiente");
    EXPECT_EQ(pendienteSync("local_ventas", "v5"), true);

    backend.clearRoutes();
    backend.onPrefix("POST", "/", FakeResponse::empty(201));
    backend.clearRequests();
    reproducir();

    // Both go out in their original order: the stop did not move v5 behind c6.
    EXPECT_EQ(enviados(), QStringList({"v5", "c6"}));
    EXPECT_EQ(pendientes(), 0);
    EXPECT_EQ(pendienteSync("local_ventas", "v5"), false);
    EXPECT_EQ(pendienteSync("local_clientes", "c6"), false);
}

// The status itself serves as the test name.
INSTANTIATE_TEST_SUITE_P(Replay, RedireccionAlReproducir, ::testing::Values(301, 302, 307),
                         [](const auto& info) { return std::to_string(info.param); });

// ---- Order, paths, bodies and marks --------------------------------------------------------------------

TEST_F(SyncReplay, SendsEachTypeToItsPathInQueueOrderWithThePayloadUnchanged) {
    // The ids have gaps, as in a queue whose earlier rows are already gone; the replay follows
    // their order and does not need them to be consecutive.
    encolar(3, TipoOperacionOffline::abrirCaja, "k1");
    encolar(7, TipoOperacionOffline::registrarMovimiento, "m1");
    encolar(8, TipoOperacionOffline::crearCliente, "c1");
    encolar(9, TipoOperacionOffline::crearVenta, "v1");
    // No local row of its own: the opening already inserted register k1, and the closing refers to
    // that same row.
    encolar(12, TipoOperacionOffline::cerrarCaja, "k1", false);
    // Read before the replay, because an accepted operation's row is deleted.
    const QString cuerpo = operacion(9)->payload;
    // A pending sale with no operation in the queue, to catch a mark that would be applied to the
    // whole table.
    filaLocal(TipoOperacionOffline::crearVenta, "v-otra");

    reproducir();

    QStringList rutas;
    for (const auto& r : backend.requests()) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.header("Authorization"), "Bearer tok-1");
        rutas << r.path;
    }
    EXPECT_EQ(rutas, QStringList({"/caja/abrir", "/caja/movimiento", "/clientes", "/ventas", "/caja/cerrar"}));
    // Index 3 is the fourth request, the sale with queue id 9. It is compared as JSON, so the
    // check is on the content and not on the spacing of the text.
    EXPECT_EQ(backend.requests().at(3).json(), Json::parse(cuerpo.toStdString()));
    EXPECT_EQ(backend.requests().at(3).header("Content-Type"), "application/json");

    // Counted without a filter, so a row left behind as "fallida" would be noticed too.
    EXPECT_EQ(esperar(db->operacionesPendientes().count()), 0);
    EXPECT_EQ(pendienteSync("local_cajas", "k1"), false);
    EXPECT_EQ(pendienteSync("local_caja_movimientos", "m1"), false);
    EXPECT_EQ(pendienteSync("local_clientes", "c1"), false);
    EXPECT_EQ(pendienteSync("local_ventas", "v1"), false);
    EXPECT_EQ(pendienteSync("local_ventas", "v-otra"), true);  // only the row of the operation
}

TEST_F(SyncReplay, ACloseWithoutItsLocalRegisterIsDeletedAndMarksNothing) {
    // Another register, pending, that must stay so: the closing's mark goes by id and not to
    // whatever register happens to be there.
    filaLocal(TipoOperacionOffline::abrirCaja, "k-otra");
    encolar(1, TipoOperacionOffline::cerrarCaja, "k-desconocida", false);

    reproducir();

    EXPECT_EQ(backend.requests().size(), 1);
    // The accepted closing leaves the queue although its mark finds no row to update. Treating
    // that as an error would keep an operation the backend already took.
    EXPECT_EQ(operacion(1), std::nullopt);
    EXPECT_EQ(pendienteSync("local_cajas", "k-otra"), true);
    EXPECT_EQ(pendienteSync("local_cajas", "k-desconocida"), std::nullopt);
}

TEST_F(SyncReplay, AnEmptyQueueSendsNothing) {
    reproducir();
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(SyncReplay, AFailedOperationIsNeverSentAgainNorCountedAsPending) {
    encolar(1, TipoOperacionOffline::crearCliente, "c1");
    encolar(2, TipoOperacionOffline::crearVenta, "v2");
    responderA("c1", FakeResponse::json(422, Json::parse(kValidacion)));
    reproducir();
    // A refusal does not hold back what comes after it, so v2 goes out in the same cycle.
    EXPECT_EQ(enviados(), QStringList({"c1", "v2"}));
    EXPECT_EQ(pendientes(), 0);

    encolar(3, TipoOperacionOffline::crearVenta, "v3");
    backend.clearRequests();
    // Two cycles: the first has v3 to send, the second has nothing left but the failed row.
    reproducir();
    reproducir();

    EXPECT_EQ(enviados(), QStringList({"v3"}));
    const auto fallida = operacion(1);
    ASSERT_TRUE(fallida.has_value());
    EXPECT_EQ(fallida->estado, "fallida");
    // Still 1 after three cycles, so the failed row was not touched again.
    EXPECT_EQ(fallida->intentos, 1);
    EXPECT_EQ(pendientes(), 0);
}

// ---- Failures that end the cycle ---------------------------------------------------------------------

TEST_F(SyncReplay, APayloadThatIsNotAJsonObjectFailsTheCycleAndStays) {
    // Valid JSON that is an array, JSON cut short, and valid JSON that is a plain text: being
    // parseable is not enough, the payload has to be an object.
    for (const char* payload : {"[1, 2]", "{\"id\": ", "\"texto\""}) {
        SCOPED_TRACE(payload);
        // The row that cannot be sent survives each round, and the next round uses the same queue
        // ids again.
        esperar(db->operacionesPendientes().deleteWhere(SqlFilter::all()));
        backend.clearRequests();
        // Without local rows, because only the queue is emptied between rounds and the same sale
        // id would be inserted again.
        encolar(1, TipoOperacionOffline::crearVenta, "v1", false);
        encolarTexto(2, TipoOperacionOffline::crearVenta, "v2", QString::fromLatin1(payload));
        encolar(3, TipoOperacionOffline::crearCliente, "c3", false);

        EXPECT_THROW(reproducir(), FormatoInvalido);

        // The one request is operation 1. Operation 2 fails before anything is sent, and since the
        // exception ends the cycle, operation 3 is not reached.
        EXPECT_EQ(backend.requests().size(), 1);
        EXPECT_EQ(operacion(1), std::nullopt);
        EXPECT_EQ(operacion(2)->estado, "pendiente");
        EXPECT_EQ(operacion(3)->estado, "pendiente");
    }
}

TEST_F(SyncReplay, AnUnknownTypeFailsTheCycleWithItsNameAndStays) {
    encolar(1, TipoOperacionOffline::crearVenta, "v1");
    // Queued as text because no local table goes with this type. The payload is a proper object,
    // so the type is the only thing that can fail.
    encolarTexto(2, "anular_venta", "v9", "{\"id\": \"v9\"}");
    encolar(3, TipoOperacionOffline::crearVenta, "v3");

    try {
        reproducir();
        // Without this the test would pass when nothing is thrown. The failure is recorded and the
        // checks after the block still run.
        ADD_FAILURE() << "se esperaba un error";
    } catch (const std::runtime_error& e) {
        // The message ends with the type as it was stored, so the offending row can be found from
        // the error alone.
        EXPECT_EQ(QString::fromUtf8(e.what()), "Tipo de operación offline desconocido: anular_venta");
    }
    EXPECT_EQ(enviados(), QStringList({"v1"}));
    EXPECT_EQ(operacion(2)->estado, "pendiente");
    // Nothing was sent for it, so no attempt is counted, and the state stays "pendiente" rather
    // than "fallida".
    EXPECT_EQ(operacion(2)->intentos, 0);
    EXPECT_EQ(operacion(3)->estado, "pendiente");
}

// A crash or failure between the two must not leave a sent operation's local row pending for ever.
TEST_F(SyncReplay, DeletingTheQueueRowAndMarkingTheLocalRowHappenTogetherOrNotAtAll) {
    encolar(1, TipoOperacionOffline::crearVenta, "v1");
    // The trigger aborts any UPDATE of local_ventas, so the mark fails after the backend has
    // accepted the sale. It is created after encolar(), and an insert would not fire it anyway.
    esperar(db->customStatement(
        QStringLiteral(
            "CREATE TRIGGER falla_marca BEFORE UPDATE ON local_ventas BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"),
        {}, {}));

    EXPECT_THROW(reproducir(), DatabaseException);

    // The sale was sent, yet its queue row is still there: the deletion was undone along with the
    // failed mark. The operation thus remains pending and can be repeated with the same id,
    // instead of leaving a sale that is pending locally with nothing in the queue to clear it.
    EXPECT_EQ(backend.requests().size(), 1);
    ASSERT_TRUE(operacion(1).has_value());
    EXPECT_EQ(operacion(1)->estado, "pendiente");
    EXPECT_EQ(pendienteSync("local_ventas", "v1"), true);
}

// ---- When nothing may be sent --------------------------------------------------------------------------

TEST_F(SyncReplay, WithoutATokenOrAKnownUserNothingIsSentAndTheQueueWaits) {
    encolar(1, TipoOperacionOffline::crearVenta, "v1");

    // The first of two halves of a session: the user is known but there is no token.
    api->setToken(std::nullopt);
    reproducir();
    conUsuario = false;
    api->setToken(QStringLiteral("tok-1"));
    reproducir();  // a token restored before its user is known

    EXPECT_TRUE(backend.requests().isEmpty());
    EXPECT_EQ(operacion(1)->estado, "pendiente");
    // Waiting is not an attempt: neither of the two cycles leaves a trace on the row.
    EXPECT_EQ(operacion(1)->intentos, 0);

    // With both token and user the same service sends the queue, so the earlier cycles left no
    // blocking state behind.
    conUsuario = true;
    reproducir();
    EXPECT_EQ(enviados(), QStringList({"v1"}));
}

// Nothing ties the copy to a business then: no business is recorded, and one recorded before holds nothing back,
// not even its own pending operations.
TEST_F(SyncReplay, AUserWithoutABusinessIdSendsTheQueueWithoutAnyGate) {
    // Different from conUsuario = false: there is a session, only without a business, and that is
    // enough to send.
    negocio = std::nullopt;
    encolar(1, TipoOperacionOffline::crearVenta, "v1");
    reproducir();
    EXPECT_EQ(enviados(), QStringList({"v1"}));
    EXPECT_EQ(meta(*db, "tenant_id"), std::nullopt);

    // Written by hand, as if a user of business t-0 had used this copy before.
    esperar(db->syncMeta().insert(SyncMetaCompanion::insert("tenant_id", "t-0")));
    encolar(2, TipoOperacionOffline::crearCliente, "c2");
    encolar(3, TipoOperacionOffline::crearVenta, "v3");
    backend.clearRequests();
    reproducir();
    EXPECT_EQ(enviados(), QStringList({"c2", "v3"}));
    EXPECT_EQ(pendientes(), 0);
    EXPECT_EQ(pendienteSync("local_clientes", "c2"), false);
    // Neither erased nor replaced: a user without a business leaves the record as found.
    EXPECT_EQ(meta(*db, "tenant_id"), "t-0");
}

TEST_F(SyncReplay, OperationsOfAnotherBusinessAreNotSentUnderThisOne) {
    // The copy is recorded as that of t-0 while the session of the fixture is of t-1.
    esperar(db->syncMeta().insert(SyncMetaCompanion::insert("tenant_id", "t-0")));
    encolar(1, TipoOperacionOffline::crearVenta, "v1");

    reproducir();

    // Held back, not failed: the row stays "pendiente" so that its own business can still send it.
    EXPECT_TRUE(backend.requests().isEmpty());
    EXPECT_EQ(operacion(1)->estado, "pendiente");
    EXPECT_EQ(pendienteSync("local_ventas", "v1"), true);

    // Once the session matches the recorded business the same queue goes out, with no other step
    // in between.
    negocio = QStringLiteral("t-0");
    reproducir();
    EXPECT_EQ(enviados(), QStringList({"v1"}));
}

TEST_F(SyncReplay, TheFirstReplayRecordsTheBusiness) {
    // The queue is empty on purpose: the business is recorded even when there is nothing to send,
    // so operations queued later are already tied to it.
    reproducir();
    const SqlQuery q{.where = SyncMeta::clave.equals("tenant_id")};
    const auto fila = esperar(db->syncMeta().selectSingle(q));
    ASSERT_TRUE(fila.has_value());
    EXPECT_EQ(fila->valor, "t-1");
}

TEST_F(SyncReplay, SigningOutOrChangingBusinessDuringTheReplayKeepsTheRest) {
    encolar(1, TipoOperacionOffline::crearVenta, "v1");
    encolar(2, TipoOperacionOffline::crearVenta, "v2");
    backend.onMatch([](const FakeRequest& r) { return idDe(r) == "v1"; },
                    [this](const FakeRequest&) {
                        // Signs out while the first request is being answered. The answer still
                        // counts for v1, but the session is looked at again before the next
                        // operation, so v2 is not sent.
                        api->setToken(std::nullopt);
                        return FakeResponse::empty(201);
                    });
    reproducir();
    EXPECT_EQ(enviados(), QStringList({"v1"}));
    EXPECT_EQ(operacion(2)->estado, "pendiente");

    encolar(3, TipoOperacionOffline::crearVenta, "v3");
    api->setToken(QStringLiteral("tok-1"));
    backend.clearRequests();
    backend.onMatch([](const FakeRequest& r) { return idDe(r) == "v2"; },
                    [this](const FakeRequest&) {
                        // The token is valid here and only the business changes, from t-1 to t-2.
                        // The check between operations thus covers the business as well, and v3 is
                        // not sent under the wrong one.
                        negocio = QStringLiteral("t-2");
                        return FakeResponse::empty(201);
                    });
    reproducir();
    // v1 is not among them: its acceptance was stored although the user signed out during its
    // request.
    EXPECT_EQ(enviados(), QStringList({"v2"}));
    EXPECT_EQ(operacion(3)->estado, "pendiente");
}

// ---- The list is read once ---------------------------------------------------------------------------

TEST_F(SyncReplay, AnOperationQueuedDuringTheReplayIsSentOnceByTheNextOne) {
    encolar(1, TipoOperacionOffline::crearVenta, "v1");
    encolar(2, TipoOperacionOffline::crearVenta, "v2");
    // The local row is put in beforehand so that the last check can see its mark; the handler
    // below adds only the queue row.
    filaLocal(TipoOperacionOffline::crearCliente, "c-nueva");
    bool encolada = false;
    backend.onMatch(
        [](const FakeRequest& r) { return idDe(r) == "v1"; },
        [this, &encolada](const FakeRequest&) {
            // Keeps the operation from being queued again should the handler be called more than
            // once.
            if (!encolada) {
                encolada = true;
                Json payload = Json::object();
                payload["id"] = "c-nueva";
                // The handler has to return its answer at once and cannot wait for a coroutine, so
                // the task is handed to lanzar. The payload carries the "id" by which enviados()
                // will recognise it.
                lanzar(encolarOperacion(*db, TipoOperacionOffline::crearCliente, "c-nueva", payload, kOcurrida),
                       QStringLiteral("encolar"));
            }
            return FakeResponse::empty(201);
        });

    reproducir();
    EXPECT_EQ(enviados(), QStringList({"v1", "v2"}));
    // The new operation is in the queue but was not picked up: the cycle works through the list it
    // read at its start.
    EXPECT_EQ(pendientes(), 1);

    reproducir();
    reproducir();
    // The requests are not cleared in between, so this is the total of three cycles: c-nueva went
    // out once, and the last cycle sent nothing.
    EXPECT_EQ(enviados(), QStringList({"v1", "v2", "c-nueva"}));
    EXPECT_EQ(pendienteSync("local_clientes", "c-nueva"), false);
}

TEST_F(SyncReplay, AReplayAskedForWhileOneRunsSendsNothingTwice) {
    encolar(1, TipoOperacionOffline::crearVenta, "v1");
    encolar(2, TipoOperacionOffline::crearVenta, "v2");
    // Empty until the handler starts the second replay, and kept outside it because the task must
    // outlive the handler's call.
    std::optional<QCoro::Task<std::optional<QString>>> segunda;
    backend.onMatch([](const FakeRequest& r) { return idDe(r) == "v1"; },
                    [this, &segunda](const FakeRequest&) {
                        // Asked for while the first replay is still waiting for the answer to v1,
                        // whose row is therefore still in the queue. A second independent run
                        // would read that row and send v1 again.
                        if (!segunda) segunda.emplace(servicio.reproducirOperacionesPendientes());
                        return FakeResponse::empty(201);
                    });

    reproducir();
    // Shows that the overlap really took place; without it the test could pass with a single
    // replay.
    ASSERT_TRUE(segunda.has_value());
    // The second replay is awaited to its end before counting, so a late duplicate would be seen
    // and no task is left running when the fixture is destroyed.
    esperar(std::move(*segunda));

    EXPECT_EQ(enviados(), QStringList({"v1", "v2"}));
    EXPECT_EQ(esperar(db->operacionesPendientes().count()), 0);
}

// ---- The provider ---------------------------------------------------------------------------------

TEST_F(SyncReplay, TheProvidedServiceReplaysForTheSignedInUsersBusiness) {
    encolar(1, TipoOperacionOffline::crearVenta, "v1");
    Json u = Json::parse(R"({"id": "u-1", "name": "Ana", "email": "ana@ejemplo.com", "roles": [],
                             "tenant": {"id": "t-1", "nombre_comercio": "Veterinaria Sur"}})");
    const auto usuario = std::optional<UserModel>(UserModel::fromJson(u));

    {
        // Nobody signed in: the business is unknown and nothing is sent.
        ProviderContainer c({.retries = false},
                            {appDatabaseProvider.overrideWithValue(db), apiClientProvider.overrideWithValue(api)});
        // The token is set, so it is the unknown user alone that holds the queue back.
        esperar(c.read(syncServiceProvider).reproducirOperacionesPendientes());
        EXPECT_TRUE(backend.requests().isEmpty());
    }
    ProviderContainer c({.retries = false},
                        {appDatabaseProvider.overrideWithValue(db), apiClientProvider.overrideWithValue(api),
                         authControllerProvider.overrideWithValue(usuario)});
    (void)c.read(authControllerProvider);
    // A reference into the container, valid only while c lives.
    SyncService& provisto = c.read(syncServiceProvider);
    // Addresses are compared: the service must work on the very database and client of the
    // application, not on others of its own.
    EXPECT_EQ(&provisto.database(), db.get());
    EXPECT_EQ(&provisto.apiClient(), api.get());
    esperar(provisto.reproducirOperacionesPendientes());
    EXPECT_EQ(enviados(), QStringList({"v1"}));
}

// A user record as "/me" gives it, of this business ("tenant" object as given, or none).
std::optional<UserModel> usuario(const char* id, const char* tenant) {
    Json u = Json::parse(R"({"name": "Ana", "email": "ana@ejemplo.com", "roles": []})");
    u["id"] = id;
    // A null pointer leaves the key out, while the text "null" stores an explicit JSON null; the
    // caller can thus test both.
    if (tenant) u["tenant"] = Json::parse(tenant);
    return UserModel::fromJson(u);
}

TEST_F(SyncReplay, TheProvidedServiceReplaysForAUserWhoseRecordHasNoBusinessId) {
    // No usable id in any of them: no tenant, a null one, one without "id", and an "id" that is
    // null, an object, a boolean or a fraction. Each must count as no business rather than fail
    // the reading of the user.
    const char* const sinNegocio[] = {nullptr,
                                      "null",
                                      R"({"nombre_comercio": "Sur"})",
                                      R"({"id": null})",
                                      R"({"id": {"uuid": "t-1"}})",
                                      R"({"id": true})",
                                      R"({"id": 4.5})"};
    // The database is shared by all rounds, so each takes a new queue id and a new sale: v1 with
    // id 1, v2 with id 2, and so on.
    qint64 id = 0;
    for (const char* tenant : sinNegocio) {
        SCOPED_TRACE(tenant ? tenant : "sin tenant");
        ++id;
        const QString venta = QStringLiteral("v%1").arg(id);
        encolar(id, TipoOperacionOffline::crearVenta, venta);
        backend.clearRequests();
        ProviderContainer c({.retries = false},
                            {appDatabaseProvider.overrideWithValue(db), apiClientProvider.overrideWithValue(api),
                             authControllerProvider.overrideWithValue(usuario("u-1", tenant))});
        (void)c.read(authControllerProvider);
        // A new container each time, so the service sees the user of this round and not the one
        // before.
        esperar(c.read(syncServiceProvider).reproducirOperacionesPendientes());
        EXPECT_EQ(enviados(), QStringList({venta}));
        EXPECT_EQ(pendienteSync("local_ventas", venta), false);
        EXPECT_EQ(meta(*db, "tenant_id"), std::nullopt);  // no business to record
    }
}

TEST_F(SyncReplay, ANumericBusinessIdIsTheBusinessOfTheReplay) {
    encolar(1, TipoOperacionOffline::crearVenta, "v1");
    ProviderContainer c({.retries = false},
                        {appDatabaseProvider.overrideWithValue(db), apiClientProvider.overrideWithValue(api),
                         authControllerProvider.overrideWithValue(usuario("u-1", R"({"id": 42})"))});
    (void)c.read(authControllerProvider);
    esperar(c.read(syncServiceProvider).reproducirOperacionesPendientes());
    EXPECT_EQ(enviados(), QStringList({"v1"}));
    // A whole number is kept as its text, so 42 is recorded as "42"; the 4.5 of the test above is
    // taken as no id.
    EXPECT_EQ(meta(*db, "tenant_id"), "42");
}

// The local copy belongs to the business: another user of it, or of no known business, finds the rows, the queue
// and the pull marker as they were and sends what the first one left.
class OtroUsuario : public SyncReplay, public ::testing::WithParamInterface<const char*> {};

TEST_P(OtroUsuario, KeepsTheLocalCopyAndSendsTheQueueOfTheFirst) {
    const char* tenant = GetParam();
    // Stands for an earlier pull. Losing it would show that the change of user had wiped the copy.
    esperar(db->syncMeta().insert(SyncMetaCompanion::insert("last_pull_at", "2024-05-01T12:00:00.123456+00:00")));
    encolar(1, TipoOperacionOffline::crearVenta, "v1");
    encolar(2, TipoOperacionOffline::crearCliente, "c2");
    // The drop stops the first user's cycle at v1, which leaves both operations for the second
    // user.
    responderA("v1", FakeResponse::drop());
    // Each call builds a container of its own over the same database and client, as a new sign-in
    // on the same device would; only the user differs.
    const auto reproducirCon = [this](std::optional<UserModel> u) {
        ProviderContainer c({.retries = false},
                            {appDatabaseProvider.overrideWithValue(db), apiClientProvider.overrideWithValue(api),
                             authControllerProvider.overrideWithValue(std::move(u))});
        (void)c.read(authControllerProvider);
        esperar(c.read(syncServiceProvider).reproducirOperacionesPendientes());
    };

    reproducirCon(usuario("u-1", tenant));
    EXPECT_EQ(enviados(), QStringList({"v1"}));
    // "t-1" for the first parameter and none for the second. It is compared with itself later so
    // that one test body serves both.
    const auto negocioRegistrado = meta(*db, "tenant_id");

    backend.clearRoutes();
    backend.onPrefix("POST", "/", FakeResponse::empty(201));
    backend.clearRequests();
    reproducirCon(usuario("u-2", tenant));

    // The first user's two operations, in order, sent by the second.
    EXPECT_EQ(enviados(), QStringList({"v1", "c2"}));
    EXPECT_EQ(pendientes(), 0);
    EXPECT_EQ(pendienteSync("local_ventas", "v1"), false);  // the rows are still there, now synchronised
    EXPECT_EQ(pendienteSync("local_clientes", "c2"), false);
    EXPECT_EQ(meta(*db, "last_pull_at"), "2024-05-01T12:00:00.123456+00:00");
    EXPECT_EQ(meta(*db, "tenant_id"), negocioRegistrado);
}

INSTANTIATE_TEST_SUITE_P(Replay, OtroUsuario, ::testing::Values(R"({"id": "t-1"})", R"({"nombre_comercio": "Sur"})"),
                         [](const auto& info) {
                             // Named by position, since the JSON text of the parameter has
                             // characters a test name may not have.
                             return info.index == 0 ? std::string("mismo_negocio") : std::string("sin_id_de_negocio");
                         });

}  // namespace

namespace {

// A register operation of a device, with its payload as the register repository queues it.
Json deCaja(const char* device, qint64 monto) {
    // The "id" is new on every call and is not the entity id of the queue row, so these requests
    // are told apart by path and not by idDe(). "device_id" is what ties the operation to a
    // device.
    return Json{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
                {"monto_final_declarado", monto},
                {"device_id", device},
                {"ocurrida_en", "2024-05-10T13:15:30.000Z"}};
}

// The body of the 422 that a closing gets when the device has no open register.
const Json kNoHayCaja = Json{{"message", "No hay una caja abierta en este dispositivo."}};

// The first send of a closing was applied but its answer was lost; the second is refused because no register is
// open any more. That refusal is the closing's own success, not a failure.
TEST_F(SyncReplay, AClosingAppliedByASendWithoutAnswerIsTakenAsSentWhenNoRegisterIsOpen) {
    // The queue id is fixed at 7 because the mark of an unanswered send is stored under it, as
    // "sin_respuesta:7".
    encolarTexto(7, TipoOperacionOffline::cerrarCaja, "k-1", QString::fromStdString(deCaja("dev-1", 42000).dump()));
    filaLocal(TipoOperacionOffline::cerrarCaja, "k-1");

    backend.on("POST", "/caja/cerrar", FakeResponse::drop());
    reproducir();
    EXPECT_EQ(pendientes(), 1);
    // This mark is what lets the next cycle tell a repeated closing from one sent for the first
    // time.
    EXPECT_TRUE(meta(*db, "sin_respuesta:7").has_value());

    backend.on("POST", "/caja/cerrar", FakeResponse::json(422, kNoHayCaja));
    // The second condition: after the refusal the replay asks for the device's current register,
    // and the 404 says there is none.
    backend.on("GET", "/caja/actual", FakeResponse::json(404, Json{{"message", "No hay caja"}}));
    reproducir();
    EXPECT_FALSE(operacion(7).has_value());
    EXPECT_EQ(pendienteSync("local_cajas", "k-1"), false);
    // The mark goes with the operation, so none is left behind in sync_meta.
    EXPECT_FALSE(meta(*db, "sin_respuesta:7").has_value());
    ASSERT_FALSE(backend.requestsTo("GET", "/caja/actual").isEmpty());
    // The device asked about is the one in the closing's payload.
    EXPECT_EQ(backend.requestsTo("GET", "/caja/actual").last().queryValue("device_id"), QStringLiteral("dev-1"));
}

// Any other refusal stays a failure: a closing never sent before, or one refused while a register is open.
TEST_F(SyncReplay, OtherRefusalsOfAClosingStayFailed) {
    // Each case breaks one part of the rule: no earlier unanswered send, a register still open, or
    // a check that gets no answer. In the last one the state of the register is unknown, so the
    // refusal stands.
    const struct {
        const char* nombre;
        bool antesSinRespuesta;
        FakeResponse actual;
    } casos[] = {
        {"never sent without answer", false, FakeResponse::json(404, Json{{"message", "No hay caja"}})},
        {"a register is open", true, FakeResponse::json(200, Json{{"id", "k-2"}, {"estado", "abierta"}})},
        {"the check gets no answer", true, FakeResponse::drop()},
    };
    qint64 id = 20;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ++id;
        encolarTexto(id, TipoOperacionOffline::cerrarCaja, "k-1",
                     QString::fromStdString(deCaja("dev-1", 42000).dump()));
        // A first cycle without an answer, which leaves the mark; without it the refusal below is
        // the answer to the first send.
        if (c.antesSinRespuesta) {
            backend.on("POST", "/caja/cerrar", FakeResponse::drop());
            reproducir();
        }
        // Replaces the dropped connection for the second cycle, so the cases differ only in the
        // mark and in what the check answers.
        backend.on("POST", "/caja/cerrar", FakeResponse::json(422, kNoHayCaja));
        backend.on("GET", "/caja/actual", c.actual);
        reproducir();
        ASSERT_TRUE(operacion(id).has_value());
        EXPECT_EQ(operacion(id)->estado, "fallida");
    }
}

// A repeat of each kind is told as before: by its id for all but the closing, which the backend does not tell by its
// id. After a send without an answer, a refusal while the device has no register open is the closing's success and
// a refusal of any other kind, though its body names the device too, is its own.
TEST_F(SyncReplay, ARefusalAfterASendWithoutAnswerIsASuccessOnlyForAClosing) {
    // The types are held by reference to the constants of TipoOperacionOffline, which outlive the
    // table.
    const struct {
        const QString& tipo;
        bool tomadaPorEnviada;
    } casos[] = {
        {TipoOperacionOffline::crearVenta, false}, {TipoOperacionOffline::crearCliente, false},
        {TipoOperacionOffline::abrirCaja, false},  {TipoOperacionOffline::registrarMovimiento, false},
        {TipoOperacionOffline::cerrarCaja, true},
    };
    qint64 id = 30;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        ++id;
        const QString entidad = QStringLiteral("e-%1").arg(id);
        encolarTexto(id, c.tipo, entidad, QString::fromStdString(deCaja("dev-1", 42000).dump()));
        filaLocal(c.tipo, entidad);
        // The rules of the round before, a refusal and a check, would otherwise still answer here.
        backend.clearRoutes();
        backend.onPrefix("POST", "/", FakeResponse::drop());
        reproducir();
        // The mark is stored for every kind; it is only its use after a refusal that is particular
        // to the closing.
        ASSERT_TRUE(meta(*db, qPrintable(QStringLiteral("sin_respuesta:%1").arg(id))).has_value());

        backend.clearRoutes();
        backend.clearRequests();
        backend.onPrefix("POST", "/", FakeResponse::json(422, kNoHayCaja));
        backend.on("GET", "/caja/actual", FakeResponse::json(404, Json{{"message", "No hay caja"}}));
        reproducir();
        // For the other kinds the register is not even asked for: the refusal is final whatever
        // its state.
        EXPECT_EQ(backend.requestsTo("GET", "/caja/actual").size(), c.tomadaPorEnviada ? 1 : 0);
        const std::optional<OperacionesPendiente> fila = operacion(id);
        if (c.tomadaPorEnviada) {
            EXPECT_FALSE(fila.has_value());
            // The row is gone, so the checks on a failed row below do not apply.
            continue;
        }
        ASSERT_TRUE(fila.has_value());
        EXPECT_EQ(fila->estado, "fallida");
    }
}

// Every kind the queue takes is one the replay sends and whose local row, in the table its description names (the
// one a pull under way leaves alone), it marks synchronised.
TEST_F(SyncReplay, EveryKindTheQueueTakesIsSentAndMarksTheTableItNames) {
    // Goes through the queue's own list of kinds, so one added there is tested without touching
    // this loop. It also needs a branch in filaLocal(), or the last check finds no row and fails.
    for (const OperacionOffline& descripcion : operacionesOffline()) {
        SCOPED_TRACE(descripcion.tipo.toStdString());
        backend.clearRequests();
        const QString entidad = QStringLiteral("r-") + descripcion.tipo;
        esperar(encolarOperacion(*db, descripcion.tipo, entidad, Json{{"id", entidad.toStdString()}}, kOcurrida));
        filaLocal(descripcion.tipo, entidad);
        reproducir();
        // Fatal, because the next line takes the first request.
        ASSERT_EQ(backend.requests().size(), 1);
        EXPECT_EQ(backend.requests().first().path, descripcion.ruta);
        EXPECT_EQ(pendientes(), 0);
        // The table comes from the description and not from the test, so a kind that names one
        // table and marks another is caught.
        EXPECT_EQ(pendienteSync(qPrintable(descripcion.tablaLocal().name()), entidad), false);
    }
}

// Before an online open: only this device's register operations, in queue order; what is left is told.
TEST_F(SyncReplay, TheRegisterOperationsOfOneDeviceAreSentAloneAndInOrder) {
    // Operations 1, 3 and 5 are of dev-1's register; 2 is a sale and 4 the closing of another
    // device, each placed between them so that they have to be skipped and not just left at the
    // end.
    encolarTexto(1, TipoOperacionOffline::abrirCaja, "k-1", QString::fromStdString(deCaja("dev-1", 0).dump()));
    encolar(2, TipoOperacionOffline::crearVenta, "v-1");
    encolarTexto(3, TipoOperacionOffline::registrarMovimiento, "m-1",
                 QString::fromStdString(deCaja("dev-1", 5).dump()));
    encolarTexto(4, TipoOperacionOffline::cerrarCaja, "k-9", QString::fromStdString(deCaja("otro", 7).dump()));
    encolarTexto(5, TipoOperacionOffline::cerrarCaja, "k-1", QString::fromStdString(deCaja("dev-1", 9).dump()));

    SyncService::PendientesDeCaja quedan = esperar(servicio.enviarOperacionesDeCaja("dev-1"));
    // Zero although two rows remain in the queue: only register operations of the device asked for
    // are counted.
    EXPECT_EQ(quedan.pendientes, 0);
    QStringList rutas;
    for (const auto& r : backend.requests()) rutas << r.path;
    EXPECT_EQ(rutas, (QStringList{"/caja/abrir", "/caja/movimiento", "/caja/cerrar"}));
    EXPECT_TRUE(operacion(2).has_value());  // the sale and the other device's closing wait for the cycle
    EXPECT_TRUE(operacion(4).has_value());

    // A new operation of dev-1, the only one of its register now in the queue, so the counts below
    // are about it alone.
    encolarTexto(6, TipoOperacionOffline::registrarMovimiento, "m-2",
                 QString::fromStdString(deCaja("dev-1", 5).dump()));
    backend.on("POST", "/caja/movimiento", FakeResponse::drop());
    quedan = esperar(servicio.enviarOperacionesDeCaja("dev-1"));
    EXPECT_EQ(quedan.pendientes, 1);
    // Tells that the operation is left because no answer came, and not because the backend turned
    // it away.
    EXPECT_TRUE(quedan.sinRespuesta);
    backend.on("POST", "/caja/movimiento", FakeResponse::json(503, Json::object()));
    quedan = esperar(servicio.enviarOperacionesDeCaja("dev-1"));
    EXPECT_EQ(quedan.pendientes, 1);
    // The 503 leaves the operation pending as the drop did, but it is an answer. The flag speaks
    // of this call only, not of the earlier send that got none.
    EXPECT_FALSE(quedan.sinRespuesta);
}

}  // namespace
