#pragma once
// The Mercado Pago repository, alive as long as the application; it follows the shared REST client.
#include "core/state/state.h"
#include "providers/base/api_client_provider.h"
#include "repositories/mercado_pago_repository.h"
#include "services/mercado_pago_api_service.h"

inline const auto mercadoPagoRepositoryProvider =
    Provider<MercadoPagoRepository>([](Ref& ref) {
        return MercadoPagoRepository(MercadoPagoApiService(ref.watchShared(apiClientProvider)));
    }).named(QStringLiteral("mercadoPagoRepository"));
