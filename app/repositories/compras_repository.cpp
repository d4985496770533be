#include "repositories/compras_repository.h"

#include <utility>

ComprasRepository::ComprasRepository(ComprasApiService api, SecureStorageService storage)
    : Repositorio(std::move(api)), m_storage(std::move(storage)) {}

QCoro::Task<CompraModel> ComprasRepository::crear(bool actualizaCosto, QString formaPago, QList<CompraItemDraft> items,
                                                  QString numeroFactura, QString proveedorId) {
    auto tareaId = m_storage.getOrCreateDeviceId();
    const QString deviceId = co_await std::move(tareaId);
    auto tarea = api().crear(deviceId, actualizaCosto, std::move(formaPago), std::move(items), std::move(numeroFactura),
                             std::move(proveedorId));
    co_return co_await std::move(tarea);
}
