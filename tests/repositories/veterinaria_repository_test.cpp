// The clinic records repository against the fake backend: the exact requests (method, path, query, body and
// the multipart parts), the records read from realistic answers, and the answers that fail an operation.
#include "repositories/veterinaria_repository.h"

#include "core/json/lectura.h"
#include "core/network/api_error.h"

#include "support/async_test.h"
#include "support/backend_adjuntos.h"
#include "support/fake_backend.h"
#include "support/json_de_prueba.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testing_support::con;
using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

namespace {

// A full owner answer with one null field and a nested pet. The texts in this group are shared by
// the tests below, each of which checks a few values from them.
const char* const kDueno = R"({"id": "cl-9", "nombre": "Laura Gómez", "telefono": "+54 9 351 555-1234",
    "direccion": null, "email": "laura@example.com", "dni_cuit": "27-30111222-3",
    "mascotas": [{"id": "m-1", "nombre": "Toby", "especie": "perro", "raza": "Caniche"}]})";

// The nested owner is a short form with just id and name, unlike the full owner record above.
const char* const kMascota = R"({"id": "m-1", "cliente_id": "cl-9", "nombre": "Toby", "especie": "perro",
    "raza": "Caniche", "sexo": "macho", "fecha_nacimiento": "2022-03-15", "peso_kg": 7.4, "castrado": true,
    "dueno": {"id": "cl-9", "nombre": "Laura Gómez"}, "clinica": {"alergias": "penicilina"}})";

// The time carries a -03:00 offset, and the prescription has a single item, which the tests count.
const char* const kConsulta = R"({"id": "co-1", "mascota_id": "m-1", "atendida_at": "2024-05-10T14:30:00-03:00",
    "motivo": "Control anual", "veterinario": {"id": 3, "name": "Dra. Sosa"}, "temperatura": 38.6,
    "receta": [{"medicamento": "Amoxicilina 500 mg", "dosis": "1 comprimido", "frecuencia": "cada 12 h",
                "duracion": "7 días", "indicaciones": "con comida"}]})";

// A null "hasta" must be readable: the treatment has no end date.
const char* const kMedicacion = R"({"id": "md-1", "medicamento": "Fenobarbital", "dosis": "15 mg",
    "frecuencia": "cada 12 h", "desde": "2024-01-05", "hasta": null, "indicaciones": "no suspender"})";

const char* const kAplicacion = R"({"id": "ap-1", "tipo": "vacuna", "producto": "Séxtuple",
    "aplicada_el": "2024-04-02", "proxima_dosis": "2025-04-02", "lote": "L-2291", "observaciones": "refuerzo"})";

// Used as the answer both of the attachment list and of an upload, so the id and the file name
// checked there come from here.
const char* const kAdjunto = R"({"id": "a-1", "nombre_original": "placa.jpg", "mime": "image/jpeg",
    "created_at": "2024-05-10T17:40:00Z", "tamano": 204800, "descripcion": "tórax", "consulta_id": "co-1"})";

// The summary does not match the list on purpose of the check: one row, but 1 and 4 in the counts.
// A reader that counted rows could not produce the 4.
const char* const kDosis = R"({"data": [{"mascota_id": "m-1", "mascota": "Toby", "tipo": "vacuna",
    "producto": "Antirrábica", "proxima_dosis": "2024-06-01", "dueno": "Laura Gómez",
    "whatsapp_url": "https://wa.me/5493515551234?text=Hola%20Laura"}], "resumen": {"por_vencer": 1, "vencidas": 4}})";

// Wraps one record in a page envelope. It serves lists that must be paged and also, in the failure
// test, a list that must not be.
Json paginaCon(const char* elemento) {
    Json pagina = Json::parse(R"({"current_page": 1, "last_page": 3, "total": 41})");
    pagina["data"] = Json::array({Json::parse(elemento)});
    return pagina;
}

// A repository over its own fake backend for each test. There is no database or provider here, so
// what a test sees is the request sent and the answer read.
class VeterinariaRepositoryTest : public ::testing::Test {
protected:
    FakeBackend backend;
    VeterinariaRepository repo{VeterinariaApiService(std::make_shared<ApiClient>(backend.baseUrl()))};
};

