#include "repositories/remitos_repository.h"

#include <utility>

RemitosRepository::RemitosRepository(RemitosApiService api, SecureStorageService storage)
    : m_api(std::move(api)), m_storage(std::move(storage)) {}

QCoro::Task<PaginatedResponse<RemitoModel>> RemitosRepository::listar() { return m_api.listar(); }

QCoro::Task<RemitoModel> RemitosRepository::ver(QString id) { return m_api.ver(std::move(id)); }

QCoro::Task<RemitoModel> RemitosRepository::crear(std::optional<QString> clienteId, QList<ItemCantidadDraft> items) {
    return m_api.crear(std::move(clienteId), std::move(items));
}

QCoro::Task<RemitoModel> RemitosRepository::anular(QString id, QString motivo) {
    return m_api.anular(std::move(id), std::move(motivo));
}

QCoro::Task<VentaModel> RemitosRepository::convertirAVenta(QString id, QString formaPago) {
    auto tareaId = m_storage.getOrCreateDeviceId();
    const QString deviceId = co_await std::move(tareaId);
    auto tarea = m_api.convertirAVenta(std::move(id), deviceId, std::move(formaPago));
    co_return co_await std::move(tarea);
}
