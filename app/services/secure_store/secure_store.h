#pragma once
// A per-user key-value store of text values kept encrypted at rest.
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace secure_store {

class SecureStore {
public:
    virtual ~SecureStore() = default;

    // Each operation completes once the store has answered; failures are SecureStoreError.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    // Removing a key that is not there is no error.
    virtual QCoro::Task<void> remove(QString key) = 0;
};

}  // namespace secure_store
