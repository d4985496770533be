#pragma once
// The state holders of the article screens: the list's filter, the list, and one article's detail and stock
// movements. None is disposed when unwatched; the screens invalidate them after a change.
#include "core/formato/paginated_response.h"
#include "core/state/state.h"
#include "models/articulo_model.h"
#include "models/movimiento_stock_model.h"
#include "providers/articulos_providers.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The filter of the article list: the search text, absent at the start.
struct ArticuloFilters {
    std::optional<QString> search;

    // A new filter holding exactly the text passed (none clears it).
    ArticuloFilters copyWith(std::optional<QString> search) const;

    bool operator==(const ArticuloFilters&) const = default;
};

class ArticuloFiltersNotifier : public Notifier<ArticuloFilters> {
public:
    // The empty filter.
    ArticuloFilters build(Ref& ref) override;
    // The list's search box: the filter becomes a copy holding the typed text.
    void setSearch(std::optional<QString> search);
};

inline const auto articuloFiltersProvider =
    NotifierProvider<ArticuloFiltersNotifier>().named(QStringLiteral("articuloFilters"));

// The list of the filter's text (ArticulosRepository::listar, with its offline fallback).
inline const auto articulosListProvider = FutureProvider<PaginatedResponse<ArticuloModel>>(
    [](Ref& ref) -> QCoro::Task<PaginatedResponse<ArticuloModel>> {
        const ArticuloFilters filtros = ref.watch(articuloFiltersProvider);
        auto tarea = ref.watch(articulosRepositoryProvider).listar(filtros.search);
        co_return co_await std::move(tarea);
    }).named(QStringLiteral("articulosList"));

inline const auto articuloDetailProvider = FutureProviderFamily<ArticuloModel, QString>(
    [](Ref& ref, const QString& id) -> QCoro::Task<ArticuloModel> {
        auto tarea = ref.watch(articulosRepositoryProvider).ver(id);
        co_return co_await std::move(tarea);
    }).named(QStringLiteral("articuloDetail"));

inline const auto articuloMovimientosProvider = FutureProviderFamily<QList<MovimientoStockModel>, QString>(
    [](Ref& ref, const QString& id) -> QCoro::Task<QList<MovimientoStockModel>> {
        auto tarea = ref.watch(articulosRepositoryProvider).movimientos(id);
        co_return co_await std::move(tarea);
    }).named(QStringLiteral("articuloMovimientos"));
