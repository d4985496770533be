#pragma once
// One article of the business's catalogue. Amounts are integer cents, quantities whole units.
#include "core/json/json_fwd.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <string_view>

struct ArticuloModel {
    QString id;
    QString descripcion;
    std::optional<QString> codigoBarras;
    std::optional<QString> marca;
    std::optional<QString> rubro;
    std::optional<QString> imagenUrl;
    qint64 precioCosto = 0;
    qint64 precioVenta = 0;
    std::optional<qint64> precioPromocional;
    // As the backend wrote them: no conversion to local time (leerLimiteDePromocion).
    std::optional<QDateTime> promocionDesde;
    std::optional<QDateTime> promocionHasta;
    std::optional<qint64> stockActual;
    std::optional<qint64> stockMinimo;
    double alicuotaIva = kAlicuotaIvaPorDefecto;
    // The price in effect: what the cart, its total and the offline sale charge.
    qint64 precio = 0;
    bool promocionVigente = false;

    static constexpr double kAlicuotaIvaPorDefecto = 21.0;

    // Strict: "id", "descripcion", "precio_costo" and "precio_venta" required; "codigo_interno" (text or null)
    // and "activo" (bool or null) are checked and not kept. "alicuota_iva" never fails: a number, or a text
    // holding one; 21.0 otherwise. `precio` is "precio_vigente" when given, else the sale price.
    static ArticuloModel fromJson(const Json& json);

    // Whether a promotion with these limits is in effect on `hoy`, a day in Argentina: from 00:00 of its first day
    // to 23:59:59 of its last day, a missing limit leaving that side open. The form sends the limits as days; the
    // day a limit names is its date in UTC, as the backend writes a day at its midnight in UTC (read in Argentina
    // that instant is 21:00 of the day before).
    static bool promocionEnVigor(const std::optional<QDateTime>& desde, const std::optional<QDateTime>& hasta,
                                 QDate hoy);

    bool operator==(const ArticuloModel&) const = default;
};

// The VAT rate under "alicuota_iva" of `obj` (an article, or the article of a sale line): the value's text form
// read as a decimal number (10.5 and "10.5" alike); ArticuloModel::kAlicuotaIvaPorDefecto when absent, null or
// not a number. Never fails.
double leerAlicuotaIva(const Json& obj);

// A promotion limit under `clave` of `obj` (ISO-8601 text or null): an instant as written; a text without a zone
// has its fields kept as UTC fields, so that the day it names is the one written whatever the machine's zone.
std::optional<QDateTime> leerLimiteDePromocion(const Json& obj, std::string_view clave);
