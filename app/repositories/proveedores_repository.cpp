#include "repositories/proveedores_repository.h"

#include "repositories/id_del_dispositivo.h"

#include <utility>

ProveedoresRepository::ProveedoresRepository(ProveedoresApiService api, SecureStorageService storage)
    : Repositorio(std::move(api)), m_storage(std::move(storage)) {}

QCoro::Task<qint64> ProveedoresRepository::registrarPago(QString id, QString formaPago, qint64 monto,
                                                         std::optional<QString> nota) {
    return conIdDelDispositivo(m_storage, [this, id, formaPago, monto, nota](const QString& deviceId) {
        return api().registrarPago(id, deviceId, formaPago, monto, nota);
    });
}
