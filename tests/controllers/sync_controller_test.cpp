// The sync controller over the real synchroniser, the fake backend, a database file, fake timers, a fake clock and a
// fake connectivity monitor: when cycles run, what state they leave, and the pending count of the offline queue.
#include "controllers/sync_controller.h"

#include "controllers/caja_controller.h"
#include "core/async/lanzar.h"
#include "core/offline/encolar_operacion.h"
#include "core/offline/negocio_local.h"
#include "core/platform/fakes/fake_clock.h"
#include "core/platform/fakes/fake_connectivity_monitor.h"
#include "core/platform/fakes/fake_timers.h"
#include "models/user_model.h"
#include "providers/clientes_providers.h"
#include "providers/notificaciones_providers.h"
#include "providers/sync_providers.h"
#include "providers/ventas_providers.h"
#include "sesion/auth_controller.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <optional>

using namespace std::chrono_literals;
using testing_support::esperar;
using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::procesarEventos;
using testing_support::SecureStoreSandbox;

namespace {

Json pullVacio() { return Json::parse(R"({"changes": null, "server_time": "2024-05-01T12:00:00Z"})"); }

std::optional<UserModel> usuario() {
    return UserModel::fromJson(Json::parse(R"({"id": "u-1", "name": "Ana", "email": "ana@ejemplo.com", "roles": [],
                                               "tenant": {"id": "t-1", "nombre_comercio": "Veterinaria Sur"}})"));
}

class SyncControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        api->setToken(QStringLiteral("tok-1"));
        backend.on("GET", "/sync/pull", FakeResponse::json(200, pullVacio()));
    }

    ProviderContainer& contenedor() {
        if (!m_contenedor) {
            m_contenedor = std::make_unique<ProviderContainer>(
                ProviderContainerOptions{.retries = false, .timers = &timers},
                std::vector<Override>{
                    appDatabaseProvider.overrideWithValue(db), apiClientProvider.overrideWithValue(api),
                    authControllerProvider.overrideWithValue(usuario()),
                    secureStorageServiceProvider.overrideWithValue(sandbox.service()),
                    connectivityServiceProvider.overrideWithValue(conectividad),
                    syncTimersProvider.overrideWithValue(std::shared_ptr<TimerSource>(&timers, [](TimerSource*) {})),
                    syncClockProvider.overrideWithValue(std::shared_ptr<Clock>(&reloj, [](Clock*) {}))});
            (void)m_contenedor->read(authControllerProvider);
        }
        return *m_contenedor;
    }
    // Builds the controller and records every state it sets.
    void construir() {
        m_escucha = contenedor().listen(syncControllerProvider, [this](const SyncState& s) { estados.append(s); });
        estados.append(contenedor().read(syncControllerProvider));
    }
    SyncController& controlador() { return contenedor().read(syncControllerProvider.notifier()); }
    const SyncState& estado() { return contenedor().read(syncControllerProvider); }
    // Lets what falls due within `tiempo` fire, then runs the event loop until no cycle is running.
    void avanzar(std::chrono::milliseconds tiempo) {
        timers.avanzar(tiempo);
        ASSERT_TRUE(esperarHasta([this] { return estado().estado != SyncEstado::sincronizando; }));
    }
    QList<SyncEstado> recorrido() const {
        QList<SyncEstado> r;
        for (const auto& s : estados) r << s.estado;
        return r;
    }
    int ciclos() const { return int(backend.requestsTo("GET", "/sync/pull").size()); }

    QTemporaryDir dir;
    FakeBackend backend;
    SecureStoreSandbox sandbox;
    std::shared_ptr<AppDatabase> db =
        std::make_shared<AppDatabase>(DatabaseConnection::inFolder(dir.filePath("Documentos")));
    std::shared_ptr<ApiClient> api = std::make_shared<ApiClient>(backend.baseUrl());
    std::shared_ptr<FakeConnectivityMonitor> monitor = std::make_shared<FakeConnectivityMonitor>();
    std::shared_ptr<ConnectivityService> conectividad = std::make_shared<ConnectivityService>(monitor);
    FakeClock reloj;
    FakeTimerSource timers{&reloj};
    QList<SyncState> estados;

