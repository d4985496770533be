#include "repositories/proveedores_repository.h"

#include <utility>

ProveedoresRepository::ProveedoresRepository(ProveedoresApiService api, SecureStorageService storage)
    : m_api(std::move(api)), m_storage(std::move(storage)) {}

QCoro::Task<PaginatedResponse<ProveedorModel>> ProveedoresRepository::listar(std::optional<QString> search) {
    return m_api.listar(std::move(search));
}

QCoro::Task<ProveedorModel> ProveedoresRepository::ver(QString id) { return m_api.ver(std::move(id)); }

QCoro::Task<ProveedorModel> ProveedoresRepository::crear(Json datos) { return m_api.crear(std::move(datos)); }

QCoro::Task<ProveedorModel> ProveedoresRepository::actualizar(QString id, Json datos) {
    return m_api.actualizar(std::move(id), std::move(datos));
}

QCoro::Task<ProveedorCuentaCorrienteModel> ProveedoresRepository::cuentaCorriente(QString id) {
    return m_api.cuentaCorriente(std::move(id));
}

QCoro::Task<qint64> ProveedoresRepository::registrarPago(QString id, QString formaPago, qint64 monto,
                                                         std::optional<QString> nota) {
    auto tareaId = m_storage.getOrCreateDeviceId();
    const QString deviceId = co_await std::move(tareaId);
    auto tarea = m_api.registrarPago(std::move(id), deviceId, std::move(formaPago), monto, std::move(nota));
    co_return co_await std::move(tarea);
}

QCoro::Task<PaginatedResponse<CompraModel>> ProveedoresRepository::compras(QString id) {
    return m_api.compras(std::move(id));
}
