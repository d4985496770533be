// Consultations with their prescription, attachments, medications, applications and due doses of the clinic,
// read strictly.
#include "core/json/json.h"
#include "models/adjunto_model.h"
#include "models/aplicacion_model.h"
#include "models/consulta_model.h"
#include "models/dosis_pendiente_model.h"
#include "models/mascota_model.h"
#include "models/medicacion_model.h"

#include "support/zona_del_proceso.h"

#include <gtest/gtest.h>

#include <functional>

#include <optional>
#include <utility>

namespace {

// Checks how the clinic's JSON records become models: each test reads a valid text, compares the
// fields, and then hands the same text to the helpers that spoil or erase one key at a time and
// expect FormatoInvalido. Two kinds of date run through the tests and must not be confused:
// moments, which keep an instant, and calendar days, which become local midnight of the day
// written. The days are also read under two process time zones through a table of small readers,
// one for each date field. Prescription items are written back to JSON as well, so their output is
// compared as exact text.
const char* const kConsultaCompleta = R"({
    "id": "co-1", "mascota_id": "m-1", "atendida_at": "2024-05-10T14:30:00-03:00", "motivo": "Control anual",
    "veterinario": {"id": 3, "name": "Dra. Sosa"}, "anamnesis": "Come bien",
    "peso_kg": 7, "temperatura": 38.6, "frecuencia_cardiaca": 110, "frecuencia_respiratoria": 24,
    "condicion_corporal": 5, "mucosas": "rosadas", "hidratacion": "normal", "examen": "sin hallazgos",
    "diagnostico": "sano", "tratamiento": "ninguno", "observaciones": null, "proximo_control": "2025-05-10",
    "receta": [{"medicamento": "Amoxicilina 500 mg", "dosis": "1 comprimido", "frecuencia": "cada 12 h",
                "duracion": "7 días", "indicaciones": "con comida"},
               {"medicamento": "Meloxicam"}],
    "adjuntos": [{"id": "a-1", "nombre_original": "placa.jpg", "mime": "image/jpeg",
                  "created_at": "2024-05-10T17:40:00Z", "tamano": 204800, "consulta_id": "co-1"}]
})";

// The four required keys and nothing else. The time has no zone on purpose, to exercise the local
// reading that the complete text, with its offset, does not reach.
const char* const kConsultaMinima =
    R"({"id": "co-2", "mascota_id": "m-1", "atendida_at": "2024-05-10T14:30:00", "motivo": "Vómitos"})";

// Each JSON, with one key set to a value, must fail to read.
template <typename Leer>
void cadaCasoFalla(const char* base, std::initializer_list<std::pair<const char*, Json>> casos, Leer leerJson) {
    // The base must read well untouched, or every case would pass for the wrong reason; the tests
    // therefore read their base successfully as well.
    for (const auto& [clave, valor] : casos) {
        // A fresh parse on each pass keeps the cases independent. It also lets the same key appear
        // several times in the list with different bad values.
        Json json = Json::parse(base);
        json[clave] = valor;
        EXPECT_THROW(leerJson(json), FormatoInvalido) << clave << " = " << valor.dump();
    }
}

// The counterpart for absent keys: erases one required key at a time from a good text. Setting a
// key to null is a different case and belongs to the list of bad values.
template <typename Leer>
void cadaFaltanteFalla(const char* base, std::initializer_list<const char*> claves, Leer leerJson) {
    for (const char* clave : claves) {
        Json json = Json::parse(base);
        json.erase(clave);
        EXPECT_THROW(leerJson(json), FormatoInvalido) << clave;
    }
}