TEST_F(VeterinariaRepositoryTest, DuenosAsksForTheFirstPageAndSearchesOnlyWithTheTrimmedText) {
    backend.on("GET", "/veterinaria/duenos", FakeResponse::json(200, paginaCon(kDueno)));
    // Null, empty and blank searches must all give the same target, with no search key. Otherwise
    // the surrounding spaces are removed and the rest is percent-encoded: the inner space becomes
    // %20 and "ó" becomes %C3%B3.
    const struct {
        std::optional<QString> busqueda;
        const char* target;
    } casos[] = {
        {std::nullopt, "/api/veterinaria/duenos?page=1"},
        {QString(), "/api/veterinaria/duenos?page=1"},
        {QStringLiteral("  \t "), "/api/veterinaria/duenos?page=1"},
        {QStringLiteral("  Laura Gómez "), "/api/veterinaria/duenos?page=1&search=Laura%20G%C3%B3mez"},
        // Outside text stays inside its query value.
        {QStringLiteral("a&page=9"), "/api/veterinaria/duenos?page=1&search=a%26page%3D9"},
    };
    for (const auto& c : casos) {
        const PaginatedResponse<DuenoModel> pagina = esperar(repo.duenos(c.busqueda));
        // The raw target is compared so that the encoding itself is checked; a decoded value would
        // hide an unescaped "&".
        EXPECT_EQ(backend.lastRequest().rawTarget, c.target)
            << c.busqueda.value_or(QStringLiteral("<nulo>")).toStdString();
        // Stops the test before the element access below if the page came back empty.
        ASSERT_EQ(pagina.data().size(), 1);
        EXPECT_EQ(pagina.data()[0].nombre, "Laura Gómez");
        EXPECT_EQ(pagina.lastPage(), 3);
    }
}

TEST_F(VeterinariaRepositoryTest, CrearDuenoSendsTheOwnerKeysThenThePetLastAndKeepsTheFormMap) {
    backend.on("POST", "/veterinaria/duenos", FakeResponse::json(201, Json::parse(kDueno)));
    const Json dueno = Json::parse(R"({"nombre": "Laura Gómez", "telefono": "+54 9 351 555-1234", "direccion": null,
        "email": null, "dni_cuit": "27-30111222-3"})");
    // Passed separately from the owner: nesting it under "mascota" is the repository's job.
    const Json mascota = Json::parse(R"({"nombre": "Toby", "especie": "perro", "raza": null})");
    // A copy to compare with after the call, because the pet must be added to a body of the
    // repository's own and not to the form's map.
    const Json antes = dueno;

    const DuenoModel creado = esperar(repo.crearDueno(dueno, mascota));
    EXPECT_EQ(creado.id, "cl-9");
    ASSERT_EQ(creado.mascotas.size(), 1);

    EXPECT_EQ(dueno, antes);
    const FakeRequest& r = backend.lastRequest();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.rawTarget, "/api/veterinaria/duenos");
    // Nulls stay nulls; the pet goes after every key of the owner.
    EXPECT_EQ(r.body, R"({"nombre":"Laura Gómez","telefono":"+54 9 351 555-1234","direccion":null,"email":null,)"
                      R"("dni_cuit":"27-30111222-3","mascota":{"nombre":"Toby","especie":"perro","raza":null}})");
}

