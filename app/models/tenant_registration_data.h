#pragma once
// What the registration form collects for a new business and its owner, and the body it is sent as.
#include "core/json/json_fwd.h"

#include <QString>

#include <array>

// The VAT condition of a new business, in the order the form offers them.
enum class CondicionIva { monotributista, responsableInscripto, exento };

inline constexpr std::array<CondicionIva, 3> kCondicionesIva = {
    CondicionIva::monotributista, CondicionIva::responsableInscripto, CondicionIva::exento};

// "monotributista", "responsable_inscripto" or "exento".
QString codigoCondicionIva(CondicionIva condicion);

struct TenantRegistrationData {
    QString nombreComercio;
    QString titular;
    QString rubro;
    QString direccion;
    QString cuit;
    CondicionIva condicionIva = CondicionIva::monotributista;
    QString telefonoContacto;
    QString name;
    QString email;
    QString password;
    QString passwordConfirmation;

    // The body of POST "/register", keys in the order the backend documents them.
    Json toJson() const;

    friend bool operator==(const TenantRegistrationData&, const TenantRegistrationData&) = default;
};
