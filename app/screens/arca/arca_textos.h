#pragma once
// The texts of the ARCA set-up that come from data: the date of "Inicio de actividades" as the form shows
// it, the outcome of the connection test, the loaded-certificate line and the switch's second line.
#include "models/arca_resultados.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>

namespace arca_textos {

// "yyyy-mm-dd" (the first ten characters, digits and dashes in that shape; no calendar check) as
// "dd/mm/yyyy"; an empty text for anything shorter or of another shape.
QString fechaDeIso(const QString& iso);

// A passed test: "mensaje", " Último número autorizado: ", "factura <letra> <número>" per entry in the
// order received joined by ", ", then "."; a failed one: "mensaje" alone.
QString mensajeDePrueba(const ArcaPruebaResultado& resultado);

// "Certificado cargado", ", vence el d/m/yyyy" when the expiry is known, then ".".
QString certificadoCargado(const std::optional<QDateTime>& vence);

// The second line of the switch "Factura electrónica activada".
QString detalleDelInterruptor(bool activo, const QString& ambiente);

}  // namespace arca_textos
