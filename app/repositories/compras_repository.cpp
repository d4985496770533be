#include "repositories/compras_repository.h"

#include "repositories/id_del_dispositivo.h"

#include <utility>

ComprasRepository::ComprasRepository(ComprasApiService api, SecureStorageService storage)
    : Repositorio(std::move(api)), m_storage(std::move(storage)) {}

QCoro::Task<CompraModel> ComprasRepository::crear(bool actualizaCosto, QString formaPago, QList<CompraItemDraft> items,
                                                  QString numeroFactura, QString proveedorId) {
    return conIdDelDispositivo(m_storage, [this, actualizaCosto, formaPago, items, numeroFactura,
                                           proveedorId](const QString& deviceId) {
        return api().crear(deviceId, actualizaCosto, formaPago, items, numeroFactura, proveedorId);
    });
}
