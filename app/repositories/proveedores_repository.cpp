/*
 * Registers a payment to a supplier in two awaited steps: this device's id, then the request under
 * the action's id.
 */
#include "repositories/proveedores_repository.h"

#include <tuple>
#include <utility>

ProveedoresRepository::ProveedoresRepository(ProveedoresApiService api, SecureStorageService storage)
    : Repositorio(std::move(api)), m_storage(std::move(storage)) {}

QCoro::Task<qint64> ProveedoresRepository::registrarPago(IdDeAccion accion, QString id, QString formaPago, qint64 monto,
                                                         std::optional<QString> nota) {
    const QString deviceId = co_await m_storage.getOrCreateDeviceId();
    // Capturing by reference works because this coroutine awaits the task, which keeps its
    // parameters and `deviceId` alive meanwhile.
    co_return co_await conIdDeAccion(
        std::move(accion), std::tuple(id, monto, formaPago, nota, deviceId),
        [&](QString accionId) { return api().registrarPago(id, accionId, deviceId, formaPago, monto, nota); });
}
