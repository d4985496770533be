#pragma once
// The short ARCA status that the sale screens need (GET "/arca/estado"): whether electronic invoicing is on,
// in which environment, and the business's fiscal data for the printed invoice.
#include "core/json/json_fwd.h"
#include "models/comprobante_arca_model.h"

#include <QString>

#include <optional>

struct ArcaEstado {
    bool activo = false;
    std::optional<QString> ambiente;
    std::optional<QString> condicionIva;
    std::optional<QString> razonSocial;
    std::optional<QString> cuit;
    std::optional<QString> domicilio;
    std::optional<QString> ingresosBrutos;
    std::optional<QString> inicioActividades;  // as sent

    // Every key optional (false or none when absent or null); a value of another JSON type throws
    // FormatoInvalido.
    static ArcaEstado fromJson(const Json& json);

    // The default-constructed status (not active, every field none) is what a failed read stands for.

    bool esPrueba() const { return AmbienteArca::esPrueba(ambiente); }

    friend bool operator==(const ArcaEstado&, const ArcaEstado&) = default;
};
