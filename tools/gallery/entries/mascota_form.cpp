// A pet's data and its continuous care: the pet form for a new dog (a name and breed typed), a cat being edited
// (weight, height, microchip, allergies), a deceased pet scrolled to its date of death; the health book with an
// overdue and an upcoming dose, its "Registrar aplicación" dialog and the delete question; the chronic
// medication with an active and a finished medicine, and its edit dialog; the new pet's form with its birth date's
// picker open, and with the list of "Sexo" and of "Animal *" open. With fixture data and the gallery's
// fixed clock (14 March 2025).
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"

#include "core/json/json.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/campo_desplegable.h"
#include "providers/veterinaria_providers.h"
#include "screens/veterinaria/aplicacion_dialog.h"
#include "screens/veterinaria/campos.h"
#include "screens/veterinaria/campos_de_mascota.h"
#include "screens/veterinaria/libreta_sanitaria.h"
#include "screens/veterinaria/mascota_form_screen.h"
#include "screens/veterinaria/medicacion_cronica.h"
#include "screens/veterinaria/medicacion_dialog.h"
#include "sesion/auth_controller.h"

#include <QAbstractItemView>
#include <QScrollArea>
#include <QScrollBar>

namespace {

const QString kMascotaDeLibreta = QStringLiteral("m-4");

MascotaModel michi() {
    return MascotaModel::fromJson(Json::parse(R"j({
        "id": "m-2", "cliente_id": "d-1", "nombre": "Michi", "especie": "gato", "raza": "Siamés", "sexo": "hembra",
        "fecha_nacimiento": "2021-08-10", "nacimiento_aproximado": true, "peso_kg": 4.25, "altura_cm": 24,
        "castrado": true, "pelaje": "Crema con puntas marrones", "microchip": "985112003456789",
        "senas_particulares": "Cola quebrada en la punta", "alimentacion": "Balanceado para gatos castrados, 60 g por día",
        "observaciones": "Se estresa en el transporte: traerla en su caja.",
        "clinica": {"alergias": "Penicilina", "enfermedades_cronicas": null}})j"));
}

MascotaModel bruno() {
    return MascotaModel::fromJson(Json::parse(R"j({
        "id": "m-3", "cliente_id": "d-1", "nombre": "Bruno", "especie": "perro", "raza": "Ovejero alemán", "sexo": "macho",
        "fecha_nacimiento": "2011-04-20", "peso_kg": 31.6, "castrado": false, "pelaje": "Negro y fuego",
        "observaciones": "Displasia de cadera.", "fallecida_at": "2025-01-22",
        "clinica": {"alergias": null, "enfermedades_cronicas": "Insuficiencia renal crónica"}})j"));
}

QList<AplicacionModel> libreta() {
    const Json lista = Json::parse(R"j([
        {"id": "a-1", "tipo": "vacuna", "producto": "Antirrábica", "aplicada_el": "2024-03-02",
         "proxima_dosis": "2025-03-02", "lote": "AR-2231"},
        {"id": "a-2", "tipo": "vacuna", "producto": "Séxtuple", "aplicada_el": "2024-04-18",
         "proxima_dosis": "2025-04-18", "lote": "SX-0417"},
        {"id": "a-3", "tipo": "desparasitacion_externa", "producto": "Pipeta Frontline Plus", "aplicada_el": "2025-02-14",
         "proxima_dosis": "2025-03-14"},
        {"id": "a-4", "tipo": "desparasitacion_interna", "producto": "Total Full", "aplicada_el": "2024-12-10"}
    ])j");
    QList<AplicacionModel> r;
    for (const Json& a : lista) r << AplicacionModel::fromJson(a);
    return r;
}

QList<MedicacionModel> medicaciones() {
    const Json lista = Json::parse(R"j([
        {"id": "med-1", "medicamento": "Enalapril 5 mg", "dosis": "1/2 comprimido", "frecuencia": "cada 12 horas",
         "desde": "2024-11-02", "indicaciones": "Con la comida. Controlar la presión cada 3 meses."},
        {"id": "med-2", "medicamento": "Omega 3", "frecuencia": "una cápsula por día", "desde": "2025-01-10"},
        {"id": "med-3", "medicamento": "Prednisolona 5 mg", "activa": false, "dosis": "1 comprimido",
         "frecuencia": "día por medio", "desde": "2024-06-01", "hasta": "2024-08-01"}
    ])j");
    QList<MedicacionModel> r;
    for (const Json& m : lista) r << MedicacionModel::fromJson(m);
    return r;
}

void conClinicaDeMascota(QWidget* ventana) {
    new gallery::ContenedorDeEntrada(ventana,
                                     {authControllerProvider.overrideWithValue(Sesion::data(gallery::duena())),
                                      aplicacionesProvider(kMascotaDeLibreta).overrideWithValue(libreta()),
                                      medicacionesProvider(kMascotaDeLibreta).overrideWithValue(medicaciones())});
}

// Scrolls the page so that its last field is in sight.
bool alFinal(QWidget* pagina) {
    QScrollArea* area = pagina->findChild<QScrollArea*>(QStringLiteral("desplazamiento"));
    if (!area || area->verticalScrollBar()->maximum() == 0) return false;
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    return true;
}

QWidget* fallecida(QWidget* ventana) {
    conClinicaDeMascota(ventana);
    return new MascotaFormScreen(QStringLiteral("d-1"), bruno());
}

const gallery::Registro kFallecida(gallery::GalleryEntry{QStringLiteral("mascota-form-fallecida"), &fallecida,
                                                         &alFinal});

