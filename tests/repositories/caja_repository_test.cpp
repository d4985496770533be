// The cash register's repository against the fake backend, a sandboxed secure store, a local database in a
// temporary folder and a fixed clock: what is sent, when the local copy answers, and what the offline
// twins write locally and queue.
#include "repositories/caja_repository.h"

#include "core/network/api_error.h"
#include "core/offline/database_exceptions.h"
#include "core/offline/encolar_operacion.h"
#include "core/offline/negocio_local.h"
#include "core/offline/recuperar_cola.h"
#include "core/platform/fakes/fake_clock.h"

#include "support/async_test.h"
#include "support/id_enviado.h"
#include "support/registro_capturado.h"
#include "support/fake_backend.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <QtGlobal>

#include <memory>
#include <optional>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeResponse;
using testing_support::idEnviado;
using testing_support::SecureStoreSandbox;
using testing_support::sinId;

namespace {

// SetUp stores this id in the secure store, so it is the value expected as device_id in requests,
// in queued payloads and in the device column of local rows.
const QString kDevice = QStringLiteral("dev-1");
// Noon UTC, where the fixed clock starts. Rows written offline carry it, and queued payloads show
// it as "2025-01-15T12:00:00Z" until a test advances the clock.
const QDateTime kAhora(QDate(2025, 1, 15), QTime(12, 0), Qt::UTC);

// A body with the fields needed to read a register. Its id "c-9" is never used for a local row
// here, so a result with that id came from the backend and not from the local copy.
const char* const kCajaAbierta = R"({"id": "c-9", "monto_inicial": 100000, "estado": "abierta",
                                     "usuario": {"name": "Ana"}, "nombre_dispositivo": "Caja 1",
                                     "resumen": {"monto_inicial": 100000, "ventas": 0, "ingresos": 0, "retiros": 0,
                                                 "total_efectivo": 100000, "total_tarjeta": 0}})";

// Member order matters: the database is built from dir's path, and the repository from the
// backend's address, the sandbox, the database and the clock. C++ builds members in declaration
// order and destroys them in reverse, so the repository comes after all of them.
class CajaRepositoryTest : public ::testing::Test {
protected:
    // The assertion stops a test whose temporary folder could not be made. The device id has to be
    // stored before the first call on the repository, since the tests expect it in what is sent.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        esperar(sandbox.store->write(SecureStorageService::kDeviceId, kDevice));
    }

    // The name is stored exactly as given, blanks included, so that trimming is left to the
    // repository and can be checked.
    void nombreDelDispositivo(const QString& nombre) {
        esperar(sandbox.store->write(SecureStorageService::kDeviceNombre, nombre));
    }
    // Every request under "/caja" ends without an answer.
    void sinRespuesta() { backend.onPrefix("", "/caja", FakeResponse::drop()); }

    // These three readers select the whole table without a filter, so a row written by mistake for
    // another device or state shows up in the assertions too.
    QList<LocalCaja> cajas() { return esperar(db->localCajas().select()); }
    QList<LocalCajaMovimiento> movimientos() { return esperar(db->localCajaMovimientos().select()); }
    QList<OperacionesPendiente> cola() { return esperar(db->operacionesPendientes().select()); }
    // Writes straight to the table and queues nothing, so a test that starts this way can still
    // expect an empty queue. The pending mark is left at its default, which reads back as false.
    void insertarCaja(const QString& id, const QString& estado, const QString& device, qint64 monto = 1000) {
        auto fila = LocalCajasCompanion::insert(id, monto, estado, device, kAhora);
        esperar(db->localCajas().insert(fila));
    }

    FakeBackend backend;
    SecureStoreSandbox sandbox;
    QTemporaryDir dir;
    // Opened in this test's own folder, so no rows carry over from one test to the next.
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(DatabaseConnection::inFolder(dir.path()));
    FakeClock clock{kAhora};
    // The repository gets a function that reads this member, not its value, so a test can change
    // the business between two calls.
    std::optional<QString> negocio = QStringLiteral("t-1");
    // Built without the optional last argument, the function that sends earlier register
    // operations before an online opening. The tests about that step build their own repository.
    CajaRepository repo{CajaApiService(std::make_shared<ApiClient>(backend.baseUrl())), sandbox.service(), db,
                        [this] { return negocio; }, clock};
    // The person's actions, as the register's controller keeps them.
    IdDeAccion accion;
};

// ---- The register open now ----------------------------------------------------------------------

TEST_F(CajaRepositoryTest, ActualAsksForThisDeviceAndReadsTheRegister) {
    // The route names the path alone; the device travels in the query string, which is checked at
    // the end from the request the backend received.
    backend.on("GET", "/caja/actual", FakeResponse::json(200, Json::parse(kCajaAbierta)));
    const std::optional<CajaModel> caja = esperar(repo.actual());
    ASSERT_TRUE(caja);
    EXPECT_EQ(caja->id, "c-9");
    EXPECT_EQ(caja->usuarioNombre, QStringLiteral("Ana"));
    EXPECT_FALSE(caja->pendienteSync);
    EXPECT_EQ(backend.lastRequest().queryValue("device_id"), kDevice);
}

TEST_F(CajaRepositoryTest, A404MeansNoRegisterIsOpenAndTheLocalCopyIsNotAsked) {
    // An open register of this very device is put in the local copy, so falling back to it would
    // return "local-1" instead of nothing.
    insertarCaja("local-1", "abierta", kDevice);
    backend.on("GET", "/caja/actual", FakeResponse::json(404, Json{{"message", "No hay caja abierta"}}));
    testing_support::RegistroCapturado consola;
    EXPECT_EQ(esperar(repo.actual()), std::nullopt);
    // A 404 is an ordinary answer here, so unlike the 500 of the next test it must leave no line
    // on the console.
    EXPECT_TRUE(consola.lineas().isEmpty());
}

// An error status is an answer, so the local copy does not stand in for it: the caller gets the
// ApiError with its status, and the console gets one line with the type, status and body.
TEST_F(CajaRepositoryTest, AnErrorStatusIsWrittenToTheConsoleAndThrown) {
    backend.on("GET", "/caja/actual", FakeResponse::json(500, Json{{"message", "boom"}}));
    testing_support::RegistroCapturado consola;
    try {
        esperar(repo.actual());
        // Reached when no exception comes. FAIL also returns from the test, so the console checks
        // below run after a caught error.
        FAIL() << "se esperaba un error";
    } catch (const ApiError& e) {
        EXPECT_EQ(e.status(), 500);
    }
    ASSERT_EQ(consola.lineas().size(), 1);
    const QString linea = consola.lineas().first();
    EXPECT_TRUE(linea.startsWith("CajaRepository.actual() falló")) << linea.toStdString();
    EXPECT_TRUE(linea.contains("ApiError"));
    EXPECT_TRUE(linea.contains("status=500"));
    EXPECT_TRUE(linea.contains(R"(body={"message":"boom"})")) << linea.toStdString();
    EXPECT_TRUE(linea.contains("error="));
}

