#pragma once
// The credit-notes data of the screens: the repository, the credit notes of one sale and the list. None is
// disposed when unwatched; the form invalidates the sale's entry after making a credit note.
#include "core/formato/paginated_response.h"
#include "core/state/state.h"
#include "models/nota_credito_model.h"
#include "providers/api_client_provider.h"
#include "repositories/notas_credito_repository.h"
#include "services/notas_credito_api_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

inline const auto notasCreditoRepositoryProvider = Provider<NotasCreditoRepository>([](Ref& ref) {
    return NotasCreditoRepository(NotasCreditoApiService(ref.watchShared(apiClientProvider)));
}).named(QStringLiteral("notasCreditoRepository"));

// Keyed by the sale's id.
inline const auto notasCreditoPorVentaProvider = FutureProviderFamily<QList<NotaCreditoModel>, QString>(
    [](Ref& ref, const QString& ventaId) -> QCoro::Task<QList<NotaCreditoModel>> {
        auto repo = ref.readShared(notasCreditoRepositoryProvider);
        auto tarea = repo->porVenta(ventaId);
        co_return co_await std::move(tarea);
    }).named(QStringLiteral("notasCreditoPorVenta"));

// The first page.
inline const auto notasCreditoListProvider = FutureProvider<PaginatedResponse<NotaCreditoModel>>(
    [](Ref& ref) -> QCoro::Task<PaginatedResponse<NotaCreditoModel>> {
        auto repo = ref.readShared(notasCreditoRepositoryProvider);
        auto tarea = repo->listar();
        co_return co_await std::move(tarea);
    }).named(QStringLiteral("notasCreditoList"));
