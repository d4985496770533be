// SecureStorageService: its keys, the device id and how store failures reach the caller.
#include "services/secure_storage_service.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QUuid>

using secure_store::SecureStoreError;
using testing_support::esperarTarea;
using testing_support::FakeMachineIdSource;
using testing_support::SecureStoreSandbox;

namespace {

// A string QUuid cannot parse gives a null UUID, whose version is neither 4 nor 5, so the version
// checks below also reject malformed ids.
int versionDe(const QString& id) { return QUuid(id).version(); }

// QUuid also parses the braced form and upper-case digits, so parsing alone is not enough: the
// length of 36 excludes the braces (38 with them), the lower-case comparison fixes the letter
// case, and isNull() rejects text that does not parse.
bool esTextoDeUuid(const QString& id) { return id.size() == 36 && id == id.toLower() && !QUuid(id).isNull(); }

// ---- The device id ----

struct CasoIdentificador {
    const char* identificador;
    // Written out as a literal rather than computed here, so any change in how the service derives
    // the id shows up as a mismatch. Installations that already hold an id depend on that
    // derivation staying the same.
    const char* esperado;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter;
// without it a failing case would not be named by its identifier.
void PrintTo(const CasoIdentificador& c, std::ostream* os) { *os << c.identificador; }

class DeviceIdDeLaMaquina : public ::testing::TestWithParam<CasoIdentificador> {};

// The id is a pure function of the identifier's exact text. The first two cases differ only in
// letter case and expect different ids, so trimming braces or folding case before hashing would
// break them.
TEST_P(DeviceIdDeLaMaquina, esElIdVersion5DelIdentificadorTalCual) {
    const auto caso = GetParam();
    SecureStoreSandbox sandbox;
    sandbox.machineId->value = QString::fromUtf8(caso.identificador);

    const QString id = esperarTarea(sandbox.service().getOrCreateDeviceId());

    EXPECT_EQ(id, QString::fromLatin1(caso.esperado));
    EXPECT_EQ(versionDe(id), 5);
    // The derived id is also written to the store, and what is stored is the same text the caller
    // received.
    EXPECT_EQ(esperarTarea(sandbox.store->read(QStringLiteral("device_id"))), id);

    // A second installation on the same machine (a fresh store) arrives at the same id.
    SecureStoreSandbox otraInstalacion;
    // Only the identifier is carried over. The second store has never seen the id, so equality can
    // come only from deriving it again.
    otraInstalacion.machineId->value = sandbox.machineId->value;
    EXPECT_EQ(esperarTarea(otraInstalacion.service().getOrCreateDeviceId()), id);
}

INSTANTIATE_TEST_SUITE_P(
    Identificadores, DeviceIdDeLaMaquina,
    ::testing::Values(
        // The registry keeps a braced, upper-case GUID; its letter case is part of the name.
        CasoIdentificador{"{6F3D9A2C-1B4E-4C8D-9F2A-7E5B3C1D0A9F}", "12aabdca-01aa-57be-a857-f97555b2816f"},
        CasoIdentificador{"{6f3d9a2c-1b4e-4c8d-9f2a-7e5b3c1d0a9f}", "dbce8bb2-6b07-56af-837c-32f2564afda2"},
        CasoIdentificador{"0123456789abcdef0123456789abcdef", "5531a6f0-02d1-5d55-a9d7-50ddfa0ccda1"},
        // The name is hashed as UTF-8.
        CasoIdentificador{"Máquina-ñ", "5468a13c-3350-5bcc-a9e6-47e12ccef61d"}));

// Three ways of having no machine identifier: the fake source left as built, a source that throws,
// and no source at all. Each must lead to a random id instead of an error.
enum class SinIdentificador { Vacio, Falla, SinFuente };

class DeviceIdSinIdentificador : public ::testing::TestWithParam<SinIdentificador> {};

TEST_P(DeviceIdSinIdentificador, esAleatorioYSeConservaTrasReiniciar) {
    QTemporaryDir carpeta;
    // Each call builds a new store with its own cipher over the same folder, so nothing but the
    // files passes from one to the next. That is what stands in for a restart.
    auto abrirStore = [&] {
        return std::make_shared<secure_store::FileSecureStore>(carpeta.path(),
                                                               std::make_unique<testing_support::FakeSecretCipher>());
    };
    auto fuente = std::make_shared<FakeMachineIdSource>();
    fuente->throws = GetParam() == SinIdentificador::Falla;
    // A null source is a valid argument to the service; in that case the fake built above is
    // simply not passed.
    const std::shared_ptr<secure_store::MachineIdSource> usada =
        GetParam() == SinIdentificador::SinFuente ? nullptr : std::shared_ptr<secure_store::MachineIdSource>(fuente);

    const SecureStorageService servicio(abrirStore(), usada);
    const QString id = esperarTarea(servicio.getOrCreateDeviceId());
    EXPECT_TRUE(esTextoDeUuid(id)) << id.toStdString();
    // Version 4 marks a random UUID, as opposed to the name-based version 5 that an available
    // identifier gives.
    EXPECT_EQ(versionDe(id), 4);
    // A second random id would differ from the first, so equality shows that the value was kept
    // and not generated again.
    EXPECT_EQ(esperarTarea(servicio.getOrCreateDeviceId()), id);

    // After a restart (a new store over the same folder) the id stays, even if the machine now has one.
    auto ahoraConIdentificador =
        std::make_shared<FakeMachineIdSource>(QStringLiteral("{6F3D9A2C-1B4E-4C8D-9F2A-7E5B3C1D0A9F}"));
    // Deriving from the identifier now offered would give the version 5 id of the first case
    // above. The stored one wins, because changing it would make a known device look like a new
    // one.
    EXPECT_EQ(esperarTarea(SecureStorageService(abrirStore(), ahoraConIdentificador).getOrCreateDeviceId()), id);
    EXPECT_EQ(ahoraConIdentificador->calls, 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, DeviceIdSinIdentificador,
                         ::testing::Values(SinIdentificador::Vacio, SinIdentificador::Falla,
                                           SinIdentificador::SinFuente));

// The stored text is deliberately not a UUID: whatever is under the key is returned as it stands,
// without a format check.
TEST(DeviceId, unIdGuardadoSeDevuelveSinLeerLaMaquinaNiReescribirlo) {
    SecureStoreSandbox sandbox;
    esperarTarea(sandbox.store->write(QStringLiteral("device_id"), QStringLiteral("guardado-antes")));
    sandbox.machineId->value = QStringLiteral("{6F3D9A2C-1B4E-4C8D-9F2A-7E5B3C1D0A9F}");
    // The wrapper counts writes per key. It is created after the preparatory write went straight
    // to the inner store, so that write is not counted.
    auto contado = std::make_shared<testing_support::DelayedSecureStore>(sandbox.store);

    EXPECT_EQ(esperarTarea(SecureStorageService(contado, sandbox.machineId).getOrCreateDeviceId()),
              QStringLiteral("guardado-antes"));
    EXPECT_EQ(sandbox.machineId->calls, 0);
    EXPECT_EQ(contado->writes.value(QStringLiteral("device_id")), 0);
}

// With no identifier available each creation would produce a different random id, so equal results
// mean that the three calls shared one creation.
TEST(DeviceId, llamadasSuperpuestasDeVariasInstanciasDanUnSoloId) {
    SecureStoreSandbox sandbox;
    // The delay keeps the first call unfinished while the others start. With an immediate store
    // the calls would run one after another and the overlap would not be tested.
    auto lento = std::make_shared<testing_support::DelayedSecureStore>(sandbox.store);
    // Each caller builds its own service, as the repositories do.
    auto a = SecureStorageService(lento, sandbox.machineId).getOrCreateDeviceId();
    // The service is a temporary destroyed at the end of this statement while its task is still
    // pending. The task therefore cannot rely on the service object, and the coordination between
    // calls cannot live in a member of one instance.
    auto b = SecureStorageService(lento, sandbox.machineId).getOrCreateDeviceId();
    auto c = SecureStorageService(lento, sandbox.machineId).getOrCreateDeviceId();

    const QString idA = esperarTarea(std::move(a));
    EXPECT_EQ(esperarTarea(std::move(b)), idA);
    EXPECT_EQ(esperarTarea(std::move(c)), idA);
    EXPECT_EQ(versionDe(idA), 4);
    // One write and one reading of the machine for three calls: the later ones wait for the
    // creation in progress instead of starting their own.
    EXPECT_EQ(lento->writes.value(QStringLiteral("device_id")), 1);
    EXPECT_EQ(sandbox.machineId->calls, 1);
    EXPECT_EQ(esperarTarea(sandbox.store->read(QStringLiteral("device_id"))), idA);
}

TEST(DeviceId, unaCreacionFallidaLlegaATodosLosQueEsperabanYLaSiguienteVuelveAIntentar) {
    SecureStoreSandbox sandbox;
    auto lento = std::make_shared<testing_support::DelayedSecureStore>(sandbox.store);
    // Encryption fails when the new id is about to be stored, so an id that could not be saved is
    // reported as an error and not handed out.
    sandbox.cipherFake->failEncrypt = true;
    auto a = SecureStorageService(lento, sandbox.machineId).getOrCreateDeviceId();
    auto b = SecureStorageService(lento, sandbox.machineId).getOrCreateDeviceId();
    EXPECT_THROW(esperarTarea(std::move(a)), SecureStoreError);
    EXPECT_THROW(esperarTarea(std::move(b)), SecureStoreError);

    // The failed creation must not be remembered. If it stayed registered as the one in progress,
    // this call would receive the old error although the cipher works again.
    sandbox.cipherFake->failEncrypt = false;
    const QString id = esperarTarea(SecureStorageService(lento, sandbox.machineId).getOrCreateDeviceId());
    EXPECT_EQ(esperarTarea(sandbox.store->read(QStringLiteral("device_id"))), id);
}

// ---- The other keys ----

TEST(SecureStorage, cadaOperacionUsaSuClave) {
    SecureStoreSandbox sandbox;
    const auto servicio = sandbox.service();
    // A key that was never written reads as an empty optional, not as an error or an empty string.
    EXPECT_EQ(esperarTarea(servicio.getToken()), std::nullopt);
    EXPECT_EQ(esperarTarea(servicio.getDeviceNombre()), std::nullopt);
    EXPECT_EQ(esperarTarea(servicio.getPairingSessionId()), std::nullopt);
    EXPECT_EQ(esperarTarea(servicio.getPairingSessionToken()), std::nullopt);

    esperarTarea(servicio.saveToken(QStringLiteral("tok|1")));
    esperarTarea(servicio.saveDeviceNombre(QStringLiteral("Caja 2")));
    esperarTarea(servicio.savePairingSession(QStringLiteral("ses-9"), QStringLiteral("par-7")));

    // Reads go straight to the store under literal key names, bypassing the service. Renaming a
    // key would leave values already saved by an installation out of reach, and this is where it
    // would show.
    const auto leer = [&](const char* clave) { return esperarTarea(sandbox.store->read(QString::fromLatin1(clave))); };
    EXPECT_EQ(leer("auth_token"), QStringLiteral("tok|1"));
    EXPECT_EQ(leer("device_nombre"), QStringLiteral("Caja 2"));
    EXPECT_EQ(leer("sesion_pos_id"), QStringLiteral("ses-9"));
    EXPECT_EQ(leer("sesion_pos_pairing_token"), QStringLiteral("par-7"));
    EXPECT_EQ(esperarTarea(servicio.getPairingSessionId()), QStringLiteral("ses-9"));
    EXPECT_EQ(esperarTarea(servicio.getPairingSessionToken()), QStringLiteral("par-7"));

    // The pairing session is two separate keys, so both have to go, while the token under its own
    // key stays.
    esperarTarea(servicio.deletePairingSession());
    EXPECT_EQ(leer("sesion_pos_id"), std::nullopt);
    EXPECT_EQ(leer("sesion_pos_pairing_token"), std::nullopt);
    EXPECT_EQ(leer("auth_token"), QStringLiteral("tok|1"));
    // Deleting what is not there is no error.
    EXPECT_NO_THROW(esperarTarea(servicio.deletePairingSession()));
}

TEST(SecureStorage, unNombreVacioSeGuardaComoTal) {
    SecureStoreSandbox sandbox;
    esperarTarea(sandbox.service().saveDeviceNombre(QString()));
    const auto nombre = esperarTarea(sandbox.service().getDeviceNombre());
    // Separates "saved as empty" from "never saved", and stops here because dereferencing an empty
    // optional is undefined behaviour.
    ASSERT_TRUE(nombre.has_value());
    EXPECT_EQ(*nombre, QString());
}

// Closing the session removes the token alone. The device id, its name and the pairing session
// belong to the device and must outlive the user.
TEST(SecureStorage, cerrarSesionConservaLasClavesDelDispositivo) {
    SecureStoreSandbox sandbox;
    const auto servicio = sandbox.service();
    esperarTarea(servicio.saveToken(QStringLiteral("tok")));
    const QString id = esperarTarea(servicio.getOrCreateDeviceId());
    esperarTarea(servicio.saveDeviceNombre(QStringLiteral("Mostrador")));
    esperarTarea(servicio.savePairingSession(QStringLiteral("s"), QStringLiteral("p")));

    esperarTarea(servicio.deleteToken());

    // Read back through another store over the same folder: it is what is on disk.
    const SecureStorageService tras(std::make_shared<secure_store::FileSecureStore>(
                                        sandbox.dir.path(), std::make_unique<testing_support::FakeSecretCipher>()),
                                    sandbox.machineId);
    EXPECT_EQ(esperarTarea(tras.getToken()), std::nullopt);
    // The sandbox has no identifier set, so the id is random and a match can only come from the
    // stored value.
    EXPECT_EQ(esperarTarea(tras.getOrCreateDeviceId()), id);
    EXPECT_EQ(esperarTarea(tras.getDeviceNombre()), QStringLiteral("Mostrador"));
    EXPECT_EQ(esperarTarea(tras.getPairingSessionId()), QStringLiteral("s"));
    EXPECT_EQ(esperarTarea(tras.getPairingSessionToken()), QStringLiteral("p"));
    EXPECT_NO_THROW(esperarTarea(tras.deleteToken()));
}

// ---- Failures ----

// Whatever the store throws is what the caller gets.
struct ErrorPropio {
    // Tells which store operation failed: 7 for read, 8 for write, 9 for remove. The type derives
    // from nothing, so a handler for std::exception or SecureStoreError would not catch it.
    int codigo;
};

class StoreQueFalla final : public secure_store::SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString) override {
        throw ErrorPropio{7};
        // Unreachable, but its co_return makes the function a coroutine. The exception is then
        // kept in the task and raised when it is awaited, as with a real asynchronous store,
        // instead of at the call.
        co_return std::nullopt;
    }
    QCoro::Task<void> write(QString, QString) override {
        throw ErrorPropio{8};
        co_return;
    }
    QCoro::Task<void> remove(QString) override {
        throw ErrorPropio{9};
        co_return;
    }
};

TEST(SecureStorage, losErroresDelStoreLleganSinCambios) {
    const SecureStorageService servicio(std::make_shared<StoreQueFalla>(), std::make_shared<FakeMachineIdSource>());
    // Returns the code of the ErrorPropio that came out, or -1 if the task finished normally. An
    // exception of another type escapes and fails the test.
    const auto codigo = [](auto&& tarea) {
        try {
            esperarTarea(std::move(tarea));
        } catch (const ErrorPropio& e) {
            return e.codigo;
        }
        return -1;
    };
    EXPECT_EQ(codigo(servicio.getToken()), 7);
    // The code is 7 and not 8 because a failed read ends the call. Had it been taken for "no id
    // yet", the service would have gone on to write a new one and reported 8.
    EXPECT_EQ(codigo(servicio.getOrCreateDeviceId()), 7);
    EXPECT_EQ(codigo(servicio.saveToken(QStringLiteral("t"))), 8);
    EXPECT_EQ(codigo(servicio.deleteToken()), 9);
    EXPECT_EQ(codigo(servicio.savePairingSession(QStringLiteral("s"), QStringLiteral("p"))), 8);
    EXPECT_EQ(codigo(servicio.deletePairingSession()), 9);
}

TEST(SecureStorage, unValorQueNoSeDescifraLlegaComoError) {
    SecureStoreSandbox sandbox;
    esperarTarea(sandbox.service().saveToken(QStringLiteral("tok")));
    esperarTarea(sandbox.service().getOrCreateDeviceId());
    // Set after both values are stored, so the entries exist and only reading them back fails.
    sandbox.cipherFake->failDecrypt = true;
    EXPECT_THROW(esperarTarea(sandbox.service().getToken()), SecureStoreError);
    // An id that exists but cannot be decrypted is an error, not an absence: returning a new one
    // would silently change the device's identity.
    EXPECT_THROW(esperarTarea(sandbox.service().getOrCreateDeviceId()), SecureStoreError);
}

}  // namespace
