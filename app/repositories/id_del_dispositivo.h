#pragma once
// A call that carries this device's id (made once and kept in the secure store): the id is read first, then the
// call is made with it.
//
//   QCoro::Task<VentaModel> convertirAVenta(QString id, QString formaPago) {
//       return conIdDelDispositivo(m_storage, [this, id, formaPago](const QString& deviceId) {
//           return this->api().convertirAVenta(id, formaPago, deviceId);
//       });
//   }   // repositories/repositorio_con_venta.h
//
// The call's arguments travel in the lambda by value: the method returns before the id has been read.
#include "services/secure_storage_service.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <type_traits>
#include <utility>

template <typename Llamada>
std::invoke_result_t<Llamada&, const QString&> conIdDelDispositivo(const SecureStorageService& storage,
                                                                   Llamada llamada) {
    const QString deviceId = co_await storage.getOrCreateDeviceId();
    co_return co_await llamada(deviceId);
}
