#include "repositories/presupuestos_repository.h"

#include <utility>

PresupuestosRepository::PresupuestosRepository(PresupuestosApiService api, SecureStorageService storage)
    : Repositorio(std::move(api)), m_storage(std::move(storage)) {}

QCoro::Task<VentaModel> PresupuestosRepository::convertirAVenta(QString id, QString formaPago) {
    auto tareaId = m_storage.getOrCreateDeviceId();
    const QString deviceId = co_await std::move(tareaId);
    auto tarea = api().convertirAVenta(std::move(id), std::move(formaPago), deviceId);
    co_return co_await std::move(tarea);
}
