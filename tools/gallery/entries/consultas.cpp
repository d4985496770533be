// A pet's consultation: the form (a new one; one being edited, with its vital signs; a prescription of three
// medicines) and the view (vital signs and prescription; its prescription actions and studies; a published link
// just copied), with fixture data.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"
#include "respuestas_fijas.h"

#include "core/json/json.h"
#include "core/navigation/app_shell.h"
#include "core/widgets/snack_host.h"
#include "providers/veterinaria_providers.h"
#include "screens/veterinaria/acciones_receta.h"
#include "screens/veterinaria/consulta_form_screen.h"
#include "screens/veterinaria/consulta_screen.h"
#include "sesion/auth_controller.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

// The weight here, 18.4, differs from the 18.6 of the consultation, so a page reveals which of the
// two it shows. The j in the raw string delimiter lets the text hold a parenthesis followed by a
// quote without ending.
const char* const kLuna = R"j({
    "id": "m-1", "cliente_id": "d-1", "nombre": "Luna", "especie": "perro", "raza": "Border collie", "sexo": "hembra",
    "fecha_nacimiento": "2019-06-02", "peso_kg": 18.4})j";

// Attended on Thursday evening in Argentina; the backend writes it in UTC.
const char* const kConsulta = R"j({
    "id": "c-1", "mascota_id": "m-1", "atendida_at": "2025-03-13T23:10:00Z",
    "motivo": "Se rasca las orejas y sacude la cabeza",
    "veterinario": {"name": "Dra. Carolina Paz"},
    "anamnesis": "Desde hace cinco días se rasca la oreja izquierda, sobre todo de noche. Come bien. Se bañó en el río el fin de semana.",
    "peso_kg": 18.6, "temperatura": 38.9, "frecuencia_cardiaca": 96, "frecuencia_respiratoria": 24,
    "condicion_corporal": 5, "mucosas": "Rosadas, húmedas", "hidratacion": "Normal",
    "examen": "Conducto auditivo izquierdo eritematoso con secreción marrón y olor; derecho sin lesiones. Dolor a la palpación de la base de la oreja.",
    "diagnostico": "Otitis externa izquierda, probablemente por levaduras.",
    "tratamiento": "Limpieza del conducto en consultorio. Gotas óticas dos veces por día y antiinflamatorio. Evitar que se moje las orejas.",
    "proximo_control": "2025-03-24",
    "observaciones": "Si aparece inclinación de la cabeza o pérdida de equilibrio, volver antes.",
    "receta": [
        {"medicamento": "Otomax gotas óticas", "dosis": "5 gotas", "frecuencia": "cada 12 h", "duracion": "10 días",
         "indicaciones": "Masajear la base de la oreja después de aplicar."},
        {"medicamento": "Meloxicam 1,5 mg/ml suspensión", "dosis": "0,6 ml", "frecuencia": "cada 24 h", "duracion": "5 días",
         "indicaciones": "Con la comida."},
        {"medicamento": "Limpiador ótico Epi-Otic", "frecuencia": "cada 72 h", "duracion": "2 semanas"}
    ]})j";

MascotaModel luna() { return MascotaModel::fromJson(Json::parse(kLuna)); }
// A new model per call, which lets the entries clear fields of their copy without touching what
// the others see.
ConsultaModel consulta() { return ConsultaModel::fromJson(Json::parse(kConsulta)); }

// Both studies point to consultation c-1 through "consulta_id", although conClinica supplies them
// under the pet's id. Newest first, 23:30 and then 23:20; the second has no description, which
// leaves its file name to identify it.
QList<AdjuntoModel> estudios() {
    return {AdjuntoModel::fromJson(Json{{"id", "a-1"},
                                        {"nombre_original", "citologia-oido.pdf"},
                                        {"mime", "application/pdf"},
                                        {"created_at", "2025-03-13T23:30:00Z"},
                                        {"descripcion", "Citología de oído"},
                                        {"consulta_id", "c-1"}}),
            AdjuntoModel::fromJson(Json{{"id", "a-2"},
                                        {"nombre_original", "oreja-izquierda.jpg"},
                                        {"mime", "image/jpeg"},
                                        {"created_at", "2025-03-13T23:20:00Z"},
                                        {"consulta_id", "c-1"}})};
}

// Prepares the container for the pages of this file. The keys m-1 and c-1 are written by hand and
// must match the ids in kLuna and kConsulta. A page that is given just an id shows the `c` passed
// here, so changes to it have to be made before the call.
void conClinica(QWidget* ventana, ConsultaModel c = consulta(), std::vector<Override> extra = {}) {
    // duena() returns a user that is changed locally: the shop name is added for these entries
    // alone.
    UserModel u = gallery::duena();
    u.nombreComercio = QStringLiteral("Veterinaria del Sol");
    std::vector<Override> o{authControllerProvider.overrideWithValue(Sesion::data(u)),
                            mascotaProvider(QStringLiteral("m-1")).overrideWithValue(luna()),
                            consultaProvider(QStringLiteral("c-1")).overrideWithValue(std::move(c)),
                            adjuntosProvider(QStringLiteral("m-1")).overrideWithValue(estudios())};
    // Extras go after the four base overrides; vistaConEnlace uses them to replace the API client.
    for (auto& x : extra) o.push_back(std::move(x));
    new gallery::ContenedorDeEntrada(ventana, std::move(o));
}

