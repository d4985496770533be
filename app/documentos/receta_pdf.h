#pragma once
// The prescription of a consultation: A4 pages with the business's header, the pet, the diagnosis, the
// medicines ("Rp/"), the instructions and the veterinarian's signature at the bottom. What does not fit on
// one page goes on on the next, under the same header and with "Página N de M" at the foot; nothing is cut.
#include "core/platform/clock.h"
#include "documentos/paginas.h"
#include "models/consulta_model.h"
#include "models/mascota_model.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

// Fails (documentos::FuenteNoDisponible) when a PT Sans asset cannot be loaded.
QCoro::Task<QByteArray> recetaPdf(ConsultaModel consulta, MascotaModel mascota, QString nombreNegocio);

// The document itself, at once, to print or to write as a PDF; the pet's age as of `reloj`.
documentos::Documento documentoDeReceta(const ConsultaModel& consulta, const MascotaModel& mascota,
                                        const QString& nombreNegocio, const Clock& reloj = SystemClock::instance());

// Its PDF, at once; the pet's age as of `reloj`.
QByteArray construirRecetaPdf(const ConsultaModel& consulta, const MascotaModel& mascota, const QString& nombreNegocio,
                              const Clock& reloj = SystemClock::instance());
