#include "screens/empleados/leer_comision.h"

std::optional<ComisionLeida> leerComision(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return ComisionLeida{};
    // Digits only, with at most a leading sign: "12.5", "1e2" and "0x10" are no integers here.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        const bool signo = i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-'));
        if (!signo && (c < QLatin1Char('0') || c > QLatin1Char('9'))) return std::nullopt;
    }
    bool ok = false;
    const qint64 valor = t.toLongLong(&ok, 10);
    if (!ok || valor < 0 || valor > 100) return std::nullopt;
    return ComisionLeida{valor};
}
