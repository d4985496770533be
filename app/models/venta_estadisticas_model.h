#pragma once
// The sales of today, this week, this month and this year, each split by payment method.
#include "core/json/json_fwd.h"

#include <QtGlobal>

// The sales of one period: amounts in cents, except the two counts.
struct VentaResumenPeriodo {
    qint64 total = 0;
    qint64 cantidad = 0;  // how many sales
    qint64 efectivo = 0;
    qint64 tarjeta = 0;
    qint64 cuentaCorriente = 0;
    qint64 transferencia = 0;
    qint64 mercadoPagoDirecto = 0;
    qint64 mercadoPago = 0;
    qint64 mercadoPagoSinRegistrar = 0;
    qint64 mercadoPagoSinRegistrarCantidad = 0;  // how many charges

    // Strict: "total", "cantidad", "efectivo", "tarjeta" and "cuenta_corriente" required integers; the other
    // five integers, 0 when absent or null. Throws FormatoInvalido.
    static VentaResumenPeriodo fromJson(const Json& json);

    bool operator==(const VentaResumenPeriodo&) const = default;
};

struct VentasEstadisticasModel {
    VentaResumenPeriodo hoy;
    VentaResumenPeriodo semana;
    VentaResumenPeriodo mes;
    VentaResumenPeriodo anio;

    // Strict: the four periods are required objects. Throws FormatoInvalido.
    static VentasEstadisticasModel fromJson(const Json& json);

    bool operator==(const VentasEstadisticasModel&) const = default;
};
