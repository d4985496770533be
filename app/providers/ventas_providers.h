#pragma once
// The sales data of the screens: the repository, the list and its status filter, one sale, the statistics and
// the best sellers with their period. None is disposed when unwatched: a value stays until it is invalidated
// or what it watches changes.
#include "core/formato/paginated_response.h"
#include "core/offline/app_database_provider.h"
#include "core/state/state.h"
#include "models/estadistica_mensual_model.h"
#include "models/producto_mas_vendido_model.h"
#include "models/venta_estadisticas_model.h"
#include "models/venta_model.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/secure_storage_provider.h"
#include "providers/del_repositorio.h"
#include "repositories/ventas_repository.h"
#include "services/ventas_api_service.h"
#include "sesion/usuario_actual.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

inline const auto ventasRepositoryProvider =
    Provider<VentasRepository>([](Ref& ref) {
        auto client = ref.watchShared(apiClientProvider);
        auto db = ref.watchShared(appDatabaseProvider);
        return VentasRepository(VentasApiService(std::move(client)), ref.read(secureStorageServiceProvider),
                                std::move(db), negocioActualMientrasVigente(ref));
    }).named(QStringLiteral("ventasRepository"));

// The status shown by the sales list: "completada", "anulada", or none for all (the start). The list sets
// the notifier's state.
class VentaFiltroEstadoNotifier : public Notifier<std::optional<QString>> {
public:
    std::optional<QString> build(Ref&) override { return std::nullopt; }
};

inline const auto ventaFiltroEstadoProvider =
    NotifierProvider<VentaFiltroEstadoNotifier>().named(QStringLiteral("ventaFiltroEstado"));

// The period of the best sellers: "dia", "mes" (the start) or "anio". The ranking sets the notifier's state.
class ProductoRankingPeriodoNotifier : public Notifier<QString> {
public:
    QString build(Ref&) override { return QStringLiteral("mes"); }
};

inline const auto productoRankingPeriodoProvider =
    NotifierProvider<ProductoRankingPeriodoNotifier>().named(QStringLiteral("productoRankingPeriodo"));

// The first page of the filter's sales.
inline const auto ventasListProvider =
    FutureProvider<PaginatedResponse<VentaModel>>([](Ref& ref) {
        return delRepositorio(ref, ventasRepositoryProvider, &VentasRepository::listar,
                              ref.watch(ventaFiltroEstadoProvider));
    }).named(QStringLiteral("ventasList"));

inline const auto ventaDetailProvider =
    FutureProviderFamily<VentaModel, QString>([](Ref& ref, const QString& id) {
        return delRepositorio(ref, ventasRepositoryProvider, &VentasRepository::ver, id);
    }).named(QStringLiteral("ventaDetail"));

inline const auto ventasEstadisticasProvider =
    FutureProvider<VentasEstadisticasModel>([](Ref& ref) {
        return delRepositorio(ref, ventasRepositoryProvider, &VentasRepository::estadisticas);
    }).named(QStringLiteral("ventasEstadisticas"));

inline const auto ventasEstadisticasMensualesProvider =
    FutureProvider<QList<EstadisticaMensualModel>>([](Ref& ref) {
        return delRepositorio(ref, ventasRepositoryProvider, &VentasRepository::estadisticasMensuales);
    }).named(QStringLiteral("ventasEstadisticasMensuales"));

// The best sellers of the chosen period.
inline const auto productosMasVendidosProvider =
    FutureProvider<QList<ProductoMasVendidoModel>>([](Ref& ref) {
        return delRepositorio(ref, ventasRepositoryProvider, &VentasRepository::productosMasVendidos,
                              ref.watch(productoRankingPeriodoProvider));
    }).named(QStringLiteral("productosMasVendidos"));
