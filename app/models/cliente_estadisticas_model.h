#pragma once
// A customer's purchases today, this month and this year: the amount (cents) and how many purchases.
#include "core/json/json_fwd.h"

#include <QtGlobal>

struct ClienteResumenPeriodo {
    qint64 total = 0;
    qint64 cantidad = 0;

    // Strict: "total" and "cantidad" integers, required. Throws FormatoInvalido.
    static ClienteResumenPeriodo fromJson(const Json& json);

    bool operator==(const ClienteResumenPeriodo&) const = default;
};

struct ClienteEstadisticasModel {
    ClienteResumenPeriodo hoy;
    ClienteResumenPeriodo mes;
    ClienteResumenPeriodo anio;

    // Strict: the objects "hoy", "mes" and "anio", all required. Throws FormatoInvalido.
    static ClienteEstadisticasModel fromJson(const Json& json);

    bool operator==(const ClienteEstadisticasModel&) const = default;
};
