#pragma once
// The dashboard notices that the backend computes for the business (GET "/notificaciones").
#include "core/json/json_fwd.h"

#include <QList>
#include <QString>

// The kinds of notice the notifications screen knows how to open; any other kind opens nothing.
struct TipoNotificacion {
    static inline const QString kStock = QStringLiteral("stock");
    static inline const QString kPresupuesto = QStringLiteral("presupuesto");
    static inline const QString kPoint = QStringLiteral("point");
};

struct NotificacionModel {
    static inline const QString kNivelAviso = QStringLiteral("aviso");
    static inline const QString kNivelAlerta = QStringLiteral("alerta");

    QString tipo;
    QString nivel = kNivelAviso;
    QString titulo;
    QString detalle;
    qint64 cantidad = 0;

    // Strict: "tipo" and "titulo" required; "nivel" "aviso", "detalle" empty and "cantidad" 0 when absent
    // or null. Throws FormatoInvalido.
    static NotificacionModel fromJson(const Json& json);

    bool esAlerta() const { return nivel == kNivelAlerta; }

    friend bool operator==(const NotificacionModel&, const NotificacionModel&) = default;
};

// The bell's number and the notices. The default value (total 0, no notices) stands in for a failed read.
struct NotificacionesModel {
    qint64 total = 0;
    QList<NotificacionModel> data;

    // Strict: "data" a list, required; "total" 0 when absent or null. Throws FormatoInvalido.
    static NotificacionesModel fromJson(const Json& json);

    friend bool operator==(const NotificacionesModel&, const NotificacionesModel&) = default;
};