// The body lacks "estado", so the status is fine but the reading fails. Three lines are expected
// in this order: the failure naming the missing field, the raw body, and a line with the
// exception's type.
TEST_F(CajaRepositoryTest, AMalformedRegisterIsWrittenToTheConsoleWithItsRawBodyAndThrown) {
    backend.on("GET", "/caja/actual", FakeResponse::json(200, Json{{"id", "c-9"}, {"monto_inicial", 1}}));
    testing_support::RegistroCapturado consola;
    EXPECT_THROW(esperar(repo.actual()), FormatoInvalido);
    ASSERT_EQ(consola.lineas().size(), 3);
    EXPECT_TRUE(consola.lineas()[0].startsWith("CajaRepository.actual() falló parseando la respuesta: "));
    EXPECT_TRUE(consola.lineas()[0].contains("estado")) << consola.lineas()[0].toStdString();
    EXPECT_EQ(consola.lineas()[1], R"(Body crudo recibido: {"id":"c-9","monto_inicial":1})");
    EXPECT_TRUE(consola.lineas()[2].contains("FormatoInvalido"));
}

// Both ways of failing, by status and by content, have to shorten what they print: the body sent
// is over a million characters, and each console line must stay under 16384.
TEST_F(CajaRepositoryTest, AHugeFailingAnswerIsWrittenToTheConsoleCutWithItsLength) {
    // 1 << 20 is 1048576 characters, 64 times the limit a line is held to below.
    const std::string mega(1 << 20, 'x');
    struct Caso {
        const char* nombre;
        FakeResponse respuesta;
        // The full length before cutting, which the console must still report. For the first case
        // it is the text plus the 14 characters of {"message":""}, so 1048590.
        qsizetype largo;  // of the body sent
    };
    const Json conMensaje{{"message", mega}};
    const Json malFormada{{"id", "c-9"}, {"relleno", mega}};
    const Caso casos[] = {
        {"an error status with a huge message", FakeResponse::json(500, conMensaje),
         static_cast<qsizetype>(conMensaje.dump().size())},
        {"an error status with a huge text", FakeResponse::text(502, QByteArray::fromStdString(mega)),
         static_cast<qsizetype>(mega.size())},
        {"a huge malformed register", FakeResponse::json(200, malFormada),
         static_cast<qsizetype>(malFormada.dump().size())},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        backend.on("GET", "/caja/actual", c.respuesta);
        // Made anew for each case, so the lines of one case cannot satisfy the checks of the next.
        testing_support::RegistroCapturado consola;
        EXPECT_ANY_THROW(esperar(repo.actual()));
        ASSERT_FALSE(consola.lineas().isEmpty());
        for (const QString& linea : consola.lineas()) EXPECT_LT(linea.size(), 16 * 1024);
        // The cut is marked with an ellipsis and the length of the whole body, not of the part
        // printed. On failure just the first 300 characters are shown, to keep the test's own
        // output short.
        EXPECT_TRUE(consola.contiene(QStringLiteral("… (%1 bytes)").arg(c.largo)))
            << consola.lineas().join('\n').left(300).toStdString();
    }
}

TEST_F(CajaRepositoryTest, WithoutAnAnswerTheOpenLocalRegisterOfThisDeviceAnswers) {
    sinRespuesta();
    // Neither another device's open register nor this device's closed one counts.
    insertarCaja("otra", "abierta", "dev-2");
    // Each of the two rows fails one condition, device or state, so a lookup that left out either
    // of them would find a register here.
    insertarCaja("vieja", "cerrada", kDevice);
    EXPECT_EQ(esperar(repo.actual()), std::nullopt);

    // The final amounts, the difference and the closing time are filled in although the row is
    // open. Each amount has its own value (2500, 7, 8, -1), so two columns swapped in the mapping
    // would break the comparison below.
    LocalCajasCompanion fila = LocalCajasCompanion::insert("local-1", 2500, "abierta", kDevice, kAhora);
    fila.montoFinalDeclarado = 7;
    fila.montoFinalCalculado = 8;
    fila.diferencia = -1;
    fila.nombreDispositivo = QStringLiteral("Caja 1");
    fila.cerradaEn = kAhora.addSecs(60);
    esperar(db->localCajas().insert(fila));
    CajaModel esperada;
    esperada.id = "local-1";
    esperada.montoInicial = 2500;
    esperada.montoFinalDeclarado = 7;
    esperada.montoFinalCalculado = 8;
    esperada.diferencia = -1;
    esperada.estado = "abierta";
    esperada.cerradaAt = kAhora.addSecs(60);
    esperada.nombreDispositivo = QStringLiteral("Caja 1");
    esperada.pendienteSync = false;  // as stored
    // The whole model is compared, so a field the local row has no column for, such as the user's
    // name, must stay unset.
    EXPECT_EQ(esperar(repo.actual()), esperada);
}

// Joins the two offline halves: the row that opening writes must be one that the later read finds,
// by device and state, and the pending mark must survive the trip through the database.
TEST_F(CajaRepositoryTest, OpeningAndReadingWithoutAnAnswerGivesTheRowJustWrittenAsPending) {
    sinRespuesta();
    const CajaModel abierta = esperar(repo.abrir(accion, 5000));
    const std::optional<CajaModel> leida = esperar(repo.actual());
    ASSERT_TRUE(leida);
    EXPECT_EQ(leida->id, abierta.id);
    EXPECT_EQ(leida->montoInicial, 5000);
    EXPECT_TRUE(leida->estaAbierta());
    EXPECT_TRUE(leida->pendienteSync);
}

// Offline work relies on at most one open register per device. With two there is no way to tell
// which one is meant, so each operation fails instead of picking one.
TEST_F(CajaRepositoryTest, TwoOpenLocalRegistersOfThisDeviceFailTheOfflineReadMovementAndClose) {
    insertarCaja("a", "abierta", kDevice);
    insertarCaja("b", "abierta", kDevice);
    sinRespuesta();
    EXPECT_THROW(esperar(repo.actual()), DatabaseException);
    EXPECT_THROW(esperar(repo.registrarMovimiento(accion, 100, "", CajaMovimientoModel::kTipoIngreso)),
                 DatabaseException);
    EXPECT_THROW(esperar(repo.cerrar(accion, 100)), DatabaseException);
    // The failure must leave nothing half done: no movement without its register and no queued
    // operation that would later be sent.
    EXPECT_TRUE(movimientos().isEmpty());
    EXPECT_TRUE(cola().isEmpty());
    for (const LocalCaja& c : cajas()) EXPECT_EQ(c.estado, "abierta");
}

