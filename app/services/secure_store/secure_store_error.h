#pragma once
// The one failure of the secure store: an unreadable, undecryptable or unwritable store.
#include <QString>

#include <stdexcept>

namespace secure_store {

class SecureStoreError : public std::runtime_error {
public:
    enum class Kind {
        // The store cannot be reached now (a file that cannot be read or written, a platform that refuses):
        // the same operation may succeed next time.
        Unavailable,
        // What is stored cannot be decoded or decrypted, and never will be.
        Damaged,
    };

    explicit SecureStoreError(const QString& mensaje, Kind kind = Kind::Unavailable)
        : std::runtime_error(mensaje.toStdString()), m_kind(kind) {}
    QString message() const { return QString::fromUtf8(what()); }
    Kind kind() const { return m_kind; }
    bool isDamaged() const { return m_kind == Kind::Damaged; }

private:
    Kind m_kind;
};

}  // namespace secure_store
