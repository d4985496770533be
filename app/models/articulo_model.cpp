/*
 * Reads a catalogue article and tells, by day, whether a promotion applies. The promotion limits
 * have their zone settled while they are read, which lets promocionEnVigor compare plain UTC
 * dates. The price in effect and the promotion flag are taken from the backend's answer, not
 * worked out from those limits.
 */
#include "models/articulo_model.h"

#include "core/json/lectura.h"

#include <QLocale>

#include <cmath>

double leerAlicuotaIva(const Json& obj) {
    const auto it = obj.find("alicuota_iva");
    if (it == obj.end() || it->is_null()) return ArticuloModel::kAlicuotaIvaPorDefecto;
    const Json* valor = &*it;
    std::optional<double> leido;
    if (valor->is_number()) {
        leido = valor->get<double>();
    } else if (valor->is_string()) {
        bool ok = false;
        // The C locale keeps the decimal point whatever the machine's settings, so "10.5" also
        // reads as 10.5 where a comma is the custom.
        const double d = QLocale::c().toDouble(desdeUtf8(valor->get_ref<const std::string&>()).trimmed(), &ok);
        if (ok) leido = d;
    }
    // The finite test is needed because QLocale accepts texts such as "inf" and "nan" as numbers.
    if (!leido || !std::isfinite(*leido)) return ArticuloModel::kAlicuotaIvaPorDefecto;
    return *leido;
}

std::optional<QDateTime> leerLimiteDePromocion(const Json& obj, std::string_view clave) {
    std::optional<QDateTime> t = leer::fechaHoraOpcional(obj, clave);
    // The fields are relabelled, not converted: toUTC() on a machine two hours ahead would turn 10
    // May 00:00 into 9 May 22:00 and name the wrong day.
    if (t && t->timeSpec() == Qt::LocalTime) t = QDateTime(t->date(), t->time(), Qt::UTC);
    return t;
}

bool ArticuloModel::promocionEnVigor(const std::optional<QDateTime>& desde, const std::optional<QDateTime>& hasta,
                                     QDate hoy) {
    // Both ends count: a last limit of 2024-05-10T00:00Z still holds when `hoy` is 10 May and no
    // longer on 11 May.
    const auto dia = [](const QDateTime& limite) { return limite.toUTC().date(); };
    return (!desde || dia(*desde) <= hoy) && (!hasta || dia(*hasta) >= hoy);
}

ArticuloModel ArticuloModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    ArticuloModel a;
    a.id = leer::texto(obj, "id");
    a.descripcion = leer::texto(obj, "descripcion");
    a.codigoBarras = leer::textoOpcional(obj, "codigo_barras");
    (void)leer::textoOpcional(obj, "codigo_interno");
    a.marca = leer::textoOpcional(obj, "marca");
    a.rubro = leer::textoOpcional(obj, "rubro");
    a.imagenUrl = leer::textoOpcional(obj, "imagen_url");
    a.precioCosto = leer::entero(obj, "precio_costo");
    a.precioVenta = leer::entero(obj, "precio_venta");
    a.precioPromocional = leer::enteroTruncadoOpcional(obj, "precio_promocional");
    a.promocionDesde = leerLimiteDePromocion(obj, "promocion_desde");
    a.promocionHasta = leerLimiteDePromocion(obj, "promocion_hasta");
    a.stockActual = leer::enteroTruncadoOpcional(obj, "stock_actual");
    a.stockMinimo = leer::enteroTruncadoOpcional(obj, "stock_minimo");
    (void)leer::booleanoOpcional(obj, "activo");
    a.alicuotaIva = leerAlicuotaIva(obj);
    // Must come after precioVenta is read, since that is the fallback.
    a.precio = leer::enteroTruncadoOpcional(obj, "precio_vigente").value_or(a.precioVenta);
    a.promocionVigente = leer::booleano(obj, "promocion_vigente", false);
    return a;
}
