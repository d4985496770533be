// The customers and suppliers registers with fixture data: the customers list (conditions, zones, discounts, an
// inactive customer, one with a VAT code this version does not know), the suppliers list (an inactive supplier, one
// without CUIT or phone), both empty, a failed load, and the forms of a new and of an edited record.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"

#include "core/json/json.h"
#include "core/state/state.h"
#include "providers/clientes_providers.h"
#include "providers/proveedores_providers.h"
#include "screens/clientes/cliente_form_screen.h"
#include "screens/clientes/clientes_list_screen.h"
#include "screens/proveedores/proveedor_form_screen.h"
#include "screens/proveedores/proveedores_list_screen.h"
#include "sesion/auth_controller.h"

#include <stdexcept>

namespace {

using ListaDeClientes = AsyncValue<PaginatedResponse<ClienteModel>>;
using ListaDeProveedores = AsyncValue<PaginatedResponse<ProveedorModel>>;

// Parsed at run time when an entry is built, so a slip in the JSON does not show when compiling.
// The records leave out different fields on purpose of variety: zone, discount, tax number and
// credit limit each appear in some customers and not in others, and only c-5 states activo.
const char* const kClientes = R"j([
    {"id": "c-1", "nombre": "Lucía Pérez", "condicion_iva": "consumidor_final", "zona": "Centro",
     "limite_cuenta_corriente": 15000000},
    {"id": "c-2", "nombre": "Agropecuaria Los Álamos S.A.", "dni_cuit": "30-70987654-1",
     "condicion_iva": "responsable_inscripto", "zona": "Ruta 9", "porcentaje_descuento": 10},
    {"id": "c-3", "nombre": "Martín Sosa", "condicion_iva": "monotributista", "porcentaje_descuento": 5},
    {"id": "c-4", "nombre": "Refugio Patitas Felices", "condicion_iva": "exento", "zona": "Barrio Norte"},
    {"id": "c-5", "nombre": "Carolina Benítez", "condicion_iva": "consumidor_final", "activo": false},
    {"id": "c-6", "nombre": "Criadero El Ovejero", "condicion_iva": "no_categorizado", "zona": "Sur"}])j";

// Each supplier lacks something different: p-1 has no contact, p-2 no phone, p-3 no CUIT, and p-4
// has only its id and name.
const char* const kProveedores = R"j([
    {"id": "p-1", "nombre": "Distribuidora Norte", "cuit": "30-71234567-8", "telefono": "351 422 1100"},
    {"id": "p-2", "nombre": "Laboratorio Veterinario del Centro", "cuit": "30-69876543-2", "contacto": "Raúl Medina"},
    {"id": "p-3", "nombre": "Alimentos Balanceados del Sur", "telefono": "0341 455 2020", "activo": false},
    {"id": "p-4", "nombre": "Accesorios Mascoteros"}])j";

// The customer c-2 of the list with more of the form's fields filled in, such as address, phone
// and e-mail. The two texts are independent, so a change to a shared field has to be made in both.
const char* const kClienteEditado = R"j({
    "id": "c-2", "nombre": "Agropecuaria Los Álamos S.A.", "dni_cuit": "30-70987654-1",
    "condicion_iva": "responsable_inscripto", "direccion": "Ruta 9 km 712", "telefono": "0351 491 2233",
    "email": "compras@losalamos.com.ar", "zona": "Ruta 9", "porcentaje_descuento": 10,
    "limite_cuenta_corriente": 150000})j";

// The inactive supplier p-3 again, here with a CUIT and a contact that its list record does not
// have.
const char* const kProveedorEditado = R"j({
    "id": "p-3", "nombre": "Alimentos Balanceados del Sur", "cuit": "30-70111222-9", "contacto": "Silvia Ramos",
    "direccion": "Av. Circunvalación 4500", "telefono": "0341 455 2020", "email": "ventas@balanceadosdelsur.com.ar",
    "activo": false})j";

// Turns a JSON array into a loaded page of T, keeping the order of the text. T needs a static
// fromJson that accepts one element. The caller names T, because it cannot be deduced from the
// text.
template <typename T>
AsyncValue<PaginatedResponse<T>> pagina(const char* json) {
    QList<T> registros;
    // The parsed array is itself the range of the loop, so it lives until the last element has
    // been read.
    for (const Json& j : Json::parse(json)) registros << T::fromJson(j);
    return AsyncValue<PaginatedResponse<T>>::data(PaginatedResponse<T>(std::move(registros), 1, 1));
}

// Fixes the owner's session and the customers list. It takes the whole async value and not just
// the records, so the loaded, empty and failed entries share it.
void conClientes(QWidget* ventana, ListaDeClientes lista) {
    new gallery::ContenedorDeEntrada(ventana, {authControllerProvider.overrideWithValue(Sesion::data(gallery::duena())),
                                               clientesListProvider.overrideWithValue(std::move(lista))});
}

// The counterpart for suppliers: the same session, with the other list provider overridden.
void conProveedores(QWidget* ventana, ListaDeProveedores lista) {
    new gallery::ContenedorDeEntrada(ventana, {authControllerProvider.overrideWithValue(Sesion::data(gallery::duena())),
                                               proveedoresListProvider.overrideWithValue(std::move(lista))});
}

// For the forms, which get their record through the constructor; only the session has to be fixed.
void conSesion(QWidget* ventana) {
    new gallery::ContenedorDeEntrada(ventana,
                                     {authControllerProvider.overrideWithValue(Sesion::data(gallery::duena()))});
}

}  // namespace

GALLERY_ENTRY("clientes-lista", ventana) {
    conClientes(ventana, pagina<ClienteModel>(kClientes));
    return new ClientesListScreen();
}

GALLERY_ENTRY("clientes-lista-vacia", ventana) {
    // The empty braces make a default page, so the list counts as loaded with no records, unlike
    // the error entry below.
    conClientes(ventana, ListaDeClientes::data({}));
    return new ClientesListScreen();
}

GALLERY_ENTRY("clientes-lista-error", ventana) {
    // The exception is stored without being thrown; the list starts out failed, with this message
    // inside.
    conClientes(ventana, ListaDeClientes::error(
                             std::make_exception_ptr(std::runtime_error("Se cortó la conexión con el servidor."))));
    return new ClientesListScreen();
}

GALLERY_ENTRY("proveedores-lista", ventana) {
    conProveedores(ventana, pagina<ProveedorModel>(kProveedores));
    return new ProveedoresListScreen();
}

GALLERY_ENTRY("proveedores-lista-vacia", ventana) {
    conProveedores(ventana, ListaDeProveedores::data({}));
    return new ProveedoresListScreen();
}

GALLERY_ENTRY("cliente-form-nuevo", ventana) {
    conSesion(ventana);
    // Without an argument the form starts a new record; the editing entry passes it an existing
    // one.
    return new ClienteFormScreen();
}

GALLERY_ENTRY("cliente-form-editar", ventana) {
    conSesion(ventana);
    // The record goes through the same fromJson as those of the list, so the form receives a model
    // read in the same way.
    return new ClienteFormScreen(ClienteModel::fromJson(Json::parse(kClienteEditado)));
}

GALLERY_ENTRY("proveedor-form-nuevo", ventana) {
    conSesion(ventana);
    return new ProveedorFormScreen();
}

GALLERY_ENTRY("proveedor-form-editar", ventana) {
    conSesion(ventana);
    // This supplier is inactive, so the entry also shows the form with activo set to false.
    return new ProveedorFormScreen(ProveedorModel::fromJson(Json::parse(kProveedorEditado)));
}
