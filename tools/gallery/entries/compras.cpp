// Purchases: the list (one voided), the empty list, a new purchase with lines, the line dialog, the supplier
// search, and the detail of a purchase and of a voided one, with fixture data.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"

#include "controllers/sync_controller.h"
#include "core/json/json.h"
#include "core/platform/fakes/fake_clock.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/state/state.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/dialog_host.h"
#include "providers/base/plataforma_providers.h"
#include "providers/compras_providers.h"
#include "providers/notificaciones_providers.h"
#include "providers/sync_providers.h"
#include "screens/compras/compra_detail_screen.h"
#include "screens/compras/compra_form_screen.h"
#include "screens/compras/compra_item_dialog.h"
#include "screens/compras/compras_list_screen.h"
#include "screens/compras/proveedor_selector_field.h"
#include "sesion/auth_controller.h"

namespace {

using gallery::duena;

// Parses the text again on each call, so an entry gets a model of its own and no fixture is shared
// between entries.
CompraModel compraDe(const char* json) { return CompraModel::fromJson(Json::parse(json)); }

// The amounts are whole numbers that agree with each other: 10 x 1150000 + 12 x 420000 + 20 x
// 95500 = 11500000 + 5040000 + 1910000 = 18450000, the total. Change a line and its subtotal and
// the total must follow, as nothing here recomputes them.
const char* const kCompra = R"({
    "id": "co-1", "total": 18450000, "forma_pago": "cuenta_corriente", "estado": "completada",
    "created_at": "2025-03-05T10:12:00-03:00", "numero_factura": "A-0003-00004512",
    "proveedor": {"nombre": "Distribuidora Patagonia Mascotas"}, "usuario": {"name": "Ana Gómez"},
    "items": [
      {"cantidad": 10, "precio_unitario": 1150000, "subtotal": 11500000,
       "articulo": {"descripcion": "Alimento balanceado perro adulto 15 kg"}},
      {"cantidad": 12, "precio_unitario": 420000, "subtotal": 5040000,
       "articulo": {"descripcion": "Pipeta antipulgas 20-40 kg"}},
      {"cantidad": 20, "precio_unitario": 95500, "subtotal": 1910000,
       "articulo": {"descripcion": "Hueso de cuero prensado"}}
    ]})";

// The voided case: "estado" is "anulada" and "motivo_anulacion" gives the reason. It has no
// "numero_factura", so it also stands for a purchase without an invoice. Its single line gives the
// total, 6 x 400000 = 2400000.
const char* const kAnulada = R"({
    "id": "co-2", "total": 2400000, "forma_pago": "efectivo", "estado": "anulada",
    "created_at": "2025-03-03T17:40:00-03:00", "proveedor": {"nombre": "Laboratorio Andino"},
    "usuario": {"name": "Luis Pérez"}, "motivo_anulacion": "Se cargó dos veces",
    "items": [
      {"cantidad": 6, "precio_unitario": 400000, "subtotal": 2400000,
       "articulo": {"descripcion": "Antiparasitario interno comprimidos x 4"}}
    ]})";

// Used just as a row of the list, so its total of 865000 has no lines behind it; "usuario" is left
// out as well.
const char* const kTarjeta = R"({
    "id": "co-3", "total": 865000, "forma_pago": "tarjeta", "estado": "completada",
    "created_at": "2025-03-01T09:05:00-03:00", "numero_factura": "B-0001-00000981",
    "proveedor": {"nombre": "Arenas del Sur"}, "items": []})";

// The sparsest row: no supplier, user, invoice number or date. CompraModel::fromJson has to accept
// a purchase lacking these keys for the list entry to be built.
const char* const kSinProveedor = R"({
    "id": "co-4", "total": 120000, "forma_pago": "efectivo", "estado": "completada", "items": []})";

// The section frame quiet: a still clock, synchronised a minute ago, no notices.
std::vector<Override> marco(std::vector<Override> mas = {}) {
    // Fixed in UTC and later than the fixture purchases: the newest, 10:12 at -03:00 on 5 March,
    // is 13:12 UTC, a day before this moment. Move it forward if a later purchase is added.
    const QDateTime ahora(QDate(2025, 3, 6), QTime(15, 40), Qt::UTC);
    // The last synchronisation is derived from the same moment as the clock (15:40 less 60
    // seconds, 15:39), so the two keep their distance when the date changes.
    std::vector<Override> r = {
        authControllerProvider.overrideWithValue(Sesion::data(duena())),
        relojProvider.overrideWithValue(std::shared_ptr<Clock>(std::make_shared<FakeClock>(ahora))),
        temporizadoresProvider.overrideWithValue(std::shared_ptr<TimerSource>(std::make_shared<FakeTimerSource>())),
        syncControllerProvider.overrideWithValue(SyncState{SyncEstado::sincronizado, ahora.addSecs(-60), std::nullopt}),
        operacionesPendientesCountProvider.overrideWithValue(qint64(0)),
        notificacionesProvider.overrideWithValue(NotificacionesModel{})};
    // The entry's own overrides follow the six of the frame, in the order given. They are moved
    // out of the parameter, which is this function's own copy.
    for (auto& o : mas) r.push_back(std::move(o));
    return r;
}

