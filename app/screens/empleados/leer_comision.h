#pragma once
// The commission percent as the staff screens take it: the text trimmed; empty is no commission, a decimal
// integer from 0 to 100 is the percent, anything else is refused (none).
#include <QString>

#include <optional>

struct ComisionLeida {
    std::optional<qint64> porcentaje;  // none: no commission
};

std::optional<ComisionLeida> leerComision(const QString& texto);

// The message of a refused percent.
inline const QString kComisionFueraDeRango =
    QStringLiteral("La comisión tiene que ser un número entero entre 0 y 100.");