// Every other operation: its one request, the body sent as the form built it, and the record read.
TEST_F(VeterinariaRepositoryTest, EachOperationSendsItsRequestAndReadsItsAnswer) {
    // The null and the empty list are there to show that neither is dropped on the way. The keys
    // have no link with the operation, as the body is forwarded without being interpreted.
    const Json cuerpo = Json::parse(R"({"motivo": "Control", "peso_kg": null, "receta": []})");
    using Llamada = std::function<QCoro::Task<void>(VeterinariaRepository&, const Json&)>;
    // Each row gives the route, the answer, a coroutine that makes the call and checks the result,
    // and whether a body is expected. The coroutines capture nothing and receive the repository
    // and the body by reference; both outlive the call because esperar finishes each task before
    // the loop goes on.
    const struct {
        const char* metodo;
        const char* ruta;
        Json respuesta;
        Llamada llamada;
        bool conCuerpo;
    } casos[] = {
        {"GET", "/veterinaria/duenos/cl-9", Json::parse(kDueno),
         [](VeterinariaRepository& r, const Json&) -> QCoro::Task<void> {
             // Inside these coroutines just EXPECT checks are used: the ASSERT macros contain a
             // plain return, which a coroutine does not allow.
             EXPECT_EQ((co_await r.dueno("cl-9")).telefono, "+54 9 351 555-1234");
         },
         false},
        {"PUT", "/veterinaria/duenos/cl-9", Json::parse(kDueno),
         [](VeterinariaRepository& r, const Json& b) -> QCoro::Task<void> {
             EXPECT_EQ((co_await r.actualizarDueno("cl-9", b)).nombre, "Laura Gómez");
         },
         true},
        {"POST", "/veterinaria/duenos/cl-9/mascotas", Json::parse(kMascota),
         [](VeterinariaRepository& r, const Json& b) -> QCoro::Task<void> {
             EXPECT_EQ((co_await r.crearMascota("cl-9", b)).id, "m-1");
         },
         true},
        {"GET", "/veterinaria/mascotas/m-1", Json::parse(kMascota),
         [](VeterinariaRepository& r, const Json&) -> QCoro::Task<void> {
             EXPECT_EQ((co_await r.mascota("m-1")).nombre, "Toby");
         },
         false},
        {"PUT", "/veterinaria/mascotas/m-1", Json::parse(kMascota),
         [](VeterinariaRepository& r, const Json& b) -> QCoro::Task<void> {
             EXPECT_EQ((co_await r.actualizarMascota("m-1", b)).especie, "perro");
         },
         true},
        {"GET", "/veterinaria/mascotas/m-1/consultas", paginaCon(kConsulta),
         [](VeterinariaRepository& r, const Json&) -> QCoro::Task<void> {
             // The answer is a page, but the caller receives the bare list taken from its "data".
             const QList<ConsultaModel> lista = co_await r.consultas("m-1");
             EXPECT_EQ(lista.size(), 1);
             // Guarded because the size check above does not stop the coroutine, and reading
             // element 0 of an empty list would crash the run.
             if (!lista.isEmpty()) EXPECT_EQ(lista[0].motivo, "Control anual");
         },
         false},
        {"POST", "/veterinaria/mascotas/m-1/consultas", Json::parse(kConsulta),
         [](VeterinariaRepository& r, const Json& b) -> QCoro::Task<void> {
             EXPECT_EQ((co_await r.crearConsulta("m-1", b)).id, "co-1");
         },
         true},
        {"GET", "/veterinaria/consultas/co-1", Json::parse(kConsulta),
         [](VeterinariaRepository& r, const Json&) -> QCoro::Task<void> {
             // A single consultation brings its prescription items along, nested in the same
             // record.
             EXPECT_EQ((co_await r.consulta("co-1")).receta.size(), 1);
         },
         false},
        {"PUT", "/veterinaria/consultas/co-1", Json::parse(kConsulta),
         [](VeterinariaRepository& r, const Json& b) -> QCoro::Task<void> {
             EXPECT_EQ((co_await r.actualizarConsulta("co-1", b)).mascotaId, "m-1");
         },
         true},
        {"DELETE", "/veterinaria/consultas/co-1/enlace", Json::object(),
         [](VeterinariaRepository& r, const Json&) -> QCoro::Task<void> { co_await r.anularEnlaceReceta("co-1"); },
         false},
        {"GET", "/veterinaria/mascotas/m-1/medicaciones", Json::array({Json::parse(kMedicacion)}),
         [](VeterinariaRepository& r, const Json&) -> QCoro::Task<void> {
             // Unlike consultations, medications arrive as a plain JSON list without a page
             // envelope. Applications and attachments follow the same form below.
             const QList<MedicacionModel> lista = co_await r.medicaciones("m-1");
             EXPECT_EQ(lista.size(), 1);
             if (!lista.isEmpty()) EXPECT_EQ(lista[0].medicamento, "Fenobarbital");
         },
         false},
        {"POST", "/veterinaria/mascotas/m-1/medicaciones", Json::object(),
         [](VeterinariaRepository& r, const Json& b) -> QCoro::Task<void> { co_await r.crearMedicacion("m-1", b); },
         true},
        {"PUT", "/veterinaria/medicaciones/md-1", Json::object(),
         [](VeterinariaRepository& r, const Json& b) -> QCoro::Task<void> {
             // The answer is an empty object with no id or other field, so the call can complete
             // just because nothing is read from it.
             co_await r.actualizarMedicacion("md-1", b);
         },
         true},
        {"GET", "/veterinaria/mascotas/m-1/aplicaciones", Json::array({Json::parse(kAplicacion)}),
         [](VeterinariaRepository& r, const Json&) -> QCoro::Task<void> {
             const QList<AplicacionModel> lista = co_await r.aplicaciones("m-1");
             EXPECT_EQ(lista.size(), 1);
             if (!lista.isEmpty()) EXPECT_EQ(lista[0].lote, "L-2291");
         },
         false},
        {"POST", "/veterinaria/mascotas/m-1/aplicaciones", Json::object(),
         [](VeterinariaRepository& r, const Json& b) -> QCoro::Task<void> { co_await r.crearAplicacion("m-1", b); },
         true},
        {"DELETE", "/veterinaria/aplicaciones/ap-1", Json::object(),
         [](VeterinariaRepository& r, const Json&) -> QCoro::Task<void> { co_await r.borrarAplicacion("ap-1"); },
         false},
        {"GET", "/veterinaria/mascotas/m-1/adjuntos", Json::array({Json::parse(kAdjunto)}),
         [](VeterinariaRepository& r, const Json&) -> QCoro::Task<void> {
             const QList<AdjuntoModel> lista = co_await r.adjuntos("m-1");
             EXPECT_EQ(lista.size(), 1);
             if (!lista.isEmpty()) EXPECT_EQ(lista[0].nombreOriginal, "placa.jpg");
         },
         false},
        {"DELETE", "/veterinaria/adjuntos/a-1", Json::object(),
         [](VeterinariaRepository& r, const Json&) -> QCoro::Task<void> { co_await r.borrarAdjunto("a-1"); }, false},
    };
    for (const auto& c : casos) {
        // Adds the method and path to any failure message, including those from inside the
        // coroutines; without it the rows could not be told apart.
        SCOPED_TRACE(std::string(c.metodo) + " " + c.ruta);
        // Needed for the count below: the requests of earlier rows would otherwise be added to it.
        backend.clearRequests();
        // Some paths appear under several methods, such as GET and PUT for a pet, so each row
        // registers its own answer just before its call.
        backend.on(c.metodo, QString::fromUtf8(c.ruta), FakeResponse::json(200, c.respuesta));
        // Waits for the coroutine to end, so its checks have run and the request is recorded
        // before being inspected.
        esperar(c.llamada(repo, cuerpo));
        // Exactly one request: no preliminary read before a write and no reload after it.
        ASSERT_EQ(backend.requests().size(), 1);
        const FakeRequest& r = backend.lastRequest();
        EXPECT_EQ(r.method, c.metodo);
        EXPECT_EQ(r.rawTarget, QStringLiteral("/api") + QString::fromUtf8(c.ruta));
        // Reads and deletions must have an empty body, not "{}" or "null". For the rest the bytes
        // must match, key order included.
        EXPECT_EQ(r.body,
                  c.conCuerpo ? QByteArray(R"({"motivo":"Control","peso_kg":null,"receta":[]})") : QByteArray());
    }
}

