#pragma once
// A customer's current account: the balance, the limit (none: no limit set) and a page of its movements.
// Amounts in cents.
#include "core/formato/paginated_response.h"
#include "core/json/json_fwd.h"
#include "models/cuenta_corriente_movimiento_model.h"

#include <optional>

struct ClienteCuentaCorrienteModel {
    qint64 saldo = 0;
    std::optional<qint64> limite;
    PaginatedResponse<CuentaCorrienteMovimientoModel> movimientos;

    // Strict: "saldo" an integer and "movimientos" a list page, both required; "limite" an integer or null.
    // Throws FormatoInvalido.
    static ClienteCuentaCorrienteModel fromJson(const Json& json);
};
