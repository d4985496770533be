/*
 * Prepares quote lines for sending and reads the discount percentage typed by the user.
 */
#include "models/presupuesto_linea.h"

#include "core/json/json.h"

#include <QChar>

#include <algorithm>
#include <cmath>
#include <utility>

LineaPresupuesto LineaPresupuesto::deFormulario(QString articuloId, qint64 cantidad, qint64 precioLista, qint64 precio,
                                                bool edicion) {
    LineaPresupuesto linea{std::move(articuloId), cantidad, std::nullopt};
    // A new line at list price carries no price, so toJson omits the key. With list price 1000, a
    // price of 900 is sent; when editing, even 1000 is.
    if (edicion || precio != precioLista) linea.precioUnitario = precio;
    return linea;
}

Json LineaPresupuesto::toJson() const {
    Json json = Json::object();
    json["articulo_id"] = articuloId;
    json["cantidad"] = cantidad;
    if (precioUnitario) json["precio_unitario"] = *precioUnitario;
    return json;
}

// "12,5" gives 12.5, "150" gives 100 and "-5" gives 0. Empty text or "10%" does not parse and
// gives 0.
double porcentajeDeDescuento(const QString& tipeado) {
    QString texto = tipeado.trimmed();
    texto.replace(QChar(u','), QChar(u'.'));
    bool ok = false;
    const double valor = texto.toDouble(&ok);
    // "nan" and "inf" parse as numbers but are no percentage.
    if (!ok || !std::isfinite(valor)) return 0.0;
    return std::clamp(valor, 0.0, 100.0);
}
