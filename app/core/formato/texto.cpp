#include "core/formato/texto.h"

bool tieneTexto(const std::optional<QString>& texto) { return texto && !texto->trimmed().isEmpty(); }
