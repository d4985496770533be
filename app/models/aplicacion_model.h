#pragma once
// One vaccine or deworming application given to a pet. Read strictly: a missing required key or another
// JSON type throws FormatoInvalido.
#include "core/json/json_fwd.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct AplicacionModel {
    static inline const QString kTipoVacuna = QStringLiteral("vacuna");
    static inline const QString kTipoDesparasitacionInterna = QStringLiteral("desparasitacion_interna");
    static inline const QString kTipoDesparasitacionExterna = QStringLiteral("desparasitacion_externa");

    QString id;
    QString tipo;  // one of the kTipo codes
    QString producto;
    // Days as written, at local midnight (leer::dia).
    QDateTime aplicadaEl;
    std::optional<QDateTime> proximaDosis;
    std::optional<QString> lote;  // the batch

    // "observaciones" is read for its type (text or null) and not kept.
    static AplicacionModel fromJson(const Json& json);

    friend bool operator==(const AplicacionModel&, const AplicacionModel&) = default;
};

// "vacuna" -> "Vacuna", "desparasitacion_interna" -> "Desparasitación interna", "desparasitacion_externa" ->
// "Desparasitación externa"; another code is shown as it is stored.
QString etiquetaTipoAplicacion(const QString& tipo);