// The new pet's form, as the pages below open something on it once it is in the window.
QWidget* nueva(QWidget* ventana) {
    conClinicaDeMascota(ventana);
    return new MascotaFormScreen(QStringLiteral("d-1"));
}

// The birth date's picker, opened as a tap on the field opens it (on today, the gallery's 14 March 2025).
bool conFechaAbierta(QWidget* pagina) {
    auto* form = static_cast<MascotaFormScreen*>(pagina)->form();
    if (!pagina->property("abierto").toBool()) {
        pagina->setProperty("abierto", true);
        form->fechaNacimiento()->elegir();
    }
    return DialogHost::of(pagina)->abiertos() == 1;
}

// The list of the drop-down `nombre` open, as a tap on it opens it (the drop-down takes the focus first).
bool conListaAbierta(QWidget* pagina, const char* nombre) {
    auto* campo = pagina->findChild<CampoDesplegable*>(QString::fromLatin1(nombre));
    if (!campo) return false;
    if (!pagina->property("abierto").toBool()) {
        pagina->setProperty("abierto", true);
        campo->setFocus(Qt::MouseFocusReason);
        campo->showPopup();
    }
    return campo->view()->isVisible();
}

const gallery::Registro kFecha(gallery::GalleryEntry{QStringLiteral("mascota-form-fecha-abierta"), &nueva,
                                                     &conFechaAbierta});
const gallery::Registro kSexo(gallery::GalleryEntry{QStringLiteral("mascota-form-lista-sexo"), &nueva,
                                                    [](QWidget* p) { return conListaAbierta(p, "sexo"); }});
const gallery::Registro kAnimal(gallery::GalleryEntry{QStringLiteral("mascota-form-lista-animal"), &nueva,
                                                      [](QWidget* p) { return conListaAbierta(p, "especie"); }});

}  // namespace

GALLERY_ENTRY("mascota-form-nueva", ventana) {
    conClinicaDeMascota(ventana);
    auto* pagina = new MascotaFormScreen(QStringLiteral("d-1"));
    FormMascota* form = pagina->form();
    form->nombre()->setText(QStringLiteral("Toby"));
    form->raza()->setText(QStringLiteral("Mestizo"));
    form->sexo()->setCurrentIndex(1);
    return pagina;
}

GALLERY_ENTRY("mascota-form-editar", ventana) {
    conClinicaDeMascota(ventana);
    return new MascotaFormScreen(QStringLiteral("d-1"), michi());
}

GALLERY_ENTRY("mascota-form-numero-ilegible", ventana) {
    conClinicaDeMascota(ventana);
    auto* pagina = new MascotaFormScreen(QStringLiteral("d-1"), michi());
    pagina->form()->peso()->setText(QStringLiteral("4 kilos"));
    pagina->form()->leerNumeros();
    return pagina;
}

GALLERY_ENTRY("libreta-sanitaria", ventana) {
    conClinicaDeMascota(ventana);
    return new LibretaSanitaria(kMascotaDeLibreta);
}

GALLERY_ENTRY("libreta-sanitaria-vacia", ventana) {
    new gallery::ContenedorDeEntrada(
        ventana, {authControllerProvider.overrideWithValue(Sesion::data(gallery::duena())),
                  aplicacionesProvider(kMascotaDeLibreta).overrideWithValue(QList<AplicacionModel>())});
    return new LibretaSanitaria(kMascotaDeLibreta);
}

GALLERY_ENTRY("libreta-registrar-dialogo", ventana) {
    conClinicaDeMascota(ventana);
    auto* pagina = new LibretaSanitaria(kMascotaDeLibreta);
    auto* dialogo = new AplicacionDialog(QDate(2025, 3, 14));
    dialogo->producto()->setText(QStringLiteral("Antirrábica"));
    dialogo->lote()->setText(QStringLiteral("AR-3391"));
    dialogo->proximaDosis()->setValor(QDate(2026, 3, 14));
    (void)DialogHost::of(ventana)->mostrar(dialogo);
    return pagina;
}

GALLERY_ENTRY("libreta-borrar", ventana) {
    conClinicaDeMascota(ventana);
    auto* pagina = new LibretaSanitaria(kMascotaDeLibreta);
    // The question as the row's delete button asks it, once the page is in the window.
    QMetaObject::invokeMethod(
        pagina, [pagina] { pagina->borrar(pagina->mostradas()[2]); }, Qt::QueuedConnection);
    return pagina;
}

GALLERY_ENTRY("medicacion-cronica", ventana) {
    conClinicaDeMascota(ventana);
    return new MedicacionCronica(kMascotaDeLibreta);
}

GALLERY_ENTRY("medicacion-cronica-vacia", ventana) {
    new gallery::ContenedorDeEntrada(
        ventana, {authControllerProvider.overrideWithValue(Sesion::data(gallery::duena())),
                  medicacionesProvider(kMascotaDeLibreta).overrideWithValue(QList<MedicacionModel>())});
    return new MedicacionCronica(kMascotaDeLibreta);
}

GALLERY_ENTRY("medicacion-dialogo-editar", ventana) {
    conClinicaDeMascota(ventana);
    auto* pagina = new MedicacionCronica(kMascotaDeLibreta);
    (void)DialogHost::of(ventana)->mostrar(new MedicacionDialog(medicaciones()[0], QDate(2025, 3, 14)));
    return pagina;
}

GALLERY_ENTRY("medicacion-dialogo-nueva", ventana) {
    conClinicaDeMascota(ventana);
    auto* pagina = new MedicacionCronica(kMascotaDeLibreta);
    (void)DialogHost::of(ventana)->mostrar(new MedicacionDialog(std::nullopt, QDate(2025, 3, 14)));
    return pagina;
}