// Every date-only field of the clinic reads the day written, also when the backend sends it as a UTC midnight:
// in Argentina that instant is the evening before, and a dose due today would show overdue.
TEST(DiasDeLaClinica, CadaCampoDeFechaEsElDiaEscrito) {
    // At three hours behind UTC this instant falls on 9 March at 21:00, so a reader that converted
    // it to local time and then took the date would answer the 9th instead of the 10th.
    const char* const kDia = "2025-03-10T00:00:00.000000Z";
    // Pairs the name shown in failures with a function that builds the smallest valid record
    // around the given date text and returns just the field under test. The common optional return
    // type lets required and optional dates share one loop.
    const struct {
        const char* campo;
        std::function<std::optional<QDateTime>(const char*)> leido;
    } campos[] = {
        {"fecha_nacimiento",
         [](const char* d) {
             return MascotaModel::fromJson(Json{{"id", "m-1"},
                                                {"cliente_id", "c-1"},
                                                {"nombre", "Luna"},
                                                {"especie", "gato"},
                                                {"fecha_nacimiento", d}})
                 .fechaNacimiento;
         }},
        {"fallecida_at",
         [](const char* d) {
             return MascotaModel::fromJson(Json{{"id", "m-1"},
                                                {"cliente_id", "c-1"},
                                                {"nombre", "Luna"},
                                                {"especie", "gato"},
                                                {"fallecida_at", d}})
                 .fallecidaAt;
         }},
        {"proximo_control",
         [](const char* d) {
             // Starts from the minimal consultation and adds the one date, so the zoneless
             // atendida_at in it plays no part in the result.
             Json c = Json::parse(kConsultaMinima);
             c["proximo_control"] = d;
             return ConsultaModel::fromJson(c).proximoControl;
         }},
        {"desde",
         [](const char* d) {
             return MedicacionModel::fromJson(Json{{"id", "md-1"}, {"medicamento", "X"}, {"desde", d}}).desde;
         }},
        {"hasta",
         [](const char* d) {
             return MedicacionModel::fromJson(Json{{"id", "md-1"}, {"medicamento", "X"}, {"hasta", d}}).hasta;
         }},
        {"aplicada_el",
         [](const char* d) -> std::optional<QDateTime> {
             return AplicacionModel::fromJson(
                        Json{{"id", "a"}, {"tipo", "vacuna"}, {"producto", "X"}, {"aplicada_el", d}})
                 .aplicadaEl;
         }},
        {"proxima_dosis de una aplicación",
         [](const char* d) {
             // The application date is required, so it gets a fixed valid day while the next dose
             // carries the text under test.
             return AplicacionModel::fromJson(Json{{"id", "a"},
                                                   {"tipo", "vacuna"},
                                                   {"producto", "X"},
                                                   {"aplicada_el", "2025-01-10"},
                                                   {"proxima_dosis", d}})
                 .proximaDosis;
         }},
        {"proxima_dosis de una dosis pendiente",
         [](const char* d) -> std::optional<QDateTime> {
             return DosisPendienteModel::fromJson(Json{{"mascota_id", "m-1"},
                                                       {"mascota", "Luna"},
                                                       {"tipo", "vacuna"},
                                                       {"producto", "X"},
                                                       {"proxima_dosis", d}})
                 .proximaDosis;
         }},
    };
    for (const char* zona : testing_support::kDosZonas) {
        // The object lives for one pass of the outer loop, so both the reading and the expected
        // startOfDay below are worked out while it is in place. Computing the expected value
        // before this line could use another zone.
        testing_support::ZonaDelProceso z(zona);
        for (const auto& c : campos) {
            const std::optional<QDateTime> leido = c.leido(kDia);
            // Must come before the dereferences below. ASSERT_TRUE leaves the whole test at the
            // first unread date, so later fields and zones are not tried after such a failure.
            ASSERT_TRUE(leido) << zona << " " << c.campo;
            // startOfDay gives the first moment of the day in the local zone, which also holds on
            // a day whose midnight is skipped by a clock change.
            EXPECT_EQ(*leido, QDate(2025, 3, 10).startOfDay()) << zona << " " << c.campo;
            // Not implied by the previous check: equality compares instants, and a value with the
            // right instant but another time spec could still name a different day.
            EXPECT_EQ(leido->date(), QDate(2025, 3, 10)) << zona << " " << c.campo;
        }
    }
}

