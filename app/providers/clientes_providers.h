#pragma once
// The customer data of the screens: the repository (over the session's REST client, the device id's storage and
// the local database), the list's filter, the list, and one customer's detail, current account, statistics and
// sales. None is disposed when unwatched; the screens invalidate them after a change.
#include "core/formato/paginated_response.h"
#include "core/offline/app_database_provider.h"
#include "core/state/state.h"
#include "models/cliente_cuenta_corriente_model.h"
#include "models/cliente_estadisticas_model.h"
#include "models/cliente_model.h"
#include "models/venta_model.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/secure_storage_provider.h"
#include "providers/del_repositorio.h"
#include "repositories/clientes_repository.h"
#include "services/clientes_api_service.h"
#include "sesion/usuario_actual.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

inline const auto clientesRepositoryProvider =
    Provider<ClientesRepository>([](Ref& ref) {
        return ClientesRepository(ClientesApiService(ref.watchShared(apiClientProvider)),
                                  ref.read(secureStorageServiceProvider), ref.watchShared(appDatabaseProvider),
                                  negocioActualMientrasVigente(ref));
    }).named(QStringLiteral("clientesRepository"));

// The filter of the customer list: the search text, absent at the start.
struct ClienteFilters {
    std::optional<QString> search;

    // A new filter holding exactly the text passed (none clears it).
    ClienteFilters copyWith(std::optional<QString> search) const;

    bool operator==(const ClienteFilters&) const = default;
};

class ClienteFiltersNotifier : public Notifier<ClienteFilters> {
public:
    // The empty filter.
    ClienteFilters build(Ref& ref) override;
    // The list's search box: the filter becomes a copy holding the typed text.
    void setSearch(std::optional<QString> search);
};

inline const auto clienteFiltersProvider =
    NotifierProvider<ClienteFiltersNotifier>().named(QStringLiteral("clienteFilters"));

// The list of the filter's text; reloads when the filter changes.
inline const auto clientesListProvider =
    FutureProvider<PaginatedResponse<ClienteModel>>([](Ref& ref) {
        return delRepositorio(ref, clientesRepositoryProvider, &ClientesRepository::listar,
                              ref.watch(clienteFiltersProvider).search);
    }).named(QStringLiteral("clientesList"));

// The families below are keyed by the customer's id.
inline const auto clienteDetailProvider =
    FutureProviderFamily<ClienteModel, QString>([](Ref& ref, const QString& id) {
        return delRepositorio(ref, clientesRepositoryProvider, &ClientesRepository::ver, id);
    }).named(QStringLiteral("clienteDetail"));

inline const auto clienteCuentaCorrienteProvider =
    FutureProviderFamily<ClienteCuentaCorrienteModel, QString>([](Ref& ref, const QString& id) {
        return delRepositorio(ref, clientesRepositoryProvider, &ClientesRepository::cuentaCorriente, id);
    }).named(QStringLiteral("clienteCuentaCorriente"));

inline const auto clienteEstadisticasProvider =
    FutureProviderFamily<ClienteEstadisticasModel, QString>([](Ref& ref, const QString& id) {
        return delRepositorio(ref, clientesRepositoryProvider, &ClientesRepository::estadisticas, id);
    }).named(QStringLiteral("clienteEstadisticas"));

inline const auto clienteVentasProvider =
    FutureProviderFamily<PaginatedResponse<VentaModel>, QString>([](Ref& ref, const QString& id) {
        return delRepositorio(ref, clientesRepositoryProvider, &ClientesRepository::ventas, id);
    }).named(QStringLiteral("clienteVentas"));

// What a sale to a customer changes (made, voided, or returned with a credit note): that customer's sales,
// totals and account, read again (they are kept for the application's life). Nothing for a sale without a
// customer. `destino` is a ProviderContainer or a Ref.
template <typename Destino>
void recargarCuentaDeCliente(Destino& destino, const std::optional<QString>& clienteId) {
    if (!clienteId || clienteId->isEmpty()) return;
    destino.invalidate(clienteVentasProvider(*clienteId));
    destino.invalidate(clienteEstadisticasProvider(*clienteId));
    destino.invalidate(clienteCuentaCorrienteProvider(*clienteId));
}
