#pragma once
// The sales reports: the grouping asked for and one row of the answer. Amounts in cents.
#include "core/json/json_fwd.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

enum class TipoReporte { rubro, marca, zona, vendedor };

// The four groupings in the order the screen shows them.
QList<TipoReporte> tiposReporte();
// The backend path of the grouping's report, "/reportes/ventas-por-rubro" and the like.
QString rutaDeTipoReporte(TipoReporte tipo);

struct ReporteFilaModel {
    QString etiqueta;  // the category, brand, zone or seller of the row
    qint64 cantidad = 0;
    qint64 totalVendido = 0;
    std::optional<qint64> costo;
    std::optional<qint64> ganancia;  // none when the backend gives no profit (not 0)

    // Strict: "etiqueta" text, "cantidad" and "total_vendido" integers, all required; "costo" and "ganancia"
    // integers or null. Throws FormatoInvalido.
    static ReporteFilaModel fromJson(const Json& json);

    bool operator==(const ReporteFilaModel&) const = default;
};

// A calendar month as a report period: from its first to its last day.
struct PeriodoMensual {
    QDate desde;
    QDate hasta;

    bool operator==(const PeriodoMensual&) const = default;
};

// The month of `dia`: the first day, and the last as day zero of the following month.
PeriodoMensual periodoDelMes(QDate dia);
// The first day of the month of `dia`.
QDate primerDiaDelMes(QDate dia);