// ---- Opening ------------------------------------------------------------------------------------

TEST_F(CajaRepositoryTest, OpensOnlineWithTheTrimmedDeviceNameOrNullForABlankOne) {
    backend.on("POST", "/caja/abrir", FakeResponse::json(201, Json::parse(kCajaAbierta)));
    // The blanks around the name are there to be trimmed: the backend must receive "Caja 1".
    nombreDelDispositivo("  Caja 1 ");
    EXPECT_EQ(esperar(repo.abrir(accion, 100000)).id, "c-9");
    // The id is drawn anew for each action, so sinId takes it out before the exact text is
    // compared, and a separate check makes sure one was sent.
    EXPECT_EQ(sinId(backend.lastRequest().json()),
              R"({"monto_inicial":100000,"device_id":"dev-1","nombre_dispositivo":"Caja 1"})");
    EXPECT_FALSE(idEnviado(backend.lastRequest().json()).isEmpty());

    // Online, a name made of blanks is sent as an explicit null. The offline payload leaves the
    // key out instead, as a later test checks.
    nombreDelDispositivo("   ");
    esperar(repo.abrir(accion, 100000));
    EXPECT_EQ(sinId(backend.lastRequest().json()),
              R"({"monto_inicial":100000,"device_id":"dev-1","nombre_dispositivo":null})");
    // An opening the backend confirmed leaves no local row and nothing queued; the local copy is
    // written when no answer comes.
    EXPECT_TRUE(cola().isEmpty());
    EXPECT_TRUE(cajas().isEmpty());
}

TEST_F(CajaRepositoryTest, OpeningWithoutAnAnswerWritesTheRowQueuesThePayloadAndReturnsItPending) {
    sinRespuesta();
    nombreDelDispositivo(" Caja 1 ");
    const CajaModel abierta = esperar(repo.abrir(accion, 5000));

    // There is no backend id yet, so the register gets a random version 4 UUID. The row, the
    // queued operation and the payload below must all carry this same one.
    const QUuid uuid = QUuid::fromString(abierta.id);
    EXPECT_FALSE(uuid.isNull());
    EXPECT_EQ(uuid.version(), QUuid::Random);
    CajaModel esperada;
    esperada.id = abierta.id;
    esperada.montoInicial = 5000;
    esperada.estado = "abierta";
    esperada.nombreDispositivo = QStringLiteral("Caja 1");
    esperada.pendienteSync = true;
    EXPECT_EQ(abierta, esperada);

    // The values follow the order of the table's columns: the three empty ones after the initial
    // amount are the final amounts and the difference, the one after the opening time is the
    // closing time, and the last is the pending mark.
    const LocalCaja fila{abierta.id,   5000,         std::nullopt, std::nullopt,
                         std::nullopt, "abierta",    kDevice,      QStringLiteral("Caja 1"),
                         kAhora,       std::nullopt, true};
    EXPECT_EQ(cajas(), QList<LocalCaja>{fila});

    const auto operaciones = cola();
    ASSERT_EQ(operaciones.size(), 1);
    EXPECT_EQ(operaciones[0].tipoOperacion, TipoOperacionOffline::abrirCaja);
    EXPECT_EQ(operaciones[0].entidadLocalId, abierta.id);
    EXPECT_EQ(operaciones[0].ocurridaEn, kAhora);
    // Compared as text, so key order and date format are fixed as well: the payload starts with
    // the id and ends with the time it happened, in UTC.
    EXPECT_EQ(operaciones[0].payload,
              QStringLiteral(R"({"id":"%1","monto_inicial":5000,"device_id":"dev-1",)"
                             R"("nombre_dispositivo":"Caja 1","ocurrida_en":"2025-01-15T12:00:00Z"})")
                  .arg(abierta.id));
}

// The blank name must vanish from all three places an offline opening reaches: the returned model,
// the stored row and the payload.
TEST_F(CajaRepositoryTest, ABlankDeviceNameIsLeftOutOfTheOfflinePayloadAndStoredAsNull) {
    sinRespuesta();
    nombreDelDispositivo(" \t ");
    const CajaModel abierta = esperar(repo.abrir(accion, 5000));
    EXPECT_EQ(abierta.nombreDispositivo, std::nullopt);
    ASSERT_EQ(cajas().size(), 1);
    EXPECT_EQ(cajas()[0].nombreDispositivo, std::nullopt);
    // The payload is parsed so that the check is on the key itself; a null value under the same
    // key would still fail it.
    const Json payload = Json::parse(cola().at(0).payload.toStdString());
    EXPECT_FALSE(payload.contains("nombre_dispositivo"));
}

// ---- Movements ----------------------------------------------------------------------------------

TEST_F(CajaRepositoryTest, RegistersAMovementOnline) {
    backend.on(
        "POST", "/caja/movimiento",
        FakeResponse::json(201, Json::parse(R"({"id": "m-1", "tipo": "retiro", "monto": 5000, "nota": "Cambio"})")));
    // The backend's id is returned here, whereas offline the movement keeps the id made on this
    // device.
    EXPECT_EQ(esperar(repo.registrarMovimiento(accion, 5000, "Cambio", CajaMovimientoModel::kTipoRetiro)).id, "m-1");
    EXPECT_EQ(sinId(backend.lastRequest().json()),
              R"({"tipo":"retiro","monto":5000,"nota":"Cambio","device_id":"dev-1"})");
    EXPECT_FALSE(idEnviado(backend.lastRequest().json()).isEmpty());
    EXPECT_TRUE(cola().isEmpty());
}

