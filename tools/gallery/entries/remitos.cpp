// Delivery notes: the list in every state, the empty list, a new note with lines, its confirmation, and the
// detail of a note in force (with the conversion dialog over it), a converted one and a voided one.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"

#include "controllers/sync_controller.h"
#include "core/json/json.h"
#include "core/platform/fakes/fake_clock.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/state/state.h"
#include "core/widgets/dialog_host.h"
#include "providers/base/plataforma_providers.h"
#include "providers/notificaciones_providers.h"
#include "providers/remitos_providers.h"
#include "providers/sync_providers.h"
#include "screens/comun/cliente_selector_field.h"
#include "screens/comun/confirmacion_dialog.h"
#include "screens/comun/convertir_en_venta_dialog.h"
#include "screens/remitos/remito_detail_screen.h"
#include "screens/remitos/remito_form_screen.h"
#include "screens/remitos/remitos_list_screen.h"
#include "sesion/auth_controller.h"

namespace {

using gallery::duena;

// Goes through the model's own JSON reading, so the fixtures below are written with the field
// names that reading expects. The text is parsed again on each call.
RemitoModel remitoDe(const char* json) { return RemitoModel::fromJson(Json::parse(json)); }

// The figures have to agree by hand: 2 x 1250000 = 2500000, 3 x 135000 = 405000, and together
// 2905000.
const char* const kVigente = R"({
    "id": "r-1", "numero": 58, "total": 2905000, "estado": "vigente", "created_at": "2025-03-05T10:12:00-03:00",
    "cliente": {"nombre": "Carolina Fernández"}, "vendedor": {"name": "Ana Gómez"},
    "items": [
      {"cantidad": 2, "precio_unitario": 1250000, "subtotal": 2500000,
       "articulo": {"descripcion": "Alimento balanceado perro adulto 15 kg"}},
      {"cantidad": 3, "precio_unitario": 135000, "subtotal": 405000,
       "articulo": {"descripcion": "Hueso de cuero prensado"}}
    ]})";

// One line whose subtotal is the whole total, 980000. Its number and date come before those of the
// note in force, so the list runs from the newest to the oldest.
const char* const kConvertido = R"({
    "id": "r-2", "numero": 57, "total": 980000, "estado": "convertido", "created_at": "2025-03-04T16:40:00-03:00",
    "cliente": {"nombre": "Jorge Ibáñez"}, "vendedor": {"name": "Luis Pérez"},
    "items": [
      {"cantidad": 1, "precio_unitario": 980000, "subtotal": 980000,
       "articulo": {"descripcion": "Pipeta antipulgas 20-40 kg"}}
    ]})";

// Has no "cliente" at all, so it also shows a note without a customer, both in the list and in its
// detail. The total is its one line, 3 x 140000 = 420000.
const char* const kAnulado = R"({
    "id": "r-3", "numero": 56, "total": 420000, "estado": "anulado", "created_at": "2025-03-03T09:05:00-03:00",
    "vendedor": {"name": "Luis Pérez"}, "motivo_anulacion": "El cliente devolvió la mercadería",
    "items": [
      {"cantidad": 3, "precio_unitario": 140000, "subtotal": 420000,
       "articulo": {"descripcion": "Hueso de cuero prensado"}}
    ]})";

// What every page of delivery notes needs around it: session, clock, timers, sync state, pending
// count and notices, all with fixed values. `mas` brings what belongs to one page, such as its
// list or its note.
std::vector<Override> marcoDeRemitos(std::vector<Override> mas = {}) {
    // 15:40 UTC is 12:40 at the -03:00 used by the notes, the day after the newest of them. The
    // last sync is derived from it, one minute earlier, so the two move together.
    const QDateTime ahora(QDate(2025, 3, 6), QTime(15, 40), Qt::UTC);
    // The fakes are turned into pointers to their base types on purpose: make_shared gives a
    // pointer to the fake, and the providers deal in Clock and TimerSource.
    std::vector<Override> r = {
        authControllerProvider.overrideWithValue(Sesion::data(duena())),
        relojProvider.overrideWithValue(std::shared_ptr<Clock>(std::make_shared<FakeClock>(ahora))),
        temporizadoresProvider.overrideWithValue(std::shared_ptr<TimerSource>(std::make_shared<FakeTimerSource>())),
        syncControllerProvider.overrideWithValue(SyncState{SyncEstado::sincronizado, ahora.addSecs(-60), std::nullopt}),
        operacionesPendientesCountProvider.overrideWithValue(qint64(0)),
        notificacionesProvider.overrideWithValue(NotificacionesModel{})};
    // `mas` is this function's own copy, so its elements can be moved out. They go after the
    // common ones.
    for (auto& o : mas) r.push_back(std::move(o));
    return r;
}

