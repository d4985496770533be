#pragma once
// A consultation of a pet, with its vital signs and prescription, as "/veterinaria/consultas/{id}" answers.
// Read strictly: a missing required key or another JSON type throws FormatoInvalido. Dates keep the zone
// they came with.
#include "core/json/json_fwd.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One prescription line.
struct RecetaItemModel {
    QString medicamento;
    std::optional<QString> dosis;
    std::optional<QString> frecuencia;
    std::optional<QString> duracion;
    std::optional<QString> indicaciones;

    static RecetaItemModel fromJson(const Json& json);
    // The five keys in the order the backend takes them, a missing value as null.
    Json toJson() const;

    // Dose, frequency and duration, those present and not empty, joined with " · ".
    QString detalle() const;

    friend bool operator==(const RecetaItemModel&, const RecetaItemModel&) = default;
};

struct ConsultaModel {
    QString id;
    QString mascotaId;
    QDateTime atendidaAt;
    QString motivo;
    std::optional<QString> veterinario;  // "veterinario" then "name"
    std::optional<QString> anamnesis;
    std::optional<double> pesoKg;
    std::optional<double> temperatura;  // degrees Celsius
    std::optional<qint64> frecuenciaCardiaca;
    std::optional<qint64> frecuenciaRespiratoria;
    std::optional<qint64> condicionCorporal;  // 1 to 9
    std::optional<QString> mucosas;
    std::optional<QString> hidratacion;
    std::optional<QString> examen;
    std::optional<QString> diagnostico;
    std::optional<QString> tratamiento;
    std::optional<QString> observaciones;
    std::optional<QDateTime> proximoControl;  // the day as written, at local midnight (leer::dia)
    QList<RecetaItemModel> receta;            // empty when absent or null

    // "adjuntos" is checked element by element (each a valid attachment) and not kept.
    static ConsultaModel fromJson(const Json& json);

    friend bool operator==(const ConsultaModel&, const ConsultaModel&) = default;
};
