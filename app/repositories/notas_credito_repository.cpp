/*
 * Hands each credit-note request straight to the service it owns: arguments taken by value are
 * moved on, nothing is awaited here, and the service's own task goes back to the caller.
 */
#include "repositories/notas_credito_repository.h"

#include <utility>

NotasCreditoRepository::NotasCreditoRepository(NotasCreditoApiService api) : m_api(std::move(api)) {}

QCoro::Task<NotaCreditoModel> NotasCreditoRepository::crear(QString ventaId, QList<NotaCreditoItemDraft> items,
                                                            QString motivo) {
    return m_api.crear(std::move(ventaId), std::move(items), std::move(motivo));
}

QCoro::Task<QList<NotaCreditoModel>> NotasCreditoRepository::porVenta(QString ventaId) {
    return m_api.porVenta(std::move(ventaId));
}

QCoro::Task<PaginatedResponse<NotaCreditoModel>> NotasCreditoRepository::listar() { return m_api.listar(); }
