/*
 * Keeps key and value pairs in one JSON file, with each value encrypted and then written as
 * base64. The public coroutines wrap `leer`, `escribir` and `borrar`, which take the mutex, run
 * inside `conRegistro` and begin with `cargar`. Loading decodes the file and opens all its
 * entries, so damage anywhere in it is found before an operation goes on. Changes are made to the
 * loaded map and `guardar` then replaces the whole file. The kind of a SecureStoreError steers the
 * flow: damaged content is set aside and the store starts empty, while other errors reach the
 * caller and leave the file alone.
 */
#include "services/secure_store/file_secure_store.h"

#include "core/json/json.h"
#include "services/secure_store/private_files.h"
#include "services/secure_store/secure_store_error.h"

#include "morvantel/build_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>

#include <exception>
#include <map>
#include <optional>
#include <string>

namespace secure_store {

namespace {

// A file with another number in "v" counts as damaged and is set aside, so raising this drops the
// values already stored unless `decodificar` learns to read the old form.
constexpr int kVersion = 1;

using Entradas = std::map<std::string, std::string>;

// Makes one path segment out of a free name: "Acme: Caja. " becomes "Acme_ Caja". A name of only
// dots and spaces ends up empty, which callers take as no segment.
QString nombreSeguro(QString nombre) {
    // Characters that Windows refuses in a file name, on every platform, so the folder is the same everywhere.
    for (QChar& c : nombre) {
        if (c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|?*").contains(c)) c = QLatin1Char('_');
    }
    nombre = nombre.trimmed();
    while (nombre.endsWith(QLatin1Char('.')) || nombre.endsWith(QLatin1Char(' '))) nombre.chop(1);
    if (nombre == QLatin1String("..") || nombre == QLatin1String(".")) nombre.clear();
    return nombre;
}

// The value is sealed after its key, so an entry copied under another key does not open.
QByteArray textoSellable(const QString& key, const QString& value) { return key.toUtf8() + '\0' + value.toUtf8(); }

SecureStoreError danado(const QString& motivo) { return SecureStoreError(motivo, SecureStoreError::Kind::Damaged); }

QString tipoDe(const SecureStoreError& e) {
    return e.isDamaged() ? QStringLiteral("dañado") : QStringLiteral("no disponible");
}

// The file's bytes, none when there is no file. A file that cannot be read now is an error of this operation.
std::optional<QByteArray> leerArchivo(const QString& ruta) {
    QFile archivo(ruta);
    // A missing file is the normal state before the first write, so it is told apart from one that
    // fails to open.
    if (!archivo.exists()) return std::nullopt;
    if (!archivo.open(QIODevice::ReadOnly))
        throw SecureStoreError(QStringLiteral("No se pudo leer el almacén seguro: %1").arg(ruta));
    QByteArray bytes = archivo.readAll();
    // readAll has no failure result of its own. Without this check a partial read would be taken
    // for damaged content and a good file set aside.
    if (archivo.error() != QFileDevice::NoError)
        throw SecureStoreError(QStringLiteral("No se pudo leer el almacén seguro: %1").arg(ruta));
    return bytes;
}

// Accepts only {"v": 1, "entries": {...}} with text values, still sealed here. Any other shape it
// finds is reported as damaged, which lets `cargar` set the file aside.
Entradas decodificar(const QByteArray& bytes) {
    const Json raiz = parsearJsonExterno(bytes);
    if (!raiz.is_object()) throw danado(QStringLiteral("no es JSON"));
    const auto version = raiz.find("v");
    const auto entradas = raiz.find("entries");
    if (version == raiz.end() || !version->is_number_integer() || *version != kVersion || entradas == raiz.end() ||
        !entradas->is_object())
        throw danado(QStringLiteral("no tiene la forma de la versión %1").arg(kVersion));
    Entradas resultado;
    for (const auto& [clave, valor] : entradas->items()) {
        if (!valor.is_string()) throw danado(QStringLiteral("un valor no es texto"));
        resultado.emplace(clave, valor.get<std::string>());
    }
    return resultado;
}

// Every failure of an operation goes to the log with its kind and the file, never with a value.
template <typename F>
auto conRegistro(const QString& ruta, const char* operacion, F&& hacer) {
    const auto registrar = [&](const QString& tipo, const QString& mensaje) {
        qWarning().noquote() << QStringLiteral("FileSecureStore: no se pudo %1 %2 (%3): %4")
                                    .arg(QLatin1String(operacion), QDir::toNativeSeparators(ruta), tipo, mensaje);
    };
    try {
        return hacer();
    } catch (const SecureStoreError& e) {
        registrar(tipoDe(e), e.message());
        // Rethrown as it came, so `cargar`'s callers still see the kind after the log entry.
        throw;
    } catch (const std::exception& e) {
        registrar(QStringLiteral("inesperado"), QString::fromLocal8Bit(e.what()));
        throw;
    }
}

void guardar(const QString& carpeta, const QString& ruta, const Entradas& entradas) {
    Json entries = Json::object();
    for (const auto& [clave, valor] : entradas) entries[clave] = valor;
    const Json raiz = {{"v", kVersion}, {"entries", entries}};
    const QByteArray bytes = QByteArray::fromStdString(raiz.dump());

    // The folder must exist before QSaveFile can create its temporary file there.
    ensurePrivateFolder(carpeta);
    QSaveFile archivo(ruta);
    // The order matters: access is restricted before any byte is written, and only commit replaces
    // the old file. A failure at an earlier step leaves the previous content in place.
    const bool escrito = archivo.open(QIODevice::WriteOnly) && restrictToOwner(archivo) &&
                         archivo.write(bytes) == bytes.size() && archivo.commit();
    if (!escrito) {
        archivo.cancelWriting();
        throw SecureStoreError(QStringLiteral("No se pudo guardar el almacén seguro: %1").arg(ruta));
    }
}

}  // namespace

FileSecureStore::FileSecureStore(QString folder, std::unique_ptr<SecretCipher> cipher)
    : m_folder(std::move(folder)), m_cipher(std::move(cipher)) {}

std::shared_ptr<FileSecureStore> FileSecureStore::forCurrentUser() {
    // One instance for the whole process, so all its users share one mutex. If building it throws,
    // the next call tries again.
    static const std::shared_ptr<FileSecureStore> store = [] {
        const QString carpeta = defaultFolder();
        return std::make_shared<FileSecureStore>(carpeta, makePlatformCipher(carpeta));
    }();
    return store;
}

QString FileSecureStore::defaultFolder() {
    const QString producto = QStringLiteral(MORVANTEL_PRODUCT_NAME);
    // The executable's name is looked up only when the product name leaves no usable segment.
    const QString ejecutable = nombreSeguro(producto).isEmpty()
                                   ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                                   : QString();
    return folderFor(userDataBase(), QStringLiteral(MORVANTEL_COMPANY_NAME), producto, ejecutable);
}

// With base "/data", company "Acme" and product "Caja?" the result is "/data/Acme/Caja_". With
// product "..." and executable "pos" it is "/data/Acme/pos". Empty segments are skipped, so the
// base alone can remain.
QString FileSecureStore::folderFor(const QString& base, const QString& company, const QString& product,
                                   const QString& executableBaseName) {
    QString ruta = base;
    const QString empresa = nombreSeguro(company);
    if (!empresa.isEmpty()) ruta += QLatin1Char('/') + empresa;
    QString nombreProducto = nombreSeguro(product);
    if (nombreProducto.isEmpty()) nombreProducto = nombreSeguro(executableBaseName);
    if (!nombreProducto.isEmpty()) ruta += QLatin1Char('/') + nombreProducto;
    return QDir::cleanPath(ruta);
}

QString FileSecureStore::filePath() const { return QDir(m_folder).filePath(kFileName); }

// Nothing suspends in these three coroutines: the file work and any wait for the mutex happen on
// the calling thread.
QCoro::Task<std::optional<QString>> FileSecureStore::read(QString key) { co_return leer(key); }

QCoro::Task<void> FileSecureStore::write(QString key, QString value) {
    escribir(key, value);
    co_return;
}

QCoro::Task<void> FileSecureStore::remove(QString key) {
    borrar(key);
    co_return;
}

std::optional<QString> FileSecureStore::leer(const QString& key) {
    // Reading needs the lock too, since `cargar` may move a damaged file aside.
    QMutexLocker lock(&m_mutex);
    const QString ruta = filePath();
    return conRegistro(ruta, "leer", [&]() -> std::optional<QString> {
        const Entradas entradas = cargar(ruta);
        const auto it = entradas.find(key.toStdString());
        if (it == entradas.end()) return std::nullopt;
        return abrir(key, it->second);
    });
}

void FileSecureStore::escribir(const QString& key, const QString& value) {
    // Held from load to save, so two threads using this store cannot overwrite each other's entry.
    QMutexLocker lock(&m_mutex);
    const QString ruta = filePath();
    conRegistro(ruta, "guardar", [&] {
        Entradas entradas = cargar(ruta);
        entradas[key.toStdString()] = m_cipher->encrypt(textoSellable(key, value)).toBase64().toStdString();
        guardar(m_folder, ruta, entradas);
    });
}

void FileSecureStore::borrar(const QString& key) {
    QMutexLocker lock(&m_mutex);
    const QString ruta = filePath();
    conRegistro(ruta, "borrar", [&] {
        Entradas entradas = cargar(ruta);
        // Removing an unknown key succeeds without rewriting the file.
        if (entradas.erase(key.toStdString()) == 0) return;
        guardar(m_folder, ruta, entradas);
    });
}

// Only a file that cannot be decoded or decrypted is set aside, never one that merely cannot be read now. Its
// values are lost for good: left in place it would refuse every later write, and rewritten it would mix values
// sealed with a lost key and new ones.
FileSecureStore::Entradas FileSecureStore::cargar(const QString& ruta) {
    for (int intento = 0; intento < 3; ++intento) {
        // Outside the try, so a file that cannot be read now never reaches the branch that sets it
        // aside.
        const std::optional<QByteArray> bytes = leerArchivo(ruta);
        if (!bytes) return {};
        QString motivo;
        try {
            Entradas entradas = decodificar(*bytes);
            // The opened values are discarded; this only proves that each entry decrypts under its
            // own key. One damaged entry therefore condemns the whole file, even when another key
            // was asked for.
            for (const auto& [clave, sellado] : entradas) abrir(QString::fromStdString(clave), sellado);
            return entradas;
        } catch (const SecureStoreError& e) {
            // A cipher that is merely unavailable ends the operation here, with the file
            // untouched.
            if (!e.isDamaged()) throw;
            motivo = e.message();
        }
        // Receives the very bytes that were judged, so that content written since then is not set
        // aside in their place.
        if (const std::optional<QString> aparte = keepAside(ruta, *bytes)) {
            qWarning().noquote()
                << QStringLiteral("FileSecureStore: %1 está dañado (%2); se apartó como %3 y se empieza uno nuevo")
                       .arg(QDir::toNativeSeparators(ruta), motivo, QFileInfo(*aparte).fileName());
            return {};
        }
        // Another process replaced the file meanwhile: its new content is judged again.
    }
    throw SecureStoreError(QStringLiteral("El almacén seguro cambia mientras se lee: %1").arg(ruta));
}

QString FileSecureStore::abrir(const QString& key, const std::string& sellado) {
    // Strict decoding: by default Qt skips invalid characters, which would hide an altered entry
    // until later.
    const auto decodificado =
        QByteArray::fromBase64Encoding(QByteArray::fromStdString(sellado), QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificado) throw danado(QStringLiteral("un valor no es base64"));
    const QByteArray plano = m_cipher->decrypt(*decodificado);
    // The zero byte ends the key, so "ab" does not pass for "a". For key "a" and plain bytes
    // "a\0xyz", the two-byte prefix is cut and "xyz" returned.
    const QByteArray prefijo = key.toUtf8() + '\0';
    if (!plano.startsWith(prefijo)) throw danado(QStringLiteral("un valor está sellado bajo otro nombre"));
    return QString::fromUtf8(plano.mid(prefijo.size()));
}

}  // namespace secure_store
