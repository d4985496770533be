#pragma once
// The vaccine and deworming doses that are due soon or overdue ("/veterinaria/vacunas?estado=..."), with the
// counts of both kinds. Read strictly: a missing required key or another JSON type throws FormatoInvalido.
#include "core/json/json_fwd.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct DosisPendienteModel {
    QString mascotaId;
    QString mascota;  // the pet's name
    QString tipo;     // an application type code (AplicacionModel)
    QString producto;
    QDateTime proximaDosis;              // the day as written, at local midnight (leer::dia)
    std::optional<QString> dueno;        // the owner's name
    std::optional<QString> whatsappUrl;  // a ready reminder link, opened as it comes

    static DosisPendienteModel fromJson(const Json& json);

    friend bool operator==(const DosisPendienteModel&, const DosisPendienteModel&) = default;
};

struct DosisPendientesModel {
    static inline const QString kPorVencer = QStringLiteral("por_vencer");
    static inline const QString kVencidas = QStringLiteral("vencidas");

    QList<DosisPendienteModel> data;  // the doses of the state asked for, in the backend's order
    // Both counts, whatever state was asked for.
    qint64 porVencer = 0;
    qint64 vencidas = 0;

    static DosisPendientesModel fromJson(const Json& json);

    friend bool operator==(const DosisPendientesModel&, const DosisPendientesModel&) = default;
};