// Scrolls the page so that `nombre` is at the top of its visible column.
bool hasta(QWidget* pagina, const char* nombre) {
    // Looks the widget up by its object name, so renaming it in the screen makes this return
    // false.
    auto* objetivo = pagina->findChild<QWidget*>(QString::fromLatin1(nombre));
    QScrollArea* area = pagina->findChild<QScrollArea*>(QStringLiteral("desplazamiento"));
    // False means that the page can't be scrolled yet. Before the layout is done the bar has a
    // range of 0 and setValue would be clamped to 0, losing the position. A page that fits whole
    // in its viewport has that range too, so use this with pages taller than the window.
    if (!objetivo || !area || !objetivo->isVisible() || area->verticalScrollBar()->maximum() == 0) return false;
    // Measured against the content widget, not the viewport, so the result doesn't depend on the
    // current scroll and repeated calls land in the same place. mapTo needs the target to be
    // inside that content widget.
    const int y = objetivo->mapTo(area->widget(), QPoint(0, 0)).y();
    // Leaves 8 pixels above the block: y = 300 scrolls to 292, and y = 5 gives 0 rather than -3.
    // The bar itself caps the upper end, so a block near the bottom may stay below the top.
    area->verticalScrollBar()->setValue(qMax(0, y - 8));
    return true;
}

// The form with a prescription of three medicines, scrolled to it.
QWidget* formConReceta(QWidget* ventana) {
    // Only builds the page; the scrolling is done later by the callback in kFormReceta, when the
    // page has a size.
    conClinica(ventana);
    return new ConsultaFormScreen(luna(), consulta());
}

// Shared by "consulta-vista", which stays at the top, and kVistaReceta, which scrolls down. The
// screen gets an id and finds the consultation through the override.
QWidget* vista(QWidget* ventana) {
    conClinica(ventana);
    return new ConsultaScreen(QStringLiteral("c-1"));
}

// The view once "Copiar enlace" got its link back.
QWidget* vistaConEnlace(QWidget* ventana) {
    // Created before the container because its base URL is needed for the client override.
    auto* backend = new gallery::RespuestasFijas(ventana);
    // The path carries the id c-1, so it must change along with the fixture for the request to
    // find its reply.
    backend->responder("POST", "/veterinaria/consultas/c-1/enlace",
                       Json{{"enlace", "https://recetas.veterinariadelsol.example/r/9f2c7a"},
                            {"vence", "2025-03-21T23:59:00-03:00"},
                            {"whatsapp", "https://wa.me/?text=Receta%20de%20Luna"}});
    // A factory rather than a value, since the client is handed over as a unique_ptr. The lambda
    // keeps a copy of the URL, not the backend pointer. The consultation is spelled out only to
    // reach the third parameter.
    conClinica(ventana, consulta(), {apiClientProvider.overrideWith([url = backend->baseUrl()](Ref&) {
                   return std::make_unique<ApiClient>(url);
               })});
    return new ConsultaScreen(QStringLiteral("c-1"));
}

// Meant to be called until it returns true. The first call that finds the page laid out scrolls
// and asks for the link; later calls scroll again, skip the request and look for the notice.
bool enlaceCopiado(QWidget* pagina) {
    // Null while the page isn't inside an AppShell: a widget without a parent is its own window,
    // and the cast then fails.
    auto* shell = qobject_cast<AppShell*>(pagina->window());
    auto* acciones = pagina->findChild<AccionesReceta*>();
    // hasta comes last so that nothing scrolls until the shell and the prescription actions exist.
    if (!shell || !acciones || !hasta(pagina, "receta")) return false;
    // A property that was never set reads as false, so the page itself remembers whether the
    // request was made. It is marked before enlace(true) runs, which keeps a repeated call from
    // asking twice.
    if (!pagina->property("pedido").toBool()) {
        pagina->setProperty("pedido", true);
        acciones->enlace(true);
    }
    // Tests that a notice is showing, not what it says: a notice of another kind would also count.
    return shell->snacks()->mostrando();
}

// Registered by hand, unlike the GALLERY_ENTRY ones, to add a third value: the callback that
// brings the page to the state wanted. The lambda fixes the block name, since hasta takes two
// arguments. The object runs its constructor at program start, as a namespace constant.
const gallery::Registro kFormReceta(gallery::GalleryEntry{QStringLiteral("consulta-form-receta"), &formConReceta,
                                                          [](QWidget* p) { return hasta(p, "bloqueReceta"); }});
// The block is called "receta" in the view and "bloqueReceta" in the form.
const gallery::Registro kVistaReceta(gallery::GalleryEntry{QStringLiteral("consulta-vista-receta"), &vista,
                                                           [](QWidget* p) { return hasta(p, "receta"); }});
const gallery::Registro kVistaEnlace(gallery::GalleryEntry{QStringLiteral("consulta-vista-enlace"), &vistaConEnlace,
                                                           &enlaceCopiado});

}  // namespace

GALLERY_ENTRY("consulta-form-nueva", ventana) {
    conClinica(ventana);
    // Without a consultation the form starts as a new one; the c-1 that conClinica supplies isn't
    // passed to it.
    return new ConsultaFormScreen(luna());
}

GALLERY_ENTRY("consulta-form-editar", ventana) {
    conClinica(ventana);
    ConsultaModel c = consulta();
    // Clears the prescription of the copy given to the form. The provider still holds the complete
    // consultation, because conClinica ran with its default.
    c.receta.clear();
    return new ConsultaFormScreen(luna(), c);
}

GALLERY_ENTRY("consulta-vista", ventana) { return vista(ventana); }

GALLERY_ENTRY("consulta-vista-sin-receta", ventana) {
    // Removes the prescription, the examination and two of the signs before conClinica, as the
    // screen reads the model from the provider. Temperature, heart rate and mucous membranes
    // remain, so the section is partly filled; the two studies remain too.
    ConsultaModel c = consulta();
    c.receta.clear();
    c.examen.reset();
    c.frecuenciaRespiratoria.reset();
    c.hidratacion.reset();
    conClinica(ventana, c);
    return new ConsultaScreen(QStringLiteral("c-1"));
}
