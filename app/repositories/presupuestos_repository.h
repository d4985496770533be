#pragma once
// Quotes: the list, one quote, making and editing one, voiding, duplicating, its public link and turning it
// into a sale. Online only: no local copy, no queue, no retry; every failure reaches the caller. Every call but
// these is PresupuestosApiService's: making one and duplicating one carry the "id" of the person's action
// (core/network/id_de_accion.h), which the same form's (or page's) retry of the same values keeps, so a backend
// that took the first send does not make a second quote; the conversion reads this device's id first
// (repositories/repositorio_con_venta.h).
#include "core/network/id_de_accion.h"
#include "repositories/repositorio_con_venta.h"
#include "services/presupuestos_api_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <tuple>
#include <utility>

class PresupuestosRepository : public RepositorioConVenta<PresupuestosApiService> {
public:
    using RepositorioConVenta::RepositorioConVenta;

    QCoro::Task<PresupuestoModel> crear(IdDeAccion accion, std::optional<QString> clienteId,
                                        std::optional<qint64> diasValidez, QList<LineaPresupuesto> lineas,
                                        QString observaciones, double descuentoPorcentaje) {
        return conIdDeAccion(
            std::move(accion), std::tuple(clienteId, diasValidez, lineas, observaciones, descuentoPorcentaje),
            [servicio = api(), clienteId, diasValidez, lineas, observaciones, descuentoPorcentaje](QString id) {
                return servicio.crear(id, clienteId, diasValidez, lineas, observaciones, descuentoPorcentaje);
            });
    }
    // The copy of the quote `id`.
    QCoro::Task<PresupuestoModel> duplicar(IdDeAccion accion, QString id) {
        return conIdDeAccion(std::move(accion), id,
                             [servicio = api(), id](QString accionId) { return servicio.duplicar(id, accionId); });
    }
};
