#include "repositories/proveedores_repository.h"

#include <utility>

ProveedoresRepository::ProveedoresRepository(ProveedoresApiService api, SecureStorageService storage)
    : Repositorio(std::move(api)), m_storage(std::move(storage)) {}

QCoro::Task<qint64> ProveedoresRepository::registrarPago(QString id, QString formaPago, qint64 monto,
                                                         std::optional<QString> nota) {
    auto tareaId = m_storage.getOrCreateDeviceId();
    const QString deviceId = co_await std::move(tareaId);
    auto tarea = api().registrarPago(std::move(id), deviceId, std::move(formaPago), monto, std::move(nota));
    co_return co_await std::move(tarea);
}
