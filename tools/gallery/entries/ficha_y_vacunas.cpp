// A pet's record (a dog with its clinical alert and owner, each tab: consultations, chronic medication, health
// book, studies), a deceased cat, and the vaccines due (doses coming up, one of them late and one of an owner
// without a phone; the late ones; none coming up), with a clinic's fixture data.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"

#include "core/widgets/async_pane.h"

#include "core/json/json.h"
#include "providers/veterinaria_providers.h"
#include "screens/veterinaria/mascota_screen.h"
#include "screens/veterinaria/vacunas_screen.h"
#include "sesion/auth_controller.h"

#include <QTabBar>

namespace {

// The id m-1 ties this pet to its consultations, medication, doses and studies below and to the
// keys in conClinica(). Both clinical fields are filled, so the alert has an allergy and a chronic
// illness to show.
const char* const kRocco = R"j({
    "id": "m-1", "cliente_id": "d-1", "nombre": "Rocco", "especie": "perro", "raza": "Labrador retriever",
    "sexo": "macho", "castrado": true, "fecha_nacimiento": "2018-09-20", "peso_kg": 31.5, "altura_cm": 57,
    "pelaje": "Chocolate, corto", "microchip": "985 112 003 456 789",
    "senas_particulares": "Cicatriz pequeña sobre el ojo derecho.",
    "alimentacion": "Balanceado light para adultos, 350 g por día en dos tomas.",
    "observaciones": "Se pone nervioso con los ruidos fuertes; atenderlo con bozal suave.",
    "dueno": {"id": "d-1", "nombre": "Marta Gómez", "telefono": "011 15-4455-1290", "direccion": "Av. Rivadavia 4820, Caballito"},
    "clinica": {"alergias": "Penicilina (urticaria en 2021).", "enfermedades_cronicas": "Displasia de cadera leve."}})j";

// Has a date of death, an approximate birth date and only one of the two clinical fields, with the
// allergies null. No consultations, medication, doses or studies are provided for m-2, so this pet
// serves only for the record's opening view.
const char* const kMora = R"j({
    "id": "m-2", "cliente_id": "d-2", "nombre": "Mora", "especie": "gato", "raza": "Europeo común", "sexo": "hembra",
    "castrado": true, "fecha_nacimiento": "2009-04-01", "nacimiento_aproximado": true, "peso_kg": 3.8,
    "pelaje": "Carey", "fallecida_at": "2025-01-18",
    "observaciones": "Insuficiencia renal crónica desde 2022.",
    "dueno": {"id": "d-2", "nombre": "Julián Ferreyra", "telefono": "0351 15-622-8810"},
    "clinica": {"alergias": null, "enfermedades_cronicas": "Insuficiencia renal crónica."}})j";

// Newest first, with less detail in each of the cases: c-3 has a diagnosis and a full
// prescription, c-2 has neither, and c-1 prescribes a medicine without dose or frequency. The
// first study in kAdjuntos refers to c-3, so keep that id.
const char* const kConsultas = R"j([
    {"id": "c-3", "mascota_id": "m-1", "atendida_at": "2025-03-11T14:20:00Z", "motivo": "Renguea de la pata trasera izquierda",
     "veterinario": {"name": "Dra. Carolina Paz"}, "diagnostico": "Brote de displasia de cadera; sin fractura en la radiografía.",
     "receta": [{"medicamento": "Meloxicam 1,5 mg/ml", "dosis": "2 ml", "frecuencia": "cada 24 h", "duracion": "7 días"}]},
    {"id": "c-2", "mascota_id": "m-1", "atendida_at": "2024-11-05T19:00:00Z", "motivo": "Vacunación anual y control",
     "veterinario": {"name": "Dr. Martín Sosa"}},
    {"id": "c-1", "mascota_id": "m-1", "atendida_at": "2024-06-22T15:45:00Z", "motivo": "Vómitos desde la noche anterior",
     "diagnostico": "Gastritis por ingesta de pasto.", "receta": [{"medicamento": "Omeprazol 20 mg"}]}])j";

// One treatment in course and one finished. Only the finished one has an end date, "hasta".
const char* const kMedicaciones = R"j([
    {"id": "md-1", "medicamento": "Condroitina + glucosamina", "activa": true, "dosis": "1 comprimido",
     "frecuencia": "cada 24 h", "desde": "2024-03-01", "indicaciones": "Con la cena."},
    {"id": "md-2", "medicamento": "Carprofeno 75 mg", "activa": false, "dosis": "1/2 comprimido", "frecuencia": "cada 12 h",
     "desde": "2023-08-10", "hasta": "2023-09-10"}])j";

// The deworming of ap-1, due on 2025-03-10, is the same dose that heads the list in kPorVencer.
// Change the product or the date in both, or the health book and the list of doses will contradict
// each other.
const char* const kAplicaciones = R"j([
    {"id": "ap-3", "tipo": "vacuna", "producto": "Antirrábica", "aplicada_el": "2024-11-05", "proxima_dosis": "2025-11-05",
     "lote": "AR-2291"},
    {"id": "ap-2", "tipo": "vacuna", "producto": "Séxtuple", "aplicada_el": "2024-11-05", "proxima_dosis": "2025-11-05"},
    {"id": "ap-1", "tipo": "desparasitacion_interna", "producto": "Total Full", "aplicada_el": "2024-12-10",
     "proxima_dosis": "2025-03-10"}])j";

