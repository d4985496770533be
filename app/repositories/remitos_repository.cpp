/*
 * Converts a delivery note into a sale, sending the request from the callback that receives the
 * device id.
 */
#include "repositories/remitos_repository.h"

#include "repositories/id_del_dispositivo.h"

#include <utility>

RemitosRepository::RemitosRepository(RemitosApiService api, SecureStorageService storage)
    : Repositorio(std::move(api)), m_storage(std::move(storage)) {}

QCoro::Task<VentaModel> RemitosRepository::convertirAVenta(QString id, QString formaPago) {
    return conIdDelDispositivo(m_storage, [this, id, formaPago](const QString& deviceId) {
        // The device id goes before `formaPago` here; both are QString, so the compiler would not
        // notice a swap.
        return api().convertirAVenta(id, deviceId, formaPago);
    });
}
