// The quotes list and form with fixture data: quotes in every state (in force, seen by the customer, accepted,
// rejected, expired, converted, voided; with a special price and a discount), the empty list, a new quote, an
// edited quote with a special-price line and a discount, one whose stored lines have no article (the notice), and
// the line dialog.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"

#include "core/async/lanzar.h"
#include "core/state/state.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/dialog_host.h"
#include "models/articulo_model.h"
#include "providers/presupuestos_providers.h"
#include "screens/presupuestos/presupuesto_form_screen.h"
#include "screens/presupuestos/presupuesto_linea_dialog.h"
#include "screens/presupuestos/presupuestos_list_screen.h"
#include "sesion/auth_controller.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

using ListaDePresupuestos = AsyncValue<PaginatedResponse<PresupuestoModel>>;
using LineaDeGaleria = PresupuestoLineaDialog::Linea;

// The subtotal is derived from the other two figures, so it cannot disagree with them: 2 units at
// 1200000 give 2400000.
PresupuestoItemModel itemDeGaleria(const char* articuloId, const char* descripcion, qint64 cantidad, qint64 precio) {
    PresupuestoItemModel i;
    // A null id leaves articuloId as the model starts it, which is how the lines without an
    // article are made. An empty string would set the field instead.
    if (articuloId) i.articuloId = QString::fromUtf8(articuloId);
    i.articuloDescripcion = QString::fromUtf8(descripcion);
    i.cantidad = cantidad;
    i.precioUnitario = precio;
    i.subtotal = cantidad * precio;
    return i;
}

// Fills in what all the quotes share and leaves state, answer, discount and lines at the model's
// defaults; callers change only what makes their quote different.
PresupuestoModel presupuestoDeGaleria(const char* id, qint64 numero, int diasAtras, const char* cliente, qint64 total) {
    PresupuestoModel p;
    p.id = QString::fromUtf8(id);
    p.numero = numero;
    p.total = total;
    // The dates count back from the container's fixed moment and not from the machine's clock, so
    // a quote keeps its age whenever the gallery runs. The change to local time comes first
    // because the day taken from it below has to be the local one.
    p.createdAt = gallery::ContenedorDeEntrada::kAhora.toLocalTime().addDays(-diasAtras);
    // Without a name the customer's id is left unset too, so there is never an id without its
    // name.
    if (cliente) {
        p.clienteId = QStringLiteral("cli-") + QString::fromUtf8(id);
        p.clienteNombre = QString::fromUtf8(cliente);
    }
    // createdAt can be empty, and reading it here relies on the assignment above. A quote made 20
    // days ago therefore ran out 5 days ago, while one made today has 15 days left.
    p.validoHasta = p.createdAt->date().addDays(15);
    return p;
}

// The order is newest first, by falling number and growing age. Each quote after the first changes
// the fields of one state only.
QList<PresupuestoModel> presupuestosDeGaleria() {
    auto p1 = presupuestoDeGaleria("pr-48", 48, 0, "Laura Benítez", 2755000);  // special price and a discount
    // Has to match the total given above: 2900000 - 145000 = 2755000.
    p1.subtotal = 2900000;
    p1.descuento = 145000;
    auto p2 = presupuestoDeGaleria("pr-47", 47, 1, "Veterinaria Norte", 1890000);
    p2.enlace = QStringLiteral("https://example.com/p/47");
    // Seen one hour after it was created, derived from createdAt so that it can never come before
    // it.
    p2.vistoAt = p2.createdAt->addSecs(3600);
    auto p3 = presupuestoDeGaleria("pr-46", 46, 2, "Martín Sosa", 640000);
    p3.respuesta = PresupuestoModel::kRespuestaAceptado;
    // The one quote in the list with no customer.
    auto p4 = presupuestoDeGaleria("pr-45", 45, 3, nullptr, 312050);
    p4.respuesta = PresupuestoModel::kRespuestaRechazado;
    // Carries the longest name and the largest amount of the list, so this row shows how both
    // share the width.
    auto p5 = presupuestoDeGaleria("pr-44", 44, 20, "Criadero Los Álamos, alimento y accesorios para toda la temporada",
                                   12500000);
    // The flag is not worked out from the dates, so it is set by hand to agree with them: 20 days
    // old with 15 of validity.
    p5.vencido = true;
    // This quote and the next are past their 15 days as well, but their flag is left alone: what
    // they show is being converted and being voided.
    auto p6 = presupuestoDeGaleria("pr-43", 43, 25, "Lucía Ferreyra", 980000);
    p6.estado = PresupuestoModel::kEstadoConvertido;
    auto p7 = presupuestoDeGaleria("pr-42", 42, 30, "Jorge Paz", 455000);
    p7.estado = PresupuestoModel::kEstadoAnulado;
    p7.motivoAnulacion = QStringLiteral("El cliente compró en otro lado");
    return {p1, p2, p3, p4, p5, p6, p7};
}