// The sign lives in different places: the local row holds -5000 for a withdrawal of 5000, while
// the payload keeps 5000 and lets "tipo" tell the direction. Queuing the stored amount would send
// the sign and the type both.
TEST_F(CajaRepositoryTest, AnOfflineWithdrawalIsStoredNegativeAndQueuedAsPassedIn) {
    sinRespuesta();
    const CajaModel caja = esperar(repo.abrir(accion, 10000));
    // Moves the time away from the opening's, so the movement must be stamped with its own moment,
    // 12:05, and not with that of the register.
    clock.advance(std::chrono::minutes(5));
    const QDateTime despues = kAhora.addSecs(300);

    const CajaMovimientoModel retiro =
        esperar(repo.registrarMovimiento(accion, 5000, "Cambio", CajaMovimientoModel::kTipoRetiro));
    const CajaMovimientoModel ingreso =
        esperar(repo.registrarMovimiento(accion, 300, "", CajaMovimientoModel::kTipoIngreso));

    EXPECT_EQ(QUuid::fromString(retiro.id).version(), QUuid::Random);
    // The income keeps its sign and its empty note. Both rows name the register opened above,
    // which was looked up since the calls do not pass it.
    const QList<LocalCajaMovimiento> esperados{{retiro.id, caja.id, "retiro", -5000, "Cambio", despues, true},
                                               {ingreso.id, caja.id, "ingreso", 300, "", despues, true}};
    EXPECT_EQ(movimientos(), esperados);

    const auto operaciones = cola();
    // The opening comes first, then the withdrawal and the income. The replay depends on this
    // order, because a movement needs its register to be open.
    ASSERT_EQ(operaciones.size(), 3);
    EXPECT_EQ(operaciones[1].tipoOperacion, TipoOperacionOffline::registrarMovimiento);
    EXPECT_EQ(operaciones[1].entidadLocalId, retiro.id);
    EXPECT_EQ(operaciones[1].ocurridaEn, despues);
    EXPECT_EQ(operaciones[1].payload, QStringLiteral(R"({"id":"%1","tipo":"retiro","monto":5000,"nota":"Cambio",)"
                                                     R"("device_id":"dev-1","ocurrida_en":"2025-01-15T12:05:00Z"})")
                                          .arg(retiro.id));
    EXPECT_EQ(Json::parse(operaciones[2].payload.toStdString())["monto"], 300);
}

// The movement is not lost when there is no register to attach it to. It skips the local table,
// which links each row to a register, and goes to the queue for the backend to place.
TEST_F(CajaRepositoryTest, AnOfflineMovementWithoutAnOpenLocalRegisterIsOnlyQueued) {
    insertarCaja("otra", "abierta", "dev-2");  // another device's register takes no movement of this one
    sinRespuesta();
    const CajaMovimientoModel movimiento =
        esperar(repo.registrarMovimiento(accion, 700, "Fondo", CajaMovimientoModel::kTipoIngreso));
    EXPECT_TRUE(movimientos().isEmpty());
    const auto operaciones = cola();
    ASSERT_EQ(operaciones.size(), 1);
    EXPECT_EQ(operaciones[0].tipoOperacion, TipoOperacionOffline::registrarMovimiento);
    // No local row has this id, yet the queue still names the one handed back to the caller.
    EXPECT_EQ(operaciones[0].entidadLocalId, movimiento.id);
}

// ---- Closing ------------------------------------------------------------------------------------

TEST_F(CajaRepositoryTest, ClosesOnline) {
    // The open register is taken as a base and two fields are changed, so the closed one keeps all
    // the fields needed to read it.
    Json cerrada = Json::parse(kCajaAbierta);
    cerrada["estado"] = "cerrada";
    cerrada["monto_final_declarado"] = 90000;
    backend.on("POST", "/caja/cerrar", FakeResponse::json(200, cerrada));
    const CajaModel caja = esperar(repo.cerrar(accion, 90000));
    EXPECT_FALSE(caja.estaAbierta());
    EXPECT_FALSE(caja.pendienteSync);
    EXPECT_EQ(sinId(backend.lastRequest().json()), R"({"monto_final_declarado":90000,"device_id":"dev-1"})");
    EXPECT_FALSE(idEnviado(backend.lastRequest().json()).isEmpty());
}

TEST_F(CajaRepositoryTest, ClosingOfflineUpdatesTheOpenLocalRegisterAndQueuesOnlyTheDevice) {
    sinRespuesta();
    nombreDelDispositivo("Caja 1");
    const CajaModel abierta = esperar(repo.abrir(accion, 10000));
    // Eight hours after noon UTC is 20:00, the time expected in the row, in the queue and in the
    // payload.
    clock.advance(std::chrono::hours(8));
    const QDateTime cierre = kAhora.addSecs(8 * 3600);

    const CajaModel cerrada = esperar(repo.cerrar(accion, 42000));
    // The calculated amount and the difference are left empty: offline only the counted 42000 is
    // recorded, and the backend's figures are not made up.
    CajaModel esperada;
    esperada.id = abierta.id;
    esperada.montoInicial = 10000;
    esperada.montoFinalDeclarado = 42000;
    esperada.estado = "cerrada";
    esperada.cerradaAt = cierre;
    esperada.nombreDispositivo = QStringLiteral("Caja 1");
    esperada.pendienteSync = true;
    EXPECT_EQ(cerrada, esperada);
    ASSERT_TRUE(cerrada.cerradaAt);
    // QDateTime compares the moment and not the way it is expressed, so the equality above would
    // also pass for a UTC value. This line makes sure the model carries local time.
    EXPECT_EQ(cerrada.cerradaAt->timeSpec(), Qt::LocalTime);

    // The row written by the opening is updated in place: same id and opening time, with declared
    // amount, state and closing time now set.
    const LocalCaja fila{abierta.id,   10000,     42000,   std::nullopt,
                         std::nullopt, "cerrada", kDevice, QStringLiteral("Caja 1"),
                         kAhora,       cierre,    true};
    EXPECT_EQ(cajas(), QList<LocalCaja>{fila});

    const auto operaciones = cola();
    ASSERT_EQ(operaciones.size(), 2);
    EXPECT_EQ(operaciones[1].tipoOperacion, TipoOperacionOffline::cerrarCaja);
    EXPECT_EQ(operaciones[1].entidadLocalId, abierta.id);
    EXPECT_EQ(operaciones[1].ocurridaEn, cierre);
    // The payload names no register, only the device; its "id" is the operation's.
    const Json payload = Json::parse(operaciones[1].payload.toStdString());
    EXPECT_EQ(sinId(payload),
              R"({"monto_final_declarado":42000,"device_id":"dev-1","ocurrida_en":"2025-01-15T20:00:00Z"})");
    EXPECT_FALSE(idEnviado(payload).isEmpty());
    // If the closing reused the register's id, the backend would see the opening's id again and
    // could not tell the two actions apart.
    EXPECT_NE(idEnviado(payload), abierta.id);
    // Closed: nothing is open on this device any more.
    EXPECT_EQ(esperar(repo.actual()), std::nullopt);
}

// The closing is kept even if this device has no local register, for instance one opened online,
// which leaves no local row. The empty id tells the caller that the register is unknown here.
TEST_F(CajaRepositoryTest, ClosingOfflineWithoutAnOpenLocalRegisterReturnsAnEmptyIdAndQueuesARandomEntity) {
    insertarCaja("otra", "abierta", "dev-2");
    sinRespuesta();
    const CajaModel cerrada = esperar(repo.cerrar(accion, 42000));
    EXPECT_EQ(cerrada.id, "");
    EXPECT_EQ(cerrada.montoInicial, 0);
    EXPECT_EQ(cerrada.estado, "cerrada");
    EXPECT_EQ(cerrada.montoFinalDeclarado, 42000);
    EXPECT_EQ(cerrada.cerradaAt, kAhora);
    EXPECT_EQ(cerrada.nombreDispositivo, std::nullopt);
    EXPECT_TRUE(cerrada.pendienteSync);

    const auto operaciones = cola();
    ASSERT_EQ(operaciones.size(), 1);
    // The queue still needs an entity to name, so it gets a random UUID and not the empty id of
    // the returned model.
    EXPECT_EQ(QUuid::fromString(operaciones[0].entidadLocalId).version(), QUuid::Random);
    EXPECT_EQ(cajas()[0].estado, "abierta");  // another device's register is left alone
}