private:
    std::unique_ptr<ProviderContainer> m_contenedor;
    ProviderSubscription m_escucha;
};

TEST_F(SyncControllerTest, TheFirstCycleRunsRightAfterTheBuildThenEvery120Seconds) {
    construir();
    EXPECT_EQ(recorrido(), QList<SyncEstado>({SyncEstado::desconocido}));
    EXPECT_EQ(ciclos(), 0);

    avanzar(0ms);

    EXPECT_EQ(recorrido(),
              QList<SyncEstado>({SyncEstado::desconocido, SyncEstado::sincronizando, SyncEstado::sincronizado}));
    EXPECT_EQ(estado().ultimaSincronizacion, reloj.nowLocal());
    EXPECT_EQ(estado().error, std::nullopt);
    EXPECT_EQ(ciclos(), 1);

    avanzar(119s);
    EXPECT_EQ(ciclos(), 1);
    avanzar(1s);
    EXPECT_EQ(ciclos(), 2);
}

// The first run, a change to online in the same instant, and triggers of every kind while the cycle runs: one cycle.
TEST_F(SyncControllerTest, TriggersThatArriveWhileOneRunsAreDropped) {
    backend.on("GET", "/sync/pull", [this](const FakeRequest&) {
        monitor->setKinds({QStringLiteral("ethernet")});
        timers.avanzar(SyncController::kIntervalo);
        lanzar(controlador().sincronizar(), QStringLiteral("prueba"));
        return FakeResponse::json(200, pullVacio());
    });
    construir();
    monitor->setKinds({QStringLiteral("wifi")});
    avanzar(0ms);

    EXPECT_EQ(ciclos(), 1);
    EXPECT_EQ(recorrido(),
              QList<SyncEstado>({SyncEstado::desconocido, SyncEstado::sincronizando, SyncEstado::sincronizado}));
}

TEST_F(SyncControllerTest, WithoutAConnectionTheStateSaysSoKeepsTheLastSuccessAndNothingIsSent) {
    construir();
    avanzar(0ms);
    const auto exito = estado().ultimaSincronizacion;
    ASSERT_TRUE(exito.has_value());
    reloj.advance(5min);

    monitor->setKinds({QStringLiteral("none")});  // going offline triggers nothing
    EXPECT_EQ(estado().estado, SyncEstado::sincronizado);
    avanzar(SyncController::kIntervalo);

    EXPECT_EQ(estado(), (SyncState{SyncEstado::sinConexion, exito, std::nullopt}));
    EXPECT_EQ(ciclos(), 1);

    monitor->setKinds({QStringLiteral("wifi")});  // back online: a cycle at once
    avanzar(0ms);
    EXPECT_EQ(ciclos(), 2);
    EXPECT_EQ(estado().estado, SyncEstado::sincronizado);
}

TEST_F(SyncControllerTest, AFailedCycleShowsItsTextWithTheEarlierSuccessAndTheNextSuccessClearsIt) {
    construir();
    avanzar(0ms);
    const auto exito = estado().ultimaSincronizacion;

    backend.on("GET", "/sync/pull", FakeResponse::json(500, Json::parse(R"({"message": "Server Error"})")));
    reloj.advance(1min);
    avanzar(SyncController::kIntervalo);
    EXPECT_EQ(estado().estado, SyncEstado::error);
    EXPECT_EQ(estado().ultimaSincronizacion, exito);
    ASSERT_TRUE(estado().error.has_value());
    EXPECT_FALSE(estado().error->isEmpty());

    backend.on("GET", "/sync/pull", FakeResponse::json(200, pullVacio()));
    avanzar(SyncController::kIntervalo);
    EXPECT_EQ(estado(), (SyncState{SyncEstado::sincronizado, reloj.nowLocal(), std::nullopt}));
}

