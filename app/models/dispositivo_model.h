#pragma once
// One installation of the application that has worked with the business's cash registers, with its open
// register when it has one. Times in the machine's local time.
#include "core/json/json_fwd.h"
#include "models/caja_resumen_model.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct CajaAbiertaDispositivoModel {
    std::optional<QDateTime> abiertaAt;
    std::optional<CajaResumenModel> resumen;

    bool operator==(const CajaAbiertaDispositivoModel&) const = default;
};

struct DispositivoModel {
    QString id;
    std::optional<QString> nombre;  // the counter name given when a register was opened
    QDateTime primeraVezAt;
    QDateTime ultimaVezAt;
    std::optional<QDateTime> desactivadoAt;  // none: the device is active
    bool tieneCajaAbierta = false;
    // None when the backend sends no data of the register, even with tieneCajaAbierta.
    std::optional<CajaAbiertaDispositivoModel> cajaAbierta;

    bool activo() const { return !desactivadoAt.has_value(); }

    // Strict: "id" text, "primera_vez_at" and "ultima_vez_at" ISO-8601 texts and "tiene_caja_abierta" boolean,
    // all required; "nombre" text, "desactivado_at" ISO-8601 text and "caja_abierta" object ("abierta_at"
    // ISO-8601 text, "resumen" a register summary, each or null), each or null. Throws FormatoInvalido.
    static DispositivoModel fromJson(const Json& json);

    bool operator==(const DispositivoModel&) const = default;
};
