#include "models/venta_model.h"

#include "core/json/lectura.h"

#include <string_view>

namespace {

const QString kPointAprobado = QStringLiteral("aprobado");

// A text inside an optional object: none when the object is absent or null.
std::optional<QString> textoDe(const Json& obj, std::string_view objeto, std::string_view clave) {
    const Json* interior = leer::objetoOpcional(obj, objeto);
    if (!interior) return std::nullopt;
    return leer::detalle::enRuta(objeto, [&] { return leer::textoOpcional(*interior, clave); });
}

// The customer's id, when the answer has it as a text; never a failure (it only tells whose account to read again).
std::optional<QString> clienteIdDe(const Json& obj) {
    const auto texto = [](const Json& o, const char* clave) -> std::optional<QString> {
        const auto it = o.find(clave);
        if (it == o.end() || !it->is_string()) return std::nullopt;
        return QString::fromStdString(it->get<std::string>());
    };
    if (auto id = texto(obj, "cliente_id")) return id;
    const auto cliente = obj.find("cliente");
    if (cliente != obj.end() && cliente->is_object()) return texto(*cliente, "id");
    return std::nullopt;
}

}  // namespace

VentaModel VentaModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    VentaModel v;
    v.id = leer::texto(obj, "id");
    (void)leer::detalle::requerido(obj, "numero");  // present, although null is allowed
    v.numero = leer::enteroOpcional(obj, "numero");
    v.total = leer::entero(obj, "total");
    v.formaPago = leer::texto(obj, "forma_pago");
    v.estado = leer::texto(obj, "estado", kEstadoCompletada);
    v.createdAt = leer::horaLocalOpcional(obj, "created_at");
    v.subtotal = leer::enteroOpcional(obj, "subtotal");
    v.descuento = leer::enteroOpcional(obj, "descuento");
    v.vendedorNombre = textoDe(obj, "vendedor", "name");
    v.clienteNombre = textoDe(obj, "cliente", "nombre");
    v.clienteId = clienteIdDe(obj);
    v.motivoAnulacion = leer::textoOpcional(obj, "motivo_anulacion");
    v.items = leer::listaOpcional(obj, "items", &VentaItemModel::fromJson);
    v.cobradaConMercadoPago = textoDe(obj, "point_cobro", "estado") == kPointAprobado;
    v.comprobanteArca = leer::objetoSiHay(obj, "comprobante_arca", &ComprobanteArcaModel::fromJson);
    // Read for their types only.
    (void)leer::texto(obj, "tipo_comprobante");
    (void)leer::fechaHoraOpcional(obj, "anulada_at");
    return v;
}