TEST_F(VeterinariaRepositoryTest, EnlaceRecetaPostsWithoutBodyAndKeepsOnlyAValidExpiry) {
    // The complete answer. The cases below are made from it by replacing or erasing one key at a
    // time.
    const char* const base =
        R"({"enlace": "https://recetas.example.com/r/abc", "vence": "2024-06-01T15:00:00Z",
            "whatsapp": "https://wa.me/?text=Receta%20de%20Toby"})";
    backend.on("POST", "/veterinaria/consultas/co-1/enlace", FakeResponse::json(200, Json::parse(base)));
    const EnlaceRecetaModel enlace = esperar(repo.enlaceReceta("co-1"));
    EXPECT_EQ(backend.lastRequest().method, "POST");
    EXPECT_EQ(backend.lastRequest().rawTarget, "/api/veterinaria/consultas/co-1/enlace");
    // The link is requested with a bare POST; the consultation in the path is all the backend is
    // told.
    EXPECT_TRUE(backend.lastRequest().body.isEmpty());
    EXPECT_EQ(enlace.enlace, "https://recetas.example.com/r/abc");
    EXPECT_EQ(enlace.whatsapp, "https://wa.me/?text=Receta%20de%20Toby");
    ASSERT_TRUE(enlace.vence);
    // The expiry is converted to local time for display. The next check goes back to UTC, so the
    // result does not depend on the time zone of the machine running the tests.
    EXPECT_EQ(enlace.vence->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(enlace.vence->toUTC(), QDateTime(QDate(2024, 6, 1), QTime(15, 0), Qt::UTC));

    // No expiry, never a failure.
    for (const Json& vence : {Json(nullptr), Json(""), Json("pronto"), Json("2024-13-45T99:00:00")}) {
        // Null, empty text, words and an impossible date (month 13) all lead to a link without
        // expiry, so a bad date does not cost the user the link.
        EXPECT_EQ(EnlaceRecetaModel::fromJson(con(base, "vence", vence)).vence, std::nullopt) << vence.dump();
    }
    // Leaving the key out has the same effect as sending it null.
    Json sinVence = Json::parse(base);
    sinVence.erase("vence");
    EXPECT_EQ(EnlaceRecetaModel::fromJson(sinVence).vence, std::nullopt);

    // The link and the WhatsApp address are required texts.
    for (const char* clave : {"enlace", "whatsapp"}) {
        // Each required text is tried both absent and with the wrong type; neither may turn into
        // an empty link.
        Json sin = Json::parse(base);
        sin.erase(clave);
        EXPECT_THROW(EnlaceRecetaModel::fromJson(sin), FormatoInvalido) << clave;
        EXPECT_THROW(EnlaceRecetaModel::fromJson(con(base, clave, 5)), FormatoInvalido) << clave;
    }
    // The tolerance for bad dates covers texts, not types: a number in "vence" is a malformed
    // answer.
    EXPECT_THROW(EnlaceRecetaModel::fromJson(con(base, "vence", 20240601)), FormatoInvalido);
    Json sinWhatsapp = Json::parse(base);
    sinWhatsapp.erase("whatsapp");
    // The same rule checked through the repository, on a consultation of its own, to show that the
    // reading error is not swallowed on the way to the caller.
    backend.on("POST", "/veterinaria/consultas/co-2/enlace", FakeResponse::json(200, sinWhatsapp));
    EXPECT_THROW(esperar(repo.enlaceReceta("co-2")), FormatoInvalido);
}

