#pragma once
// The secure store kept in one file per user: {"v":1,"entries":{key: base64(sealed value)}}, each value
// sealed by the cipher together with its key, the file replaced atomically on every change. A file that cannot be
// decoded or decrypted is kept aside under a dated name and a new, empty store takes its place.
#include "services/secure_store/secret_cipher.h"
#include "services/secure_store/secure_store.h"

#include <QMutex>

#include <map>
#include <memory>
#include <string>

namespace secure_store {

class FileSecureStore final : public SecureStore {
public:
    static inline const QString kFileName = QStringLiteral("secure_store.json");

    FileSecureStore(QString folder, std::unique_ptr<SecretCipher> cipher);

    // The one store of the current user, shared by the whole process.
    static std::shared_ptr<FileSecureStore> forCurrentUser();

    // <user data base>/<company>/<product>, from the build's version-block names.
    static QString defaultFolder();
    // Each name is made safe as a folder name; a missing product name becomes the executable's base
    // name, a missing company name leaves that level out.
    static QString folderFor(const QString& base, const QString& company, const QString& product,
                             const QString& executableBaseName);

    QString folder() const { return m_folder; }
    QString filePath() const;

    // The file is read again on every operation, so separate stores over one folder agree.
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    using Entradas = std::map<std::string, std::string>;  // key -> base64 of the sealed value

    std::optional<QString> leer(const QString& key);
    void escribir(const QString& key, const QString& value);
    void borrar(const QString& key);
    // The file's entries, every one of which opens; empty when there is no file or a damaged one was set aside.
    Entradas cargar(const QString& ruta);
    QString abrir(const QString& key, const std::string& sellado);

    QString m_folder;
    std::unique_ptr<SecretCipher> m_cipher;
    QMutex m_mutex;  // one reader or writer of the file at a time in this process
};

}  // namespace secure_store
