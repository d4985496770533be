// The sale detail (a voided sale with its credit notes, an invoiced sale), the void dialog, the credit-note
// form and the credit-notes list, with fixture data.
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
#include "providers/arca_providers.h"
#include "providers/base/plataforma_providers.h"
#include "providers/notas_credito_providers.h"
#include "providers/notificaciones_providers.h"
#include "providers/sync_providers.h"
#include "providers/ventas_providers.h"
#include "screens/notas_credito/nota_credito_form_screen.h"
#include "screens/notas_credito/notas_credito_list_screen.h"
#include "screens/comun/motivo_anulacion_dialog.h"
#include "screens/ventas/venta_detail_screen.h"
#include "sesion/auth_controller.h"

#include <QToolButton>

namespace {

using gallery::duena;

// Feeds the sale detail, the void dialog and the credit-note screens from fixtures placed under
// their providers. A sale starts as JSON, venta turns it into a model and conDetalle registers it
// with its notes under the sale's id. The detail screen gets nothing but that id, so conDetalle
// has to run first and with the same id. The list screens go through seccion instead, which also
// fixes the clock, the timers and the sync state.
const char* const kVentaAnulada = R"({
    "id": "v-1", "numero": 1482, "total": 3705000, "subtotal": 3900000, "descuento": 195000,
    "forma_pago": "tarjeta", "tipo_comprobante": "X", "estado": "anulada",
    "created_at": "2025-03-04T14:35:00-03:00", "anulada_at": "2025-03-04T16:10:00-03:00",
    "motivo_anulacion": "El cliente devolvió toda la compra",
    "vendedor": {"name": "Luis Pérez"}, "cliente": {"nombre": "Carolina Fernández"},
    "items": [
      {"id": "i-1", "cantidad": 2, "precio_unitario": 1250000, "subtotal": 2500000,
       "articulo": {"descripcion": "Alimento balanceado perro adulto 15 kg"}},
      {"id": "i-2", "cantidad": 1, "precio_unitario": 980000, "subtotal": 980000,
       "articulo": {"descripcion": "Pipeta antipulgas 20-40 kg"}},
      {"id": "i-3", "cantidad": 3, "precio_unitario": 140000, "subtotal": 420000,
       "articulo": {"descripcion": "Hueso de cuero prensado"}}
    ]})";

// The amounts agree with each other and should be changed together: the items give 1450000 +
// 410000 = 1860000, and the net 1537190 plus the tax 322810 give the same total.
const char* const kVentaFacturada = R"({
    "id": "v-2", "numero": 1490, "total": 1860000, "subtotal": 1860000, "descuento": 0,
    "forma_pago": "mercado_pago", "tipo_comprobante": "F", "estado": "completada",
    "created_at": "2025-03-05T10:12:00-03:00",
    "vendedor": {"name": "Ana Gómez"}, "cliente": {"nombre": "Jorge Ibáñez"},
    "point_cobro": {"estado": "aprobado"},
    "comprobante_arca": {"id": "cb-1", "estado": "autorizado", "letra": "B", "tipo": 6,
      "punto_venta": 3, "numero": 123, "numero_completo": "0003-00000123", "importe_total": 1860000,
      "importe_neto": 1537190, "importe_iva": 322810, "cae": "75123456789012", "cae_vence": "2025-03-15",
      "ambiente": "produccion"},
    "items": [
      {"id": "i-5", "cantidad": 1, "precio_unitario": 1450000, "subtotal": 1450000,
       "articulo": {"descripcion": "Alimento gato castrado 7,5 kg"}},
      {"id": "i-6", "cantidad": 2, "precio_unitario": 205000, "subtotal": 410000,
       "articulo": {"descripcion": "Arena sanitaria aglomerante 4 kg"}}
    ]})";

// The id comes from the number, so note 31 is "nc-31" and numbers must not repeat within a list.
// In lineas each pair is the id of an item of the sale and the quantity credited; the article name
// and the last figure are fillers.
NotaCreditoModel nota(qint64 numero, qint64 ventaNumero, const QString& motivo, qint64 total, QDate dia,
                      QList<std::pair<QString, qint64>> lineas = {}) {
    NotaCreditoModel n;
    n.id = QStringLiteral("nc-%1").arg(numero);
    n.numero = numero;
    n.total = total;
    n.motivo = motivo;
    n.createdAt = QDateTime(dia, QTime(11, 20), Qt::LocalTime);
    n.ventaNumero = ventaNumero;
    QList<NotaCreditoItemModel> items;
    for (const auto& [id, cantidad] : lineas) items.push_back({id, QStringLiteral("Artículo"), cantidad, 0});
    // Assigned even when there are no lines, so the note then carries an empty list.
    n.items = items;
    return n;
}

// Both notes point at items of kVentaAnulada and their totals are those items' unit prices: 980000
// for i-2 and 140000 for i-3. They cover the single unit of i-2 and one of the three of i-3, and
// leave i-1 untouched.
QList<NotaCreditoModel> notasDeLaAnulada() {
    return {
        nota(31, 1482, QStringLiteral("Pipeta equivocada"), 980000, QDate(2025, 3, 4), {{QStringLiteral("i-2"), 1}}),
        nota(32, 1482, QStringLiteral("Un hueso llegó roto"), 140000, QDate(2025, 3, 4), {{QStringLiteral("i-3"), 1}})};
}

ArcaEstado arcaActiva() {
    ArcaEstado e;
    e.activo = true;
    // The same environment as in the invoice of kVentaFacturada.
    e.ambiente = QStringLiteral("produccion");
    e.condicionIva = QStringLiteral("responsable_inscripto");
    e.razonSocial = QStringLiteral("Veterinaria Sur S.R.L.");
    e.cuit = QStringLiteral("30-71234567-8");
    return e;
}

