#pragma once
// One cash register of a device, from its opening to its closing. Amounts in cents.
#include "core/json/json_fwd.h"
#include "models/caja_resumen_model.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct CajaModel {
    static inline const QString kEstadoAbierta = QStringLiteral("abierta");
    static inline const QString kEstadoCerrada = QStringLiteral("cerrada");

    QString id;
    qint64 montoInicial = 0;
    std::optional<qint64> montoFinalDeclarado;
    std::optional<qint64> montoFinalCalculado;
    std::optional<qint64> diferencia;
    QString estado;
    std::optional<QDateTime> cerradaAt;    // in the machine's local time
    std::optional<QString> usuarioNombre;  // "name" of the "usuario" object
    std::optional<QString> nombreDispositivo;
    std::optional<CajaResumenModel> resumen;
    // Opened or closed offline and not yet accepted by the backend; never set from JSON.
    bool pendienteSync = false;

    // Strict: "id" and "estado" text and "monto_inicial" an integer, required; "usuario" and "resumen" an
    // object or null. Throws FormatoInvalido.
    static CajaModel fromJson(const Json& json);

    bool estaAbierta() const { return estado == kEstadoAbierta; }

    friend bool operator==(const CajaModel&, const CajaModel&) = default;
};
