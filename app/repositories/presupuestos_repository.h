#pragma once
// Quotes: the list, one quote, making and editing one, voiding, duplicating, its public link and turning it
// into a sale. Online only: no local copy, no queue, no retry; every failure reaches the caller. Every call but
// the conversion is PresupuestosApiService's; the conversion reads this device's id first
// (repositories/repositorio_con_venta.h).
#include "repositories/repositorio_con_venta.h"
#include "services/presupuestos_api_service.h"

class PresupuestosRepository : public RepositorioConVenta<PresupuestosApiService> {
public:
    using RepositorioConVenta::RepositorioConVenta;
};
