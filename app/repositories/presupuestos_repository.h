#pragma once
// Quotes: the list, one quote, making and editing one, voiding, duplicating, its public link and turning it
// into a sale. Online only: no local copy, no queue, no retry; every failure reaches the caller. Every call but
// the conversion is PresupuestosApiService's (the shape of repositories/repositorio.h).
#include "core/formato/paginated_response.h"
#include "models/presupuesto_linea.h"
#include "models/presupuesto_model.h"
#include "models/venta_model.h"
#include "repositories/repositorio.h"
#include "services/presupuestos_api_service.h"
#include "services/secure_storage_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class PresupuestosRepository : public Repositorio<PresupuestosApiService> {
public:
    PresupuestosRepository(PresupuestosApiService api, SecureStorageService storage);

    // The sale made from the quote, always with a receipt of type "X"; the device id is read first.
    QCoro::Task<VentaModel> convertirAVenta(QString id, QString formaPago);

private:
    SecureStorageService m_storage;
};
