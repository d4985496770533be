#pragma once
// The commission report of a period: per employee the sales, the amount sold and the commission the backend
// computed. Amounts in cents.
#include "core/json/json_fwd.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

struct ComisionEmpleadoModel {
    QString userId;
    QString name;
    std::optional<qint64> comisionPorcentaje;
    qint64 cantidadVentas = 0;
    qint64 totalVendido = 0;
    qint64 comisionCalculada = 0;

    // Strict: "user_id" and "name" texts, "cantidad_ventas", "total_vendido" and "comision_calculada" integers,
    // all required; "comision_porcentaje" an integer or null. Throws FormatoInvalido.
    static ComisionEmpleadoModel fromJson(const Json& json);

    bool operator==(const ComisionEmpleadoModel&) const = default;
};

struct ComisionesReporteModel {
    QDate desde;
    QDate hasta;
    QList<ComisionEmpleadoModel> empleados;

    // Strict: "desde" and "hasta" ISO-8601 dates (the calendar date as written) and the "empleados" list, all
    // required. Throws FormatoInvalido.
    static ComisionesReporteModel fromJson(const Json& json);

    bool operator==(const ComisionesReporteModel&) const = default;
};
