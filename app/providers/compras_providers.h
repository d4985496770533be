#pragma once
// The purchases data of the screens: the repository, the first page of purchases and one purchase. None is
// disposed when unwatched; the screens invalidate them after a write.
#include "core/formato/paginated_response.h"
#include "core/state/state.h"
#include "models/compra_model.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/secure_storage_provider.h"
#include "providers/del_repositorio.h"
#include "repositories/compras_repository.h"
#include "services/compras_api_service.h"

#include <QCoro/QCoroTask>
#include <QString>

inline const auto comprasRepositoryProvider =
    Provider<ComprasRepository>([](Ref& ref) {
        return ComprasRepository(ComprasApiService(ref.watchShared(apiClientProvider)),
                                 ref.read(secureStorageServiceProvider));
    }).named(QStringLiteral("comprasRepository"));

inline const auto comprasListProvider =
    FutureProvider<PaginatedResponse<CompraModel>>([](Ref& ref) {
        return delRepositorio(ref, comprasRepositoryProvider, &ComprasRepository::listar);
    }).named(QStringLiteral("comprasList"));

// Keyed by the purchase's id.
inline const auto compraDetailProvider =
    FutureProviderFamily<CompraModel, QString>([](Ref& ref, const QString& id) {
        return delRepositorio(ref, comprasRepositoryProvider, &ComprasRepository::ver, id);
    }).named(QStringLiteral("compraDetail"));
