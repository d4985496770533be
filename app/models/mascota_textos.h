#pragma once
// The words the clinic screens use for a pet: its age and its species.
#include "core/platform/clock.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The age reached at `referencia` (now, in local time, when none), from the calendar fields of each date in
// its own zone: "2 años", "1 año y 3 meses", "1 año", "5 meses", "1 mes", "10 días", "1 día".
QString edadDe(const QDateTime& nacimiento, const std::optional<QDateTime>& referencia = std::nullopt,
               const Clock& reloj = SystemClock::instance());

// "perro" -> "Perro", ... "otro" -> "Otro"; a code without a label is shown as it is stored.
QString etiquetaEspecie(const QString& especie);

// The species label and, when there is a breed, " · " and the breed.
QString descripcionDeMascota(const QString& especie, const std::optional<QString>& raza);
