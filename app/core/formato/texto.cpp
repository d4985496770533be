/*
 * Judges blankness by QString::trimmed(), which strips outer whitespace and leaves inner blanks
 * alone.
 */
#include "core/formato/texto.h"

std::optional<QString> textoONull(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

bool tieneTexto(const std::optional<QString>& texto) { return texto && !texto->trimmed().isEmpty(); }
