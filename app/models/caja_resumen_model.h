#pragma once
// The totals of one cash register, in cents, as the backend sums them.
#include "core/json/json_fwd.h"

#include <QtGlobal>

struct CajaResumenModel {
    qint64 montoInicial = 0;
    qint64 ventas = 0;
    qint64 ingresos = 0;
    qint64 retiros = 0;
    qint64 totalEfectivo = 0;
    qint64 totalTarjeta = 0;
    qint64 totalTransferencia = 0;
    qint64 totalMercadoPago = 0;
    qint64 totalCuentaCorriente = 0;

    // The first six are required integers; the last three are 0 when absent or null. Throws FormatoInvalido.
    static CajaResumenModel fromJson(const Json& json);

    friend bool operator==(const CajaResumenModel&, const CajaResumenModel&) = default;
};
