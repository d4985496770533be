#pragma once
// Delivery notes: the list, one note, making one, voiding it and turning it into a sale. Online only: no local
// copy, no queue, no retry; every failure reaches the caller. The conversion sends this device's id, read
// first: a failure to read it fails the conversion before any request.
//
// The repository must outlive the calls made through it (its provider does; callers hold it while awaiting).
#include "core/formato/paginated_response.h"
#include "models/item_cantidad_draft.h"
#include "models/remito_model.h"
#include "models/venta_model.h"
#include "services/remitos_api_service.h"
#include "services/secure_storage_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class RemitosRepository {
public:
    RemitosRepository(RemitosApiService api, SecureStorageService storage);

    // The first page.
    QCoro::Task<PaginatedResponse<RemitoModel>> listar();
    QCoro::Task<RemitoModel> ver(QString id);
    // Without a customer the note goes without "cliente_id".
    QCoro::Task<RemitoModel> crear(std::optional<QString> clienteId, QList<ItemCantidadDraft> items);
    QCoro::Task<RemitoModel> anular(QString id, QString motivo);
    // Always a receipt of type "X" (no electronic invoice): the sale the backend made from the note.
    QCoro::Task<VentaModel> convertirAVenta(QString id, QString formaPago);

private:
    RemitosApiService m_api;
    SecureStorageService m_storage;
};