TEST(ConsultaModelTest, ReadsAFullConsultationKeepingTheZoneItCameWith) {
    const ConsultaModel c = ConsultaModel::fromJson(Json::parse(kConsultaCompleta));
    EXPECT_EQ(c.id, "co-1");
    EXPECT_EQ(c.mascotaId, "m-1");
    // 14:30 at -03:00 is 17:30 UTC.
    EXPECT_EQ(c.atendidaAt, QDateTime(QDate(2024, 5, 10), QTime(17, 30), Qt::UTC));
    // The instant stays in UTC and is not turned into local time, unlike the creation times of
    // purchases and delivery notes.
    EXPECT_EQ(c.atendidaAt.timeSpec(), Qt::UTC);
    EXPECT_EQ(c.motivo, QStringLiteral("Control anual"));
    EXPECT_EQ(c.veterinario, QStringLiteral("Dra. Sosa"));
    EXPECT_EQ(c.anamnesis, QStringLiteral("Come bien"));
    // The JSON holds the integer 7, not 7.0, so a decimal field has to accept whole numbers too.
    // The reverse is refused: a heart rate of 110.5 fails.
    EXPECT_EQ(c.pesoKg, 7.0);
    EXPECT_EQ(c.temperatura, 38.6);
    EXPECT_EQ(c.frecuenciaCardiaca, 110);
    EXPECT_EQ(c.frecuenciaRespiratoria, 24);
    EXPECT_EQ(c.condicionCorporal, 5);
    EXPECT_EQ(c.mucosas, QStringLiteral("rosadas"));
    EXPECT_EQ(c.hidratacion, QStringLiteral("normal"));
    EXPECT_EQ(c.examen, QStringLiteral("sin hallazgos"));
    EXPECT_EQ(c.diagnostico, QStringLiteral("sano"));
    EXPECT_EQ(c.tratamiento, QStringLiteral("ninguno"));
    EXPECT_FALSE(c.observaciones);
    // A text with only a date becomes local midnight of that day, so the interface can show it
    // without any shift.
    EXPECT_EQ(c.proximoControl, QDateTime(QDate(2025, 5, 10), QTime(0, 0), Qt::LocalTime));
    // Stops the test before the indexing below if the list came out with another size.
    ASSERT_EQ(c.receta.size(), 2);
    EXPECT_EQ(c.receta[0],
              (RecetaItemModel{QStringLiteral("Amoxicilina 500 mg"), QStringLiteral("1 comprimido"),
                               QStringLiteral("cada 12 h"), QStringLiteral("7 días"), QStringLiteral("con comida")}));
    // Only the medicine's name is needed for an item; the other four stay absent and are not
    // filled with empty texts.
    EXPECT_EQ(c.receta[1],
              (RecetaItemModel{QStringLiteral("Meloxicam"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}));

    const ConsultaModel minima = ConsultaModel::fromJson(Json::parse(kConsultaMinima));
    EXPECT_EQ(minima.atendidaAt.timeSpec(), Qt::LocalTime);  // no zone in the text: local wall-clock time
    EXPECT_TRUE(minima.receta.isEmpty());
    // Each optional counts as true when it holds something, even a zero, so a single field filled
    // in by mistake makes the whole expression true and fails the check.
    EXPECT_FALSE(minima.veterinario || minima.pesoKg || minima.frecuenciaCardiaca || minima.proximoControl);

    Json nulos = Json::parse(kConsultaMinima);
    // All the optional keys at once, among them adjuntos, which the model does not keep but must
    // still accept as null.
    for (const char* clave : {"veterinario", "anamnesis", "peso_kg", "temperatura", "frecuencia_cardiaca",
                              "frecuencia_respiratoria", "condicion_corporal", "mucosas", "hidratacion", "examen",
                              "diagnostico", "tratamiento", "observaciones", "proximo_control", "receta", "adjuntos"})
        nulos[clave] = nullptr;
    // A null recipe must equal an absent one, that is, an empty list: the model has no separate
    // value for a missing prescription.
    EXPECT_EQ(ConsultaModel::fromJson(nulos), minima);

    Json sinNombre = Json::parse(kConsultaMinima);
    // A vet object without a name is read as no vet. A name of the wrong type, or a vet that is
    // not an object, fails the record instead.
    sinNombre["veterinario"] = Json::object();
    EXPECT_FALSE(ConsultaModel::fromJson(sinNombre).veterinario);
}

TEST(ConsultaModelTest, AMissingRequiredKeyOrAWrongTypeFailsTheConsultation) {
    const auto leerConsulta = [](const Json& j) { return ConsultaModel::fromJson(j); };
    cadaFaltanteFalla(kConsultaCompleta, {"id", "mascota_id", "atendida_at", "motivo"}, leerConsulta);
    // The nested cases show how far a failure travels: a prescription item without its
    // medicamento, or an attachment without its created_at, fails the whole consultation and is
    // not skipped.
    cadaCasoFalla(kConsultaCompleta,
                  {
                      {"atendida_at", nullptr},
                      {"atendida_at", "10/05/2024 14:30"},
                      {"motivo", 4},
                      {"veterinario", "Dra. Sosa"},
                      {"veterinario", Json::parse(R"({"name": 3})")},
                      {"peso_kg", "7"},
                      {"temperatura", false},
                      {"frecuencia_cardiaca", 110.5},  // whole numbers only
                      {"condicion_corporal", "5"},
                      {"proximo_control", "pronto"},
                      {"receta", Json::object()},
                      {"receta", Json::parse(R"([{"dosis": "1"}])")},
                      {"adjuntos", "placa.jpg"},
                      // Not kept, yet each must be a valid attachment.
                      {"adjuntos", Json::parse(R"([{"id": "a-1", "nombre_original": "x", "mime": "image/png"}])")},
                  },
                  leerConsulta);
}

// Compares the dumped text and not the parsed JSON, so the order of the keys is part of what is
// tested. That order is not alphabetical, so the Json type has to keep the order of insertion.
TEST(RecetaItemModelTest, SendsTheFiveKeysInOrderWithNullsAndJoinsTheDetail) {
    const RecetaItemModel completa{QStringLiteral("Amoxicilina"), QStringLiteral("1 comprimido"),
                                   QStringLiteral("cada 12 h"), QStringLiteral("7 días"), QStringLiteral("con comida")};
    EXPECT_EQ(
        completa.toJson().dump(),
        R"({"medicamento":"Amoxicilina","dosis":"1 comprimido","frecuencia":"cada 12 h","duracion":"7 días","indicaciones":"con comida"})");
    const RecetaItemModel sola{QStringLiteral("Meloxicam"), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    // Absent values are written as null and not left out, so the receiver gets the same five keys
    // for every item.
    EXPECT_EQ(sola.toJson().dump(),
              R"({"medicamento":"Meloxicam","dosis":null,"frecuencia":null,"duracion":null,"indicaciones":null})");
    // Writing and reading back must give an equal item. The second round trip matters most for the
    // nulls, which have to return as absent values and not as empty texts.
    EXPECT_EQ(RecetaItemModel::fromJson(completa.toJson()), completa);
    EXPECT_EQ(RecetaItemModel::fromJson(sola.toJson()), sola);

    // The three parts that make up the detail line, and the text expected from them.
    struct Caso {
        std::optional<QString> dosis, frecuencia, duracion;
        const char* detalle;
    };
    // A part that is missing in the middle must not leave two separators together: a dose and a
    // duration without a frequency give "1 comprimido · 7 días". With nothing to join, the result
    // is an empty text.
    const Caso casos[] = {
        {QStringLiteral("1 comprimido"), QStringLiteral("cada 12 h"), QStringLiteral("7 días"),
         "1 comprimido · cada 12 h · 7 días"},
        {QStringLiteral("1 comprimido"), std::nullopt, QStringLiteral("7 días"), "1 comprimido · 7 días"},
        {QString(), QStringLiteral("cada 8 h"), QString(), "cada 8 h"},  // empty texts are skipped
        {std::nullopt, std::nullopt, std::nullopt, ""},
        {QString(), QString(), QString(), ""},
    };
    for (const Caso& c : casos) {
        // The medicine and the indications are filled in for every case yet appear in no expected
        // text, which shows that detalle leaves both out.
        const RecetaItemModel r{QStringLiteral("X"), c.dosis, c.frecuencia, c.duracion, QStringLiteral("indicación")};
        // The separator is not ASCII, so the expected text is decoded explicitly as UTF-8.
        EXPECT_EQ(r.detalle(), QString::fromUtf8(c.detalle)) << c.detalle;
    }
}

TEST(AdjuntoModelTest, ReadsAnAttachmentAndRefusesABadOne) {
    const char* const base = R"({"id": "a-1", "nombre_original": "análisis de sangre.pdf", "mime": "application/pdf",
        "created_at": "2024-05-10T17:40:00.123456Z", "descripcion": "hemograma", "consulta_id": "co-1", "tamano": 52311})";
    const AdjuntoModel a = AdjuntoModel::fromJson(Json::parse(base));
    EXPECT_EQ(a.id, "a-1");
    EXPECT_EQ(a.nombreOriginal, QStringLiteral("análisis de sangre.pdf"));
    EXPECT_EQ(a.mime, "application/pdf");
    // QTime goes down to milliseconds, so .123456 seconds is kept as 123 and the rest is dropped.
    EXPECT_EQ(a.createdAt, QDateTime(QDate(2024, 5, 10), QTime(17, 40, 0, 123), Qt::UTC));
    EXPECT_EQ(a.descripcion, QStringLiteral("hemograma"));
    EXPECT_EQ(a.consultaId, QStringLiteral("co-1"));

    // Wraps the reader in a callable that the two helpers can take as an argument.
    const auto leerAdjunto = [](const Json& j) { return AdjuntoModel::fromJson(j); };
    cadaFaltanteFalla(base, {"id", "nombre_original", "mime", "created_at"}, leerAdjunto);
    // The size is checked although no field is compared with it above: it has to be a whole
    // number, so both "52 KB" and 1.5 fail. The optional description and consultation id must be
    // texts when present.
    cadaCasoFalla(base,
                  {{"created_at", nullptr},
                   {"created_at", "hoy"},
                   {"mime", nullptr},
                   {"descripcion", 1},
                   {"consulta_id", 7},
                   {"tamano", "52 KB"},
                   {"tamano", 1.5}},
                  leerAdjunto);
}