// ---- What is never written locally --------------------------------------------------------------

TEST_F(CajaRepositoryTest, AWriteAnsweredWithAnErrorStatusReachesTheCallerAndWritesNothingLocally) {
    // With an open local register the offline path would succeed, so falling into it by mistake
    // would close this row or leave a movement behind.
    insertarCaja("local-1", "abierta", kDevice);
    // One prefix covers the three write paths. The exact closing route added further down answers
    // in its place.
    backend.onPrefix("POST", "/caja", FakeResponse::json(422, Json{{"message", "Ya hay una caja abierta"}}));
    EXPECT_THROW(esperar(repo.abrir(accion, 100)), ApiError);
    EXPECT_THROW(esperar(repo.registrarMovimiento(accion, 100, "", CajaMovimientoModel::kTipoRetiro)), ApiError);
    EXPECT_THROW(esperar(repo.cerrar(accion, 100)), ApiError);
    // An answer that cannot be read is no offline case either.
    backend.on("POST", "/caja/cerrar", FakeResponse::json(200, Json{{"id", "c-9"}}));
    // The answer arrived with status 200 but lacks fields of a register. The write may have been
    // done, so queuing it as if there had been no answer would be wrong.
    EXPECT_THROW(esperar(repo.cerrar(accion, 100)), FormatoInvalido);

    EXPECT_EQ(cajas().size(), 1);
    EXPECT_EQ(cajas()[0].estado, "abierta");
    EXPECT_TRUE(movimientos().isEmpty());
    EXPECT_TRUE(cola().isEmpty());
}

// The local database belongs to one business at a time. While it holds unsent operations of
// another, reading acts as if it were empty and each offline write is refused, so the work of two
// businesses never mixes in one queue.
TEST_F(CajaRepositoryTest, ALocalCopyHeldForAnotherBusinessWithPendingWorkIsNotUsed) {
    sinRespuesta();
    negocio = QStringLiteral("t-otro");
    esperar(repo.abrir(accion, 100));  // recorded for t-otro, and queued

    negocio = QStringLiteral("t-1");
    EXPECT_EQ(esperar(repo.actual()), std::nullopt);  // as if the copy were empty
    // One pass per write, each expected to throw. A write that goes through reaches ADD_FAILURE,
    // which records the step and lets the remaining ones run.
    for (int paso = 0; paso < 3; ++paso) {
        try {
            if (paso == 0) esperar(repo.abrir(accion, 100));
            if (paso == 1) esperar(repo.registrarMovimiento(accion, 100, "", CajaMovimientoModel::kTipoIngreso));
            if (paso == 2) esperar(repo.cerrar(accion, 100));
            ADD_FAILURE() << "paso " << paso << ": se esperaba OtroNegocioPendiente";
        } catch (const OtroNegocioPendiente& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), kMensajeOtroNegocioPendiente);
        }
    }
    // The one opening made for the other business is intact, still queued and still open, after
    // the three refused writes.
    EXPECT_EQ(cola().size(), 1);
    EXPECT_EQ(cajas().size(), 1);
    EXPECT_EQ(cajas()[0].estado, "abierta");
}

// ---- History ------------------------------------------------------------------------------------

TEST_F(CajaRepositoryTest, HistoryIsTheFirstPageOfRegisters) {
    Json pagina = Json::object();
    pagina["data"] = Json::array({Json::parse(kCajaAbierta)});
    pagina["current_page"] = 1;
    pagina["last_page"] = 3;
    pagina["total"] = 41;
    backend.on("GET", "/caja/historial", FakeResponse::json(200, pagina));
    const PaginatedResponse<CajaModel> historial = esperar(repo.historial());
    ASSERT_EQ(historial.data().size(), 1);
    EXPECT_EQ(historial.data()[0].id, "c-9");
    EXPECT_EQ(historial.lastPage(), 3);
    // The first page is asked for with no query at all, neither a page number nor a device.
    EXPECT_TRUE(backend.lastRequest().query.isEmpty());

    // A second register without "estado" is added. One unreadable entry makes the whole page fail;
    // it is not dropped in silence from the list.
    pagina["data"].push_back(Json{{"id", "sin-estado"}, {"monto_inicial", 0}});
    backend.on("GET", "/caja/historial", FakeResponse::json(200, pagina));
    EXPECT_THROW(esperar(repo.historial()), FormatoInvalido);
}

}  // namespace

// ---- One id per action ---------------------------------------------------------------------------

namespace {

// One of the three register writes, as the person does it, with the path it is sent to.
struct EscrituraDeCaja {
    const char* nombre;
    const char* ruta;
    // The constant itself, read when the test runs: a copy made while the globals start up could be made before the
    // constant is (Windows starts the inline ones of the headers in no set order).
    const QString& tipoEnCola;
    // The action goes in by value, yet the tests below see an id survive from one call to the
    // next, so copies of it have to share what they remember.
    std::function<QCoro::Task<void>(CajaRepository&, IdDeAccion, qint64)> hacer;
};

// The order is part of the data: in the lost answer test the opening writes the local register
// that the movement and the closing then find, and the queue is checked by position.
const EscrituraDeCaja kEscrituras[] = {
    {"apertura", "/caja/abrir", TipoOperacionOffline::abrirCaja,
     [](CajaRepository& r, IdDeAccion a, qint64 monto) -> QCoro::Task<void> { co_await r.abrir(a, monto); }},
    {"movimiento", "/caja/movimiento", TipoOperacionOffline::registrarMovimiento,
     [](CajaRepository& r, IdDeAccion a, qint64 monto) -> QCoro::Task<void> {
         // Note and type are fixed, so the amount is the one thing that can change the body, and
         // with it the identity of the action.
         co_await r.registrarMovimiento(a, monto, QStringLiteral("Cambio"), CajaMovimientoModel::kTipoRetiro);
     }},
    {"cierre", "/caja/cerrar", TipoOperacionOffline::cerrarCaja,
     [](CajaRepository& r, IdDeAccion a, qint64 monto) -> QCoro::Task<void> { co_await r.cerrar(a, monto); }},
};

}  // namespace