// Called before the page is built in every entry of the quotes list and form, so that the owner's
// session and the list are already in place when the screen asks for them. The list is taken by
// value and moved into its override.
void contenedorDePresupuestos(QWidget* ventana, ListaDePresupuestos lista) {
    new gallery::ContenedorDeEntrada(ventana, {authControllerProvider.overrideWithValue(Sesion::data(gallery::duena())),
                                               presupuestosListProvider.overrideWithValue(std::move(lista))});
}

// Wraps the quotes as a load that has finished. An empty list is therefore a loaded page with no
// rows, which is not the same as a page still loading.
ListaDePresupuestos paginaDePresupuestos(QList<PresupuestoModel> presupuestos) {
    return ListaDePresupuestos::data(PaginatedResponse<PresupuestoModel>(std::move(presupuestos), 1, 1));
}

// Quote 48 as its detail hands it to the form: two articles, a 5 % discount, 30 days.
PresupuestoModel presupuestoEditadoDeGaleria() {
    // Shares id, number, customer and total with the first quote of the list, and adds the lines
    // the list does without.
    PresupuestoModel p = presupuestoDeGaleria("pr-48", 48, 0, "Laura Benítez", 2755000);
    // Replaces the 15 days set by the helper.
    p.validoHasta = p.createdAt->date().addDays(30);
    // Has to agree with the lines below: 2 x 1200000 + 4 x 125000 = 2900000. The 5 % is 145000,
    // which leaves the 2755000 passed above.
    p.subtotal = 2900000;
    p.descuento = 145000;
    p.observaciones = QStringLiteral("Precio de contado. Entrega sin cargo dentro de la ciudad.");
    // The list itself is optional, and giving it a value here is what lets a caller append more
    // lines to it later.
    p.items = QList<PresupuestoItemModel>{itemDeGaleria("a-1", "Alimento balanceado perro adulto 15 kg", 2, 1200000),
                                          itemDeGaleria("a-2", "Pipeta antipulgas perro 10 a 20 kg", 4, 125000)};
    return p;
}

// Both price fields get the same value, so neither one can stand out as a different list price.
// The description may be empty, as it is for the articles that are already lines of the edited
// quote.
ArticuloModel articuloDeGaleria(const char* id, const char* descripcion, qint64 precio) {
    ArticuloModel a;
    a.id = QString::fromUtf8(id);
    a.descripcion = QString::fromUtf8(descripcion);
    a.precioVenta = precio;
    a.precio = precio;
    return a;
}

// Once the form is in the window: `articulo` chosen, its dialog filled with `cantidad` and `precio` and, with
// `confirmar`, confirmed.
void elegirEnElPresupuesto(PresupuestoFormScreen* f, ArticuloModel articulo, QString cantidad, QString precio,
                           bool confirmar) {
    // A zero timer runs once control is back in the event loop, after the entry has returned the
    // form; the dialog host is looked up from the form and needs it to be in its window. The
    // values are captured by copy because the arguments are gone by then, and with `f` as context
    // the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, f, [f, articulo, cantidad, precio, confirmar] {
        f->agregarArticulo(articulo);
        // A second turn of the event loop, so that the dialog opened by choosing the article is on
        // the host before it is looked for.
        QTimer::singleShot(0, f, [f, cantidad, precio, confirmar] {
            DialogHost* host = DialogHost::of(f);
            // Without a host, or with another kind of dialog on top, the cast gives null and
            // nothing is typed. The entry's own check then stays false, because it looks for the
            // line or for the dialog.
            auto* d = host ? qobject_cast<PresupuestoLineaDialog*>(host->superior()) : nullptr;
            if (!d) return;
            d->campoCantidad()->setText(cantidad);
            d->campoPrecio()->setText(precio);
            // Confirming comes last, after both fields have their text. Without it the dialog
            // stays open, filled in.
            if (confirmar) d->confirmar();
        });
    });
}

// A page that has no dialog host yet counts as having no dialog, so the checks that use this also
// look at the lines.
bool presupuestoConDialogo(QWidget* pagina) {
    DialogHost* host = DialogHost::of(pagina);
    return host && host->abiertos() > 0;
}

// Written as a Registro and not with GALLERY_ENTRY because it has a third part, a check on the
// page: the builder returns before its timers have run, and the check tells when the state has
// been reached.
const gallery::Registro kPresupuestoFormEditado({QStringLiteral("presupuesto-form-editado"),
                                                 [](QWidget* ventana) -> QWidget* {
                                                     contenedorDePresupuestos(ventana, paginaDePresupuestos({}));
                                                     // The article chosen next, a-2, is already the
                                                     // second line of this quote, so its dialog changes
                                                     // that line. The quantity stays at 4 and only the
                                                     // price moves away from the article's 125000.
                                                     auto* f = new PresupuestoFormScreen(presupuestoEditadoDeGaleria());
                                                     // The second line at a price of its own.
                                                     elegirEnElPresupuesto(f, articuloDeGaleria("a-2", "", 125000),
                                                                           QStringLiteral("4"), QStringLiteral("1.100"),
                                                                           true);
                                                     return f;
                                                 },
                                                 [](QWidget* pagina) {
                                                     auto* f = qobject_cast<PresupuestoFormScreen*>(pagina);
                                                     // Two lines and not three shows that the chosen
                                                     // article was not added again. The size is tested
                                                     // before index 1 is read, and the special price
                                                     // together with no open dialog means that the
                                                     // confirmation went through.
                                                     return f && f->lineas().size() == 2 &&
                                                            f->lineas()[1].precioEspecial() &&
                                                            !presupuestoConDialogo(pagina);
                                                 }});

