/*
 * Turns the backend's JSON for a quote, its lines, its business header and its public link into
 * plain structs, and picks the status label shown for a quote. PresupuestoModel::fromJson reads a
 * whole quote: it uses the local helpers for dates and customer and hands the nested lines and
 * header to their own fromJson. Each fromJson fills a fresh object and returns it at the end, so a
 * reader that throws leaves no half-read quote behind.
 */
#include "models/presupuesto_model.h"

#include "core/json/fecha_iso.h"
#include "core/json/lectura.h"

namespace {

// Quote dates: absent or null is none, another type than text fails, text that does not parse is none.
std::optional<QDateTime> fechaDePresupuesto(const Json& obj, std::string_view clave) {
    const std::optional<QString> texto = leer::textoOpcional(obj, clave);
    if (!texto) return std::nullopt;
    const std::optional<QDateTime> momento = parsearFechaIso(*texto);
    if (!momento) return std::nullopt;
    // The instant stays the same and only its zone changes: 01:00 UTC on 1 May becomes 22:00 on 30
    // April on a machine at UTC-3.
    return momento->toLocalTime();
}

// The year-month-day of the first ten characters, read as written (a time and zone after it do not move it).
std::optional<QDate> validez(const Json& obj) {
    const std::optional<QString> texto = leer::textoOpcional(obj, "valido_hasta");
    // No conversion to local time here: "2024-05-31T23:00:00Z" gives 31 May on every machine,
    // while a text under ten characters gives none.
    if (!texto || texto->size() < 10) return std::nullopt;
    const QDate fecha = QDate::fromString(texto->left(10), QStringLiteral("yyyy-MM-dd"));
    // QDate::fromString answers an impossible day such as "2024-02-30" with an invalid date;
    // making it none means a present `validoHasta` is a real date.
    if (!fecha.isValid()) return std::nullopt;
    return fecha;
}

// Holds the customer only while a quote is read; PresupuestoModel keeps the same data in its flat
// `cliente...` fields.
struct Cliente {
    std::optional<QString> id;
    std::optional<QString> nombre;
    std::optional<QString> telefono;
    std::optional<QString> dniCuit;
    std::optional<QString> direccion;
};

// The values are matched to the fields by position, and all share one type, so a change of order
// here or in the struct would compile and mix them up.
Cliente leerCliente(const Json& c) {
    return Cliente{leer::textoOpcional(c, "id"), leer::textoOpcional(c, "nombre"), leer::textoOpcional(c, "telefono"),
                   leer::textoOpcional(c, "dni_cuit"), leer::textoOpcional(c, "direccion")};
}

}  // namespace

PresupuestoItemModel PresupuestoItemModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    PresupuestoItemModel item;
    item.articuloId = leer::textoOpcional(obj, "articulo_id");
    // Two defaults are needed: the inner one for an article without a description, the outer one
    // for a line without article.
    item.articuloDescripcion = leer::objetoOpcional(obj, "articulo", [](const Json& a) {
                                   return leer::texto(a, "descripcion", QStringLiteral("Artículo"));
                               }).value_or(QStringLiteral("Artículo"));
    item.cantidad = leer::entero(obj, "cantidad");
    item.precioUnitario = leer::entero(obj, "precio_unitario");
    item.subtotal = leer::entero(obj, "subtotal");
    return item;
}

ComercioPresupuesto ComercioPresupuesto::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    ComercioPresupuesto c;
    c.nombreComercio = leer::texto(obj, "nombre_comercio", QString());
    c.cuit = leer::textoOpcional(obj, "cuit");
    c.direccion = leer::textoOpcional(obj, "direccion");
    c.telefonoContacto = leer::textoOpcional(obj, "telefono_contacto");
    c.emailContacto = leer::textoOpcional(obj, "email_contacto");
    c.logoUrl = leer::textoOpcional(obj, "logo_url");
    (void)leer::textoOpcional(obj, "condicion_iva");
    return c;
}

EnlacePresupuesto EnlacePresupuesto::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    EnlacePresupuesto e;
    e.enlace = leer::texto(obj, "enlace");
    (void)leer::texto(obj, "texto");
    e.whatsapp = leer::texto(obj, "whatsapp");
    return e;
}

PresupuestoModel PresupuestoModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    PresupuestoModel p;
    p.id = leer::texto(obj, "id");
    p.numero = leer::entero(obj, "numero");
    p.total = leer::entero(obj, "total");
    p.estado = leer::texto(obj, "estado", kEstadoVigente);
    p.createdAt = fechaDePresupuesto(obj, "created_at");
    p.subtotal = leer::enteroOpcional(obj, "subtotal");
    p.descuento = leer::enteroOpcional(obj, "descuento");
    // An absent or null customer becomes an empty Cliente, so the copies below need no check.
    const Cliente cliente = leer::objetoOpcional(obj, "cliente", &leerCliente).value_or(Cliente{});
    p.clienteId = leer::textoOpcional(obj, "cliente_id");
    // The quote's own "cliente_id" wins; the nested id only fills the gap.
    if (!p.clienteId) p.clienteId = cliente.id;
    p.clienteNombre = cliente.nombre;
    p.clienteTelefono = cliente.telefono;
    p.clienteDniCuit = cliente.dniCuit;
    p.clienteDireccion = cliente.direccion;
    p.vendedorNombre = leer::textoOpcionalEn(obj, "vendedor", "name");
    p.motivoAnulacion = leer::textoOpcional(obj, "motivo_anulacion");
    p.items = leer::listaOpcional(obj, "items", &PresupuestoItemModel::fromJson);
    p.validoHasta = validez(obj);
    p.vencido = leer::booleano(obj, "vencido", false);
    p.observaciones = leer::textoOpcional(obj, "observaciones");
    p.enlace = leer::textoOpcional(obj, "enlace");
    p.vistoAt = fechaDePresupuesto(obj, "visto_at");
    p.respuesta = leer::textoOpcional(obj, "respuesta");
    p.respondidoAt = fechaDePresupuesto(obj, "respondido_at");
    p.respuestaComentario = leer::textoOpcional(obj, "respuesta_comentario");
    p.comercio = leer::objetoSiHay(obj, "comercio", &ComercioPresupuesto::fromJson);
    p.ventaId = leer::textoOpcional(obj, "venta_id");
    // Read for its type only.
    (void)fechaDePresupuesto(obj, "anulado_at");
    return p;
}

// The first match wins, so the order is the rule: a "vigente" quote that was accepted and has
// since expired reads "Aceptado", not "Vencido". A state other than converted or voided, even an
// unknown one, goes on to the answer, the expiry flag and the visit.
QString PresupuestoModel::etiquetaEstado() const {
    if (estaConvertido()) return QStringLiteral("Convertido");
    if (estaAnulado()) return QStringLiteral("Anulado");
    if (aceptado()) return QStringLiteral("Aceptado");
    if (rechazado()) return QStringLiteral("Rechazado");
    if (vencido) return QStringLiteral("Vencido");
    if (!vistoAt) return QStringLiteral("Vigente");
    return QStringLiteral("Visto");
}
