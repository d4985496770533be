#pragma once
// The credit-notes data of the screens: the repository, the credit notes of one sale and the list. None is
// disposed when unwatched; the form invalidates the sale's entry after making a credit note.
#include "core/formato/paginated_response.h"
#include "core/state/state.h"
#include "models/nota_credito_model.h"
#include "providers/base/api_client_provider.h"
#include "providers/del_repositorio.h"
#include "repositories/notas_credito_repository.h"
#include "services/notas_credito_api_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

inline const auto notasCreditoRepositoryProvider =
    Provider<NotasCreditoRepository>([](Ref& ref) {
        return NotasCreditoRepository(NotasCreditoApiService(ref.watchShared(apiClientProvider)));
    }).named(QStringLiteral("notasCreditoRepository"));

// Keyed by the sale's id.
inline const auto notasCreditoPorVentaProvider =
    FutureProviderFamily<QList<NotaCreditoModel>, QString>([](Ref& ref, const QString& ventaId) {
        return delRepositorio(ref, notasCreditoRepositoryProvider, &NotasCreditoRepository::porVenta, ventaId);
    }).named(QStringLiteral("notasCreditoPorVenta"));

// The first page.
inline const auto notasCreditoListProvider =
    FutureProvider<PaginatedResponse<NotaCreditoModel>>([](Ref& ref) {
        return delRepositorio(ref, notasCreditoRepositoryProvider, &NotasCreditoRepository::listar);
    }).named(QStringLiteral("notasCreditoList"));