// A queued sale whose send gets no answer: the rest of the cycle runs, but the dot is not "Sincronizado" and the last
// synchronisation stays where it was until the sale goes.
TEST_F(SyncControllerTest, ACycleWhoseReplayGotNoAnswerEndsInErrorAndKeepsTheLastSynchronisation) {
    construir();
    avanzar(0ms);
    const auto exito = estado().ultimaSincronizacion;
    ASSERT_TRUE(exito.has_value());

    esperar(encolarOperacion(*db, TipoOperacionOffline::crearVenta, "v1", Json{{"id", "v1"}}, reloj.nowLocal()));
    backend.on("POST", "/ventas", FakeResponse::drop());
    reloj.advance(1min);
    avanzar(SyncController::kIntervalo);
    EXPECT_EQ(estado(), (SyncState{SyncEstado::error, exito,
                                   QStringLiteral("El servidor no respondió: queda 1 operación sin enviar.")}));
    EXPECT_EQ(ciclos(), 2);  // the pull still ran

    backend.on("POST", "/ventas", FakeResponse::empty(201));
    reloj.advance(1min);
    avanzar(SyncController::kIntervalo);
    EXPECT_EQ(estado(), (SyncState{SyncEstado::sincronizado, reloj.nowLocal(), std::nullopt}));
}

