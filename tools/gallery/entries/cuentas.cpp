// The customer and supplier details with their current accounts (a customer with a debt above its limit and a
// payment history, one without movements, an inactive supplier with purchases) and the payment dialog, with
// fixture data.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"

#include "core/json/json.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/dialog_host.h"
#include "providers/clientes_providers.h"
#include "providers/proveedores_providers.h"
#include "screens/clientes/cliente_detail_screen.h"
#include "screens/comun/pago_cta_cte_dialog.h"
#include "screens/proveedores/proveedor_detail_screen.h"
#include "sesion/auth_controller.h"

namespace {

using gallery::duena;

// T can't be deduced from the argument, so callers name it, as in leido<ClienteModel>(...). It
// needs a static fromJson that takes a Json.
template <typename T>
T leido(const char* json) {
    return T::fromJson(Json::parse(json));
}

// The page is generic, so it is given the function that reads each element of "data". The text
// must be the whole page object with its counters, not a bare array.
PaginatedResponse<VentaModel> ventasDe(const char* json) {
    return PaginatedResponse<VentaModel>::fromJson(Json::parse(json), &VentaModel::fromJson);
}

PaginatedResponse<CompraModel> comprasDe(const char* json) {
    return PaginatedResponse<CompraModel>::fromJson(Json::parse(json), &CompraModel::fromJson);
}

// The limit, 2000000, appears here and again in kCuentaConDeuda; keep the two equal, since the
// customer and the account are read from separate texts.
const char* const kClienteConDeuda = R"j({
    "id": "c-1", "nombre": "Laura Benítez", "condicion_iva": "responsable_inscripto", "dni_cuit": "20-28123456-3",
    "direccion": "Av. San Martín 1234, Corrientes", "telefono": "3794 556677", "email": "laura.benitez@correo.com.ar",
    "zona": "Centro", "porcentaje_descuento": 10, "limite_cuenta_corriente": 2000000})j";

// The balance exceeds the limit by 2345050 - 2000000 = 345050, which is the case shown. Sales are
// positive and payments negative. Newest first; the adjustment has no user and two of the
// movements have a note.
const char* const kCuentaConDeuda = R"j({
    "saldo": 2345050, "limite": 2000000, "movimientos": {"data": [
        {"id": "m-4", "tipo": "venta", "monto": 1450050, "created_at": "2025-03-13T18:20:00Z",
         "usuario": {"name": "Luis Pérez"}},
        {"id": "m-3", "tipo": "pago", "monto": -500000, "created_at": "2025-03-10T14:05:00Z",
         "usuario": {"name": "María José Gómez"}, "nota": "Transferencia Banco Nación"},
        {"id": "m-2", "tipo": "venta", "monto": 1395000, "created_at": "2025-03-02T16:40:00Z",
         "usuario": {"name": "Luis Pérez"}},
        {"id": "m-1", "tipo": "ajuste", "monto": -1000, "created_at": "2025-02-28T12:00:00Z", "nota": "Redondeo"}],
        "current_page": 1, "last_page": 1, "total": 4}})j";

// The month agrees with the two March sales of kVentasDelCliente: 1450050 + 1395000 = 2845050. The
// voided one is from February. The year covers seven sales, more than the list holds.
const char* const kEstadisticas = R"j({
    "hoy": {"total": 0, "cantidad": 0}, "mes": {"total": 2845050, "cantidad": 2},
    "anio": {"total": 9120000, "cantidad": 7}})j";

// The first two match movements m-4 and m-2 of the account in amount and time. The third is voided
// yet has an approved "point_cobro", so both states meet in one row.
const char* const kVentasDelCliente = R"j({"data": [
    {"id": "v-31", "numero": 1531, "total": 1450050, "forma_pago": "cuenta_corriente", "tipo_comprobante": "X",
     "created_at": "2025-03-13T18:20:00Z"},
    {"id": "v-30", "numero": 1498, "total": 1395000, "forma_pago": "cuenta_corriente", "tipo_comprobante": "X",
     "created_at": "2025-03-02T16:40:00Z"},
    {"id": "v-29", "numero": 1460, "total": 780000, "forma_pago": "tarjeta", "tipo_comprobante": "B",
     "estado": "anulada", "point_cobro": {"estado": "aprobado"}, "created_at": "2025-02-21T11:15:00Z"}],
    "current_page": 1, "last_page": 1, "total": 3})j";

// Just the name, tax condition and telephone: the detail has to cope without address, email,
// discount or limit.
const char* const kClienteNuevo = R"j({
    "id": "c-2", "nombre": "Martín Acosta", "condicion_iva": "consumidor_final", "telefono": "3794 101010"})j";

// The limit is null, that is, absent, which is not the same as a limit of 0.
const char* const kCuentaVacia = R"j({"saldo": 0, "limite": null,
    "movimientos": {"data": [], "current_page": 1, "last_page": 1, "total": 0}})j";

// Each period is present with zeros rather than missing, as for a customer who has bought nothing
// yet.
const char* const kSinEstadisticas = R"j({
    "hoy": {"total": 0, "cantidad": 0}, "mes": {"total": 0, "cantidad": 0}, "anio": {"total": 0, "cantidad": 0}})j";

const char* const kSinVentas = R"j({"data": [], "current_page": 1, "last_page": 1, "total": 0})j";