ArticuloModel articuloDeRemito(const char* id, const char* descripcion, qint64 precio) {
    ArticuloModel a;
    a.id = QString::fromLatin1(id);
    // Read as UTF-8 because descriptions may carry accents; the ids are plain ASCII, so Latin-1 is
    // enough for them.
    a.descripcion = QString::fromUtf8(descripcion);
    a.precioVenta = precio;
    a.precio = precio;
    return a;
}

// Fills the form through its own methods, with the customer and the two lines of the note in
// force, so form and detail show the same note: 2 x 1250000 + 3 x 135000 = 2905000.
RemitoFormScreen* formularioDeRemito() {
    auto* form = new RemitoFormScreen;
    ClienteModel cliente;
    cliente.id = QStringLiteral("cli-1");
    cliente.nombre = QStringLiteral("Carolina Fernández");
    form->elegirCliente(cliente);
    form->agregarLinea({articuloDeRemito("a-1", "Alimento balanceado perro adulto 15 kg", 1250000), 2});
    form->agregarLinea({articuloDeRemito("a-2", "Hueso de cuero prensado", 135000), 3});
    return form;
}

QWidget* detalleDeRemito(QWidget* ventana, const char* json) {
    // Parsed before anything else because its id is used twice, to choose which detail provider is
    // replaced and to build the screen. The two have to be the same, or the screen would ask for
    // another note.
    const RemitoModel r = remitoDe(json);
    new gallery::ContenedorDeEntrada(ventana, marcoDeRemitos({remitoDetailProvider(r.id).overrideWithValue(r)}));
    return new RemitoDetailScreen(r.id);
}

}  // namespace

GALLERY_ENTRY("remitos-lista", ventana) {
    // One note for each state, from the same texts the detail entries use, so a row and its detail
    // cannot drift apart.
    const QList<RemitoModel> remitos = {remitoDe(kVigente), remitoDe(kConvertido), remitoDe(kAnulado)};
    new gallery::ContenedorDeEntrada(
        ventana,
        marcoDeRemitos({remitosListProvider.overrideWithValue(PaginatedResponse<RemitoModel>(remitos, 1, 1))}));
    return new RemitosListScreen;
}

GALLERY_ENTRY("remitos-lista-vacia", ventana) {
    // A response with nothing in it is still a loaded one, so this is the empty list and not the
    // loading one.
    new gallery::ContenedorDeEntrada(
        ventana, marcoDeRemitos({remitosListProvider.overrideWithValue(PaginatedResponse<RemitoModel>())}));
    return new RemitosListScreen;
}

GALLERY_ENTRY("remito-form", ventana) {
    // Only the common frame: the form gets its customer and lines directly, so no list or detail
    // is supplied.
    new gallery::ContenedorDeEntrada(ventana, marcoDeRemitos());
    return formularioDeRemito();
}

GALLERY_ENTRY("remito-form-confirmar", ventana) {
    new gallery::ContenedorDeEntrada(ventana, marcoDeRemitos());
    // The dialog is put up by hand and not by submitting the form, with the text taken from the
    // form's own constant so that the wording stays the same. Its answer is discarded, so nothing
    // is confirmed.
    auto* form = formularioDeRemito();
    (void)DialogHost::of(ventana)->mostrar(
        new ConfirmacionDialog(QStringLiteral("Confirmar remito"), RemitoFormScreen::kTextoDeConfirmacion));
    return form;
}

GALLERY_ENTRY("remito-detalle-vigente", ventana) { return detalleDeRemito(ventana, kVigente); }

GALLERY_ENTRY("remito-detalle-convertir", ventana) {
    // The page comes first because it sets up the container in the window whose dialog host is
    // asked for next. The note has to be the one in force, since the other two are already
    // converted or voided.
    QWidget* pagina = detalleDeRemito(ventana, kVigente);
    (void)DialogHost::of(ventana)->mostrar(
        new ConvertirEnVentaDialog(QStringLiteral("efectivo"), {}, QStringLiteral("Convertir en venta")));
    return pagina;
}

GALLERY_ENTRY("remito-detalle-convertido", ventana) { return detalleDeRemito(ventana, kConvertido); }

// The reason and the missing customer both come from the note's own text; the frame is the same as
// for the other details.
GALLERY_ENTRY("remito-detalle-anulado", ventana) { return detalleDeRemito(ventana, kAnulado); }
