#pragma once
// The REST calls of purchases (the shape of core/network/rest.h). Online only; every answer is read strictly
// into its records; failures are the client's (ApiError) or the record's (FormatoInvalido).
#include "core/formato/paginated_response.h"
#include "core/network/api_client.h"
#include "models/compra_item_draft.h"
#include "models/compra_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class ComprasApiService {
public:
    explicit ComprasApiService(std::shared_ptr<ApiClient> client);

    // GET "/compras" with "page" = 1.
    QCoro::Task<PaginatedResponse<CompraModel>> listar() const;
    // GET "/compras/{id}".
    QCoro::Task<CompraModel> ver(QString id) const;
    // POST "/compras" with "id" (the person's action, core/network/id_de_accion.h), "proveedor_id", "forma_pago",
    // "actualiza_costo", "numero_factura" (only when not empty), "device_id" and "items" [{"articulo_id",
    // "cantidad", "precio_unitario"}...], in that order.
    QCoro::Task<CompraModel> crear(QString id, QString deviceId, bool actualizaCosto, QString formaPago,
                                   QList<CompraItemDraft> items, QString numeroFactura, QString proveedorId) const;
    // POST "/compras/{id}/anular" with {"motivo"}.
    QCoro::Task<CompraModel> anular(QString id, QString motivo) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
