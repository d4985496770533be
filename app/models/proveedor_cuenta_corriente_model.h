#pragma once
// A supplier's current account: what the business owes it (cents) and the first page of its movements.
#include "core/formato/paginated_response.h"
#include "core/json/json_fwd.h"
#include "models/cuenta_corriente_movimiento_model.h"

struct ProveedorCuentaCorrienteModel {
    qint64 saldo = 0;
    PaginatedResponse<CuentaCorrienteMovimientoModel> movimientos;

    // Strict: "saldo" integer and "movimientos" a list page, both required; one bad movement fails it.
    // Throws FormatoInvalido.
    static ProveedorCuentaCorrienteModel fromJson(const Json& json);
};
