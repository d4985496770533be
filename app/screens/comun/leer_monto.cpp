#include "screens/comun/leer_monto.h"

#include "core/formato/dinero.h"

std::optional<qint64> leerMonto(QStringView texto, CotaDeMonto cota) {
    const std::optional<qint64> centavos = parseMonto(texto);
    if (!centavos) return std::nullopt;
    // parseMonto rounds first: "-0,004" reads 0 cents, yet the amount typed is below 0.
    const QStringView t = texto.trimmed();
    bool negativo = *centavos < 0;
    if (t.startsWith(u'-'))
        for (QChar c : t) negativo = negativo || (c >= u'1' && c <= u'9');
    if (negativo) return std::nullopt;
    // A movement that rounds to no cents would move nothing.
    if (cota == CotaDeMonto::mayorACero && *centavos <= 0) return std::nullopt;
    return centavos;
}
