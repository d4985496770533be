#include "screens/comun/leer_monto.h"

#include "core/formato/dinero.h"

std::optional<qint64> leerMonto(QStringView texto, CotaDeMonto cota) {
    const std::optional<qint64> centavos = parsePrecio(texto);
    if (!centavos) return std::nullopt;
    // A movement that rounds to no cents would move nothing.
    if (cota == CotaDeMonto::mayorACero && *centavos <= 0) return std::nullopt;
    return centavos;
}
