#pragma once
// The article data of the screens: the repository (over the session's REST client and the local database), the
// list's filter, the list, and one article's detail and stock movements. None is disposed when unwatched; the
// screens invalidate them after a change.
#include "core/formato/paginated_response.h"
#include "core/offline/app_database_provider.h"
#include "core/state/state.h"
#include "models/articulo_model.h"
#include "models/movimiento_stock_model.h"
#include "providers/base/api_client_provider.h"
#include "providers/del_repositorio.h"
#include "repositories/articulos_repository.h"
#include "services/articulos_api_service.h"
#include "sesion/usuario_actual.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

inline const auto articulosRepositoryProvider =
    Provider<ArticulosRepository>([](Ref& ref) {
        return ArticulosRepository(ArticulosApiService(ref.watchShared(apiClientProvider)),
                                   ref.watchShared(appDatabaseProvider), negocioActualMientrasVigente(ref));
    }).named(QStringLiteral("articulosRepository"));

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

// The catalogue page's list of the filter's text (ArticulosRepository::listarCatalogo: the backend's page, or the local
// search's ids). A local search that the next text replaces stops where it is.
inline const auto articulosListProvider =
    FutureProvider<ListaDeArticulos>([](Ref& ref) {
        return delRepositorio(ref, articulosRepositoryProvider, &ArticulosRepository::listarCatalogo,
                              ref.watch(articuloFiltersProvider).search, detenidaAlReemplazarse(ref));
    }).named(QStringLiteral("articulosList"));

inline const auto articuloDetailProvider =
    FutureProviderFamily<ArticuloModel, QString>([](Ref& ref, const QString& id) {
        return delRepositorio(ref, articulosRepositoryProvider, &ArticulosRepository::ver, id);
    }).named(QStringLiteral("articuloDetail"));

inline const auto articuloMovimientosProvider =
    FutureProviderFamily<QList<MovimientoStockModel>, QString>([](Ref& ref, const QString& id) {
        return delRepositorio(ref, articulosRepositoryProvider, &ArticulosRepository::movimientos, id);
    }).named(QStringLiteral("articuloMovimientos"));