TEST_F(SyncControllerTest, ARefusalForAnotherBusinessEndsInErrorWithItsMessage) {
    esperar(db->syncMeta().insert(SyncMetaCompanion::insert(kClaveNegocioLocal, "t-0")));
    esperar(encolarOperacion(*db, TipoOperacionOffline::crearVenta, "v0", Json{{"id", "v0"}}, reloj.nowLocal()));
    construir();
    avanzar(0ms);
    EXPECT_EQ(estado(), (SyncState{SyncEstado::error, std::nullopt, kMensajeOtroNegocioPendiente}));
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(SyncControllerTest, APlatformWithoutConnectivityBackendCountsAsConnected) {
    monitor->failure = PlatformException(QStringLiteral("MissingPluginException"), QStringLiteral("sin plug-in"));
    construir();
    avanzar(0ms);
    EXPECT_EQ(estado().estado, SyncEstado::sincronizado);
    EXPECT_EQ(ciclos(), 1);
}

// A failure of the query itself leaves the state as it was, and the next trigger runs again.
TEST_F(SyncControllerTest, AFailedConnectivityQueryChangesNothingAndTheNextTriggerRuns) {
    monitor->failure = PlatformException(QStringLiteral("error"), QStringLiteral("servicio de red caído"));
    construir();
    avanzar(0ms);
    EXPECT_EQ(recorrido(), QList<SyncEstado>({SyncEstado::desconocido}));
    EXPECT_EQ(ciclos(), 0);

    monitor->failure.reset();
    avanzar(SyncController::kIntervalo);
    EXPECT_EQ(estado().estado, SyncEstado::sincronizado);
    EXPECT_EQ(ciclos(), 1);
}

// A sale the backend answers with 500 at every cycle waits at the head of the queue, in sight: the rest of the cycle
// still runs, the state says which operation and what answer, and a later acceptance clears both.
TEST_F(SyncControllerTest, AnOperationHeldBackByAnAnswerShowsAnErrorWhileTheRestOfTheCycleRuns) {
    QList<qint64> cuentas;
    auto escucha = contenedor().listen(operacionesPendientesCountProvider, [&](const AsyncValue<qint64>& v) {
        if (v.hasValue() && !v.isLoading()) cuentas.append(v.value());
    });
    esperar(encolarOperacion(*db, TipoOperacionOffline::crearVenta, "v1", Json{{"id", "v1"}}, reloj.nowLocal()));
    esperar(encolarOperacion(*db, TipoOperacionOffline::cerrarCaja, "k1", Json{{"id", "k1"}}, reloj.nowLocal()));
    esperar(db->customStatement(
        QStringLiteral("INSERT INTO sync_queue_items (tabla, entidad_id, payload) VALUES (?, ?, ?)"),
        {QStringLiteral("articulos"), QStringLiteral("a1"), QStringLiteral(R"({"id": "a1"})")},
        {QStringLiteral("sync_queue_items")}));
    backend.on("POST", "/sync/push", FakeResponse::empty(200));
    backend.on("POST", "/ventas", FakeResponse::text(500, "Server Error"));
    backend.on("POST", "/caja/cerrar", FakeResponse::empty(201));
    const QString texto = QStringLiteral("No se pudo enviar una venta: el servidor respondió 500");

    construir();
    avanzar(0ms);
    EXPECT_EQ(estado(), (SyncState{SyncEstado::error, std::nullopt, texto}));
    EXPECT_EQ(backend.requestsTo("POST", "/sync/push").size(), 1);
    EXPECT_EQ(ciclos(), 1);
    ASSERT_TRUE(esperarHasta([&] { return !cuentas.isEmpty() && cuentas.last() == 2; }));

    avanzar(SyncController::kIntervalo);  // the next cycle meets the same answer: nothing moves past the sale
    EXPECT_EQ(estado().error, texto);
    EXPECT_EQ(ciclos(), 2);
    EXPECT_EQ(backend.requestsTo("POST", "/ventas").size(), 2);
    EXPECT_TRUE(backend.requestsTo("POST", "/caja/cerrar").isEmpty());
    const auto cola = esperar(db->operacionesPendientes().select({.orderBy = {OperacionesPendientes::id.asc()}}));
    ASSERT_EQ(cola.size(), 2);
    EXPECT_EQ(cola[0].entidadLocalId, "v1");
    EXPECT_EQ(cola[0].estado, "pendiente");
    EXPECT_EQ(cola[0].intentos, 0);

    backend.on("POST", "/ventas", FakeResponse::empty(201));
    avanzar(SyncController::kIntervalo);
    EXPECT_EQ(estado(), (SyncState{SyncEstado::sincronizado, reloj.nowLocal(), std::nullopt}));
    EXPECT_EQ(backend.requestsTo("POST", "/caja/cerrar").size(), 1);
    ASSERT_TRUE(esperarHasta([&] { return cuentas.last() == 0; }));
}

// What shows the records of the operations a replay delivered reloads then, as after the same writes made online: for
// a sale its customer's account, sales and totals, the day's totals, the register and the notices; for a customer the
// customers list; for an operation of the register the register. Nothing is read for a write that did not go.
TEST_F(SyncControllerTest, WhatShowsTheRecordsOfTheDeliveredOperationsReloads) {
    const QStringList lecturas = {"/clientes/c-1/cuenta-corriente",
                                  "/clientes/c-1/estadisticas",
                                  "/clientes/c-1/ventas",
                                  "/ventas/estadisticas",
                                  "/caja/actual",
                                  "/notificaciones",
                                  "/clientes"};
    for (const QString& ruta : lecturas) backend.on("GET", ruta, FakeResponse::json(404, Json::object()));
    std::vector<ProviderSubscription> pantallas;
    pantallas.push_back(contenedor().listen(clienteCuentaCorrienteProvider("c-1"), [](const auto&) {}));
    pantallas.push_back(contenedor().listen(clienteEstadisticasProvider("c-1"), [](const auto&) {}));
    pantallas.push_back(contenedor().listen(clienteVentasProvider("c-1"), [](const auto&) {}));
    pantallas.push_back(contenedor().listen(ventasEstadisticasProvider, [](const auto&) {}));
    pantallas.push_back(contenedor().listen(cajaControllerProvider, [](const auto&) {}));
    pantallas.push_back(contenedor().listen(notificacionesProvider, [](const auto&) {}));
    pantallas.push_back(contenedor().listen(clientesListProvider, [](const auto&) {}));
    const auto leidas = [&] {
        QList<qsizetype> n;
        for (const QString& ruta : lecturas) n << backend.requestsTo("GET", ruta).size();
        return n;
    };
    const QList<qsizetype> unaVez(lecturas.size(), 1);
    ASSERT_TRUE(esperarHasta([&] { return leidas() == unaVez; })) << leidas().size();

    struct Caso {
        const char* tipo;
        const char* ruta;
        Json payload;
        QList<qsizetype> otraVez;  // reads added, in the order of `lecturas`
    };
    const std::vector<Caso> casos = {
        {"crear_venta", "/ventas", Json{{"id", "v1"}, {"cliente_id", "c-1"}}, {1, 1, 1, 1, 1, 1, 0}},
        {"crear_venta", "/ventas", Json{{"id", "v2"}}, {0, 0, 0, 1, 1, 1, 0}},
        {"crear_cliente", "/clientes", Json{{"id", "c-9"}}, {0, 0, 0, 0, 0, 0, 1}},
        {"registrar_movimiento", "/caja/movimiento", Json{{"id", "m1"}}, {0, 0, 0, 0, 1, 0, 0}},
    };
    construir();
    avanzar(0ms);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.payload.dump());
        const QList<qsizetype> antes = leidas();
        // First without an answer: nothing is read again.
        backend.on("POST", c.ruta, FakeResponse::drop());
        esperar(encolarOperacion(*db, QString::fromLatin1(c.tipo), "e", c.payload, reloj.nowLocal()));
        avanzar(SyncController::kIntervalo);
        procesarEventos(20);
        EXPECT_EQ(leidas(), antes);

        backend.on("POST", c.ruta, FakeResponse::empty(201));
        avanzar(SyncController::kIntervalo);
        QList<qsizetype> despues = antes;
        for (qsizetype i = 0; i < despues.size(); ++i) despues[i] += c.otraVez[i];
        EXPECT_TRUE(esperarHasta([&] { return leidas() == despues; }));
        procesarEventos(20);
        EXPECT_EQ(leidas(), despues);
    }
}

