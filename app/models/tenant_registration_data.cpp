/*
 * Builds the registration body from the form's data, adding the fixed values the form does not ask
 * for.
 */
#include "models/tenant_registration_data.h"

#include "core/json/json.h"

QString codigoCondicionIva(CondicionIva condicion) {
    switch (condicion) {
    case CondicionIva::monotributista:
        return QStringLiteral("monotributista");
    case CondicionIva::responsableInscripto:
        return QStringLiteral("responsable_inscripto");
    case CondicionIva::exento:
        return QStringLiteral("exento");
    }
    return QStringLiteral("monotributista");
}

Json TenantRegistrationData::toJson() const {
    Json body = Json::object();
    body["nombre_comercio"] = nombreComercio;
    body["titular"] = titular;
    body["rubro"] = rubro;
    body["producto"] = "veterinaria";
    body["contrato_version"] = "1.0";
    body["direccion"] = direccion;
    body["cuit"] = cuit;
    // Sent as its text code rather than the enum's number, so reordering the enumerators does not
    // change what the backend receives.
    body["condicion_iva"] = codigoCondicionIva(condicionIva);
    body["telefono_contacto"] = telefonoContacto;
    body["name"] = name;
    body["email"] = email;
    body["password"] = password;
    // Sent as typed; the two passwords are not compared here.
    body["password_confirmation"] = passwordConfirmation;
    body["device_name"] = "app-negocio";
    return body;
}
