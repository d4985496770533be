#pragma once
// The texts of the ARCA set-up that come from data: the date of "Inicio de actividades" as the form shows
// it (and what saving sends for it), the outcome of the connection test, the loaded-certificate line and the
// switch's second line.
#include "models/arca_resultados.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>

namespace arca_textos {

// "yyyy-mm-dd" (the first ten characters, digits and dashes in that shape; no calendar check) as
// "dd/mm/yyyy"; an empty text for anything shorter or of another shape.
QString fechaDeIso(const QString& iso);

// What the "Inicio de actividades" field shows for the stored text: empty for none, "dd/mm/yyyy" for one
// of the shape "yyyy-mm-dd", any other text as it came (the owner sees there is a date and can correct it).
QString inicioParaElCampo(const std::optional<QString>& guardado);

// What saving sends for the field's `texto`: the stored text unchanged while the field still shows what it
// was filled with (`mostrado`, blanks aside); otherwise the typed day/month/year as year-month-day, none
// when it is not one.
std::optional<QString> inicioParaEnviar(const QString& texto, const QString& mostrado,
                                        const std::optional<QString>& guardado);

// A passed test: "mensaje", " Último número autorizado: ", "factura <letra> <número>" per entry in the
// order received joined by ", ", then "."; a failed one: "mensaje" alone.
QString mensajeDePrueba(const ArcaPruebaResultado& resultado);

// "Certificado cargado", ", vence el d/m/yyyy" when the expiry is known, then ".".
QString certificadoCargado(const std::optional<QDateTime>& vence);

// The second line of the switch "Factura electrónica activada".
QString detalleDelInterruptor(bool activo, const QString& ambiente);

}  // namespace arca_textos
