#pragma once
// The one failure of the secure store: an unreadable, undecryptable or unwritable store.
#include <QString>

#include <stdexcept>

namespace secure_store {

class SecureStoreError : public std::runtime_error {
public:
    explicit SecureStoreError(const QString& mensaje) : std::runtime_error(mensaje.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

}  // namespace secure_store
