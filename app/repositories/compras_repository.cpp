#include "repositories/compras_repository.h"

#include <utility>

ComprasRepository::ComprasRepository(ComprasApiService api, SecureStorageService storage)
    : m_api(std::move(api)), m_storage(std::move(storage)) {}

QCoro::Task<PaginatedResponse<CompraModel>> ComprasRepository::listar() { return m_api.listar(); }

QCoro::Task<CompraModel> ComprasRepository::ver(QString id) { return m_api.ver(std::move(id)); }

QCoro::Task<CompraModel> ComprasRepository::crear(bool actualizaCosto, QString formaPago, QList<CompraItemDraft> items,
                                                  QString numeroFactura, QString proveedorId) {
    auto tareaId = m_storage.getOrCreateDeviceId();
    const QString deviceId = co_await std::move(tareaId);
    auto tarea = m_api.crear(deviceId, actualizaCosto, std::move(formaPago), std::move(items), std::move(numeroFactura),
                             std::move(proveedorId));
    co_return co_await std::move(tarea);
}

QCoro::Task<CompraModel> ComprasRepository::anular(QString id, QString motivo) {
    return m_api.anular(std::move(id), std::move(motivo));
}
