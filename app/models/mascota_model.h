#pragma once
// A pet's file as "/veterinaria/mascotas/{id}" answers it, with its owner and the optional clinical block.
// Read strictly: a missing required key or another JSON type throws FormatoInvalido. Dates keep the zone
// they came with (a bare date is local midnight).
#include "core/json/json_fwd.h"
#include "core/platform/clock.h"
#include "models/dueno_model.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct MascotaModel {
    QString id;
    QString clienteId;  // the owner's id
    QString nombre;
    QString especie;  // a species code, see etiquetaEspecie
    std::optional<QString> raza;
    std::optional<QString> sexo;
    std::optional<QString> pelaje;
    std::optional<QDateTime> fechaNacimiento;  // the day as written, at local midnight (leer::dia)
    bool nacimientoAproximado = false;
    std::optional<double> pesoKg;
    std::optional<double> alturaCm;
    std::optional<bool> castrado;
    std::optional<QString> microchip;
    std::optional<QString> senasParticulares;
    std::optional<QString> alimentacion;
    std::optional<QString> observaciones;
    std::optional<QDateTime> fallecidaAt;  // the same
    std::optional<DuenoModel> dueno;
    bool tieneClinica = false;  // "clinica" present and not null, even when empty
    std::optional<QString> alergias;
    std::optional<QString> enfermedadesCronicas;

    static MascotaModel fromJson(const Json& json);

    // The age up to the date of death, or up to now for a living pet; "aprox. " in front when the birth
    // date is an estimate. None without a birth date.
    std::optional<QString> edad(const Clock& reloj = SystemClock::instance()) const;
    QString descripcion() const;

    friend bool operator==(const MascotaModel&, const MascotaModel&) = default;
};
