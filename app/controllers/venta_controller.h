#pragma once
// The sale being registered at the point of sale: none, loading while it is registered, then the registered
// (or offline-kept) sale or the failure. The point of sale reacts to the change from loading to the outcome
// and calls limpiar once it has shown it.
#include "core/state/state.h"
#include "models/venta_model.h"
#include "providers/clientes_providers.h"
#include "providers/ventas_providers.h"
#include "repositories/ventas_repository.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class VentaController : public AsyncNotifier<std::optional<VentaModel>> {
public:
    // No sale.
    QCoro::Task<std::optional<VentaModel>> build(Ref& ref) override;

    // Loading (no previous value), then VentasRepository::crear's sale or its failure. After a sale, what shows
    // it without the register reloads (recargarTrasUnaVenta), the cash register is reloaded (its summary now counts
    // the sale) and then the notices are marked for reloading.
    // Never throws: the outcome is the state.
    QCoro::Task<void> confirmar(NuevaVenta venta);
    // No sale again.
    void limpiar();
};

// What shows a registered sale, but the register and the notices, marked for reloading: its customer's sales, totals
// and account, and the sales statistics, whose day total the home ("Vendido hoy") and the sales overview ("Hoy")
// show. After a sale made at this counter and after one the offline queue delivered.
template <typename Destino>
void recargarTrasUnaVenta(Destino& destino, const std::optional<QString>& clienteId) {
    recargarCuentaDeCliente(destino, clienteId);
    destino.invalidate(ventasEstadisticasProvider);
}

inline const auto ventaControllerProvider =
    AsyncNotifierProvider<VentaController>().named(QStringLiteral("ventaController"));