TEST_F(VeterinariaRepositoryTest, SubirAdjuntoSendsTheFileAndOnlyTheFieldsGiven) {
    backend.on("POST", "/veterinaria/mascotas/m-1/adjuntos", FakeResponse::json(201, Json::parse(kAdjunto)));
    // Plain readable bytes, so that they can be searched for inside the multipart body.
    const QByteArray contenido("%PDF-1.4 estudio");

    // No consultation, given as nullopt, and an empty description. Both must be left out of the
    // form, as the two negative checks below confirm.
    const AdjuntoModel solo =
        esperar(repo.subirAdjunto("m-1", contenido, std::nullopt, QString(), QStringLiteral("placa.jpg")));
    EXPECT_EQ(solo.id, "a-1");
    QByteArray cuerpo = backend.lastRequest().body;
    // Just the start is compared, because the boundary that follows is chosen by the client.
    EXPECT_TRUE(backend.lastRequest().header("Content-Type").startsWith("multipart/form-data; boundary="));
    EXPECT_TRUE(cuerpo.contains(R"(Content-Disposition: form-data; name="archivo"; filename="placa.jpg")"));
    // In multipart a blank line separates the part's headers from its content, so this also shows
    // the bytes were sent unaltered and without padding.
    EXPECT_TRUE(cuerpo.contains("\r\n\r\n%PDF-1.4 estudio\r\n"));
    EXPECT_FALSE(cuerpo.contains("consulta_id"));
    EXPECT_FALSE(cuerpo.contains("descripcion"));

    // The same upload with both optional fields, this time split into parts so that their order
    // can be checked.
    esperar(repo.subirAdjunto("m-1", contenido, QStringLiteral("co-1"), QStringLiteral("tórax"),
                              QStringLiteral("placa.jpg")));
    // The file first, with no media type, then the consultation and the description.
    const auto partes = testing_support::partesMultipart(backend.lastRequest());
    // Three parts are required before indexing them. A failure prints the raw body.
    ASSERT_EQ(partes.size(), 3) << backend.lastRequest().body.constData();
    // The full header list is compared, so an added Content-Type line in the part would fail the
    // check.
    EXPECT_EQ(partes[0].cabeceras,
              QList<QByteArray>{R"(Content-Disposition: form-data; name="archivo"; filename="placa.jpg")"});
    EXPECT_EQ(partes[0].bytes, contenido);
    EXPECT_EQ(partes[1].cabeceras, QList<QByteArray>{R"(Content-Disposition: form-data; name="consulta_id")"});
    EXPECT_EQ(partes[1].bytes, "co-1");
    EXPECT_EQ(partes[2].cabeceras, QList<QByteArray>{R"(Content-Disposition: form-data; name="descripcion")"});
    // Text fields travel as UTF-8 bytes, with the accent unescaped.
    EXPECT_EQ(partes[2].bytes, QStringLiteral("tórax").toUtf8());

    // A name picked from disk cannot end the header or add one of its own, nor bring its folders along: it goes
    // as the file name the download would write.
    esperar(repo.subirAdjunto("m-1", contenido, std::nullopt, std::nullopt,
                              QStringLiteral("C:\\Estudios\\a\".pdf\r\nX-Extra: 1")));
    cuerpo = backend.lastRequest().body;
    // Traced through: the folders up to the last backslash go, leaving a".pdf, a line break and
    // X-Extra: 1. Removing the quote, the line break and the colon gives a.pdfX-Extra 1.
    EXPECT_TRUE(cuerpo.contains(R"(filename="a.pdfX-Extra 1")"));
    // A surviving line break would start a new header line within the part.
    EXPECT_FALSE(cuerpo.contains("\r\nX-Extra"));
}