// The backend did the write but its answer was lost: the queued twin carries the id the backend already saw, so
// the replay cannot apply it a second time.
TEST_F(CajaRepositoryTest, AWriteWhoseAnswerIsLostIsQueuedWithTheIdItWasSentWith) {
    // Rows and queued operations pile up over the three rounds on purpose; each round looks at the
    // last one queued.
    for (const EscrituraDeCaja& e : kEscrituras) {
        SCOPED_TRACE(e.nombre);
        // Forgets earlier requests, so the id read below can only be one sent in this round.
        backend.clearRequests();
        backend.on("POST", QString::fromLatin1(e.ruta), FakeResponse::drop());
        esperar(e.hacer(repo, accion, 150000));

        // Read from the request that got no answer. The backend did receive it, which is why the
        // queued copy must repeat this id.
        const QString id = idEnviado(backend.lastRequest().json());
        ASSERT_FALSE(id.isEmpty());
        const auto operaciones = cola();
        ASSERT_FALSE(operaciones.isEmpty());
        EXPECT_EQ(operaciones.last().tipoOperacion, e.tipoEnCola);
        EXPECT_EQ(idEnviado(Json::parse(operaciones.last().payload.toStdString())), id);
    }
    // The offline open and movement keep it as their local row's id; the closing names the register it closed.
    const auto operaciones = cola();
    ASSERT_EQ(operaciones.size(), 3);
    EXPECT_EQ(operaciones[0].entidadLocalId, idEnviado(Json::parse(operaciones[0].payload.toStdString())));
    EXPECT_EQ(operaciones[1].entidadLocalId, idEnviado(Json::parse(operaciones[1].payload.toStdString())));
    // The closing points at the register opened in the first round, while its payload carries an
    // id of its own, as the next check confirms.
    EXPECT_EQ(operaciones[2].entidadLocalId, operaciones[0].entidadLocalId);
    EXPECT_NE(idEnviado(Json::parse(operaciones[2].payload.toStdString())), operaciones[0].entidadLocalId);
}

// The backend closed the register but the answer was lost: the replay's send is refused, no register being open
// any more, and that refusal is the queued closing's own success, not a failure.
TEST_F(CajaRepositoryTest, AClosingWhoseAnswerIsLostIsSentByTheReplayOnceAndNotFailed) {
    // A second client against the same backend and database, so the replay finds what the
    // repository queued.
    auto api = std::make_shared<ApiClient>(backend.baseUrl());
    api->setToken(QStringLiteral("tok"));
    SyncService sync(db, api, [this] { return std::optional(SyncService::Sesion{negocio}); });
    backend.on("POST", "/caja/cerrar", FakeResponse::drop());
    esperar(repo.cerrar(accion, 42000));
    // There is no local register, so the closing takes the path with no row to update, and the
    // queue alone remembers it.
    ASSERT_EQ(cola().size(), 1);

    backend.on("POST", "/caja/cerrar",
               FakeResponse::json(422, Json{{"message", "No hay una caja abierta en este dispositivo."}}));
    // The second half of the evidence: the 422 says that no register is open, and this 404 says
    // the same when the device's register is asked for.
    backend.on("GET", "/caja/actual", FakeResponse::json(404, Json{{"message", "No hay caja"}}));
    EXPECT_EQ(esperar(sync.reproducirOperacionesPendientes()), std::nullopt);
    // The lost send and one replay make two. A third would mean the refusal was taken as a reason
    // to try again.
    EXPECT_EQ(backend.requestsTo("POST", "/caja/cerrar").size(), 2);
    // The queue should be empty, so each row left over is reported with the state it was left in.
    for (const OperacionesPendiente& fila : cola()) ADD_FAILURE() << "quedó " << fila.estado.toStdString();
    // Nothing may stay behind in the meta table either: a leftover mark for an unanswered send
    // would concern an operation that is already settled.
    for (const SyncMetaData& meta : esperar(db->syncMeta().select()))
        EXPECT_FALSE(meta.clave.startsWith(kPrefijoMarcaSinRespuesta)) << meta.clave.toStdString();
}

// A retry after an unreadable answer is the same action while the body is unchanged; another amount, or the
// same amount once the write was done, is another action.
TEST_F(CajaRepositoryTest, ARetryOfTheSameBodyKeepsItsIdAndAnythingElseGetsANewOne) {
    Json caja = Json::parse(kCajaAbierta);
    const Json movimiento = Json::parse(R"({"id": "m-1", "tipo": "retiro", "monto": 150000, "nota": "Cambio"})");
    for (const EscrituraDeCaja& e : kEscrituras) {
        SCOPED_TRACE(e.nombre);
        const QString ruta = QString::fromLatin1(e.ruta);
        // A movement is read as a different model, so its path needs a different good body from
        // the opening and the closing.
        const Json bueno = ruta == "/caja/movimiento" ? movimiento : caja;
        const auto idDe = [&] { return idEnviado(backend.lastRequest().json()); };

        // Status 200 with JSON cut off in the middle: the backend may have done the write, but the
        // result cannot be read. The action therefore stays unfinished and its id has to be kept.
        backend.on("POST", ruta, FakeResponse::text(200, "{\"id\": ", "application/json"));
        EXPECT_ANY_THROW(esperar(e.hacer(repo, accion, 150000)));
        const QString primero = idDe();
        EXPECT_ANY_THROW(esperar(e.hacer(repo, accion, 150000)));
        EXPECT_EQ(idDe(), primero);

        // The amount goes from 150000 to 160000, so this is no longer the same request. Under the
        // old id the backend could take it for the first one and ignore the new amount.
        EXPECT_ANY_THROW(esperar(e.hacer(repo, accion, 160000)));
        const QString otroMonto = idDe();
        EXPECT_NE(otroMonto, primero);

        // From here on the write succeeds. The send with 160000 still carries the id of the failed
        // one, and the success is what ends the action.
        backend.on("POST", ruta, FakeResponse::json(201, bueno));
        esperar(e.hacer(repo, accion, 160000));
        EXPECT_EQ(idDe(), otroMonto);  // the retry that got through
        esperar(e.hacer(repo, accion, 160000));
        EXPECT_NE(idDe(), otroMonto);  // done: the same amount again is another action
        // None of these failures counts as being offline, so nothing was queued in any of the
        // rounds.
        EXPECT_TRUE(cola().isEmpty());
    }
}

// ---- A closing retried after its earlier send ----------------------------------------------------

