/*
 * Reads one terminal charge from JSON and flattens its linked sale into the charge's own fields.
 * leerVenta gathers what is needed from the sale, and fromJson copies it over when there is one.
 */
#include "models/point_cobro_model.h"

#include "core/json/lectura.h"

namespace {

const QString kVentaAnulada = QStringLiteral("anulada");

struct VentaDelCobro {
    std::optional<QString> id;
    std::optional<qint64> numero;
    bool anulada = false;
};

// A missing "estado" compares unequal to the word, so the sale counts as not voided.
VentaDelCobro leerVenta(const Json& venta) {
    return {leer::textoOpcional(venta, "id"), leer::enteroOpcional(venta, "numero"),
            leer::textoOpcional(venta, "estado") == kVentaAnulada};
}

}  // namespace

PointCobroModel PointCobroModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    PointCobroModel cobro;
    cobro.id = leer::texto(obj, "id");
    cobro.monto = leer::entero(obj, "monto");
    cobro.estado = leer::texto(obj, "estado");
    cobro.terminalId = leer::texto(obj, "terminal_id");
    cobro.createdAt = leer::horaLocalOpcional(obj, "created_at");
    // A sale without an "id" leaves ventaId empty, and cobradoSinVenta then treats an approved
    // charge as having no sale.
    if (const auto venta = leer::objetoOpcional(obj, "venta", &leerVenta)) {
        cobro.ventaId = venta->id;
        cobro.ventaNumero = venta->numero;
        cobro.ventaAnulada = venta->anulada;
    }
    cobro.usuarioNombre = leer::textoOpcionalEn(obj, "usuario", "name");
    cobro.mpOrderId = leer::textoOpcional(obj, "mp_order_id");
    cobro.mpPaymentId = leer::textoOpcional(obj, "mp_payment_id");
    return cobro;
}
