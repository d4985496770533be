// The quote detail: an open quote with a special price and a discount whose link was sent, one the customer
// accepted and one he rejected (each with a comment), one converted into a sale after the customer opened it, one
// voided with its reason and one expired; the convert-to-sale dialog and the void dialog over an open quote.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"

#include "core/json/json.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/dialog_host.h"
#include "providers/presupuestos_providers.h"
#include "screens/comun/convertir_en_venta_dialog.h"
#include "screens/comun/motivo_anulacion_dialog.h"
#include "screens/presupuestos/presupuesto_detail_screen.h"
#include "sesion/auth_controller.h"

namespace {

using gallery::duena;

// An open quote for a pet shop: three lines, one of them at a special price, 10 % off; `extra` over it.
PresupuestoModel presupuestoDeGaleria(const char* extra = "{}") {
    // The amounts are written out and have to agree by hand, since nothing here computes them: the
    // lines add up to 2580000 + 1500000 + 450000 = 4530000, 10 % of that is 453000, and 4530000 -
    // 453000 = 4077000. Changing a line means changing its subtotal and all three figures. The
    // validity date is the creation day plus 15 days.
    Json p = Json::parse(R"j({
        "id": "p-12", "numero": 12, "estado": "vigente",
        "subtotal": 4530000, "descuento": 453000, "total": 4077000,
        "created_at": "2025-03-04T15:05:00Z", "valido_hasta": "2025-03-19", "vencido": false,
        "cliente": {"id": "cli-7", "nombre": "Forrajería Sur / Norte"},
        "vendedor": {"name": "María José Gómez"},
        "observaciones": "Entrega sin cargo dentro del radio urbano. Precios con IVA incluido.",
        "items": [
            {"articulo_id": "a-1", "cantidad": 2, "precio_unitario": 1290000, "subtotal": 2580000,
             "articulo": {"descripcion": "Alimento balanceado perro adulto 15 kg"}},
            {"articulo_id": "a-2", "cantidad": 3, "precio_unitario": 500000, "subtotal": 1500000,
             "articulo": {"descripcion": "Pipeta antipulgas 20-40 kg (precio especial)"}},
            {"articulo_id": "a-3", "cantidad": 1, "precio_unitario": 450000, "subtotal": 450000,
             "articulo": {"descripcion": "Arena sanitaria aglomerante 4 kg"}}]})j");
    const Json cambios = Json::parse(extra);
    // The merge is shallow: each top-level key of `extra` replaces the whole value under that key
    // or adds one the base lacks, such as "enlace". So "cliente": null removes the customer
    // altogether, and an "items" given here would replace all three lines. With the default "{}"
    // the loop does not run.
    for (auto it = cambios.begin(); it != cambios.end(); ++it) p[it.key()] = it.value();
    return PresupuestoModel::fromJson(p);
}

// Ties the quote to the page by its id: the override is registered for p.id and the screen is
// built with the same p.id. With two different ids the screen would ask for a quote that was not
// supplied here.
PresupuestoDetailScreen* detalle(QWidget* ventana, const PresupuestoModel& p) {
    new gallery::ContenedorDeEntrada(ventana, {authControllerProvider.overrideWithValue(Sesion::data(duena())),
                                               presupuestoDetailProvider(p.id).overrideWithValue(p)});
    // The screen receives the id and not the model, so the container with the override is set up
    // before it.
    return new PresupuestoDetailScreen(p.id);
}

}  // namespace

GALLERY_ENTRY("presupuesto-detalle-enviado", ventana) {
    // Only the link is added. There is no "visto_at" and no "respuesta", which is what sets this
    // state apart from the next two.
    return detalle(ventana, presupuestoDeGaleria(R"j({"enlace": "https://presupuestos.ejemplo.com/p/7f3a"})j"));
}

GALLERY_ENTRY("presupuesto-detalle-aceptado", ventana) {
    // "estado" stays "vigente": the acceptance lives in "respuesta" and its date and comment. The
    // times run in order, created on the 4th at 15:05, seen at 21:40, answered on the 5th.
    return detalle(ventana, presupuestoDeGaleria(R"j({
        "enlace": "https://presupuestos.ejemplo.com/p/7f3a", "visto_at": "2025-03-04T21:40:00Z",
        "respuesta": "aceptado", "respondido_at": "2025-03-05T12:07:00Z",
        "respuesta_comentario": "Perfecto, lo paso a buscar el jueves."})j"));
}

GALLERY_ENTRY("presupuesto-detalle-rechazado", ventana) {
    // Same link and times as the accepted quote, so the two pages differ only in the answer and
    // its comment.
    return detalle(ventana, presupuestoDeGaleria(R"j({
        "enlace": "https://presupuestos.ejemplo.com/p/7f3a", "visto_at": "2025-03-04T21:40:00Z",
        "respuesta": "rechazado", "respondido_at": "2025-03-05T12:07:00Z",
        "respuesta_comentario": "Conseguí la pipeta más barata en otro lado."})j"));
}

GALLERY_ENTRY("presupuesto-detalle-convertido", ventana) {
    // Here it is "estado" that changes, and there is no "respuesta": the customer opened the link
    // without answering. The null replaces the base's remarks, so the page is also seen without
    // them.
    return detalle(ventana, presupuestoDeGaleria(R"j({
        "estado": "convertido", "enlace": "https://presupuestos.ejemplo.com/p/7f3a",
        "visto_at": "2025-03-04T21:40:00Z", "observaciones": null})j"));
}

GALLERY_ENTRY("presupuesto-detalle-anulado", ventana) {
    // The discount and the total have to change together: with 0 off, the total goes back to the
    // subtotal of 4530000.
    return detalle(ventana, presupuestoDeGaleria(R"j({
        "estado": "anulado", "motivo_anulacion": "El cliente compró otra marca.",
        "descuento": 0, "total": 4530000})j"));
}

GALLERY_ENTRY("presupuesto-detalle-vencido", ventana) {
    // Being expired is a flag of its own, "vencido", and "estado" stays "vigente". The dates are
    // moved along with it and keep the 15 days, from February 1 to February 16. This is also the
    // detail without a customer.
    return detalle(ventana, presupuestoDeGaleria(R"j({
        "created_at": "2025-02-01T14:00:00Z", "valido_hasta": "2025-02-16", "vencido": true,
        "cliente": null, "observaciones": null})j"));
}

GALLERY_ENTRY("presupuesto-convertir-en-venta", ventana) {
    // The page and its container are set up in the window before the window's dialog host is asked
    // for.
    auto* pagina = detalle(ventana, presupuestoDeGaleria());
    auto* dialogo =
        new ConvertirEnVentaDialog(QStringLiteral("transferencia"), {}, QStringLiteral("Convertir en venta"));
    (void)DialogHost::of(ventana)->mostrar(dialogo);
    return pagina;
}

GALLERY_ENTRY("presupuesto-anular", ventana) {
    auto* pagina = detalle(ventana, presupuestoDeGaleria());
    auto* dialogo = new MotivoAnulacionDialog(QStringLiteral("Anular presupuesto"));
    // The reason is typed in before the dialog is shown, so it opens already filled. What the
    // dialog answers is discarded, and the quote underneath stays open.
    dialogo->campoMotivo()->setText(QStringLiteral("El cliente compró otra marca"));
    (void)DialogHost::of(ventana)->mostrar(dialogo);
    return pagina;
}
