#pragma once
// Delivery notes: the list, one note, making one, voiding it and turning it into a sale. Online only: no local
// copy, no queue, no retry; every failure reaches the caller. `listar` (the first page), `ver`, `crear` (without a
// customer the note goes without "cliente_id") and `anular` are RemitosApiService's; the conversion reads this
// device's id first (repositories/repositorio_con_venta.h).
#include "repositories/repositorio_con_venta.h"
#include "services/remitos_api_service.h"

class RemitosRepository : public RepositorioConVenta<RemitosApiService> {
public:
    using RepositorioConVenta::RepositorioConVenta;
};
