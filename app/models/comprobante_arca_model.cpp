/*
 * Reads the electronic voucher of a sale, with its VAT breakdown, into a ComprobanteArcaModel.
 * Most keys go straight through the strict readers; two helpers handle the exceptions, dates that
 * may carry a time and a document number that may come as text or number. Missing optional keys
 * fall back to the same defaults the struct declares, apart from the voucher's name, which is
 * built from its letter.
 */
#include "models/comprobante_arca_model.h"

#include "core/json/lectura.h"

namespace {

// The year-month-day of the first ten characters; none for a shorter text or one that is no date.
std::optional<QDate> fechaDeComprobante(const Json& json, std::string_view clave) {
    // Lenient about the content only: a value that is neither text nor null still throws.
    const std::optional<QString> texto = leer::textoOpcional(json, clave);
    if (!texto || texto->size() < 10) return std::nullopt;
    // Cutting before parsing means no zone can shift the day: "2024-03-15T23:30:00-03:00" gives 15
    // March 2024, while "2024-13-01" gives none.
    const QDate fecha = QDate::fromString(texto->left(10), QStringLiteral("yyyy-MM-dd"));
    if (!fecha.isValid()) return std::nullopt;
    return fecha;
}

// The buyer's document number, kept as text whatever its JSON type: the backend sends it as text or as a
// number (a number becomes its decimal text).
QString numeroDeDocumento(const Json& json) {
    const Json* valor = leer::detalle::presente(json, "doc_nro");
    // The same "0" that docNro starts with, used when no number was sent.
    if (!valor) return QStringLiteral("0");
    if (valor->is_string()) return leer::texto(*valor);
    return QString::fromStdString(jsonAcotado(*valor));
}

}  // namespace

IvaDetalleArca IvaDetalleArca::fromJson(const Json& json) {
    // Called for its check alone; the keys are then read from json itself.
    leer::objeto(json);
    IvaDetalleArca d;
    d.alicuota = leer::numero(json, "alicuota");
    d.base = leer::entero(json, "base");
    d.importe = leer::entero(json, "importe");
    return d;
}

ComprobanteArcaModel ComprobanteArcaModel::fromJson(const Json& json) {
    leer::objeto(json);
    ComprobanteArcaModel c;
    c.id = leer::texto(json, "id");
    // An unknown status is kept as text, and then autorizado(), rechazado() and pendiente() are
    // all false.
    c.estado = leer::texto(json, "estado", EstadoComprobanteArca::kPendiente);
    c.letra = leer::texto(json, "letra");
    c.tipo = leer::entero(json, "tipo");
    // Needs c.letra already read: with letter "B" and no "nombre_tipo" the name becomes "Factura
    // B".
    c.nombreTipo = leer::texto(json, "nombre_tipo", QStringLiteral("Factura ") + c.letra);
    c.puntoVenta = leer::entero(json, "punto_venta");
    c.numero = leer::enteroOpcional(json, "numero");
    c.numeroCompleto = leer::textoOpcional(json, "numero_completo");
    c.importeTotal = leer::entero(json, "importe_total");
    c.importeNeto = leer::entero(json, "importe_neto");
    c.importeIva = leer::entero(json, "importe_iva", 0);
    c.docTipo = leer::entero(json, "doc_tipo", kDocTipoSinIdentificar);
    c.docNro = numeroDeDocumento(json);
    c.condicionIvaReceptor = leer::entero(json, "condicion_iva_receptor", kCondicionIvaConsumidorFinal);
    // Falls back to the test environment, so a voucher that does not name one is never taken for a
    // fiscally valid one.
    c.ambiente = leer::texto(json, "ambiente", AmbienteArca::kHomologacion);
    c.fecha = fechaDeComprobante(json, "fecha");
    c.cae = leer::textoOpcional(json, "cae");
    c.caeVence = fechaDeComprobante(json, "cae_vence");
    c.qrUrl = leer::textoOpcional(json, "qr_url");
    c.error = leer::textoOpcional(json, "error");
    c.ivaDetalle =
        leer::listaOpcional(json, "iva_detalle", &IvaDetalleArca::fromJson).value_or(QList<IvaDetalleArca>{});
    return c;
}
