#pragma once
// The state holders of the customer screens: the list's filter, the list, and one customer's detail, current
// account, statistics and sales. None is disposed when unwatched; the screens invalidate them after a change.
#include "core/formato/paginated_response.h"
#include "core/state/state.h"
#include "models/cliente_cuenta_corriente_model.h"
#include "models/cliente_estadisticas_model.h"
#include "models/cliente_model.h"
#include "models/venta_model.h"
#include "providers/clientes_providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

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
inline const auto clientesListProvider = FutureProvider<PaginatedResponse<ClienteModel>>(
    [](Ref& ref) -> QCoro::Task<PaginatedResponse<ClienteModel>> {
        const ClienteFilters filtros = ref.watch(clienteFiltersProvider);
        auto tarea = ref.watch(clientesRepositoryProvider).listar(filtros.search);
        co_return co_await std::move(tarea);
    }).named(QStringLiteral("clientesList"));

// The families below are keyed by the customer's id.
inline const auto clienteDetailProvider = FutureProviderFamily<ClienteModel, QString>(
    [](Ref& ref, const QString& id) -> QCoro::Task<ClienteModel> {
        auto tarea = ref.watch(clientesRepositoryProvider).ver(id);
        co_return co_await std::move(tarea);
    }).named(QStringLiteral("clienteDetail"));

inline const auto clienteCuentaCorrienteProvider = FutureProviderFamily<ClienteCuentaCorrienteModel, QString>(
    [](Ref& ref, const QString& id) -> QCoro::Task<ClienteCuentaCorrienteModel> {
        auto tarea = ref.watch(clientesRepositoryProvider).cuentaCorriente(id);
        co_return co_await std::move(tarea);
    }).named(QStringLiteral("clienteCuentaCorriente"));

inline const auto clienteEstadisticasProvider = FutureProviderFamily<ClienteEstadisticasModel, QString>(
    [](Ref& ref, const QString& id) -> QCoro::Task<ClienteEstadisticasModel> {
        auto tarea = ref.watch(clientesRepositoryProvider).estadisticas(id);
        co_return co_await std::move(tarea);
    }).named(QStringLiteral("clienteEstadisticas"));

inline const auto clienteVentasProvider = FutureProviderFamily<PaginatedResponse<VentaModel>, QString>(
    [](Ref& ref, const QString& id) -> QCoro::Task<PaginatedResponse<VentaModel>> {
        auto tarea = ref.watch(clientesRepositoryProvider).ventas(id);
        co_return co_await std::move(tarea);
    }).named(QStringLiteral("clienteVentas"));
