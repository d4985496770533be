#pragma once
// The sale being registered at the point of sale: none, loading while it is registered, then the registered
// (or offline-kept) sale or the failure. The point of sale reacts to the change from loading to the outcome
// and calls limpiar once it has shown it.
#include "core/state/state.h"
#include "models/venta_model.h"
#include "repositories/ventas_repository.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class VentaController : public AsyncNotifier<std::optional<VentaModel>> {
public:
    // No sale.
    QCoro::Task<std::optional<VentaModel>> build(Ref& ref) override;

    // Loading (no previous value), then VentasRepository::crear's sale or its failure. After a sale, its
    // customer's sales, totals and account are marked for reloading, the cash register is reloaded (its summary
    // now counts the sale) and then the notices are marked for reloading.
    // Never throws: the outcome is the state.
    QCoro::Task<void> confirmar(NuevaVenta venta);
    // No sale again.
    void limpiar();
};

inline const auto ventaControllerProvider = AsyncNotifierProvider<VentaController>().named(QStringLiteral("ventaController"));
