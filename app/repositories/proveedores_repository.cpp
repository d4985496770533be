#include "repositories/proveedores_repository.h"

#include "core/network/rest.h"

#include <utility>

ProveedoresRepository::ProveedoresRepository(ProveedoresApiService api, SecureStorageService storage)
    : Repositorio(std::move(api)), m_storage(std::move(storage)) {}

QCoro::Task<qint64> ProveedoresRepository::registrarPago(QString id, QString formaPago, qint64 monto,
                                                         std::optional<QString> nota) {
    auto tareaId = m_storage.getOrCreateDeviceId();
    const QString deviceId = co_await std::move(tareaId);
    const Json accion{{"proveedor_id", id},
                      {"monto", monto},
                      {"forma_pago", formaPago},
                      {"nota", rest::oNulo(nota)},
                      {"device_id", deviceId}};
    co_return co_await conIdDeAccion(m_idPago, accion, [&](QString accionId) {
        return api().registrarPago(id, accionId, deviceId, formaPago, monto, nota);
    });
}
