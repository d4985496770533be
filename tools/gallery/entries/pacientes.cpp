// The clinic's patients: the list (an owner with three pets, dogs and cats, one deceased; owners without a phone
// or pets), a search without matches, the owner's page and the owner form, new and being edited, with fixture data.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"

#include "core/json/json.h"
#include "providers/veterinaria_providers.h"
#include "screens/veterinaria/campos.h"
#include "screens/veterinaria/campos_de_mascota.h"
#include "screens/veterinaria/dueno_form_screen.h"
#include "screens/veterinaria/dueno_screen.h"
#include "screens/veterinaria/pacientes_screen.h"
#include "sesion/auth_controller.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

// Element 0 must stay d-1: laura() picks it by position, while the duenoProvider override and the
// owner's page ask for it by that id. Records leave out keys such as telefono, raza or
// fallecida_at to show how the screens cope without them.
const char* const kDuenos = R"j([
    {"id": "d-1", "nombre": "Laura Méndez", "telefono": "011 15-1234-5678", "direccion": "Av. Mitre 1234, Avellaneda",
     "email": "laura.mendez@correo.example", "dni_cuit": "28.456.789",
     "mascotas": [
        {"id": "m-1", "nombre": "Luna", "especie": "perro", "raza": "Border collie"},
        {"id": "m-2", "nombre": "Michi", "especie": "gato", "raza": "Europeo común"},
        {"id": "m-3", "nombre": "Tom", "especie": "perro", "raza": "Beagle", "fallecida_at": "2024-11-02"}]},
    {"id": "d-2", "nombre": "Jorge Paz", "telefono": "2216-455-120",
     "mascotas": [{"id": "m-4", "nombre": "Rocco", "especie": "perro", "raza": "Labrador"}]},
    {"id": "d-3", "nombre": "Sofía Benítez",
     "mascotas": [{"id": "m-5", "nombre": "Nala", "especie": "gato"}, {"id": "m-6", "nombre": "Simba", "especie": "gato"}]},
    {"id": "d-4", "nombre": "Ramiro Acosta", "telefono": "011 4567-8901", "mascotas": [
        {"id": "m-7", "nombre": "Kiwi", "especie": "ave", "raza": "Cotorra"}]}
])j";

Json duenosJson() { return Json::parse(kDuenos); }

DuenoModel laura() { return DuenoModel::fromJson(duenosJson()[0]); }

// Wraps a JSON array in a single-page answer: current_page and last_page are both 1, so no further
// page is announced. The total follows the array, 4 for the full fixture and 0 for Json::array().
PaginatedResponse<DuenoModel> pagina(const Json& duenos) {
    return PaginatedResponse<DuenoModel>::fromJson(
        Json{{"data", duenos}, {"current_page", 1}, {"last_page", 1}, {"total", duenos.size()}}, &DuenoModel::fromJson);
}

// Each entry calls this before it builds its screen, so the overrides are in place when the screen
// first reads them. The d-1 owner is overridden on its own and stays available whatever `lista`
// holds, even an empty page.
void conPacientes(QWidget* ventana, PaginatedResponse<DuenoModel> lista) {
    new gallery::ContenedorDeEntrada(ventana, {authControllerProvider.overrideWithValue(Sesion::data(gallery::duena())),
                                               duenosProvider.overrideWithValue(std::move(lista)),
                                               duenoProvider(QStringLiteral("d-1")).overrideWithValue(laura())});
}

// Scrolls the form so that its first pet's block is at the top.
bool hastaLaMascota(QWidget* pagina) {
    // False means not ready yet: the title is missing or hidden, or the scroll bar has no range,
    // in which case setting its value would move nothing.
    auto* objetivo = pagina->findChild<QWidget*>(QStringLiteral("tituloMascota"));
    QScrollArea* area = pagina->findChild<QScrollArea*>(QStringLiteral("desplazamiento"));
    if (!objetivo || !area || !objetivo->isVisible() || area->verticalScrollBar()->maximum() == 0) return false;
    // The position is taken relative to the scrolled content, not the viewport, so calling this
    // again gives the same value. A title at y = 300 scrolls to 292, leaving 8 pixels above it;
    // one at y = 5 would give -3 and is held at 0.
    area->verticalScrollBar()->setValue(qMax(0, objetivo->mapTo(area->widget(), QPoint(0, 0)).y() - 8));
    return true;
}

QWidget* formNuevoConMascota(QWidget* ventana) {
    conPacientes(ventana, pagina(duenosJson()));
    auto* f = new DuenoFormScreen();
    f->nombre()->setText(QStringLiteral("Laura Méndez"));
    f->mascota()->nombre()->setText(QStringLiteral("Michi"));
    return f;
}

// Registered by hand because this entry also supplies a function that scrolls the page and says
// when it is ready. The macro entries below give only a name and a builder.
const gallery::Registro kFormNuevoMascota(gallery::GalleryEntry{QStringLiteral("dueno-form-nuevo-mascota"),
                                                                &formNuevoConMascota, &hastaLaMascota});

}  // namespace

GALLERY_ENTRY("pacientes-lista", ventana) {
    conPacientes(ventana, pagina(duenosJson()));
    return new PacientesScreen;
}

// A search that matched nobody: the box keeps its text over the empty list.
GALLERY_ENTRY("pacientes-busqueda-vacia", ventana) {
    conPacientes(ventana, pagina(Json::array()));
    // Needs the container created just above, since it writes through the current one, and comes
    // before the screen so that the text is there from the start. The text filters nothing here:
    // the list is empty because its override is.
    ProviderContainer::current().read(busquedaPacientesProvider.notifier()).setState(QStringLiteral("Firulais"));
    return new PacientesScreen;
}

// The id has to be d-1, the one member of duenoProvider that conPacientes overrides.
GALLERY_ENTRY("dueno", ventana) {
    conPacientes(ventana, pagina(duenosJson()));
    return new DuenoScreen(QStringLiteral("d-1"));
}

GALLERY_ENTRY("dueno-form-nuevo", ventana) {
    conPacientes(ventana, pagina(duenosJson()));
    return new DuenoFormScreen();
}

// Passing an owner to the constructor is what makes this the editing form; the entry above uses
// the same screen without one.
GALLERY_ENTRY("dueno-form-editar", ventana) {
    conPacientes(ventana, pagina(duenosJson()));
    return new DuenoFormScreen(laura());
}
