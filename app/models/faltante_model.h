#pragma once
// The articles whose stock is at or below their minimum (GET "/articulos/stock-bajo"), and their CSV form.
#include "core/json/json_fwd.h"

#include <QList>
#include <QString>

#include <optional>

struct FaltanteModel {
    QString id;
    QString descripcion;
    std::optional<QString> marca;
    std::optional<QString> rubro;
    std::optional<QString> codigoBarras;
    qint64 stockActual = 0;
    qint64 stockMinimo = 0;
    qint64 faltan = 0;  // as the backend computes it

    // Strict: "id", "descripcion", "stock_actual", "stock_minimo" and "faltan" required. Throws FormatoInvalido.
    static FaltanteModel fromJson(const Json& json);

    friend bool operator==(const FaltanteModel&, const FaltanteModel&) = default;
};

struct FaltantesModel {
    QList<FaltanteModel> data;  // in the backend's order
    qint64 sinStock = 0;

    // Strict: "data" a list, required; "sin_stock" 0 when absent or null. Throws FormatoInvalido.
    static FaltantesModel fromJson(const Json& json);

    // The list as CSV for a spreadsheet: U+FEFF first, ";" between cells, CR LF after every line (the
    // header included). A text cell that starts with "=", "+", "-" or "@" gets a "'" in front, so a
    // spreadsheet never reads it as a formula; one holding ";", a double quote or a line break is quoted,
    // its double quotes doubled.
    QString aCsv() const;

    friend bool operator==(const FaltantesModel&, const FaltantesModel&) = default;
};
