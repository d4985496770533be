#pragma once
// An owner of the clinic's patients (also a customer of the business: the same id) with a summary of each
// pet, as "/veterinaria/duenos" answers. Read strictly: a missing required key or another JSON type throws
// FormatoInvalido.
#include "core/json/json_fwd.h"

#include <QList>
#include <QString>

#include <optional>

// A pet as listed under its owner.
struct MascotaResumenModel {
    QString id;
    QString nombre;
    QString especie;
    std::optional<QString> raza;
    bool fallecida = false;  // "fallecida_at" present and not null; its value is not read

    static MascotaResumenModel fromJson(const Json& json);

    QString descripcion() const;

    friend bool operator==(const MascotaResumenModel&, const MascotaResumenModel&) = default;
};

struct DuenoModel {
    QString id;
    QString nombre;
    std::optional<QString> telefono;
    std::optional<QString> direccion;
    std::optional<QString> email;
    std::optional<QString> dniCuit;
    QList<MascotaResumenModel> mascotas;  // empty when absent or null

    static DuenoModel fromJson(const Json& json);

    friend bool operator==(const DuenoModel&, const DuenoModel&) = default;
};
