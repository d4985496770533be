#pragma once
// The REST calls of credit notes (the shape of core/network/rest.h). Online only; every answer is read strictly
// into its records; failures are the client's (ApiError) or the record's (FormatoInvalido).
#include "core/formato/paginated_response.h"
#include "core/network/api_client.h"
#include "models/nota_credito_item_draft.h"
#include "models/nota_credito_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class NotasCreditoApiService {
public:
    explicit NotasCreditoApiService(std::shared_ptr<ApiClient> client);

    // POST "/ventas/{id}/notas-credito" with {"id": `accionId` (the person's action, core/network/id_de_accion.h),
    // "motivo", "items": [{"venta_item_id", "cantidad"}...]}, the lines in order: the credit note made.
    QCoro::Task<NotaCreditoModel> crear(QString ventaId, QString accionId, QList<NotaCreditoItemDraft> items,
                                        QString motivo) const;
    // GET "/ventas/{id}/notas-credito": a plain JSON list, not a page.
    QCoro::Task<QList<NotaCreditoModel>> porVenta(QString ventaId) const;
    // GET "/notas-credito" with "page" = 1.
    QCoro::Task<PaginatedResponse<NotaCreditoModel>> listar() const;

private:
    std::shared_ptr<ApiClient> m_client;
};
