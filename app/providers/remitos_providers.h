#pragma once
// The delivery-notes data of the screens: the repository, the first page of notes and one note. None is
// disposed when unwatched; the screens invalidate them after a write.
#include "core/formato/paginated_response.h"
#include "core/state/state.h"
#include "models/remito_model.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/secure_storage_provider.h"
#include "providers/del_repositorio.h"
#include "repositories/remitos_repository.h"
#include "services/remitos_api_service.h"
#include "services/ventas_api_service.h"

#include <QCoro/QCoroTask>
#include <QString>

inline const auto remitosRepositoryProvider =
    Provider<RemitosRepository>([](Ref& ref) {
        const auto cliente = ref.watchShared(apiClientProvider);
        return RemitosRepository(RemitosApiService(cliente), ref.read(secureStorageServiceProvider),
                                 VentasApiService(cliente));
    }).named(QStringLiteral("remitosRepository"));

inline const auto remitosListProvider =
    FutureProvider<PaginatedResponse<RemitoModel>>([](Ref& ref) {
        return delRepositorio(ref, remitosRepositoryProvider, &RemitosRepository::listar);
    }).named(QStringLiteral("remitosList"));

// Keyed by the note's id.
inline const auto remitoDetailProvider =
    FutureProviderFamily<RemitoModel, QString>([](Ref& ref, const QString& id) {
        return delRepositorio(ref, remitosRepositoryProvider, &RemitosRepository::ver, id);
    }).named(QStringLiteral("remitoDetail"));
