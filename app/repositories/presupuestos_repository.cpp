#include "repositories/presupuestos_repository.h"

#include <utility>

PresupuestosRepository::PresupuestosRepository(PresupuestosApiService api, SecureStorageService storage)
    : m_api(std::move(api)), m_storage(std::move(storage)) {}

QCoro::Task<PaginatedResponse<PresupuestoModel>> PresupuestosRepository::listar() { return m_api.listar(); }

QCoro::Task<PresupuestoModel> PresupuestosRepository::ver(QString id) { return m_api.ver(std::move(id)); }

QCoro::Task<PresupuestoModel> PresupuestosRepository::crear(std::optional<QString> clienteId,
                                                            std::optional<qint64> diasValidez,
                                                            QList<LineaPresupuesto> lineas, QString observaciones,
                                                            double descuentoPorcentaje) {
    return m_api.crear(DatosPresupuesto{std::move(clienteId), diasValidez, std::move(lineas),
                                        std::move(observaciones), descuentoPorcentaje});
}

QCoro::Task<PresupuestoModel> PresupuestosRepository::actualizar(QString id, std::optional<QString> clienteId,
                                                                 std::optional<qint64> diasValidez,
                                                                 QList<LineaPresupuesto> lineas,
                                                                 QString observaciones, double descuentoPorcentaje) {
    return m_api.actualizar(std::move(id), DatosPresupuesto{std::move(clienteId), diasValidez, std::move(lineas),
                                                            std::move(observaciones), descuentoPorcentaje});
}

QCoro::Task<PresupuestoModel> PresupuestosRepository::anular(QString id, QString motivo) {
    return m_api.anular(std::move(id), std::move(motivo));
}

QCoro::Task<PresupuestoModel> PresupuestosRepository::duplicar(QString id) { return m_api.duplicar(std::move(id)); }

QCoro::Task<EnlacePresupuesto> PresupuestosRepository::enlace(QString id) { return m_api.enlace(std::move(id)); }

QCoro::Task<VentaModel> PresupuestosRepository::convertirAVenta(QString id, QString formaPago) {
    auto tareaId = m_storage.getOrCreateDeviceId();
    const QString deviceId = co_await std::move(tareaId);
    auto tarea = m_api.convertirAVenta(std::move(id), std::move(formaPago), deviceId);
    co_return co_await std::move(tarea);
}
