#pragma once
// Sample invoices: a sale, its voucher and the issuer, as the invoice tests, the benchmark and the gallery
// build them. Header-only, so that the gallery takes it without the test libraries.
#include "core/json/json.h"
#include "models/arca_estado.h"
#include "models/comprobante_arca_model.h"
#include "models/venta_model.h"

#include <optional>

namespace muestra {

inline VentaItemModel lineaDeVenta(QString descripcion, qint64 cantidad, qint64 unitario, double alicuota = 21) {
    VentaItemModel l;
    l.id = QStringLiteral("l-") + descripcion;
    l.articuloDescripcion = std::move(descripcion);
    l.cantidad = cantidad;
    l.precioUnitario = unitario;
    l.subtotal = unitario * cantidad;
    l.alicuotaIva = alicuota;
    return l;
}

// Sale v-7 (number 7) with the lines given; the total is their sum less the discount.
inline VentaModel ventaCon(QList<VentaItemModel> items, std::optional<qint64> descuento = std::nullopt) {
    VentaModel v;
    v.id = QStringLiteral("v-7");
    v.numero = 7;
    v.formaPago = QStringLiteral("efectivo");
    for (const VentaItemModel& l : items) v.total += l.subtotal;
    v.total -= descuento.value_or(0);
    v.descuento = descuento;
    v.items = std::move(items);
    return v;
}

// The link of the tax agency's QR of a voucher of the sample issuer (CUIT 30-71234567-8, point of sale 3), as
// the backend builds it: "https://www.arca.gob.ar/fe/qr/?p=" and the base64 of a JSON with every field.
inline QString enlaceQrDeMuestra(const ComprobanteArcaModel& c) {
    const Json datos = {{"ver", 1},
                        {"fecha", (c.fecha ? *c.fecha : QDate(2025, 3, 5)).toString(Qt::ISODate).toStdString()},
                        {"cuit", 30712345678LL},
                        {"ptoVta", 3},
                        {"tipoCmp", c.tipo},
                        {"nroCmp", 123},
                        {"importe", double(c.importeTotal) / 100},
                        {"moneda", "PES"},
                        {"ctz", 1},
                        {"tipoDocRec", c.docTipo},
                        {"nroDocRec", c.docNro.toLongLong()},
                        {"tipoCodAut", "E"},
                        {"codAut", c.cae.value_or(QString()).toLongLong()}};
    return QStringLiteral("https://www.arca.gob.ar/fe/qr/?p=") +
           QString::fromLatin1(QByteArray::fromStdString(datos.dump()).toBase64());
}

// An authorised production voucher 0003-00000123 of 5 March 2025 (type 1, 6 or 11 by letter): $ 242 in all,
// $ 200 net, $ 42 of VAT at 21 %, with its CAE and QR.
inline ComprobanteArcaModel comprobanteDeMuestra(const char* letra) {
    ComprobanteArcaModel c;
    c.id = QStringLiteral("c-1");
    c.estado = QStringLiteral("autorizado");
    c.letra = QString::fromLatin1(letra);
    c.tipo = c.letra == QStringLiteral("A") ? 1 : c.letra == QStringLiteral("C") ? 11 : 6;
    c.nombreTipo = QStringLiteral("Factura ") + c.letra;
    c.numeroCompleto = QStringLiteral("0003-00000123");
    c.fecha = QDate(2025, 3, 5);
    c.importeTotal = 24200;
    c.importeNeto = 20000;
    c.importeIva = 4200;
    c.ivaDetalle = {{21, 20000, 4200}};
    c.ambiente = QStringLiteral("produccion");
    c.cae = QStringLiteral("75123456789012");
    c.caeVence = QDate(2025, 3, 15);
    c.qrUrl = enlaceQrDeMuestra(c);
    return c;
}

inline ArcaEstado emisorDeMuestra(const char* condicionIva = "responsable_inscripto") {
    ArcaEstado e;
    e.activo = true;
    e.ambiente = QStringLiteral("produccion");
    e.condicionIva = QString::fromLatin1(condicionIva);
    e.razonSocial = QStringLiteral("Veterinaria Sur SRL");
    e.cuit = QStringLiteral("30-71234567-8");
    e.domicilio = QStringLiteral("Av. San Martín 1234, Córdoba");
    e.ingresosBrutos = QStringLiteral("280-123456-7");
    e.inicioActividades = QStringLiteral("2019-08-01");
    return e;
}

// The voucher of a sale as the backend sends it inside the sale (letter B).
inline Json comprobanteJson(const char* estado, const char* ambiente = "produccion", const char* error = nullptr) {
    Json c = Json::parse(R"({"id": "c-1", "letra": "B", "tipo": 6, "punto_venta": 3, "numero": 123,
        "numero_completo": "0003-00000123", "importe_total": 24200, "importe_neto": 20000, "importe_iva": 4200,
        "cae": "75123456789012", "cae_vence": "2025-03-15", "fecha": "2025-03-05"})");
    c["estado"] = estado;
    c["ambiente"] = ambiente;
    if (error) c["error"] = error;
    return c;
}

}  // namespace muestra
