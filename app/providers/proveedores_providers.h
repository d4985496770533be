#pragma once
// The suppliers data of the screens: the repository, the list and its search filter, one supplier, its
// current account and its purchases. None is disposed when unwatched; the list reloads when the filter
// changes, the rest when the screens invalidate them after a write.
#include "core/formato/paginated_response.h"
#include "core/state/state.h"
#include "models/compra_model.h"
#include "models/proveedor_cuenta_corriente_model.h"
#include "models/proveedor_model.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/secure_storage_provider.h"
#include "providers/del_repositorio.h"
#include "repositories/proveedores_repository.h"
#include "services/proveedores_api_service.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

inline const auto proveedoresRepositoryProvider =
    Provider<ProveedoresRepository>([](Ref& ref) {
        return ProveedoresRepository(ProveedoresApiService(ref.watchShared(apiClientProvider)),
                                     ref.read(secureStorageServiceProvider));
    }).named(QStringLiteral("proveedoresRepository"));

// The supplier list's search, without text at the start. The list replaces it as the user types.
class ProveedorFiltrosNotifier : public Notifier<ProveedorFiltros> {
public:
    ProveedorFiltros build(Ref&) override { return ProveedorFiltros{}; }

    void buscar(std::optional<QString> texto) { setState(state().copyWith(std::move(texto))); }
};

inline const auto proveedorFiltrosProvider =
    NotifierProvider<ProveedorFiltrosNotifier>().named(QStringLiteral("proveedorFiltros"));

inline const auto proveedoresListProvider =
    FutureProvider<PaginatedResponse<ProveedorModel>>([](Ref& ref) {
        return delRepositorio(ref, proveedoresRepositoryProvider, &ProveedoresRepository::listar,
                              ref.watch(proveedorFiltrosProvider).search);
    }).named(QStringLiteral("proveedoresList"));

// The families below are keyed by the supplier's id.
inline const auto proveedorDetailProvider =
    FutureProviderFamily<ProveedorModel, QString>([](Ref& ref, const QString& id) {
        return delRepositorio(ref, proveedoresRepositoryProvider, &ProveedoresRepository::ver, id);
    }).named(QStringLiteral("proveedorDetail"));

inline const auto proveedorCuentaCorrienteProvider =
    FutureProviderFamily<ProveedorCuentaCorrienteModel, QString>([](Ref& ref, const QString& id) {
        return delRepositorio(ref, proveedoresRepositoryProvider, &ProveedoresRepository::cuentaCorriente, id);
    }).named(QStringLiteral("proveedorCuentaCorriente"));

inline const auto proveedorComprasProvider =
    FutureProviderFamily<PaginatedResponse<CompraModel>, QString>([](Ref& ref, const QString& id) {
        return delRepositorio(ref, proveedoresRepositoryProvider, &ProveedoresRepository::compras, id);
    }).named(QStringLiteral("proveedorCompras"));

// What a purchase changes for its supplier: the supplier's purchases and account, read again (they are kept
// for the application's life). `destino` is a ProviderContainer or a Ref.
template <typename Destino>
void recargarCuentaDeProveedor(Destino& destino, const QString& proveedorId) {
    if (proveedorId.isEmpty()) return;
    destino.invalidate(proveedorComprasProvider(proveedorId));
    destino.invalidate(proveedorCuentaCorrienteProvider(proveedorId));
}

// The same for a purchase whose answer names its supplier only by name (a void): every supplier's purchases
// and account are read again.
template <typename Destino>
void recargarCuentasDeProveedores(Destino& destino) {
    destino.invalidate(proveedorComprasProvider);
    destino.invalidate(proveedorCuentaCorrienteProvider);
}