// The register closed by an earlier send of the same closing, as the backend's history keeps it.
Json cajaCerradaEnElHistorial() {
    // The figures agree with each other: 42000 declared against 100000 calculated gives a
    // difference of -58000.
    Json c = Json::parse(kCajaAbierta);
    c["estado"] = "cerrada";
    c["monto_final_declarado"] = 42000;
    c["monto_final_calculado"] = 100000;
    c["diferencia"] = -58000;
    c["cerrada_at"] = "2025-01-15T12:00:00Z";
    Json pagina = Json::object();
    // The wanted register is placed second, behind "c-8", so it has to be found by its id; taking
    // the first entry would give the wrong one.
    pagina["data"] = Json::array({Json::parse(R"({"id": "c-8", "monto_inicial": 1, "estado": "cerrada"})"), c});
    pagina["current_page"] = 1;
    pagina["last_page"] = 1;
    pagina["total"] = 2;
    return pagina;
}

// The same message serves for the 422 that refuses a closing and for the 404 that answers the
// question about an open register.
const Json kNingunaAbierta{{"message", "No hay una caja abierta en este dispositivo."}};

// The earlier send got no answer (its offline twin refused too) or an answer that cannot be read: the backend may
// have closed. The retry of the closing, with the same amount counted or another, is refused because no register is
// open, and none is open on this device: the closing is done, and the register is read back from the history with
// the backend's figures (the first closing's).
TEST_F(CajaRepositoryTest, ARetriedClosingRefusedAfterAnUncertainSendIsDoneWhenNoRegisterIsOpen) {
    struct Caso {
        const char* nombre;
        // A function and not a ready answer, because the last case also has to put rows in the
        // database, and each case must be set up anew in both of its rounds.
        std::function<void()> primerEnvio;  // routes of the first send, which fails
    };
    const Caso casos[] = {
        {"an answer whose JSON does not parse",
         [&] { backend.on("POST", "/caja/cerrar", FakeResponse::text(200, "{\"id\": ", "application/json")); }},
        {"a register that cannot be read",
         [&] {
             backend.on("POST", "/caja/cerrar", FakeResponse::json(200, Json{{"id", "c-9"}}));
         }},
        {"no answer, and the local copy cannot keep it",
         [&] {
             // Two open registers make the offline closing throw, as an earlier test shows. The
             // caller gets an error and nothing is queued, although the backend may have closed.
             insertarCaja("a", "abierta", kDevice);
             insertarCaja("b", "abierta", kDevice);
             backend.on("POST", "/caja/cerrar", FakeResponse::drop());
         }},
    };
    // Three kinds of uncertain send by two amounts make six rounds. 42000 repeats the same count,
    // and 43000 is a recount that makes the retry a new action.
    for (const Caso& c : casos)
        for (const qint64 reintento : {qint64(42000), qint64(43000)}) {
            SCOPED_TRACE(c.nombre);
            SCOPED_TRACE(reintento);
            // The round before left routes for the refusal, the 404 and the history; the first
            // send of this one must meet nothing but its own.
            backend.clearRoutes();
            backend.clearRequests();
            // Removes rows "a" and "b", which would otherwise still be there when their case runs
            // again with the second amount.
            esperar(db->customStatement("DELETE FROM local_cajas", {}, {"local_cajas"}));
            c.primerEnvio();
            // The third argument names the register being closed. Offline nothing is known of it
            // here, but the retry needs it to find the right entry in the history.
            EXPECT_ANY_THROW(esperar(repo.cerrar(accion, 42000, QStringLiteral("c-9"))));

            backend.on("POST", "/caja/cerrar", FakeResponse::json(422, kNingunaAbierta));
            backend.on("GET", "/caja/actual", FakeResponse::json(404, kNingunaAbierta));
            backend.on("GET", "/caja/historial", FakeResponse::json(200, cajaCerradaEnElHistorial()));
            const CajaModel cerrada = esperar(repo.cerrar(accion, reintento, QStringLiteral("c-9")));
            // The expected model is the history's second entry, so even after a retry with 43000
            // the declared amount is 42000, the one the backend closed with.
            EXPECT_EQ(cerrada, CajaModel::fromJson(cajaCerradaEnElHistorial()["data"][1]));
            EXPECT_FALSE(cerrada.pendienteSync);
            const auto cierres = backend.requestsTo("POST", "/caja/cerrar");
            // One uncertain send and one retry. The refusal is settled by reading, without sending
            // the closing again.
            ASSERT_EQ(cierres.size(), 2);
            // The same amount is the same action; another amount another one, refused all the same.
            EXPECT_EQ(idEnviado(cierres[1].json()) == idEnviado(cierres[0].json()), reintento == 42000);
            // The question about an open register has to be limited to this device, since one open
            // on another device says nothing about this closing.
            EXPECT_EQ(backend.requestsTo("GET", "/caja/actual").last().queryValue("device_id"), kDevice);
            // The answers came through, so the closing is finished and must not wait in the queue
            // as well.
            EXPECT_TRUE(cola().isEmpty());

            // Done: the next closing is another action, and a refusal of it is a refusal.
            EXPECT_THROW(esperar(repo.cerrar(accion, 42000, QStringLiteral("c-9"))), ApiError);
            // The settled closing gave up its id, so the new one cannot be taken for it.
            EXPECT_NE(idEnviado(backend.requestsTo("POST", "/caja/cerrar").last().json()),
                      idEnviado(cierres[0].json()));
        }
}