TEST_F(VeterinariaRepositoryTest, BajarAdjuntoGivesTheRawBytesAndNoneForAnEmptyAnswer) {
    // The length is given explicitly because the data contains zero bytes; without it the array
    // would end at the first of them, with 8 bytes of the 10.
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0", 10);
    backend.on("GET", "/veterinaria/adjuntos/a-1", FakeResponse::bytes(200, png, "image/png"));
    EXPECT_EQ(esperar(repo.bajarAdjunto("a-1")), png);
    // Even a JSON answer is handed over as it came.
    backend.on("GET", "/veterinaria/adjuntos/a-2", FakeResponse::json(200, Json{{"x", 1}}));
    // The body stays as text and is not parsed, even though its content type says JSON.
    EXPECT_EQ(esperar(repo.bajarAdjunto("a-2")), QByteArray(R"({"x":1})"));
    backend.on("GET", "/veterinaria/adjuntos/a-3", FakeResponse::empty(200));
    // An empty file is a valid result and not an error.
    EXPECT_EQ(esperar(repo.bajarAdjunto("a-3")), QByteArray());
    backend.on("GET", "/veterinaria/adjuntos/a-4", FakeResponse::json(404, Json{{"message", "No encontrado"}}));
    // An error status raises, so the JSON of the error message is not mistaken for the file's
    // content.
    EXPECT_THROW(esperar(repo.bajarAdjunto("a-4")), ApiError);
}

TEST_F(VeterinariaRepositoryTest, DosisPendientesAsksWithTheStateAloneAndReadsBothCounts) {
    backend.on("GET", "/veterinaria/vacunas", FakeResponse::json(200, Json::parse(kDosis)));
    // Both states get the same answer, so what changes between rounds is the query alone.
    for (const QString& estado : {DosisPendientesModel::kPorVencer, DosisPendientesModel::kVencidas}) {
        const DosisPendientesModel dosis = esperar(repo.dosisPendientes(estado));
        // The state is the single parameter: there is no page key, unlike the owners list.
        EXPECT_EQ(backend.lastRequest().rawTarget, QStringLiteral("/api/veterinaria/vacunas?estado=") + estado);
        ASSERT_EQ(dosis.data.size(), 1);
        EXPECT_EQ(dosis.data[0].mascotaId, "m-1");
        // Both counts are read whichever state was asked for, and they come from "resumen",
        // separate from the list.
        EXPECT_EQ(dosis.porVencer, 1);
        EXPECT_EQ(dosis.vencidas, 4);
    }
}

