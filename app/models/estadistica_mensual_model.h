#pragma once
// The sales of one month (the bar chart of the last months).
#include "core/json/json_fwd.h"

#include <QtGlobal>

struct EstadisticaMensualModel {
    qint64 anio = 0;
    qint64 mes = 0;    // 1 to 12
    qint64 total = 0;  // cents
    qint64 cantidad = 0;

    // Strict: the four integers are required. Throws FormatoInvalido.
    static EstadisticaMensualModel fromJson(const Json& json);

    bool operator==(const EstadisticaMensualModel&) const = default;
};