const gallery::Registro kPresupuestoFormLineas(
    {QStringLiteral("presupuesto-form-lineas"),
     [](QWidget* ventana) -> QWidget* {
         contenedorDePresupuestos(ventana, paginaDePresupuestos({}));
         // Starts with no lines, and a-3 is confirmed at the article's own price, so the result is
         // one ordinary line of 3 units.
         auto* f = new PresupuestoFormScreen();
         elegirEnElPresupuesto(f, articuloDeGaleria("a-3", "Collar de nylon regulable talle M", 480000),
                               QStringLiteral("3"), QStringLiteral("4800"), true);
         return f;
     },
     [](QWidget* pagina) {
         auto* f = qobject_cast<PresupuestoFormScreen*>(pagina);
         // The form starts with zero lines, so having exactly one is enough to know that the
         // dialog was confirmed; the second condition waits for it to be gone.
         return f && f->lineas().size() == 1 && !presupuestoConDialogo(pagina);
     }});

const gallery::Registro kPresupuestoLineaDialogo({QStringLiteral("presupuesto-linea-dialogo"),
                                                  [](QWidget* ventana) -> QWidget* {
                                                      contenedorDePresupuestos(ventana, paginaDePresupuestos({}));
                                                      auto* f =
                                                          new PresupuestoFormScreen(presupuestoEditadoDeGaleria());
                                                      // The last argument is false: the dialog is filled
                                                      // in and left open over the form, with a price other
                                                      // than the article's 1200000.
                                                      elegirEnElPresupuesto(f, articuloDeGaleria("a-1", "", 1200000),
                                                                            QStringLiteral("2"),
                                                                            QStringLiteral("11.500"), false);
                                                      return f;
                                                  },
                                                  [](QWidget* pagina) {
                                                      DialogHost* host = DialogHost::of(pagina);
                                                      auto* d =
                                                          host ? qobject_cast<PresupuestoLineaDialog*>(host->superior())
                                                               : nullptr;
                                                      // An open dialog is not enough, since it exists one
                                                      // turn of the event loop before its fields are
                                                      // filled. Comparing the price, the last text typed,
                                                      // makes sure that both are in place.
                                                      return d && d->campoPrecio()->text() == QStringLiteral("11.500");
                                                  }});

// A price it cannot read: the dialog stays open with its message under the price.
const gallery::Registro kPresupuestoLineaDialogoError(
    {QStringLiteral("presupuesto-linea-dialogo-error"),
     [](QWidget* ventana) -> QWidget* {
         contenedorDePresupuestos(ventana, paginaDePresupuestos({}));
         auto* f = new PresupuestoFormScreen();
         // The two commas make the price unreadable. The dialog is confirmed all the same, because
         // it is the attempt that brings up the message.
         elegirEnElPresupuesto(f, articuloDeGaleria("a-3", "Collar de nylon regulable talle M", 480000),
                               QStringLiteral("1"), QStringLiteral("48,00,5"), true);
         return f;
     },
     [](QWidget* pagina) {
         DialogHost* host = DialogHost::of(pagina);
         auto* d = host ? qobject_cast<PresupuestoLineaDialog*>(host->superior()) : nullptr;
         // isHidden tells whether the label itself was hidden, whatever the state of its parents,
         // so the check does not depend on the window being on screen.
         return d && !d->textoDeError()->isHidden();
     }});

}  // namespace

GALLERY_ENTRY("presupuestos-lista", ventana) {
    // The screen takes no arguments: the seven quotes reach it through the list's override.
    contenedorDePresupuestos(ventana, paginaDePresupuestos(presupuestosDeGaleria()));
    return new PresupuestosListScreen();
}

GALLERY_ENTRY("presupuestos-vacia", ventana) {
    contenedorDePresupuestos(ventana, paginaDePresupuestos({}));
    return new PresupuestosListScreen();
}

GALLERY_ENTRY("presupuesto-form-nuevo", ventana) {
    contenedorDePresupuestos(ventana, paginaDePresupuestos({}));
    return new PresupuestoFormScreen();
}

GALLERY_ENTRY("presupuesto-form-sin-articulo", ventana) {
    contenedorDePresupuestos(ventana, paginaDePresupuestos({}));
    // Starts from the edited quote because its list of lines already has a value; the appends
    // below go through that optional and need it.
    PresupuestoModel p = presupuestoEditadoDeGaleria();
    // The null id is what makes this a line without an article. The form gets two such lines after
    // two ordinary ones, so both kinds are present in the same quote.
    p.items->append(itemDeGaleria(nullptr, "Flete a domicilio", 1, 350000));
    p.items->append(itemDeGaleria(nullptr, "Baño y corte", 1, 900000));
    return new PresupuestoFormScreen(p);
}
