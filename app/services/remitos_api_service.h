#pragma once
// The REST calls of delivery notes (the shape of core/network/rest.h). Online only; every answer is read
// strictly into its records; failures are the client's (ApiError) or the record's (FormatoInvalido).
#include "core/formato/paginated_response.h"
#include "core/network/api_client.h"
#include "models/item_cantidad_draft.h"
#include "models/remito_model.h"
#include "models/venta_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class RemitosApiService {
public:
    explicit RemitosApiService(std::shared_ptr<ApiClient> client);

    // GET "/remitos" with "page" = 1.
    QCoro::Task<PaginatedResponse<RemitoModel>> listar() const;
    // GET "/remitos/{id}".
    QCoro::Task<RemitoModel> ver(QString id) const;
    // POST "/remitos" with "id" (the person's action, core/network/id_de_accion.h), "cliente_id" (only when given)
    // and "items" [{"articulo_id", "cantidad"}...]: no prices, the backend sets them.
    QCoro::Task<RemitoModel> crear(QString id, std::optional<QString> clienteId, QList<ItemCantidadDraft> items) const;
    // POST "/remitos/{id}/anular" with {"motivo"}.
    QCoro::Task<RemitoModel> anular(QString id, QString motivo) const;
    // POST "/remitos/{id}/convertir-venta" with "id" = `accionId` (the person's action), "tipo_comprobante" = "X",
    // "forma_pago" and "device_id", in that order: the sale made from the note.
    QCoro::Task<VentaModel> convertirAVenta(QString id, QString accionId, QString formaPago, QString deviceId) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