// The photo has a description and belongs to a consultation; the PDF document has neither, so both
// kinds of row appear.
const char* const kAdjuntos = R"j([
    {"id": "a-1", "nombre_original": "rx-cadera.jpg", "mime": "image/jpeg", "created_at": "2025-03-11T14:40:00Z",
     "descripcion": "Radiografía de cadera", "consulta_id": "c-3"},
    {"id": "a-2", "nombre_original": "hemograma-2024.pdf", "mime": "application/pdf", "created_at": "2024-11-05T19:20:00Z"}])j";

// The clinic's Friday 14/03/2025: two late doses and four coming up, one of an owner without a phone.
const char* const kPorVencer = R"j({"resumen": {"por_vencer": 4, "vencidas": 2}, "data": [
    {"mascota_id": "m-1", "mascota": "Rocco", "tipo": "desparasitacion_interna", "producto": "Total Full",
     "proxima_dosis": "2025-03-10", "dueno": "Marta Gómez", "whatsapp_url": "https://wa.me/5491144551290?text=Hola%20Marta"},
    {"mascota_id": "m-3", "mascota": "Nina", "tipo": "vacuna", "producto": "Triple felina", "proxima_dosis": "2025-03-14",
     "dueno": "Sofía Herrera", "whatsapp_url": "https://wa.me/5491167883341?text=Hola%20Sof%C3%ADa"},
    {"mascota_id": "m-4", "mascota": "Thor", "tipo": "vacuna", "producto": "Antirrábica", "proxima_dosis": "2025-03-18",
     "dueno": "Ramiro Acosta", "whatsapp_url": null},
    {"mascota_id": "m-5", "mascota": "Kira", "tipo": "desparasitacion_externa", "producto": "Bravecto", "proxima_dosis": "2025-03-26",
     "dueno": "Lucía Benítez", "whatsapp_url": "whatsapp://send?phone=5493515553012&text=Hola%20Luc%C3%ADa"}]})j";

// The summary repeats the counts of kPorVencer, 4 and 2, since both lists describe the same
// clinic. The second row has no owner at all and no link, while the first has both. The number of
// rows matters: the entry for late doses waits until it sees exactly two.
const char* const kVencidas = R"j({"resumen": {"por_vencer": 4, "vencidas": 2}, "data": [
    {"mascota_id": "m-6", "mascota": "Simón", "tipo": "vacuna", "producto": "Séxtuple", "proxima_dosis": "2025-02-20",
     "dueno": "Graciela Romero", "whatsapp_url": "https://wa.me/5491133214455?text=Hola%20Graciela"},
    {"mascota_id": "m-7", "mascota": "Pelusa", "tipo": "desparasitacion_externa", "producto": "Frontline Plus",
     "proxima_dosis": "2025-03-01", "whatsapp_url": null}]})j";

template <typename T>
QList<T> lista(const char* json) {
    QList<T> r;
    // Expects a JSON array and keeps its order; an empty one gives an empty list. The parsed
    // document is a temporary, but the loop keeps it alive until the last element has been read.
    for (const Json& x : Json::parse(json)) r << T::fromJson(x);
    return r;
}

// Shared by the record and vaccine entries, which call it before creating their screen. Each
// screen reads only the providers it needs, so one set of fixtures can serve them all. The empty
// list of doses is the exception and installs its own.
void conClinica(QWidget* ventana) {
    // A copy of the common gallery user, changed only to carry this clinic's name.
    UserModel u = gallery::duena();
    u.nombreComercio = QStringLiteral("Veterinaria del Sol");
    // A provider with an argument is overridden for that argument alone. Hence the two entries for
    // the pets and the two for the doses: a screen that switches from the coming doses to the late
    // ones finds a value under either key.
    new gallery::ContenedorDeEntrada(
        ventana, {authControllerProvider.overrideWithValue(Sesion::data(u)),
                  mascotaProvider(QStringLiteral("m-1")).overrideWithValue(MascotaModel::fromJson(Json::parse(kRocco))),
                  mascotaProvider(QStringLiteral("m-2")).overrideWithValue(MascotaModel::fromJson(Json::parse(kMora))),
                  consultasProvider(QStringLiteral("m-1")).overrideWithValue(lista<ConsultaModel>(kConsultas)),
                  medicacionesProvider(QStringLiteral("m-1")).overrideWithValue(lista<MedicacionModel>(kMedicaciones)),
                  aplicacionesProvider(QStringLiteral("m-1")).overrideWithValue(lista<AplicacionModel>(kAplicaciones)),
                  adjuntosProvider(QStringLiteral("m-1")).overrideWithValue(lista<AdjuntoModel>(kAdjuntos)),
                  dosisPendientesProvider(DosisPendientesModel::kPorVencer)
                      .overrideWithValue(DosisPendientesModel::fromJson(Json::parse(kPorVencer))),
                  dosisPendientesProvider(DosisPendientesModel::kVencidas)
                      .overrideWithValue(DosisPendientesModel::fromJson(Json::parse(kVencidas)))});
}

