#pragma once
// The invoice document of a sale's electronic voucher: A4 pages (header and footer on every page, the lines
// flowing over as many pages as needed) or one 80 mm roll page with every text scaled by 0.82. It only lays
// out what the backend computed and ARCA authorised, except the net line amounts of letter A (and the
// "Bonificación" row that follows from them). Letters A and C have their own VAT treatment; any other is B.
#include "documentos/paginas.h"
#include "models/arca_estado.h"
#include "models/comprobante_arca_model.h"
#include "models/venta_model.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

struct OpcionesFacturaPdf {
    bool ticket = false;  // the 80 mm roll instead of A4
};

// One PDF document; fails (documentos::FuenteNoDisponible) when a PT Sans asset cannot be loaded.
//   co_await facturaPdf(comprobante, emisor, venta, {.ticket = true});
QCoro::Task<QByteArray> facturaPdf(ComprobanteArcaModel comprobante, ArcaEstado emisor, VentaModel venta,
                                   OpcionesFacturaPdf opciones = {});

// The document itself, at once, to print or to write as a PDF.
documentos::Documento documentoDeFactura(const ComprobanteArcaModel& comprobante, const ArcaEstado& emisor,
                                         const VentaModel& venta, OpcionesFacturaPdf opciones = {});

// The same, at once.
QByteArray construirFacturaPdf(const ComprobanteArcaModel& comprobante, const ArcaEstado& emisor,
                               const VentaModel& venta, OpcionesFacturaPdf opciones = {});
