#pragma once
// Delivery notes: the list, one note, making one, voiding it and turning it into a sale. Online only: no local
// copy, no queue, no retry; every failure reaches the caller. `listar` (the first page), `ver` and `anular` are
// RemitosApiService's; making one carries the "id" of the person's action (core/network/id_de_accion.h), which the
// same form's retry of the same note keeps, so a backend that took the first send does not make a second note
// (without a customer the note goes without "cliente_id"); the conversion reads this device's id first
// (repositories/repositorio_con_venta.h).
#include "core/network/id_de_accion.h"
#include "repositories/repositorio_con_venta.h"
#include "services/remitos_api_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <tuple>
#include <utility>

class RemitosRepository : public RepositorioConVenta<RemitosApiService> {
public:
    using RepositorioConVenta::RepositorioConVenta;

    QCoro::Task<RemitoModel> crear(IdDeAccion accion, std::optional<QString> clienteId,
                                   QList<ItemCantidadDraft> items) {
        return conIdDeAccion(
            std::move(accion), std::tuple(clienteId, items),
            [servicio = api(), clienteId, items](QString id) { return servicio.crear(id, clienteId, items); });
    }
};
