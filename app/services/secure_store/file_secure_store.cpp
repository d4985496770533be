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

#include <map>
#include <string>

namespace secure_store {

namespace {

constexpr int kVersion = 1;

using Entradas = std::map<std::string, std::string>;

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
QByteArray textoSellable(const QString& key, const QString& value) {
    return key.toUtf8() + '\0' + value.toUtf8();
}

SecureStoreError danado(const QString& ruta) {
    return SecureStoreError(QStringLiteral("El almacén seguro está dañado: %1").arg(ruta));
}

Entradas cargar(const QString& ruta) {
    QFile archivo(ruta);
    if (!archivo.exists()) return {};
    if (!archivo.open(QIODevice::ReadOnly))
        throw SecureStoreError(QStringLiteral("No se pudo leer el almacén seguro: %1").arg(ruta));
    const QByteArray bytes = archivo.readAll();
    if (archivo.error() != QFileDevice::NoError)
        throw SecureStoreError(QStringLiteral("No se pudo leer el almacén seguro: %1").arg(ruta));

    const Json raiz = parsearJsonExterno(bytes);
    if (!raiz.is_object()) throw danado(ruta);
    const auto version = raiz.find("v");
    const auto entradas = raiz.find("entries");
    if (version == raiz.end() || !version->is_number_integer() || *version != kVersion) throw danado(ruta);
    if (entradas == raiz.end() || !entradas->is_object()) throw danado(ruta);
    Entradas resultado;
    for (const auto& [clave, valor] : entradas->items()) {
        if (!valor.is_string()) throw danado(ruta);
        resultado.emplace(clave, valor.get<std::string>());
    }
    return resultado;
}

void guardar(const QString& carpeta, const QString& ruta, const Entradas& entradas) {
    Json entries = Json::object();
    for (const auto& [clave, valor] : entradas) entries[clave] = valor;
    const Json raiz = {{"v", kVersion}, {"entries", entries}};
    const QByteArray bytes = QByteArray::fromStdString(raiz.dump());

    ensurePrivateFolder(carpeta);
    QSaveFile archivo(ruta);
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
    static const std::shared_ptr<FileSecureStore> store = [] {
        const QString carpeta = defaultFolder();
        return std::make_shared<FileSecureStore>(carpeta, makePlatformCipher(carpeta));
    }();
    return store;
}

QString FileSecureStore::defaultFolder() {
    const QString producto = QStringLiteral(MORVANTEL_PRODUCT_NAME);
    const QString ejecutable =
        nombreSeguro(producto).isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() : QString();
    return folderFor(userDataBase(), QStringLiteral(MORVANTEL_COMPANY_NAME), producto, ejecutable);
}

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
    QMutexLocker lock(&m_mutex);
    const QString ruta = filePath();
    const Entradas entradas = cargar(ruta);
    const auto it = entradas.find(key.toStdString());
    if (it == entradas.end()) return std::nullopt;
    return abrir(ruta, key, it->second);
}

void FileSecureStore::escribir(const QString& key, const QString& value) {
    QMutexLocker lock(&m_mutex);
    const QString ruta = filePath();
    Entradas entradas = cargar(ruta);
    comprobarTodas(ruta, entradas);
    entradas[key.toStdString()] = m_cipher->encrypt(textoSellable(key, value)).toBase64().toStdString();
    guardar(m_folder, ruta, entradas);
}

void FileSecureStore::borrar(const QString& key) {
    QMutexLocker lock(&m_mutex);
    const QString ruta = filePath();
    Entradas entradas = cargar(ruta);
    if (entradas.erase(key.toStdString()) == 0) return;
    comprobarTodas(ruta, entradas);
    guardar(m_folder, ruta, entradas);
}

QString FileSecureStore::abrir(const QString& ruta, const QString& key, const std::string& sellado) {
    const auto decodificado =
        QByteArray::fromBase64Encoding(QByteArray::fromStdString(sellado), QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificado) throw danado(ruta);
    const QByteArray plano = m_cipher->decrypt(*decodificado);
    const QByteArray prefijo = key.toUtf8() + '\0';
    if (!plano.startsWith(prefijo))
        throw SecureStoreError(QStringLiteral("No se pudo descifrar un valor del almacén seguro."));
    return QString::fromUtf8(plano.mid(prefijo.size()));
}

// A file whose values cannot all be opened is never rewritten: that would lose them for good, or mix
// values sealed with a lost key and a new one.
void FileSecureStore::comprobarTodas(const QString& ruta, const Entradas& entradas) {
    for (const auto& [clave, sellado] : entradas) abrir(ruta, QString::fromStdString(clave), sellado);
}

}  // namespace secure_store
