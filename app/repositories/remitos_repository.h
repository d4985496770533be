#pragma once
// Delivery notes: the list, one note, making one, voiding it and turning it into a sale. Online only: no local
// copy, no queue, no retry; every failure reaches the caller. The conversion sends this device's id, read
// first: a failure to read it fails the conversion before any request. `listar` (the first page), `ver`, `crear`
// (without a customer the note goes without "cliente_id") and `anular` are RemitosApiService's (the shape of
// repositories/repositorio.h).
//
// The repository must outlive the calls made through it (its provider does; callers hold it while awaiting).
#include "core/formato/paginated_response.h"
#include "models/item_cantidad_draft.h"
#include "models/remito_model.h"
#include "models/venta_model.h"
#include "repositories/repositorio.h"
#include "services/remitos_api_service.h"
#include "services/secure_storage_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class RemitosRepository : public Repositorio<RemitosApiService> {
public:
    RemitosRepository(RemitosApiService api, SecureStorageService storage);

    // Always a receipt of type "X" (no electronic invoice): the sale the backend made from the note.
    QCoro::Task<VentaModel> convertirAVenta(QString id, QString formaPago);

private:
    SecureStorageService m_storage;
};