// Building the record is kept apart from choosing the tab, so the four tab entries can share this
// function and differ only in the index given to enPestana().
QWidget* fichaDeRocco(QWidget* ventana) {
    conClinica(ventana);
    return new MascotaScreen(QStringLiteral("m-1"));
}

// The record with tab `i` selected.
std::function<bool(QWidget*)> enPestana(int i) {
    // `i` is captured by value because the returned function is used long after enPestana() has
    // ended.
    return [i](QWidget* p) {
        auto* s = qobject_cast<MascotaScreen*>(p);
        // Until the pet is loaded there is no point in choosing a tab, so the answer is "not
        // ready". The same answer covers a page that is not a record.
        if (!s || !s->mascota()) return false;
        // Switching and checking happen in separate calls. For tab 3, the first call with the pet
        // loaded selects it and returns false, which gives the new content time to be built. A
        // later call finds index 3 already selected and goes on to the lists. Checking at once
        // could accept a tab whose contents do not exist yet.
        if (s->pestanas()->currentIndex() != i) {
            s->pestanas()->setCurrentIndex(i);
            return false;
        }
        // The tab's content is built when first shown: its lists are ready once none of them still loads.
        for (const AsyncPane* pane : s->findChildren<AsyncPane*>())
            if (pane->isVisible() && pane->pagina() == AsyncPane::Pagina::cargando) return false;
        // Reached only with the right tab selected and no visible pane loading. Panes of hidden
        // tabs are skipped above, so they cannot hold this back.
        return true;
    };
}

// The indexes 1 to 4 follow the order of the tabs in MascotaScreen: consultations, medication,
// health book, studies. Inserting or moving a tab there means changing the numbers in these four
// entries.
const gallery::Registro kConsultasDeRocco(gallery::GalleryEntry{QStringLiteral("mascota-consultas"), &fichaDeRocco,
                                                                enPestana(1)});
const gallery::Registro kMedicacionDeRocco(gallery::GalleryEntry{QStringLiteral("mascota-medicacion"), &fichaDeRocco,
                                                                 enPestana(2)});
const gallery::Registro kLibretaDeRocco(gallery::GalleryEntry{QStringLiteral("mascota-libreta"), &fichaDeRocco,
                                                              enPestana(3)});
const gallery::Registro kEstudiosDeRocco(gallery::GalleryEntry{QStringLiteral("mascota-estudios"), &fichaDeRocco,
                                                               enPestana(4)});
// Written out with Registro, like the tabs above, because the late doses are shown only after a
// choice is made on the finished page.
const gallery::Registro kVacunasAtrasadas(gallery::GalleryEntry{QStringLiteral("vacunas-atrasadas"),
                                                                [](QWidget* ventana) -> QWidget* {
                                                                    conClinica(ventana);
                                                                    return new VacunasScreen;
                                                                },
                                                                [](QWidget* p) {
                                                                    auto* s = qobject_cast<VacunasScreen*>(p);
                                                                    if (!s) return false;
                                                                    // Chosen again on each call, which does no harm as
                                                                    // the choice is the same every time.
                                                                    s->elegir(DosisPendientesModel::kVencidas);
                                                                    // The count tells the lists apart: the coming doses
                                                                    // have four rows and the late ones two, so 2 means
                                                                    // that the change has reached the page. If kVencidas
                                                                    // gains or loses a row, this number has to follow.
                                                                    return s->filas().size() == 2;
                                                                }});

}  // namespace

// The record as it opens, with no tab selected from here.
GALLERY_ENTRY("mascota-ficha", ventana) { return fichaDeRocco(ventana); }

GALLERY_ENTRY("mascota-fallecida", ventana) {
    conClinica(ventana);
    return new MascotaScreen(QStringLiteral("m-2"));
}

GALLERY_ENTRY("vacunas-por-aplicar", ventana) {
    // Same screen and data as the late doses, but nothing is chosen, so it stays on the list it
    // opens with.
    conClinica(ventana);
    return new VacunasScreen;
}

GALLERY_ENTRY("vacunas-sin-dosis", ventana) {
    // Does not go through conClinica(), which would install the four coming doses. The user is
    // prepared in the same way, so the clinic's name matches the other entries.
    UserModel u = gallery::duena();
    u.nombreComercio = QStringLiteral("Veterinaria del Sol");
    DosisPendientesModel vacia;
    // No doses coming up but two late ones: the list is empty while the summary still has
    // something to report.
    vacia.vencidas = 2;
    // Only the coming doses have a value here. Choosing the late ones from this page would ask a
    // provider that this entry has not filled.
    new gallery::ContenedorDeEntrada(
        ventana, {authControllerProvider.overrideWithValue(Sesion::data(u)),
                  dosisPendientesProvider(DosisPendientesModel::kPorVencer).overrideWithValue(vacia)});
    return new VacunasScreen;
}