// The refusal stands when nothing says the earlier send closed: it was answered, a register is open, the state of
// the register cannot be read, or the retry closes another register. A history without the register gives what is
// known: the amount the uncertain closing declared.
TEST_F(CajaRepositoryTest, ARetriedClosingIsTakenAsDoneOnlyAfterAnUncertainSendAndWithNoRegisterOpen) {
    // Runs one closing that fails with primero, then a retry for otraCaja that is refused while
    // the open register is answered with actual. In each use the retry must come back as the
    // refusal.
    const auto refusal = [&](const FakeResponse& primero, const FakeResponse& actual, QString otraCaja) {
        backend.clearRoutes();
        backend.on("POST", "/caja/cerrar", primero);
        EXPECT_ANY_THROW(esperar(repo.cerrar(accion, 42000, QStringLiteral("c-9"))));
        backend.on("POST", "/caja/cerrar", FakeResponse::json(422, kNingunaAbierta));
        backend.on("GET", "/caja/actual", actual);
        try {
            esperar(repo.cerrar(accion, 42000, otraCaja));
            ADD_FAILURE() << "se esperaba el rechazo";
        } catch (const ApiError& e) {
            // The status must be that of the refused closing. If asking for the open register
            // fails, that second error must not replace it.
            EXPECT_EQ(e.status(), 422);
        }
        // Whatever the retry found, a closing refused since is a refusal.
        EXPECT_THROW(esperar(repo.cerrar(accion, 42000, otraCaja)), ApiError);
    };
    // An uncertain send in its simplest form: status 200 and JSON that stops too soon.
    const FakeResponse ilegible = FakeResponse::text(200, "{\"id\": ", "application/json");
    const FakeResponse ninguna = FakeResponse::json(404, kNingunaAbierta);
    const QString c9 = QStringLiteral("c-9");
    {
        SCOPED_TRACE("the earlier send was refused");
        // The first send was answered with a clear 422, so nothing was left uncertain, and the 404
        // alone is not enough to take the retry as done.
        refusal(FakeResponse::json(422, kNingunaAbierta), ninguna, c9);
    }
    {
        SCOPED_TRACE("a register is open on this device");
        // The register still open is "c-9" itself, so the earlier send plainly did not close it.
        refusal(ilegible, FakeResponse::json(200, Json::parse(kCajaAbierta)), c9);
    }
    {
        SCOPED_TRACE("the open register cannot be asked for");
        // Silence is not the same as no open register. Without an answer to that question the
        // refusal has to stand.
        refusal(ilegible, FakeResponse::drop(), c9);
    }
    {
        SCOPED_TRACE("another register is another closing");
        // The uncertain send was for "c-9", so it says nothing about "c-10", although no register
        // is open.
        refusal(ilegible, ninguna, QStringLiteral("c-10"));
    }

    SCOPED_TRACE("the history does not have it");
    backend.clearRoutes();
    backend.on("POST", "/caja/cerrar", ilegible);
    EXPECT_ANY_THROW(esperar(repo.cerrar(accion, 42000, c9)));
    backend.on("POST", "/caja/cerrar", FakeResponse::json(422, kNingunaAbierta));
    backend.on("GET", "/caja/actual", ninguna);
    // The closing is already known to be done by now. Failing to read the history costs the
    // backend's figures but must not turn the success into an error.
    backend.on("GET", "/caja/historial", FakeResponse::json(500, Json::object()));
    // Built from what the device knows: the id, the closed state and the 42000 of the uncertain
    // send. The retry's 43000 is not used, since the retry was refused.
    CajaModel conocida;
    conocida.id = c9;
    conocida.montoFinalDeclarado = 42000;
    conocida.estado = CajaModel::kEstadoCerrada;
    EXPECT_EQ(esperar(repo.cerrar(accion, 43000, c9)), conocida);
}

// ---- Opening after an earlier register's pending operations ---------------------------------------

// The closing of the earlier register was queued (its answer lost); opening online sends it first, so it can
// never close the new register; the movements the same.
TEST_F(CajaRepositoryTest, AnOnlineOpenFirstSendsThisDevicesPendingRegisterOperations) {
    auto api = std::make_shared<ApiClient>(backend.baseUrl());
    api->setToken(QStringLiteral("tok"));
    auto sync = std::make_shared<SyncService>(db, api, [this] { return std::optional(SyncService::Sesion{negocio}); });
    // This repository gets the last argument, which passes the device id on to the sync service.
    // Both share one client and one database, so the service sees the operations queued here.
    CajaRepository conCola{CajaApiService(api),
                           sandbox.service(),
                           db,
                           [this] { return negocio; },
                           clock,
                           [sync](QString deviceId) { return sync->enviarOperacionesDeCaja(std::move(deviceId)); }};

    // Every request under the path is dropped, so a whole register, opened, used and closed, ends
    // up in the queue.
    sinRespuesta();
    esperar(conCola.abrir(accion, 10000));
    esperar(conCola.registrarMovimiento(accion, 500, "Cambio", CajaMovimientoModel::kTipoIngreso));
    esperar(conCola.cerrar(accion, 10500));
    ASSERT_EQ(cola().size(), 3);

    // The dropped answers have to go before the good ones are set. Clearing the requests as well
    // leaves just those of the second opening to be listed below.
    backend.clearRoutes();
    backend.clearRequests();
    backend.onPrefix("POST", "/caja", FakeResponse::json(201, Json::parse(kCajaAbierta)));
    backend.on("POST", "/caja/movimiento", FakeResponse::json(201, Json{{"id", "m-1"}}));
    EXPECT_EQ(esperar(conCola.abrir(accion, 20000)).id, "c-9");
    QStringList rutas;
    for (const auto& r : backend.requests()) rutas << r.path;
    // The three queued operations go out in the order they were made, and the new opening follows.
    // If it went earlier, the old closing would arrive while the new register was open.
    EXPECT_EQ(rutas, (QStringList{"/caja/abrir", "/caja/movimiento", "/caja/cerrar", "/caja/abrir"}));
    // Both openings use the same path, so the amount tells them apart: the last one carries the
    // new 20000 and not the queued 10000.
    EXPECT_EQ(backend.lastRequest().json()["monto_inicial"], 20000);
    EXPECT_TRUE(cola().isEmpty());
}

TEST_F(CajaRepositoryTest, AnOpenWaitsForAnEarlierRegisterTheBackendStillRefusesAndGoesOfflineWithoutAnswer) {
    // Stands in for what the sending step reports: how many operations remain, and whether it
    // ended without an answer. The function given to the repository reads it by reference, so the
    // test changes it between openings; it is declared first so that it outlives the repository.
    SyncService::PendientesDeCaja quedan{1, false};
    CajaRepository conCola{CajaApiService(std::make_shared<ApiClient>(backend.baseUrl())),
                           sandbox.service(),
                           db,
                           [this] { return negocio; },
                           clock,
                           [&quedan](QString) -> QCoro::Task<SyncService::PendientesDeCaja> { co_return quedan; }};
    backend.on("POST", "/caja/abrir", FakeResponse::json(201, Json::parse(kCajaAbierta)));

    try {
        esperar(conCola.abrir(accion, 20000));
        FAIL() << "se abrió con operaciones de la caja anterior sin enviar";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), CajaRepository::kMensajeCajaAnteriorPendiente);
    }
    // The step before the opening stopped it, so the backend, which would have answered 201, was
    // never asked, and nothing was stored to be sent later.
    EXPECT_TRUE(backend.requests().isEmpty());
    EXPECT_TRUE(cola().isEmpty());

    // No answer: kept offline, queued after the earlier register's operations, never sent online now.
    quedan.sinRespuesta = true;
    const CajaModel abierta = esperar(conCola.abrir(accion, 20000));
    EXPECT_TRUE(abierta.pendienteSync);
    // The backend is ready to accept an opening, yet none is sent: going ahead online would
    // overtake the operations still waiting.
    EXPECT_TRUE(backend.requests().isEmpty());
    ASSERT_EQ(cola().size(), 1);
    EXPECT_EQ(cola().at(0).tipoOperacion, TipoOperacionOffline::abrirCaja);

    // With nothing left and an answer received, the opening goes online again. The sending step's
    // report decides this, not the queue, which still holds the opening made just before.
    quedan = {0, false};
    EXPECT_EQ(esperar(conCola.abrir(accion, 20000)).id, "c-9");
}