// A database file replaced by garbage is set aside at its opening; the new one is filled by a full pull, and the state
// says so once, in words.
class DamagedDatabaseTest : public SyncControllerTest {
protected:
    void SetUp() override {
        SyncControllerTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(carpeta()));
        QFile f(QDir(carpeta()).filePath(AppDatabase::kFileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    QString carpeta() const { return dir.filePath("Documentos"); }
    // What the state says of it: nothing of the garbage could be read, not even how many operations it held.
    QString aviso() const {
        const QStringList aparte = QDir(carpeta()).entryList({QStringLiteral("quelvora.sqlite.danado-*")}, QDir::Files);
        const QString ruta =
            aparte.isEmpty() ? QString() : QDir::toNativeSeparators(QDir(carpeta()).filePath(aparte.first()));
        return kMensajeBaseLocalApartada +
               QStringLiteral(
                   " No se pudieron recuperar las operaciones pendientes de la base dañada (guardada en %1).")
                   .arg(ruta);
    }
    // The garbage, kept aside with its bytes.
    bool guardadaAparte() const {
        const QStringList aparte = QDir(carpeta()).entryList({QStringLiteral("quelvora.sqlite.danado-*")}, QDir::Files);
        if (aparte.size() != 1) return false;
        QFile f(QDir(carpeta()).filePath(aparte.first()));
        return f.open(QIODevice::ReadOnly) && f.readAll() == QByteArray(4096, 'x');
    }
};

TEST_F(DamagedDatabaseTest, IsToldOnceAfterTheFullPullThatFillsTheNewOne) {
    construir();
    avanzar(0ms);
    EXPECT_EQ(estado(), (SyncState{SyncEstado::error, reloj.nowLocal(), aviso()}));
    const auto pulls = backend.requestsTo("GET", "/sync/pull");
    ASSERT_EQ(pulls.size(), 1);
    EXPECT_FALSE(pulls.first().queryValue(QStringLiteral("since")));
    EXPECT_TRUE(guardadaAparte());

    reloj.advance(1min);
    avanzar(SyncController::kIntervalo);
    EXPECT_EQ(estado(), (SyncState{SyncEstado::sincronizado, reloj.nowLocal(), std::nullopt}));
    ASSERT_EQ(ciclos(), 2);
    EXPECT_TRUE(backend.requestsTo("GET", "/sync/pull").last().queryValue(QStringLiteral("since")));
}

// The indicator's pending count opens the database before any cycle; without a connection the notice still comes.
TEST_F(DamagedDatabaseTest, WithoutAConnectionTheNoticeComesWithIt) {
    monitor->setKinds({QStringLiteral("none")});
    std::optional<qint64> cuenta;
    auto escucha = contenedor().listen(operacionesPendientesCountProvider, [&](const AsyncValue<qint64>& v) {
        if (v.hasValue() && !v.isLoading()) cuenta = v.value();
    });
    ASSERT_TRUE(esperarHasta([&] { return cuenta == 0; }));
    QList<SqlDatabase::SetAsideFile> avisos;
    auto ventana = contenedor().listen(baseApartadaProvider, [&](const std::optional<SqlDatabase::SetAsideFile>& v) {
        if (v) avisos.append(*v);
    });
    construir();
    avanzar(0ms);
    EXPECT_EQ(estado(), (SyncState{SyncEstado::error, std::nullopt, aviso() + " Sin conexión."}));
    EXPECT_TRUE(guardadaAparte());
    // Set aside before the controller was built: the window hears of it as well.
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(kMensajeBaseLocalApartada + QLatin1Char(' ') + avisos.first().notice, aviso());

    avanzar(SyncController::kIntervalo);
    EXPECT_EQ(estado(), (SyncState{SyncEstado::sinConexion, std::nullopt, std::nullopt}));
    EXPECT_EQ(ciclos(), 0);
}

// Queueing raises the count at once; the replay lowers it on acceptance and on rejection alike.
TEST_F(SyncControllerTest, ThePendingCountFollowsTheQueueThroughTheWatch) {
    QList<qint64> cuentas;
    auto escucha = contenedor().listen(operacionesPendientesCountProvider, [&](const AsyncValue<qint64>& v) {
        if (v.hasValue() && !v.isLoading()) cuentas.append(v.value());
    });
    ASSERT_TRUE(esperarHasta([&] { return cuentas == QList<qint64>({0}); }));

    esperar(encolarOperacion(*db, TipoOperacionOffline::crearVenta, "v1", Json{{"id", "v1"}}, reloj.nowLocal()));
    ASSERT_TRUE(esperarHasta([&] { return cuentas.last() == 1; }));
    esperar(encolarOperacion(*db, TipoOperacionOffline::crearCliente, "c2", Json{{"id", "c2"}}, reloj.nowLocal()));
    ASSERT_TRUE(esperarHasta([&] { return cuentas.last() == 2; }));
    EXPECT_EQ(cuentas, QList<qint64>({0, 1, 2}));

    backend.on("POST", "/ventas", FakeResponse::empty(201));
    backend.on("POST", "/clientes", [&](const FakeRequest&) {
        EXPECT_TRUE(esperarHasta([&] { return cuentas.last() == 1; }));  // the acceptance is counted first
        return FakeResponse::json(422, Json::parse(R"({"message": "El nombre ya existe."})"));
    });
    construir();
    avanzar(0ms);

    ASSERT_TRUE(esperarHasta([&] { return cuentas.last() == 0; }));
    EXPECT_EQ(cuentas, QList<qint64>({0, 1, 2, 1, 0}));
}

// A file whose first page is sound opens well; the cycle's pull meets a broken page of the articles. The file is set
// aside, its queue taken into a new one, and the cycle runs again at once on it: the recovered operations are sent,
// everything is pulled again, and the state says what was recovered.
class DamagedLaterDatabaseTest : public SyncControllerTest {
protected:
    void SetUp() override {
        SyncControllerTest::SetUp();
        const QString carpeta = dir.filePath("Documentos");
        const QString archivo = QDir(carpeta).filePath(AppDatabase::kFileName);
        {
            AppDatabase previa(DatabaseConnection::inFolder(carpeta));
            for (const char* id : {"a-1", "a-2"})
                esperar(previa.localArticulos().insert(LocalArticulosCompanion::insert(id, "Collar", 100, 200)));
            for (const char* id : {"v1", "v2"})
                esperar(encolarOperacion(previa, TipoOperacionOffline::crearVenta, id, Json{{"id", id}},
                                         QDateTime::fromSecsSinceEpoch(1715346930)));
            esperar(previa.syncMeta().insert(SyncMetaCompanion::insert(kClaveNegocioLocal, "t-1")));
            esperar(previa.syncMeta().insert(SyncMetaCompanion::insert("last_pull_at", "2024-05-01T10:00:00Z")));
            raiz = fromSqlValue<qint64>(
                esperar(previa.customSelect("SELECT rootpage FROM sqlite_master WHERE name = 'local_articulos'"))
                    .first()
                    .value(0));
        }
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek((raiz - 1) * 4096));
        f.write(QByteArray(4096, '\xff'));
    }
    qint64 raiz = 0;
};

TEST_F(DamagedLaterDatabaseTest, TheCycleRunsAgainOnTheNewFileWithTheRecoveredQueue) {
    // The pull brings an article: its list is written over the local ones, which are read first.
    backend.on("GET", "/sync/pull", FakeResponse::json(200, Json::parse(R"({"server_time": "2024-05-01T12:00:00Z",
        "changes": {"articulos": [{"id": "a-9", "descripcion": "Correa", "precio_costo": 100, "precio_venta": 200}]}})")));
    // The first sale's first send gets no answer: the queue stays whole in the damaged file.
    int ventas = 0;
    backend.on("POST", "/ventas", [&](const FakeRequest&) {
        return ++ventas == 1 ? FakeResponse::drop() : FakeResponse::json(201, Json::object());
    });
    construir();
    avanzar(0ms);

    EXPECT_EQ(estado(), (SyncState{SyncEstado::error, reloj.nowLocal(),
                                   kMensajeBaseLocalApartada + " Se recuperaron 2 operaciones de la base dañada."}));
    QStringList enviadas;
    for (const auto& r : backend.requestsTo("POST", "/ventas"))
        enviadas << QString::fromStdString(r.json()["id"].get<std::string>());
    EXPECT_EQ(enviadas, QStringList({"v1", "v1", "v2"}));
    const auto pulls = backend.requestsTo("GET", "/sync/pull");
    ASSERT_EQ(pulls.size(), 2);
    EXPECT_EQ(pulls[0].queryValue(QStringLiteral("since")), QStringLiteral("2024-05-01T10:00:00Z"));
    EXPECT_FALSE(pulls[1].queryValue(QStringLiteral("since")));  // the new file is pulled whole
    EXPECT_EQ(esperar(db->operacionesPendientes().count()), 0);
    QStringList articulos;
    for (const auto& a : esperar(db->localArticulos().select())) articulos << a.id;
    EXPECT_EQ(articulos, QStringList{"a-9"});

    avanzar(SyncController::kIntervalo);
    EXPECT_EQ(estado(), (SyncState{SyncEstado::sincronizado, reloj.nowLocal(), std::nullopt}));
}

// A search at the counter, outside any cycle, finds the file damaged: the window hears of it at once, and a cycle
// fills the new file at once, its state telling it; no timer has to come first.
TEST_F(DamagedLaterDatabaseTest, AReadOutsideACycleThatSetsTheFileAsideIsToldAtOnceAndStartsACycle) {
    backend.on("POST", "/ventas", FakeResponse::json(201, Json::object()));
    QList<SqlDatabase::SetAsideFile> avisos;
    auto escucha = contenedor().listen(baseApartadaProvider, [&](const std::optional<SqlDatabase::SetAsideFile>& v) {
        if (v) avisos.append(*v);
    });
    construir();
    avanzar(0ms);
    // The cycle did not read the broken page.
    ASSERT_EQ(estado().estado, SyncEstado::sincronizado);
    ASSERT_EQ(ciclos(), 1);
    EXPECT_TRUE(avisos.isEmpty());

    reloj.advance(1min);
    EXPECT_THROW(esperar(db->localArticulos().select()), SqliteException);
    ASSERT_TRUE(esperarHasta([&] { return ciclos() == 2 && estado().estado != SyncEstado::sincronizando; }));
    const QStringList aparte =
        QDir(dir.filePath("Documentos")).entryList({QStringLiteral("quelvora.sqlite.danado-*")}, QDir::Files);
    ASSERT_EQ(aparte.size(), 1);
    // Its queue had been sent: nothing to recover.
    EXPECT_EQ(
        avisos,
        (QList<SqlDatabase::SetAsideFile>{{QDir(dir.filePath("Documentos")).filePath(aparte.first()), QString()}}));
    EXPECT_EQ(estado(), (SyncState{SyncEstado::error, reloj.nowLocal(), kMensajeBaseLocalApartada}));
    EXPECT_FALSE(backend.requestsTo("GET", "/sync/pull").last().queryValue(QStringLiteral("since")));
}

}  // namespace
