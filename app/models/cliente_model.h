#pragma once
// A customer of the business, as the backend answers it. The discount is a whole percent; the current-account
// limit is in cents, none meaning no limit set.
#include "core/json/json_fwd.h"

#include <QList>
#include <QString>

#include <optional>

// A VAT condition of a customer: the code sent and stored, and its label.
struct CondicionIvaCliente {
    QString codigo;
    QString etiqueta;

    // In the order the customer form offers them; a new customer starts with the first.
    static const QList<CondicionIvaCliente>& todas();
};

struct ClienteModel {
    QString id;
    QString nombre;
    std::optional<QString> dniCuit;
    QString condicionIva;  // "consumidor_final", "responsable_inscripto", "monotributista", "exento"
    std::optional<QString> direccion;
    std::optional<QString> telefono;
    std::optional<QString> email;
    std::optional<QString> zona;
    qint64 porcentajeDescuento = 0;
    bool activo = true;
    std::optional<qint64> limiteCuentaCorriente;

    // Strict: "id", "nombre" and "condicion_iva" texts, required; the other texts text or null;
    // "porcentaje_descuento" an integer (0 when absent or null), "activo" a bool (true when absent or null),
    // "limite_cuenta_corriente" an integer or null. Throws FormatoInvalido.
    static ClienteModel fromJson(const Json& json);

    bool operator==(const ClienteModel&) const = default;
};
