#pragma once
// Credit notes: making one for a sale, the credit notes of a sale and the list of all of them. Online only: no
// local copy, no queue, no retry, no device id; every failure reaches the caller.
#include "core/formato/paginated_response.h"
#include "models/nota_credito_item_draft.h"
#include "models/nota_credito_model.h"
#include "services/notas_credito_api_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class NotasCreditoRepository {
public:
    explicit NotasCreditoRepository(NotasCreditoApiService api);

    // `motivo` already trimmed and not empty, `items` at least one line (the form checks both).
    QCoro::Task<NotaCreditoModel> crear(QString ventaId, QList<NotaCreditoItemDraft> items, QString motivo);
    QCoro::Task<QList<NotaCreditoModel>> porVenta(QString ventaId);
    // The first page.
    QCoro::Task<PaginatedResponse<NotaCreditoModel>> listar();

private:
    NotasCreditoApiService m_api;
};
