/*
 * Converts a quote into a sale by sending the request with the device id that conIdDelDispositivo
 * supplies.
 */
#include "repositories/presupuestos_repository.h"

#include "repositories/id_del_dispositivo.h"

#include <utility>

PresupuestosRepository::PresupuestosRepository(PresupuestosApiService api, SecureStorageService storage)
    : Repositorio(std::move(api)), m_storage(std::move(storage)) {}

QCoro::Task<VentaModel> PresupuestosRepository::convertirAVenta(QString id, QString formaPago) {
    // `id` and `formaPago` are captured by copy because this function returns the task without
    // awaiting it.
    return conIdDelDispositivo(m_storage, [this, id, formaPago](const QString& deviceId) {
        return api().convertirAVenta(id, formaPago, deviceId);
    });
}
