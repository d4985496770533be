#pragma once
// A supplier of the business, and the filter of the supplier list.
#include "core/json/json_fwd.h"

#include <QString>

#include <optional>

struct ProveedorModel {
    QString id;
    QString nombre;
    std::optional<QString> cuit;
    std::optional<QString> contacto;  // the contact person
    std::optional<QString> direccion;
    std::optional<QString> telefono;
    std::optional<QString> email;
    bool activo = true;

    // Strict: "id" and "nombre" texts required; the rest texts or null; "activo" true when absent or null.
    // Throws FormatoInvalido.
    static ProveedorModel fromJson(const Json& json);

    bool operator==(const ProveedorModel&) const = default;
};

struct ProveedorFiltros {
    std::optional<QString> search;

    // A filter holding exactly `search` (none clears it).
    ProveedorFiltros copyWith(std::optional<QString> search) const { return ProveedorFiltros{std::move(search)}; }

    bool operator==(const ProveedorFiltros&) const = default;
};