TEST(MedicacionModelTest, AMedicationIsActiveUnlessItSaysOtherwise) {
    const char* const base = R"({"id": "md-1", "medicamento": "Fenobarbital", "dosis": "15 mg",
        "frecuencia": "cada 12 h", "desde": "2024-01-05", "hasta": null, "indicaciones": "no suspender"})";
    const MedicacionModel m = MedicacionModel::fromJson(Json::parse(base));
    // The base text has no "activa" key at all, so this is the default and not a value that was
    // read.
    EXPECT_TRUE(m.activa);
    EXPECT_EQ(m.medicamento, QStringLiteral("Fenobarbital"));
    EXPECT_EQ(m.dosis, QStringLiteral("15 mg"));
    EXPECT_EQ(m.frecuencia, QStringLiteral("cada 12 h"));
    EXPECT_EQ(m.desde, QDateTime(QDate(2024, 1, 5), QTime(0, 0), Qt::LocalTime));
    EXPECT_FALSE(m.hasta);
    EXPECT_EQ(m.indicaciones, QStringLiteral("no suspender"));

    // Null behaves like the missing key and gives an active medication; only an explicit false
    // ends it.
    const std::pair<Json, bool> activas[] = {{nullptr, true}, {true, true}, {false, false}};
    for (const auto& [valor, activa] : activas) {
        Json json = Json::parse(base);
        json["activa"] = valor;
        EXPECT_EQ(MedicacionModel::fromJson(json).activa, activa) << valor.dump();
    }

    const auto leerMedicacion = [](const Json& j) { return MedicacionModel::fromJson(j); };
    cadaFaltanteFalla(base, {"id", "medicamento"}, leerMedicacion);
    // "activa" takes real booleans only, so 0 does not count as false. A bare year such as 2024 is
    // no date, and a dose must be a text even if it is just a number.
    cadaCasoFalla(base, {{"activa", 0}, {"activa", "si"}, {"desde", "enero"}, {"hasta", 2024}, {"dosis", 15}},
                  leerMedicacion);
}

