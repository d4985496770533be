#pragma once
// One stock movement of an article.
#include "core/json/json_fwd.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct MovimientoStockModel {
    QString id;
    qint64 cantidad = 0;
    QString motivo;
    std::optional<QString> nota;
    // "name" of "usuario"; null when there is no user.
    std::optional<QString> usuarioNombre;
    // In the machine's local time.
    QDateTime createdAt;

    static MovimientoStockModel fromJson(const Json& json);

    bool operator==(const MovimientoStockModel&) const = default;
};
