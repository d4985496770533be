#pragma once
// The repository of documents that turn into a sale (quotes, delivery notes): every call is the service's but the
// conversion, which reads this device's id first, so a failure to read it fails the conversion before any request.
// The service answers `convertirAVenta(id, formaPago, deviceId)` with the sale the backend made (a receipt "X").
//
//   class RemitosRepository : public RepositorioConVenta<RemitosApiService> {
//   public:
//       using RepositorioConVenta::RepositorioConVenta;
//   };
//
// The repository must outlive the conversion (its provider does; callers hold it while awaiting).
#include "models/venta_model.h"
#include "repositories/id_del_dispositivo.h"
#include "repositories/repositorio.h"
#include "services/secure_storage_service.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <utility>

template <typename Servicio>
class RepositorioConVenta : public Repositorio<Servicio> {
public:
    RepositorioConVenta(Servicio api, SecureStorageService storage)
        : Repositorio<Servicio>(std::move(api)), m_storage(std::move(storage)) {}

    QCoro::Task<VentaModel> convertirAVenta(QString id, QString formaPago) {
        return conIdDelDispositivo(m_storage, [this, id, formaPago](const QString& deviceId) {
            return this->api().convertirAVenta(id, formaPago, deviceId);
        });
    }

private:
    SecureStorageService m_storage;
};
