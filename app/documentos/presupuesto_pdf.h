#pragma once
// The quote document: A4 pages with the business's header and logo, the customer, the lines and the totals,
// the header and the footer on every page and the lines' heading repeated on every page they continue on.
#include "documentos/paginas.h"
#include "models/presupuesto_model.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class DescargaDeImagenes;

// The bytes of the business logo at `url`; none for an absent or empty address, one that is not http or
// https, or a fetch that fails (the answer not started within 5 s, 8 s without data, over the size cap of
// the network pictures, an error status). Never throws.
QCoro::Task<std::optional<QByteArray>> logoDelComercio(std::optional<QString> url);
// The same through `descarga` (tests give a fake).
QCoro::Task<std::optional<QByteArray>> logoDelComercio(std::optional<QString> url,
                                                       std::shared_ptr<DescargaDeImagenes> descarga);

// One PDF document of `presupuesto`, with the logo when given and readable as a picture (bytes that are not
// one leave the document without a logo). Fails (documentos::FuenteNoDisponible) when a PT Sans asset cannot
// be loaded.
QCoro::Task<QByteArray> presupuestoPdf(PresupuestoModel presupuesto, std::optional<QByteArray> logo);
// The document itself, at once, to print or to write as a PDF.
documentos::Documento documentoDePresupuesto(const PresupuestoModel& presupuesto,
                                             const std::optional<QByteArray>& logo);
// The same, at once.
QByteArray construirPresupuestoPdf(const PresupuestoModel& presupuesto, const std::optional<QByteArray>& logo);
