#pragma once
// One line of the quote being saved, built by the quote form (never read from JSON), and the form's rules for
// the unit price it sends and for the typed discount.
#include "core/json/json_fwd.h"

#include <QString>

#include <optional>

struct LineaPresupuesto {
    QString articuloId;
    qint64 cantidad = 0;
    std::optional<qint64> precioUnitario;  // cents; none lets the backend price the line

    // A line of the form: `precioLista` is the article's price when it was added, `precio` the line's own
    // (edited) price. A new quote sends a price only when the two differ; an edited one always sends it.
    static LineaPresupuesto deFormulario(QString articuloId, qint64 cantidad, qint64 precioLista, qint64 precio,
                                         bool edicion);

    // {"articulo_id", "cantidad"} and then "precio_unitario" only when there is a price.
    Json toJson() const;

    bool operator==(const LineaPresupuesto&) const = default;
};

// The discount percentage typed in the form: "," read as ".", 0 when it does not parse, clamped to 0..100.
double porcentajeDeDescuento(const QString& tipeado);
