/*
 * Registers a purchase under two ids: the action's id is settled first, then this device's id is
 * read, and the request goes out last with both.
 */
#include "repositories/compras_repository.h"

#include "repositories/id_del_dispositivo.h"

#include <tuple>
#include <utility>

ComprasRepository::ComprasRepository(ComprasApiService api, SecureStorageService storage)
    : Repositorio(std::move(api)), m_storage(std::move(storage)) {}

QCoro::Task<CompraModel> ComprasRepository::crear(IdDeAccion accion, bool actualizaCosto, QString formaPago,
                                                  QList<CompraItemDraft> items, QString numeroFactura,
                                                  QString proveedorId) {
    // The tuple is what tells a retry from another purchase: the same values keep the action's id,
    // while a changed item or invoice number gets a new one.
    return conIdDeAccion(std::move(accion), std::tuple(actualizaCosto, formaPago, items, numeroFactura, proveedorId),
                         [servicio = api(), storage = m_storage, actualizaCosto, formaPago, items, numeroFactura,
                          proveedorId](QString id) {
                             // Copied by value, because crear has returned before the id is read.
                             return conIdDelDispositivo(storage, [=](const QString& deviceId) {
                                 return servicio.crear(id, deviceId, actualizaCosto, formaPago, items, numeroFactura,
                                                       proveedorId);
                             });
                         });
}
