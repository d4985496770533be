#pragma once
// The devices data of the screens: the repository and the list, kept until the screen invalidates it.
#include "core/state/state.h"
#include "models/dispositivo_model.h"
#include "providers/base/api_client_provider.h"
#include "providers/del_repositorio.h"
#include "repositories/dispositivos_repository.h"
#include "services/dispositivos_api_service.h"

#include <QCoro/QCoroTask>
#include <QList>

inline const auto dispositivosRepositoryProvider =
    Provider<DispositivosRepository>([](Ref& ref) {
        return DispositivosRepository(DispositivosApiService(ref.watchShared(apiClientProvider)));
    }).named(QStringLiteral("dispositivosRepository"));

inline const auto dispositivosListProvider =
    FutureProvider<QList<DispositivoModel>>([](Ref& ref) {
        return delRepositorio(ref, dispositivosRepositoryProvider, &DispositivosRepository::listar);
    }).named(QStringLiteral("dispositivosList"));