TEST_F(VeterinariaRepositoryTest, MalformedAnswersAndFailedRequestsReachTheCaller) {
    // Lists: consultations only under "data"; the others plain lists; one bad element fails all.
    backend.on("GET", "/veterinaria/mascotas/m-1/consultas",
               FakeResponse::json(200, Json::array({Json::parse(kConsulta)})));
    // A bare list is refused here although its one consultation is valid: this route requires the
    // "data" key.
    EXPECT_THROW(esperar(repo.consultas("m-1")), FormatoInvalido);
    // The first element is good and the second has just an id. The call fails as a whole and does
    // not return the readable half.
    backend.on("GET", "/veterinaria/mascotas/m-2/consultas",
               FakeResponse::json(200, Json{{"data", Json::array({Json::parse(kConsulta), Json{{"id", "co-9"}}})}}));
    EXPECT_THROW(esperar(repo.consultas("m-2")), FormatoInvalido);
    backend.on("GET", "/veterinaria/mascotas/m-1/medicaciones", FakeResponse::json(200, paginaCon(kMedicacion)));
    // The mirror of the first case: a page envelope is refused where a plain list is expected.
    EXPECT_THROW(esperar(repo.medicaciones("m-1")), FormatoInvalido);
    backend.on("GET", "/veterinaria/mascotas/m-1/aplicaciones",
               FakeResponse::json(200, Json::array({con(kAplicacion, "tipo", 3)})));
    // The rest of the record is valid; a numeric "tipo" is enough to fail it.
    EXPECT_THROW(esperar(repo.aplicaciones("m-1")), FormatoInvalido);
    backend.on("GET", "/veterinaria/mascotas/m-1/adjuntos", FakeResponse::json(200, Json::object()));
    EXPECT_THROW(esperar(repo.adjuntos("m-1")), FormatoInvalido);
    // A record missing a required key.
    Json sinNombre = Json::parse(kMascota);
    // Erases one required text from an otherwise complete pet, so the failure can come from
    // nothing else.
    sinNombre.erase("nombre");
    backend.on("GET", "/veterinaria/mascotas/m-3", FakeResponse::json(200, sinNombre));
    EXPECT_THROW(esperar(repo.mascota("m-3")), FormatoInvalido);

    // Requests: the error as the client raised it.
    backend.on("POST", "/veterinaria/mascotas/m-1/consultas",
               FakeResponse::json(422, Json::parse(R"({"message": "Datos inválidos",
                                                       "errors": {"motivo": ["El motivo es obligatorio."]}})")));
    try {
        // The empty body is sent without local checks; the refusal comes from the backend and
        // keeps its 422 status.
        esperar(repo.crearConsulta("m-1", Json::object()));
        FAIL() << "se esperaba un error";
    } catch (const ApiError& e) {
        EXPECT_EQ(e.status(), 422);
    }
    // A write whose answer is not read fails only on the request.
    backend.on("POST", "/veterinaria/mascotas/m-1/medicaciones", FakeResponse::text(200, "ok"));
    // "ok" is not JSON, yet the call succeeds, so this write does not try to parse the answer.
    EXPECT_NO_THROW(esperar(repo.crearMedicacion("m-1", Json::object())));
    backend.on("DELETE", "/veterinaria/aplicaciones/ap-1", FakeResponse::json(500, Json{{"message", "Error"}}));
    // Ignoring the content of an answer does not mean ignoring its status: a 500 still raises.
    EXPECT_THROW(esperar(repo.borrarAplicacion("ap-1")), ApiError);
    backend.on("POST", "/veterinaria/mascotas/m-1/adjuntos", FakeResponse::drop());
    // An upload cut off without an answer is reported at once as ApiError; nothing here keeps it
    // for later.
    EXPECT_THROW(esperar(repo.subirAdjunto("m-1", "x", std::nullopt, std::nullopt, QStringLiteral("x.pdf"))), ApiError);
}

}  // namespace