// The id is read as Latin-1 and so must stay plain ASCII; the description is read as UTF-8 and may
// carry accents.
ArticuloModel articulo(const char* id, const char* descripcion, qint64 costo) {
    ArticuloModel a;
    a.id = QString::fromLatin1(id);
    a.descripcion = QString::fromUtf8(descripcion);
    a.precioCosto = costo;
    // Integer arithmetic, multiplied before it is divided: 95500 * 3 / 2 = 143250. With 3 / 2
    // worked out first the factor would be 1. An odd cost drops its half.
    a.precioVenta = costo * 3 / 2;
    return a;
}

ProveedorModel proveedor(const char* id, const char* nombre, const char* cuit) {
    ProveedorModel p;
    p.id = QString::fromLatin1(id);
    p.nombre = QString::fromUtf8(nombre);
    // A null CUIT leaves the field as ProveedorModel builds it, instead of assigning it a null
    // string. The supplier search uses this for its second result.
    if (cuit) p.cuit = QString::fromLatin1(cuit);
    return p;
}

// A new purchase with a supplier, an invoice number and two lines.
CompraFormScreen* formularioConLineas() {
    // Sets the supplier and the invoice number; the lines are up to the caller, as
    // "compra-form-lineas" shows with agregarLinea. The container must already have been created,
    // as both callers do before they call this.
    auto* form = new CompraFormScreen;
    form->elegirProveedor(proveedor("p-1", "Distribuidora Patagonia Mascotas", "30-71234567-8"));
    form->campoFactura()->setText(QStringLiteral("A-0003-00004513"));
    return form;
}

}  // namespace

GALLERY_ENTRY("compras-lista", ventana) {
    // The order here is the order handed to the list: complete, voided, paid by card, without
    // supplier.
    const QList<CompraModel> compras = {compraDe(kCompra), compraDe(kAnulada), compraDe(kTarjeta),
                                        compraDe(kSinProveedor)};
    new gallery::ContenedorDeEntrada(
        ventana, marco({comprasListProvider.overrideWithValue(PaginatedResponse<CompraModel>(compras, 1, 1))}));
    return new ComprasListScreen;
}

GALLERY_ENTRY("compras-lista-vacia", ventana) {
    // A default-built page is a finished answer with no purchases, not a pending one, so the
    // screen has its empty state to show.
    new gallery::ContenedorDeEntrada(ventana,
                                     marco({comprasListProvider.overrideWithValue(PaginatedResponse<CompraModel>())}));
    return new ComprasListScreen;
}

GALLERY_ENTRY("compra-form-vacio", ventana) {
    // The frame is enough here: the form is given no purchase and no supplier.
    new gallery::ContenedorDeEntrada(ventana, marco());
    return new CompraFormScreen;
}

GALLERY_ENTRY("compra-form-lineas", ventana) {
    new gallery::ContenedorDeEntrada(ventana, marco());
    auto* form = formularioConLineas();
    form->agregarLinea({articulo("a-1", "Alimento balanceado perro adulto 15 kg", 1150000), 10, 1150000});
    // The price of the line, 415000, differs from the cost of the article, 420000, while the other
    // two lines repeat the cost. The line comes to 12 x 415000 = 4980000.
    form->agregarLinea({articulo("a-2", "Pipeta antipulgas 20-40 kg", 420000), 12, 415000});
    form->agregarLinea({articulo("a-3", "Hueso de cuero prensado", 95500), 20, 95500});
    return form;
}

GALLERY_ENTRY("compra-item-dialog", ventana) {
    new gallery::ContenedorDeEntrada(ventana, marco());
    auto* form = formularioConLineas();
    // The article brings its cost of 95500 to the dialog. The form behind it has a supplier and an
    // invoice number but no lines, and it is the form that the entry returns as its page; the
    // dialog goes through the host of the window.
    auto* dialogo = new CompraItemDialog(articulo("a-3", "Hueso de cuero prensado", 95500), std::nullopt);
    (void)DialogHost::of(ventana)->mostrar(dialogo);
    return form;
}

GALLERY_ENTRY("compra-proveedor-buscador", ventana) {
    new gallery::ContenedorDeEntrada(ventana, marco());
    auto* form = new CompraFormScreen;
    auto* dialogo = new ProveedorBuscadorDialog({});
    // This mostrar hands the results to the dialog directly, with no text typed; the one on the
    // host, below, opens the dialog. The second supplier has no CUIT, so both kinds of row appear.
    dialogo->mostrar({proveedor("p-1", "Distribuidora Patagonia Mascotas", "30-71234567-8"),
                      proveedor("p-2", "Distribuidora del Valle", nullptr),
                      proveedor("p-3", "Droguería Veterinaria Norte", "30-70987654-3")});
    (void)DialogHost::of(ventana)->mostrar(dialogo);
    return form;
}

GALLERY_ENTRY("compra-detalle", ventana) {
    const CompraModel c = compraDe(kCompra);
    // The override and the screen both take the id from the parsed model. If they differed, the
    // screen would ask for a purchase that has no override.
    new gallery::ContenedorDeEntrada(ventana, marco({compraDetailProvider(c.id).overrideWithValue(c)}));
    return new CompraDetailScreen(c.id);
}

GALLERY_ENTRY("compra-detalle-anulada", ventana) {
    // Same path as "compra-detalle"; the state and the reason in the fixture are what make it the
    // voided view.
    const CompraModel c = compraDe(kAnulada);
    new gallery::ContenedorDeEntrada(ventana, marco({compraDetailProvider(c.id).overrideWithValue(c)}));
    return new CompraDetailScreen(c.id);
}
