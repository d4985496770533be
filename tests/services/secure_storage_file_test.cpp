// The file behind the secure store: encrypted values, owner-only files, atomic replacement, damaged
// files kept aside for a new store, passing failures left as they are, and failures in the log. With this
// platform's cipher: on Windows the user's data protection, which keeps no key file and knows no file modes.
#include "core/json/json.h"
#include "morvantel/build_config.h"
#include "services/secure_store/file_secure_store.h"
#include "services/secure_store/machine_id_source.h"
#include "services/secure_store/secret_cipher.h"
#ifndef _WIN32
#include "services/secure_store/sodium_secret_cipher.h"
#endif
#include "services/secure_storage_service.h"
#include "support/secure_store_fakes.h"
#include "support/registro_capturado.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <vector>

using secure_store::FileSecureStore;
using secure_store::SecureStoreError;
using testing_support::esperarTarea;

namespace {

#ifdef _WIN32
// Exercises the secure store on real files in a temporary folder: SecureStorageService over a
// FileSecureStore with the platform's cipher and a fake machine id. The tests save values, spoil
// the store file or its key from outside, and open a new service on the same folder, as a restart
// would. They tell damage, where the file is set aside and a new store begins, from a passing
// failure, where the operation throws and the files stay. The last groups check the log lines, the
// folder names and the reading of the machine id file. This constant says whether a key file
// exists beside the store.
constexpr bool kConArchivoDeClave = false;
#else
// Turns on the checks and cases about the key file: the folder then holds two files instead of
// one, and the key itself can be damaged or blocked.
constexpr bool kConArchivoDeClave = true;
#endif

// A file that is missing or cannot be opened gives the same empty bytes as an empty one, so a test
// that cares about the difference must check existence apart.
QByteArray contenido(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper, and the
// calling test goes on.
void escribirArchivo(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Readable and writable by its owner only: the mode says it here; on Windows the user's roaming folder is private
// by its access list, so the file need only be there.
::testing::AssertionResult soloDelUsuario(const QString& ruta) {
#ifdef _WIN32
    if (QFileInfo::exists(ruta)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ruta.toStdString() << " no existe";
#else
    struct stat st {};
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0)
        return ::testing::AssertionFailure() << ruta.toStdString() << " no existe";
    // The mask drops the file type and keeps the permission bits along with setuid, setgid and
    // sticky, so a stray special bit fails too: 0100600 becomes 0600.
    const int modo = int(st.st_mode & 07777);
    // A folder needs the execute bit for its owner to enter it, hence 0700 against 0600 for a
    // file.
    const int esperado = S_ISDIR(st.st_mode) ? 0700 : 0600;
    if (modo == esperado) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ruta.toStdString() << " tiene el modo " << std::oct << modo;
#endif
}

// The real store of this platform over a folder of the test.
class StoreEnDisco : public ::testing::Test {
protected:
    // Each call builds a new store and a new cipher, so what a later one reads must have come
    // through the folder.
    std::shared_ptr<FileSecureStore> abrir() const {
        return std::make_shared<FileSecureStore>(carpeta(), secure_store::makePlatformCipher(carpeta()));
    }
    SecureStorageService servicio() const {
        return SecureStorageService(abrir(), std::make_shared<testing_support::FakeMachineIdSource>());
    }
    // Only the temporary root exists at first; these two levels are left for the store to create,
    // with the owner-only mode checked below.
    QString carpeta() const { return raiz.filePath(QStringLiteral("Brumelta/Morvantel")); }
    QString archivo() const { return QDir(carpeta()).filePath(FileSecureStore::kFileName); }
    // The key file beside the store (none on Windows: the name of a file that is never there).
    QString clave() const { return QDir(carpeta()).filePath(QStringLiteral("secure_store.key")); }

    QTemporaryDir raiz;
};

TEST_F(StoreEnDisco, guardaCifradoEnArchivosSoloDelUsuario) {
    esperarTarea(servicio().saveToken(QStringLiteral("secreto-del-token")));

    EXPECT_TRUE(soloDelUsuario(carpeta()));
    EXPECT_TRUE(soloDelUsuario(archivo()));
    if (kConArchivoDeClave) EXPECT_TRUE(soloDelUsuario(clave()));
    const QByteArray bytes = contenido(archivo());
    EXPECT_TRUE(bytes.contains("\"entries\""));
    EXPECT_FALSE(bytes.contains("secreto-del-token"));
    // Sealed values are stored as base64, so a value merely encoded and not encrypted would show
    // up in this form.
    EXPECT_FALSE(bytes.contains(QByteArray("secreto-del-token").toBase64()));
    // Only the store and its key: the replacement left no temporary behind.
    EXPECT_EQ(QDir(carpeta()).entryList(QDir::Files | QDir::Hidden).size(), kConArchivoDeClave ? 2 : 1);
    // A permissive file from elsewhere becomes owner-only again on the next write.
    QFile::setPermissions(archivo(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    // Saving a different value is enough, since the permissions belong to the whole file and not
    // to one entry.
    esperarTarea(servicio().saveDeviceNombre(QStringLiteral("Caja")));
    EXPECT_TRUE(soloDelUsuario(archivo()));
}

TEST_F(StoreEnDisco, dosStoresSobreLaMismaCarpetaVenLoQueEscribeElOtro) {
    // Two separate stores stay open over one folder. Each must see what the other wrote after it
    // was opened, and a write from one must keep the other's entries: the name outlives the
    // deleted token.
    const auto a = servicio();
    const auto b = servicio();
    esperarTarea(a.saveToken(QStringLiteral("t1")));
    EXPECT_EQ(esperarTarea(b.getToken()), QStringLiteral("t1"));
    esperarTarea(b.saveDeviceNombre(QStringLiteral("Caja 1")));
    esperarTarea(b.deleteToken());
    EXPECT_EQ(esperarTarea(a.getToken()), std::nullopt);
    EXPECT_EQ(esperarTarea(a.getDeviceNombre()), QStringLiteral("Caja 1"));
    const QString id = esperarTarea(a.getOrCreateDeviceId());
    EXPECT_EQ(esperarTarea(b.getOrCreateDeviceId()), id);
}

TEST_F(StoreEnDisco, sinArchivoNoHayValoresYBorrarNoCreaNada) {
    EXPECT_EQ(esperarTarea(servicio().getToken()), std::nullopt);
    // Deleting what was never saved is no error, and it must not create a store file just to
    // record the absence.
    EXPECT_NO_THROW(esperarTarea(servicio().deleteToken()));
    EXPECT_NO_THROW(esperarTarea(servicio().deletePairingSession()));
    EXPECT_FALSE(QFile::exists(archivo()));
}

struct CasoDanado {
    const char* nombre;
    // Receives both paths, and a case spoils whichever file it is about.
    std::function<void(const QString& archivo, const QString& clave)> danar;
    bool claveInservible = false;  // the key file itself holds no key
};

// GoogleTest finds this by argument lookup and prints the case name in failures; it has to stay in
// the namespace of the type.
void PrintTo(const CasoDanado& c, std::ostream* os) { *os << c.nombre; }

constexpr const char* kMaquina = "0123456789abcdef0123456789abcdef";

// Files kept aside next to `ruta`, by their dated name.
QStringList apartados(const QString& ruta) {
    const QFileInfo info(ruta);
    QStringList rutas;
    // The pattern takes the full file name first, so copies of the store and copies of the key are
    // never counted together.
    for (const QString& n : info.dir().entryList({info.fileName() + QStringLiteral(".danado-*")}, QDir::Files))
        rutas << info.dir().filePath(n);
    return rutas;
}

// The parameter pairs a kind of damage with whether the machine has an identifier.
class ArchivoDanado : public StoreEnDisco, public ::testing::WithParamInterface<std::tuple<CasoDanado, bool>> {
protected:
    SecureStorageService servicioDeLaMaquina() const {
        const bool conMaquina = std::get<1>(GetParam());
        return SecureStorageService(abrir(), std::make_shared<testing_support::FakeMachineIdSource>(
                                                 conMaquina ? QString::fromLatin1(kMaquina) : QString()));
    }
};

// The damaged file is kept aside as it was and a new store starts: the user signs in again.
TEST_P(ArchivoDanado, seApartaIntactoYElStoreEmpiezaDeNuevo) {
    const auto& [caso, conMaquina] = GetParam();
    const auto s = servicioDeLaMaquina();
    esperarTarea(s.saveToken(QStringLiteral("tok")));
    esperarTarea(s.saveDeviceNombre(QStringLiteral("Caja")));
    const QString idAntes = esperarTarea(s.getOrCreateDeviceId());
    caso.danar(archivo(), clave());
    // Read after the damage, because the copy kept aside must match the file as the new service
    // found it. In the cases that touch only the key these are still the bytes the store wrote.
    const QByteArray antes = contenido(archivo());
    const QByteArray claveInservible = contenido(clave());

    const auto despues = servicioDeLaMaquina();
    EXPECT_NO_THROW(esperarTarea(despues.saveToken(QStringLiteral("nuevo"))));

    const QStringList aparte = apartados(archivo());
    // The later calls on the new store must not set anything aside again, so exactly one copy is
    // expected.
    ASSERT_EQ(aparte.size(), 1);
    EXPECT_EQ(contenido(aparte.first()), antes);
    EXPECT_TRUE(soloDelUsuario(aparte.first()));
    EXPECT_EQ(esperarTarea(despues.getToken()), QStringLiteral("nuevo"));
    // The name is gone even where only the token's entry was altered: one entry that does not open
    // condemns the whole file, not just itself.
    EXPECT_EQ(esperarTarea(despues.getDeviceNombre()), std::nullopt);
    // With a machine id the device id comes out the same although the store was lost. Without one,
    // only the damaged file held it, so a different id is created.
    const QString idDespues = esperarTarea(despues.getOrCreateDeviceId());
    if (conMaquina)
        EXPECT_EQ(idDespues, idAntes);
    else
        EXPECT_NE(idDespues, idAntes);
    // A key file that holds no key is kept aside too; a key that only fails to open the values stays.
    const QStringList clavesAparte = apartados(clave());
    if (caso.claveInservible) {
        ASSERT_EQ(clavesAparte.size(), 1);
        EXPECT_EQ(contenido(clavesAparte.first()), claveInservible);
    } else {
        EXPECT_TRUE(clavesAparte.isEmpty());
    }
    // What the new store holds opens again after a restart.
    EXPECT_EQ(esperarTarea(servicioDeLaMaquina().getToken()), QStringLiteral("nuevo"));
    EXPECT_EQ(esperarTarea(servicioDeLaMaquina().getOrCreateDeviceId()), idDespues);
}

// A valid envelope, so that the entries alone are at fault: {"auth_token":5} becomes
// {"v":1,"entries":{"auth_token":5}}.
QByteArray conEntradas(const QByteArray& entradas) { return R"({"v":1,"entries":)" + entradas + "}"; }

// What damages the store file on every platform, and its key file where there is one.
std::vector<CasoDanado> casosDanados() {
    std::vector<CasoDanado> casos = {
        CasoDanado{"basura", [](const QString& a, const QString&) { escribirArchivo(a, "\x01\x02 no es json"); }},
        CasoDanado{"vacio", [](const QString& a, const QString&) { escribirArchivo(a, ""); }},
        CasoDanado{"otraVersion",
                   [](const QString& a, const QString&) { escribirArchivo(a, R"({"v":2,"entries":{}})"); }},
        CasoDanado{"sinEntradas", [](const QString& a, const QString&) { escribirArchivo(a, R"({"v":1})"); }},
        CasoDanado{"entradaNoTexto",
                   [](const QString& a, const QString&) { escribirArchivo(a, conEntradas(R"({"auth_token":5})")); }},
        CasoDanado{
            "entradaNoBase64",
            [](const QString& a, const QString&) { escribirArchivo(a, conEntradas(R"({"auth_token":"%%%"})")); }},
        CasoDanado{"cifradoAlterado",
                   [](const QString& a, const QString&) {
                       QByteArray json = contenido(a);
                       // 14 is the length of "auth_token":" with its three quotes and colon, which
                       // puts the index on the first character of the value.
                       const auto inicio = json.indexOf("\"auth_token\":\"") + 14;
                       QByteArray valor = QByteArray::fromBase64(json.mid(inicio, json.indexOf('"', inicio) - inicio));
                       QByteArray alterado = valor;
                       // Flipping the lowest bit of the last byte keeps the length and the base64
                       // valid, so the damage shows only when the value is opened.
                       alterado[alterado.size() - 1] = char(alterado.back() ^ 1);
                       // Works only while the store writes standard padded base64: the value
                       // encoded again must equal the text in the file, or nothing is replaced and
                       // the case damages nothing.
                       escribirArchivo(a, json.replace(valor.toBase64(), alterado.toBase64()));
                   }},
        CasoDanado{"valorDeOtraClave", [](const QString& a, const QString&) {
                       // The name's sealed value copied under the token's key.
                       const Json raiz = Json::parse(contenido(a).toStdString());
                       Json cambiado = raiz;
                       // The copied value is genuine and sealed with the right key. It can be
                       // rejected only because a sealed value is tied to the name of its entry.
                       cambiado["entries"]["auth_token"] = raiz["entries"]["device_nombre"];
                       escribirArchivo(a, QByteArray::fromStdString(cambiado.dump()));
                   }}};
    if (kConArchivoDeClave) {
        // Long enough to be taken as a key, so claveInservible stays false: the values fail to
        // open, yet the key file is left where it is.
        casos.push_back(CasoDanado{"claveDistinta",
                                   [](const QString&, const QString& c) { escribirArchivo(c, QByteArray(32, 'k')); }});
        casos.push_back(
            CasoDanado{"claveCorta", [](const QString&, const QString& c) { escribirArchivo(c, "corta"); }, true});
        // With no key file there is nothing to keep aside on that side, but the store file is
        // still set aside because its values can no longer be opened.
        casos.push_back(CasoDanado{"sinClave", [](const QString&, const QString& c) { QFile::remove(c); }});
    }
    return casos;
}

// Every damage runs with and without a machine id: 8 cases give 16 tests, and the 3 key cases
// raise them to 22 where there is a key file.
INSTANTIATE_TEST_SUITE_P(Casos, ArchivoDanado,
                         ::testing::Combine(::testing::ValuesIn(casosDanados()), ::testing::Bool()),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // no repeats, so each nombre must keep to that: basura_conMachineId.
                             return std::string(std::get<0>(info.param).nombre) +
                                    (std::get<1>(info.param) ? "_conMachineId" : "_sinMachineId");
                         });

// Signing in starts with a read: the first operation of any kind sets the damaged file aside.
TEST_F(StoreEnDisco, leerOBorrarTambienApartanElArchivoDanado) {
    esperarTarea(servicio().saveToken(QStringLiteral("tok")));
    escribirArchivo(archivo(), "no es json");

    EXPECT_EQ(esperarTarea(servicio().getToken()), std::nullopt);
    EXPECT_EQ(apartados(archivo()).size(), 1);
    // Nothing to keep yet: the new store is written by its first value.
    EXPECT_FALSE(QFile::exists(archivo()));

    escribirArchivo(archivo(), "otra vez no es json");
    EXPECT_NO_THROW(esperarTarea(servicio().deleteToken()));
    // The second copy sits beside the first. Two files damaged moments apart need different names,
    // or the later would overwrite the earlier.
    EXPECT_EQ(apartados(archivo()).size(), 2);
}

// A file or key that cannot be read at the moment: the operation fails and is tried again next time;
// nothing is set aside and nothing is lost. The path stands in place of the file for a while.
class FalloPasajero : public StoreEnDisco, public ::testing::WithParamInterface<bool> {
protected:
    // True blocks the key file, false the store file.
    QString ocupado() const { return GetParam() ? clave() : archivo(); }
};

TEST_P(FalloPasajero, noApartaNadaYLuegoTodoSigue) {
    const auto s = servicio();
    esperarTarea(s.saveToken(QStringLiteral("tok")));
    const QString id = esperarTarea(s.getOrCreateDeviceId());
    const QString guardado = ocupado() + QStringLiteral(".guardado");
    ASSERT_TRUE(QFile::rename(ocupado(), guardado));
    // A folder under the file's name makes the path exist but impossible to read as a file. Merely
    // removing the file would be a different case: an empty store, or a lost key.
    ASSERT_TRUE(QDir().mkdir(ocupado()));

    // Reading, saving, creating the id and deleting must all report the failure. An empty answer
    // would pass for a signed-out user, and a save that went ahead would replace values that are
    // still good.
    EXPECT_THROW(esperarTarea(servicio().getToken()), SecureStoreError);
    EXPECT_THROW(esperarTarea(servicio().saveToken(QStringLiteral("nuevo"))), SecureStoreError);
    EXPECT_THROW(esperarTarea(servicio().getOrCreateDeviceId()), SecureStoreError);
    EXPECT_THROW(esperarTarea(servicio().deleteToken()), SecureStoreError);
    EXPECT_TRUE(apartados(archivo()).isEmpty());
    EXPECT_TRUE(apartados(clave()).isEmpty());

    // rmdir removes only an empty folder, so this also proves that the failed operations left
    // nothing inside it.
    ASSERT_TRUE(QDir().rmdir(ocupado()));
    ASSERT_TRUE(QFile::rename(guardado, ocupado()));
    EXPECT_EQ(esperarTarea(servicio().getToken()), QStringLiteral("tok"));
    EXPECT_EQ(esperarTarea(servicio().getOrCreateDeviceId()), id);
}

// The key only where there is a key file.
INSTANTIATE_TEST_SUITE_P(Casos, FalloPasajero,
                         ::testing::ValuesIn(kConArchivoDeClave ? std::vector<bool>{false, true}
                                                                : std::vector<bool>{false}),
                         [](const auto& info) { return std::string(info.param ? "laClave" : "elArchivo"); });

struct CasoRegistro {
    const char* nombre;
    std::function<void(const QString& archivo)> estropear;
    // Compared as part of the log line, so it has to follow the wording of the message.
    const char* tipo;  // the kind of failure the line names
};

void PrintTo(const CasoRegistro& c, std::ostream* os) { *os << c.nombre; }

class FalloEnElRegistro : public StoreEnDisco, public ::testing::WithParamInterface<CasoRegistro> {};

TEST_P(FalloEnElRegistro, diceQueYDondeSinNingunValor) {
    const auto s = servicio();
    esperarTarea(s.saveToken(QStringLiteral("token-que-no-se-muestra")));
    esperarTarea(s.saveDeviceNombre(QStringLiteral("nombre-que-no-se-muestra")));
    // Taken before the file is spoiled, since afterwards the sealed values may no longer be
    // readable from it.
    const Json sellados = Json::parse(contenido(archivo()).toStdString())["entries"];
    GetParam().estropear(archivo());

    // Capturing starts after the saves, so the lines examined come from the failing read.
    testing_support::RegistroCapturado registro;
    // The unreadable file makes the read throw, while the damaged one is set aside and gives no
    // value. Either outcome is fine here, as only the log is judged.
    try {
        esperarTarea(servicio().getToken());
    } catch (const SecureStoreError&) {
    }

    // The filter matches any part of a line, and a copy kept aside has a name that begins with
    // this same path. A second line naming that copy would therefore break the count of one.
    const QStringList conLaRuta = registro.lineas().filter(QDir::toNativeSeparators(archivo()));
    ASSERT_EQ(conLaRuta.size(), 1) << registro.lineas().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(conLaRuta.first().contains(QString::fromUtf8(GetParam().tipo))) << conLaRuta.first().toStdString();
    // All captured lines are searched, not just the one with the path, and for the sealed text as
    // well as the plain values.
    for (const QString& linea : registro.lineas()) {
        EXPECT_FALSE(linea.contains(QStringLiteral("que-no-se-muestra"))) << linea.toStdString();
        for (const auto& [clave, sellado] : sellados.items())
            EXPECT_FALSE(linea.contains(QString::fromStdString(sellado.get<std::string>()))) << linea.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, FalloEnElRegistro,
                         ::testing::Values(CasoRegistro{"ilegible",
                                                        [](const QString& a) {
                                                            QFile::remove(a);
                                                            QDir().mkdir(a);
                                                        },
                                                        "no disponible"},
                                           CasoRegistro{"danado",
                                                        [](const QString& a) {
                                                            // Every value still there, one of them altered.
                                                            QByteArray json = contenido(a);
                                                            // Four added characters keep the base64 length a
                                                            // multiple of four, so the value still decodes and
                                                            // fails only on opening.
                                                            json.replace("\"auth_token\":\"", "\"auth_token\":\"AAAA");
                                                            escribirArchivo(a, json);
                                                        },
                                                        "dañado"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

struct CasoCarpeta {
    const char* empresa;
    const char* producto;
    const char* ejecutable;
    const char* esperada;
};

void PrintTo(const CasoCarpeta& c, std::ostream* os) { *os << c.empresa << " / " << c.producto; }

class CarpetaDelStore : public ::testing::TestWithParam<CasoCarpeta> {};

TEST_P(CarpetaDelStore, seArmaConNombresSeguros) {
    const auto c = GetParam();
    EXPECT_EQ(FileSecureStore::folderFor(QStringLiteral("/base"), QString::fromUtf8(c.empresa),
                                         QString::fromUtf8(c.producto), QString::fromUtf8(c.ejecutable)),
              QString::fromUtf8(c.esperada));
}

// An empty company drops its level, while an empty product falls back to the executable's name.
// Characters such as "/", ":", "?" and "*" become "_", and a dot or space at the end is cut:
// "Caja*1. " gives "Caja_1". A ".." is dropped whole, so the folder cannot climb out of the base.
INSTANTIATE_TEST_SUITE_P(Casos, CarpetaDelStore,
                         ::testing::Values(CasoCarpeta{"Brumelta", "Morvantel", "quelvora", "/base/Brumelta/Morvantel"},
                                           CasoCarpeta{"", "Morvantel", "quelvora", "/base/Morvantel"},
                                           CasoCarpeta{"Brumelta", "", "quelvora", "/base/Brumelta/quelvora"},
                                           CasoCarpeta{"A/B: C?", "Caja*1. ", "x", "/base/A_B_ C_/Caja_1"},
                                           CasoCarpeta{"..", "Morvantel", "x", "/base/Morvantel"}));

TEST(CarpetaDelStore, porDefectoEsLaDeLaEmpresaYElProducto) {
    // Only the end is compared, because the base folder depends on the platform and the user.
    EXPECT_TRUE(FileSecureStore::defaultFolder().endsWith(
        QString::fromUtf8("/" MORVANTEL_COMPANY_NAME "/" MORVANTEL_PRODUCT_NAME)))
        << FileSecureStore::defaultFolder().toStdString();
}

struct CasoMachineId {
    const char* nombre;
    // Being optional, it tells a missing file from an empty one; both must give an empty
    // identifier.
    std::optional<QByteArray> contenido;  // none: there is no file
    const char* esperado;
};

void PrintTo(const CasoMachineId& c, std::ostream* os) { *os << c.nombre; }

class ArchivoMachineId : public ::testing::TestWithParam<CasoMachineId> {};

TEST_P(ArchivoMachineId, daElIdentificadorSinElFinDeLinea) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("machine-id"));
    if (GetParam().contenido) escribirArchivo(ruta, *GetParam().contenido);
    EXPECT_EQ(secure_store::MachineIdFile(ruta).machineId(), QString::fromLatin1(GetParam().esperado));
}

// The text is not checked for length or changed in case: "ABCdef" comes back as it is. The word
// "uninitialized" counts as having no identifier, so machines in that state do not all share one.
INSTANTIATE_TEST_SUITE_P(Casos, ArchivoMachineId,
                         ::testing::Values(CasoMachineId{"conFinDeLinea",
                                                         QByteArray("0123456789abcdef0123456789abcdef\n"),
                                                         "0123456789abcdef0123456789abcdef"},
                                           CasoMachineId{"sinFinDeLinea", QByteArray("ABCdef"), "ABCdef"},
                                           CasoMachineId{"vacio", QByteArray(""), ""},
                                           CasoMachineId{"sinDefinir", QByteArray("uninitialized\n"), ""},
                                           CasoMachineId{"sinArchivo", std::nullopt, ""}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
