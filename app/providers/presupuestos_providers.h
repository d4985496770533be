#pragma once
// The quotes data of the screens: the repository, the list and one quote. None is disposed when unwatched;
// the screens invalidate them after each write.
#include "core/formato/paginated_response.h"
#include "core/state/state.h"
#include "models/presupuesto_model.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/secure_storage_provider.h"
#include "providers/del_repositorio.h"
#include "repositories/presupuestos_repository.h"
#include "services/presupuestos_api_service.h"
#include "services/ventas_api_service.h"

#include <QCoro/QCoroTask>
#include <QString>

inline const auto presupuestosRepositoryProvider =
    Provider<PresupuestosRepository>([](Ref& ref) {
        const auto cliente = ref.watchShared(apiClientProvider);
        return PresupuestosRepository(PresupuestosApiService(cliente), ref.read(secureStorageServiceProvider),
                                      VentasApiService(cliente));
    }).named(QStringLiteral("presupuestosRepository"));

// The first page.
inline const auto presupuestosListProvider =
    FutureProvider<PaginatedResponse<PresupuestoModel>>([](Ref& ref) {
        return delRepositorio(ref, presupuestosRepositoryProvider, &PresupuestosRepository::listar);
    }).named(QStringLiteral("presupuestosList"));

// Keyed by the quote's id.
inline const auto presupuestoDetailProvider =
    FutureProviderFamily<PresupuestoModel, QString>([](Ref& ref, const QString& id) {
        return delRepositorio(ref, presupuestosRepositoryProvider, &PresupuestosRepository::ver, id);
    }).named(QStringLiteral("presupuestoDetail"));