const char* const kProveedorInactivo = R"j({
    "id": "p-1", "nombre": "Distribuidora Norte S.R.L.", "cuit": "30-71234567-9", "contacto": "Jorge Ríos",
    "direccion": "Ruta 12 km 1032, Resistencia", "telefono": "362 4445566", "email": "ventas@distribuidoranorte.com.ar",
    "activo": false})j";

// The balance is the purchase less the payment: 2430000 - 600000 = 1830000. Unlike the customer's
// account, it has no "limite" key.
const char* const kCuentaDelProveedor = R"j({"saldo": 1830000, "movimientos": {"data": [
    {"id": "pm-2", "tipo": "compra", "monto": 2430000, "created_at": "2025-03-05T10:00:00Z",
     "usuario": {"name": "María José Gómez"}},
    {"id": "pm-1", "tipo": "pago", "monto": -600000, "created_at": "2025-03-07T17:30:00Z",
     "usuario": {"name": "María José Gómez"}, "nota": "Cheque 4512"}],
    "current_page": 1, "last_page": 1, "total": 2}})j";

// co-12 is the purchase behind movement pm-2, with the same amount and time. The second row has no
// invoice number and the third is voided.
const char* const kComprasDelProveedor = R"j({"data": [
    {"id": "co-12", "total": 2430000, "forma_pago": "cuenta_corriente", "created_at": "2025-03-05T10:00:00Z",
     "numero_factura": "0003-00012877", "proveedor": {"nombre": "Distribuidora Norte S.R.L."}},
    {"id": "co-11", "total": 985000, "forma_pago": "efectivo", "created_at": "2025-02-11T09:30:00Z",
     "proveedor": {"nombre": "Distribuidora Norte S.R.L."}},
    {"id": "co-10", "total": 412000, "forma_pago": "tarjeta", "estado": "anulada", "created_at": "2025-01-28T15:45:00Z",
     "numero_factura": "0003-00011950", "proveedor": {"nombre": "Distribuidora Norte S.R.L."}}],
    "current_page": 1, "last_page": 1, "total": 3})j";

// Takes the four texts of one customer and registers them under the id read from the first, so the
// account, statistics and sales can't end up under another id. The texts themselves aren't checked
// against each other.
void conCliente(QWidget* ventana, const char* cliente, const char* cuenta, const char* estadisticas,
                const char* ventas) {
    const ClienteModel c = leido<ClienteModel>(cliente);
    new gallery::ContenedorDeEntrada(
        ventana, {authControllerProvider.overrideWithValue(Sesion::data(duena())),
                  clienteDetailProvider(c.id).overrideWithValue(c),
                  clienteCuentaCorrienteProvider(c.id).overrideWithValue(leido<ClienteCuentaCorrienteModel>(cuenta)),
                  clienteEstadisticasProvider(c.id).overrideWithValue(leido<ClienteEstadisticasModel>(estadisticas)),
                  clienteVentasProvider(c.id).overrideWithValue(ventasDe(ventas))});
}

}  // namespace

GALLERY_ENTRY("cliente-detalle-con-deuda", ventana) {
    conCliente(ventana, kClienteConDeuda, kCuentaConDeuda, kEstadisticas, kVentasDelCliente);
    // Written by hand, so it must equal the "id" in kClienteConDeuda: conCliente registers the
    // overrides under that one.
    return new ClienteDetailScreen(QStringLiteral("c-1"));
}

GALLERY_ENTRY("cliente-detalle-sin-movimientos", ventana) {
    // An empty account and an empty sales page are still loaded answers, so the sections show that
    // there is nothing rather than waiting.
    conCliente(ventana, kClienteNuevo, kCuentaVacia, kSinEstadisticas, kSinVentas);
    return new ClienteDetailScreen(QStringLiteral("c-2"));
}

GALLERY_ENTRY("proveedor-detalle-inactivo", ventana) {
    // The parsed supplier gives the id for the three overrides and for the screen, so changing it
    // in the fixture is enough.
    const ProveedorModel p = leido<ProveedorModel>(kProveedorInactivo);
    new gallery::ContenedorDeEntrada(
        ventana, {authControllerProvider.overrideWithValue(Sesion::data(duena())),
                  proveedorDetailProvider(p.id).overrideWithValue(p),
                  proveedorCuentaCorrienteProvider(p.id).overrideWithValue(
                      leido<ProveedorCuentaCorrienteModel>(kCuentaDelProveedor)),
                  proveedorComprasProvider(p.id).overrideWithValue(comprasDe(kComprasDelProveedor))});
    return new ProveedorDetailScreen(p.id);
}

GALLERY_ENTRY("cliente-registrar-pago", ventana) {
    conCliente(ventana, kClienteConDeuda, kCuentaConDeuda, kEstadisticas, kVentasDelCliente);
    auto* pagina = new ClienteDetailScreen(QStringLiteral("c-1"));
    // The debt is copied from "saldo" in kCuentaConDeuda; change both together or the dialog and
    // the page behind it will disagree.
    auto* dialogo = new PagoCtaCteDialog(2345050);
    // The amount has three digits after the comma. Both fields are filled before registrar(),
    // which works on what they hold, and registrar() runs before the dialog is shown, so it opens
    // with the message in place.
    dialogo->campoMonto()->setText(QStringLiteral("25000,005"));
    dialogo->campoNota()->setText(QStringLiteral("Pago en mostrador"));
    dialogo->registrar();  // shows why the amount is refused
    (void)DialogHost::of(ventana)->mostrar(dialogo);
    return pagina;
}