// The sale and the notes are registered for this one id; a screen built with another id would not
// meet them. Call it once the model has its final values, since what is passed here is what the
// providers give.
void conDetalle(QWidget* ventana, const VentaModel& venta, QList<NotaCreditoModel> notas) {
    new gallery::ContenedorDeEntrada(
        ventana,
        {authControllerProvider.overrideWithValue(Sesion::data(duena())),
         arcaEstadoProvider.overrideWithValue(arcaActiva()), ventaDetailProvider(venta.id).overrideWithValue(venta),
         notasCreditoPorVentaProvider(venta.id).overrideWithValue(std::move(notas))});
}

// The section frame quiet: a still clock, synchronised a minute ago, no notices; and `lista` as the list.
std::vector<Override> seccion(PaginatedResponse<NotaCreditoModel> lista) {
    // One instant serves both the clock and the last sync, so the gap between them is 60 seconds
    // whenever the gallery runs.
    const QDateTime ahora(QDate(2025, 3, 6), QTime(15, 40), Qt::UTC);
    return {
        authControllerProvider.overrideWithValue(Sesion::data(duena())),
        relojProvider.overrideWithValue(std::shared_ptr<Clock>(std::make_shared<FakeClock>(ahora))),
        temporizadoresProvider.overrideWithValue(std::shared_ptr<TimerSource>(std::make_shared<FakeTimerSource>())),
        syncControllerProvider.overrideWithValue(SyncState{SyncEstado::sincronizado, ahora.addSecs(-60), std::nullopt}),
        operacionesPendientesCountProvider.overrideWithValue(qint64(0)),
        notificacionesProvider.overrideWithValue(NotificacionesModel{}),
        notasCreditoListProvider.overrideWithValue(std::move(lista))};
}

// Goes through the model's own JSON reading, so the fixtures have to keep the field names that
// fromJson expects.
VentaModel venta(const char* json) { return VentaModel::fromJson(Json::parse(json)); }

}  // namespace

GALLERY_ENTRY("venta-detalle-anulada", ventana) {
    // Items of 2500000, 980000 and 420000 make the subtotal of 3900000; less the discount of
    // 195000 that is the total of 3705000.
    const VentaModel v = venta(kVentaAnulada);
    conDetalle(ventana, v, notasDeLaAnulada());
    return new VentaDetailScreen(v.id);
}

GALLERY_ENTRY("venta-detalle-facturada", ventana) {
    const VentaModel v = venta(kVentaFacturada);
    // No notes, given as an explicit empty list, so the provider still has a value to answer with.
    conDetalle(ventana, v, {});
    return new VentaDetailScreen(v.id);
}

GALLERY_ENTRY("venta-detalle-anular", ventana) {
    VentaModel v = venta(kVentaFacturada);
    conDetalle(ventana, v, {});
    auto* pagina = new VentaDetailScreen(v.id);
    // The reason is filled in before the dialog is shown, and its answer is dropped: the sale
    // behind it stays as it was.
    auto* dialogo = new MotivoAnulacionDialog(QStringLiteral("Anular venta"));
    dialogo->campoMotivo()->setText(QStringLiteral("Se cobró dos veces"));
    (void)DialogHost::of(ventana)->mostrar(dialogo);
    return pagina;
}

GALLERY_ENTRY("nota-credito-form", ventana) {
    VentaModel v = venta(kVentaAnulada);
    // The voided sale is used again because the notes refer to its items. Its state and reason are
    // changed back before conDetalle, so the provider and the form get the same completed sale.
    v.estado = VentaModel::kEstadoCompletada;
    v.motivoAnulacion.reset();
    conDetalle(ventana, v, notasDeLaAnulada());
    auto* form = new NotaCreditoFormScreen(v);
    form->campoMotivo()->setText(QStringLiteral("El cliente cambió de marca"));
    // One press on the button named "mas" in the row of i-1, which has 2 units sold and none in
    // the earlier notes, so there is quantity left to credit. If the row or the button is not
    // found, the form is shown without the press.
    if (QWidget* fila = form->fila(QStringLiteral("i-1")))
        if (auto* mas = fila->findChild<QToolButton*>(QStringLiteral("mas"))) mas->click();
    return form;
}

GALLERY_ENTRY("notas-credito-lista", ventana) {
    // Newest first, as the fixture is handed over in the order written here.
    QList<NotaCreditoModel> notas = {
        nota(34, 1490, QStringLiteral("Bolsa de arena rota"), 205000, QDate(2025, 3, 6)),
        nota(33, 1475, QStringLiteral("El cliente cambió de marca"), 1250000, QDate(2025, 3, 5)),
        nota(32, 1482, QStringLiteral("Un hueso llegó roto"), 140000, QDate(2025, 3, 4)),
        nota(31, 1482, QStringLiteral("Pipeta equivocada"), 980000, QDate(2025, 3, 4)),
        nota(30, 0, QStringLiteral("Devolución sin venta asociada"), 0, QDate(2025, 3, 1)),
    };
    // The helper takes a plain number, so a note without a sale is made with 0 and cleared
    // afterwards. This counts on that note being the last one in the list.
    notas.last().ventaNumero.reset();
    // Page 1 of 1, so there is no further page to ask for.
    new gallery::ContenedorDeEntrada(ventana, seccion(PaginatedResponse<NotaCreditoModel>(notas, 1, 1)));
    return new NotasCreditoListScreen();
}

GALLERY_ENTRY("notas-credito-lista-vacia", ventana) {
    new gallery::ContenedorDeEntrada(ventana, seccion(PaginatedResponse<NotaCreditoModel>()));
    return new NotasCreditoListScreen();
}
