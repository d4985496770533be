#include "repositories/remitos_repository.h"

#include <utility>

RemitosRepository::RemitosRepository(RemitosApiService api, SecureStorageService storage)
    : Repositorio(std::move(api)), m_storage(std::move(storage)) {}

QCoro::Task<VentaModel> RemitosRepository::convertirAVenta(QString id, QString formaPago) {
    auto tareaId = m_storage.getOrCreateDeviceId();
    const QString deviceId = co_await std::move(tareaId);
    auto tarea = api().convertirAVenta(std::move(id), deviceId, std::move(formaPago));
    co_return co_await std::move(tarea);
}