TEST(AplicacionModelTest, ReadsAnApplicationAndLabelsItsType) {
    const char* const base = R"({"id": "ap-1", "tipo": "vacuna", "producto": "Séxtuple", "aplicada_el": "2024-04-02",
        "proxima_dosis": "2025-04-02", "lote": "L-2291", "observaciones": "refuerzo"})";
    const AplicacionModel a = AplicacionModel::fromJson(Json::parse(base));
    EXPECT_EQ(a.id, "ap-1");
    // The type stays a plain text compared with a named constant; that is why an unfamiliar type
    // can be read and is only given special treatment when it is labelled.
    EXPECT_EQ(a.tipo, AplicacionModel::kTipoVacuna);
    EXPECT_EQ(a.producto, QStringLiteral("Séxtuple"));
    EXPECT_EQ(a.aplicadaEl, QDateTime(QDate(2024, 4, 2), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(a.proximaDosis, QDateTime(QDate(2025, 4, 2), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(a.lote, QStringLiteral("L-2291"));

    Json sinOpcionales = Json::parse(base);
    // These are erased, not set to null, and the remaining four keys are the required ones tested
    // below.
    for (const char* clave : {"proxima_dosis", "lote", "observaciones"}) sinOpcionales.erase(clave);
    const AplicacionModel minima = AplicacionModel::fromJson(sinOpcionales);
    EXPECT_FALSE(minima.proximaDosis || minima.lote);

    const auto leerAplicacion = [](const Json& j) { return AplicacionModel::fromJson(j); };
    cadaFaltanteFalla(base, {"id", "tipo", "producto", "aplicada_el"}, leerAplicacion);
    // The day-first form "02/04/2024" is refused and not guessed at, since it could be read as two
    // different days. A lot number has to come as text.
    cadaCasoFalla(base,
                  {{"aplicada_el", nullptr},
                   {"aplicada_el", "02/04/2024"},
                   {"proxima_dosis", "en un año"},
                   {"lote", 2291},
                   {"observaciones", true},
                   {"tipo", 1}},
                  leerAplicacion);

    // The last entry is a type without a label of its own: it comes back exactly as it was
    // written, lower case included, so the screen still shows something.
    const std::pair<const char*, const char*> etiquetas[] = {
        {"vacuna", "Vacuna"},
        {"desparasitacion_interna", "Desparasitación interna"},
        {"desparasitacion_externa", "Desparasitación externa"},
        {"antiparasitario", "antiparasitario"},
    };
    for (const auto& [tipo, etiqueta] : etiquetas)
        EXPECT_EQ(etiquetaTipoAplicacion(QString::fromUtf8(tipo)), QString::fromUtf8(etiqueta)) << tipo;
}

TEST(DosisPendientesModelTest, ReadsTheDosesInOrderAndBothCounts) {
    // The two counts add up to 7 while only two doses are listed, so they can come only from
    // "resumen" and not from counting the rows.
    const char* const base = R"({
        "data": [
            {"mascota_id": "m-1", "mascota": "Toby", "tipo": "vacuna", "producto": "Antirrábica",
             "proxima_dosis": "2024-06-01", "dueno": "Laura Gómez",
             "whatsapp_url": "https://wa.me/5493515551234?text=Hola%20Laura"},
            {"mascota_id": "m-7", "mascota": "Pelusa", "tipo": "desparasitacion_interna", "producto": "Total Full",
             "proxima_dosis": "2024-05-28T00:00:00Z", "dueno": null, "whatsapp_url": null}
        ],
        "resumen": {"por_vencer": 2, "vencidas": 5}
    })";
    const DosisPendientesModel d = DosisPendientesModel::fromJson(Json::parse(base));
    // Guards the two index accesses further down, which need both doses to be there.
    ASSERT_EQ(d.data.size(), 2);
    EXPECT_EQ(d.porVencer, 2);
    EXPECT_EQ(d.vencidas, 5);
    const DosisPendienteModel& toby = d.data[0];
    EXPECT_EQ(toby.mascotaId, "m-1");
    EXPECT_EQ(toby.mascota, "Toby");
    EXPECT_EQ(toby.tipo, AplicacionModel::kTipoVacuna);
    EXPECT_EQ(toby.producto, QStringLiteral("Antirrábica"));
    // This dose has a plain date and the second one a UTC midnight; both forms are accepted in the
    // same list.
    EXPECT_EQ(toby.proximaDosis, QDateTime(QDate(2024, 6, 1), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(toby.dueno, QStringLiteral("Laura Gómez"));
    EXPECT_EQ(toby.whatsappUrl, QStringLiteral("https://wa.me/5493515551234?text=Hola%20Laura"));
    // Toby's dose on 1 June comes before Pelusa's on 28 May, so the order is the one received and
    // not one sorted by date.
    EXPECT_EQ(d.data[1].mascota, "Pelusa");
    EXPECT_FALSE(d.data[1].dueno || d.data[1].whatsappUrl);

    // An empty list still carries the counts of both kinds.
    const DosisPendientesModel vacia =
        DosisPendientesModel::fromJson(Json::parse(R"({"data": [], "resumen": {"por_vencer": 0, "vencidas": 3}})"));
    EXPECT_TRUE(vacia.data.isEmpty());
    EXPECT_EQ(vacia.vencidas, 3);

    // Both the list and the summary are required and may not be null, and the summary needs its
    // two counts. The value 1.0 is parsed as a floating-point number and refused although it is
    // whole. One bad dose, even by an optional key such as whatsapp_url, fails the entire answer.
    const char* const fallidos[] = {
        R"({"resumen": {"por_vencer": 0, "vencidas": 0}})",
        R"({"data": null, "resumen": {"por_vencer": 0, "vencidas": 0}})",
        R"({"data": []})",
        R"({"data": [], "resumen": null})",
        R"({"data": [], "resumen": {"por_vencer": 1}})",
        R"({"data": [], "resumen": {"por_vencer": 1, "vencidas": "2"}})",
        R"({"data": [], "resumen": {"por_vencer": 1.0, "vencidas": 2}})",
        R"({"data": [{"mascota_id": "m-1", "mascota": "Toby", "tipo": "vacuna", "producto": "X"}],
            "resumen": {"por_vencer": 1, "vencidas": 0}})",
        R"({"data": [{"mascota_id": "m-1", "mascota": "Toby", "tipo": "vacuna", "producto": "X",
                      "proxima_dosis": "2024-06-01", "whatsapp_url": 5}], "resumen": {"por_vencer": 1, "vencidas": 0}})",
    };
    for (const char* texto : fallidos)
        EXPECT_THROW(DosisPendientesModel::fromJson(Json::parse(texto)), FormatoInvalido) << texto;
}

}  // namespace
