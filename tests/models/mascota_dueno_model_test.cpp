// Pets and owners of the clinic read strictly, and the age and species texts, run in two time zones.
#include "core/json/json.h"
#include "core/platform/fakes/fake_clock.h"
#include "models/dueno_model.h"
#include "models/mascota_model.h"
#include "models/mascota_textos.h"
#include "support/zona_del_proceso.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <ctime>
#include <utility>

namespace {

// Checks how a pet and its owner are read from JSON, and the Spanish texts made from them for
// species and age. Most model tests parse the full object below or the one that holds just the
// required keys, change one key and read it again, so a failure points at that key. The age tests
// give the reference day as an argument or through a FakeClock. Two of them repeat their rows in
// each zone of kDosZonas, and there the dates have to be built while the ZonaDelProceso object of
// that round is in scope, because local time follows the zone of the process.
const char* const kMascotaCompleta = R"({
    "id": "m-1", "cliente_id": "cl-9", "nombre": "Toby", "especie": "perro", "raza": "Caniche",
    "sexo": "macho", "pelaje": "blanco", "fecha_nacimiento": "2022-03-15", "nacimiento_aproximado": false,
    "peso_kg": 7.4, "altura_cm": 30, "castrado": true, "microchip": "985112004512345",
    "senas_particulares": "mancha en la oreja", "alimentacion": "balanceado", "observaciones": "muerde",
    "fallecida_at": null,
    "dueno": {"id": "cl-9", "nombre": "Laura Gómez", "telefono": "+54 9 351 555-1234", "direccion": null,
              "email": "laura@example.com", "dni_cuit": "27-30111222-3",
              "mascotas": [{"id": "m-1", "nombre": "Toby", "especie": "perro", "raza": "Caniche"},
                           {"id": "m-0", "nombre": "Mishi", "especie": "gato", "raza": null,
                            "fallecida_at": "2023-08-01T10:00:00Z"}]},
    "clinica": {"alergias": "penicilina", "enfermedades_cronicas": null}
})";

// Holds the four required keys and nothing else, so whatever else a model read from it contains is
// a default.
const char* const kMascotaMinima = R"({"id": "m-2", "cliente_id": "cl-1", "nombre": "Luna", "especie": "gato"})";

MascotaModel mascota(const char* texto) { return MascotaModel::fromJson(Json::parse(texto)); }

// Wall time in the zone the process has when this is called. Call it after the zone of a run is
// set; the same arguments name another instant in another zone. Without hour and minute it gives
// midnight, the form in which a date without a time is expected to be read.
QDateTime local(int anio, int mes, int dia, int hora = 0, int minuto = 0) {
    return QDateTime(QDate(anio, mes, dia), QTime(hora, minuto), Qt::LocalTime);
}

TEST(MascotaModelTest, ReadsAFullPetFileWithItsOwnerAndClinicalBlock) {
    const MascotaModel m = mascota(kMascotaCompleta);
    EXPECT_EQ(m.id, "m-1");
    EXPECT_EQ(m.clienteId, "cl-9");
    EXPECT_EQ(m.nombre, "Toby");
    EXPECT_EQ(m.especie, "perro");
    EXPECT_EQ(m.raza, QStringLiteral("Caniche"));
    EXPECT_EQ(m.sexo, QStringLiteral("macho"));
    EXPECT_EQ(m.pelaje, QStringLiteral("blanco"));
    // Stops the test here if there is no date, since the next line dereferences the optional.
    ASSERT_TRUE(m.fechaNacimiento);
    EXPECT_EQ(*m.fechaNacimiento, local(2022, 3, 15));
    EXPECT_FALSE(m.nacimientoAproximado);
    EXPECT_EQ(m.pesoKg, 7.4);
    // The JSON has the whole number 30 and the model holds it as a real number, just as it does
    // for a weight.
    EXPECT_EQ(m.alturaCm, 30.0);
    EXPECT_EQ(m.castrado, true);
    EXPECT_EQ(m.microchip, QStringLiteral("985112004512345"));
    EXPECT_EQ(m.senasParticulares, QStringLiteral("mancha en la oreja"));
    EXPECT_EQ(m.alimentacion, QStringLiteral("balanceado"));
    EXPECT_EQ(m.observaciones, QStringLiteral("muerde"));
    EXPECT_FALSE(m.fallecidaAt);
    EXPECT_TRUE(m.tieneClinica);
    EXPECT_EQ(m.alergias, QStringLiteral("penicilina"));
    // A null inside the clinical block leaves that one text empty, while tieneClinica above stays
    // true because the block itself is there.
    EXPECT_FALSE(m.enfermedadesCronicas);
    EXPECT_EQ(m.descripcion(), QStringLiteral("Perro · Caniche"));

    ASSERT_TRUE(m.dueno);
    EXPECT_EQ(m.dueno->id, "cl-9");
    EXPECT_EQ(m.dueno->nombre, QStringLiteral("Laura Gómez"));
    EXPECT_EQ(m.dueno->telefono, QStringLiteral("+54 9 351 555-1234"));
    EXPECT_FALSE(m.dueno->direccion);
    EXPECT_EQ(m.dueno->email, QStringLiteral("laura@example.com"));
    EXPECT_EQ(m.dueno->dniCuit, QStringLiteral("27-30111222-3"));
    // The two references below index into this list, so a wrong size has to end the test before
    // them.
    ASSERT_EQ(m.dueno->mascotas.size(), 2);
    const MascotaResumenModel& toby = m.dueno->mascotas[0];
    const MascotaResumenModel& mishi = m.dueno->mascotas[1];
    EXPECT_EQ(toby.id, "m-1");
    EXPECT_FALSE(toby.fallecida);
    EXPECT_EQ(toby.descripcion(), QStringLiteral("Perro · Caniche"));
    EXPECT_EQ(mishi.nombre, "Mishi");
    // The summary keeps a yes or no instead of the date: Mishi has a "fallecida_at" and counts as
    // dead, Toby's entry lacks the key and counts as alive.
    EXPECT_TRUE(mishi.fallecida);
    // With a null breed the separator goes too, so the text is the species label alone.
    EXPECT_EQ(mishi.descripcion(), QStringLiteral("Gato"));
}

TEST(MascotaModelTest, AbsentAndNullOptionalKeysTakeTheirDefaults) {
    const MascotaModel minima = mascota(kMascotaMinima);
    // An optional is true here as soon as it holds a value, even false or 0. So this also proves
    // that castrado is unknown rather than "no", and that the weight is absent rather than zero.
    EXPECT_FALSE(minima.raza || minima.sexo || minima.pelaje || minima.fechaNacimiento || minima.pesoKg ||
                 minima.alturaCm || minima.castrado || minima.microchip || minima.senasParticulares ||
                 minima.alimentacion || minima.observaciones || minima.fallecidaAt || minima.dueno || minima.alergias ||
                 minima.enfermedadesCronicas);
    EXPECT_FALSE(minima.nacimientoAproximado);
    EXPECT_FALSE(minima.tieneClinica);
    // No birth date means no age at all, not an empty text.
    EXPECT_FALSE(minima.edad());

    Json nulos = Json::parse(kMascotaMinima);
    for (const char* clave :
         {"raza", "sexo", "pelaje", "fecha_nacimiento", "nacimiento_aproximado", "peso_kg", "altura_cm", "castrado",
          "microchip", "senas_particulares", "alimentacion", "observaciones", "fallecida_at", "dueno", "clinica"})
        nulos[clave] = nullptr;
    // Comparing whole models covers the plain fields too: a null "nacimiento_aproximado" must give
    // false and a null "clinica" must leave tieneClinica false, exactly as when the keys are
    // absent.
    EXPECT_EQ(MascotaModel::fromJson(nulos), minima);

    // A clinical block that is there but says nothing still counts as there.
    Json clinicaVacia = Json::parse(kMascotaMinima);
    clinicaVacia["clinica"] = Json::object();
    const MascotaModel conClinica = MascotaModel::fromJson(clinicaVacia);
    // The flag follows the presence of the object, not its content. A null block gives false, as
    // the comparison above requires, and an empty object gives true.
    EXPECT_TRUE(conClinica.tieneClinica);
    EXPECT_FALSE(conClinica.alergias || conClinica.enfermedadesCronicas);

    Json castradoNo = Json::parse(kMascotaMinima);
    castradoNo["castrado"] = false;
    // An empty optional does not equal false, so this passes only if the stored "no" was kept and
    // not folded into "unknown".
    EXPECT_EQ(MascotaModel::fromJson(castradoNo).castrado, false);
}

TEST(MascotaModelTest, AWholeWeightIsARealNumber) {
    Json json = Json::parse(kMascotaMinima);
    // The value is a JSON integer, not 12.0. A reader that took floating-point numbers alone would
    // refuse every whole weight.
    json["peso_kg"] = 12;
    const MascotaModel m = MascotaModel::fromJson(json);
    ASSERT_TRUE(m.pesoKg);
    EXPECT_DOUBLE_EQ(*m.pesoKg, 12.0);
}

TEST(MascotaModelTest, AMissingRequiredKeyOrAWrongTypeFailsThePet) {
    // Each round starts again from the full pet, so the erased key is the only possible cause of
    // the exception.
    for (const char* clave : {"id", "cliente_id", "nombre", "especie"}) {
        Json json = Json::parse(kMascotaCompleta);
        json.erase(clave);
        EXPECT_THROW(MascotaModel::fromJson(json), FormatoInvalido) << clave;
    }
    // Each row replaces one key of a pet that is otherwise valid. The rows for "dueno" and
    // "clinica" go further down: an owner without a name, a pet list that is an object, or a
    // listed pet with nothing but an id fails the whole pet, not just that part.
    const std::pair<const char*, Json> casos[] = {
        {"id", 1},
        {"especie", nullptr},
        {"raza", 3},
        {"fecha_nacimiento", "15/03/2022"},  // ISO-8601 only
        {"fecha_nacimiento", 20220315},
        {"nacimiento_aproximado", 1},
        {"peso_kg", "12"},  // a number, never text
        {"altura_cm", true},
        {"castrado", "si"},
        {"fallecida_at", "ayer"},
        {"dueno", "Laura"},  // an object or null
        {"dueno", Json::parse(R"({"id": "cl-9"})")},
        {"dueno", Json::parse(R"({"id": "cl-9", "nombre": "Laura", "mascotas": {}})")},
        {"dueno", Json::parse(R"({"id": "cl-9", "nombre": "Laura", "mascotas": [{"id": "m-1"}]})")},
        {"clinica", Json::array()},
        {"clinica", "penicilina"},
        {"clinica", Json::parse(R"({"alergias": 5})")},
    };
    for (const auto& [clave, valor] : casos) {
        Json json = Json::parse(kMascotaCompleta);
        json[clave] = valor;
        EXPECT_THROW(MascotaModel::fromJson(json), FormatoInvalido) << clave << " = " << valor.dump();
    }
}

TEST(DuenoModelTest, AnOwnerWithoutPetsHasAnEmptyListAndStrictKeys) {
    const DuenoModel sinMascotas = DuenoModel::fromJson(Json::parse(R"({"id": "cl-1", "nombre": "Juan Pérez"})"));
    // The list is not optional: an absent key and a null both become an empty list, so callers can
    // loop over it without a check.
    EXPECT_TRUE(sinMascotas.mascotas.isEmpty());
    EXPECT_FALSE(sinMascotas.telefono || sinMascotas.direccion || sinMascotas.email || sinMascotas.dniCuit);
    EXPECT_EQ(DuenoModel::fromJson(Json::parse(R"({"id": "cl-1", "nombre": "Juan Pérez", "mascotas": null})")),
              sinMascotas);

    // One broken entry in "mascotas" fails the owner instead of being skipped. The last text is
    // valid JSON but an array, which shows that the outermost value must be an object as well.
    const char* const fallidos[] = {
        R"({"nombre": "Juan"})",
        R"({"id": "cl-1"})",
        R"({"id": 1, "nombre": "Juan"})",
        R"({"id": "cl-1", "nombre": "Juan", "email": false})",
        R"({"id": "cl-1", "nombre": "Juan", "mascotas": "Toby"})",
        R"({"id": "cl-1", "nombre": "Juan", "mascotas": [{"id": "m-1", "nombre": "Toby"}]})",
        R"({"id": "cl-1", "nombre": "Juan", "mascotas": [{"id": "m-1", "nombre": "Toby", "especie": "perro", "raza": 2}]})",
        R"(["cl-1"])",
    };
    for (const char* texto : fallidos) EXPECT_THROW(DuenoModel::fromJson(Json::parse(texto)), FormatoInvalido) << texto;
}

// Runs each row through the free function, the full pet and the pet summary, so the three cannot
// drift apart in how they join label and breed.
TEST(MascotaTextosTest, SpeciesLabelsAndDescriptions) {
    struct Caso {
        const char* especie;
        std::optional<QString> raza;
        const char* descripcion;
    };
    const Caso casos[] = {
        {"perro", QStringLiteral("Caniche"), "Perro · Caniche"},
        {"gato", std::nullopt, "Gato"},
        {"ave", QString(), "Ave"},  // an empty breed is left out
        {"conejo", QStringLiteral("Belier"), "Conejo · Belier"},
        {"roedor", std::nullopt, "Roedor"},
        {"reptil", std::nullopt, "Reptil"},
        {"otro", std::nullopt, "Otro"},
        {"huron", QStringLiteral("Angora"), "huron · Angora"},  // a code without a label shows as stored
        {"Perro", std::nullopt, "Perro"},
    };
    for (const Caso& c : casos) {
        // The expected texts are UTF-8 bytes with a middle dot, so they are decoded as UTF-8
        // before the comparison.
        EXPECT_EQ(descripcionDeMascota(QString::fromUtf8(c.especie), c.raza), QString::fromUtf8(c.descripcion))
            << c.especie;
        Json json = Json::parse(kMascotaMinima);
        json["especie"] = c.especie;
        // Sets the key only when the row has a breed. The "ave" row does have one, an empty text,
        // so it tests an empty "raza" and not a missing one.
        if (c.raza) json["raza"] = *c.raza;
        EXPECT_EQ(MascotaModel::fromJson(json).descripcion(), QString::fromUtf8(c.descripcion)) << c.especie;
        // The summary is read from the same object with a date of death added. Neither that date
        // nor the keys the summary does not use may change the description.
        json["fallecida_at"] = "2024-01-01";
        EXPECT_EQ(MascotaResumenModel::fromJson(json).descripcion(), QString::fromUtf8(c.descripcion)) << c.especie;
    }
    EXPECT_EQ(etiquetaEspecie(QStringLiteral("gato")), QStringLiteral("Gato"));
    // An empty code has no label and comes back empty, by the same rule that shows an unknown code
    // as stored.
    EXPECT_EQ(etiquetaEspecie(QString()), QString());
}

// The rows fit a count of completed months, where a month counts once its day is reached. From
// 2022-03-15 to 2024-03-14 that is 24 minus 1, so 23 months, or 1 year and 11 months. From
// 2020-05-01 to 2031-04-30 it is 131 months, and the 11 left over after ten years are not shown.
// With no completed month the text counts days: 2024-01-31 to 2024-02-29 gives 29.
TEST(MascotaTextosTest, AgeFromTwoDates) {
    struct Caso {
        QDate nacimiento;
        QDate referencia;
        const char* edad;
    };
    const Caso casos[] = {
        {QDate(2022, 3, 15), QDate(2024, 3, 14), "1 año y 11 meses"},  // 23 months: one day short of two years
        {QDate(2022, 3, 15), QDate(2024, 3, 15), "2 años"},
        {QDate(2020, 5, 1), QDate(2031, 4, 30), "10 años"},
        {QDate(2023, 1, 10), QDate(2024, 1, 10), "1 año"},
        {QDate(2023, 1, 10), QDate(2024, 2, 10), "1 año y 1 mes"},
        {QDate(2023, 1, 10), QDate(2024, 3, 9), "1 año y 1 mes"},
        {QDate(2023, 1, 10), QDate(2024, 3, 10), "1 año y 2 meses"},
        {QDate(2024, 1, 10), QDate(2024, 2, 10), "1 mes"},
        {QDate(2024, 1, 10), QDate(2024, 12, 9), "10 meses"},
        {QDate(2023, 12, 20), QDate(2024, 1, 19), "30 días"},  // across the year, under a month
        {QDate(2024, 1, 31), QDate(2024, 2, 29), "29 días"},   // no 31st in February: still under a month
        {QDate(2024, 1, 31), QDate(2024, 3, 1), "1 mes"},
        {QDate(2024, 6, 1), QDate(2024, 6, 2), "1 día"},
        {QDate(2024, 6, 1), QDate(2024, 6, 1), "0 días"},
    };
    for (const char* zona : testing_support::kDosZonas) {
        // Has to outlive the inner loop: both midnights are built in local time and edadDe reads
        // them back while this zone is set.
        const testing_support::ZonaDelProceso enZona(zona);
        for (const Caso& c : casos) {
            const QDateTime nacimiento(c.nacimiento, QTime(0, 0), Qt::LocalTime);
            EXPECT_EQ(edadDe(nacimiento, QDateTime(c.referencia, QTime(0, 0), Qt::LocalTime)),
                      QString::fromUtf8(c.edad))
                << zona << " " << c.nacimiento.toString(Qt::ISODate).toStdString() << " -> "
                << c.referencia.toString(Qt::ISODate).toStdString();
        }
    }
}

// The pet's age against the clock, with the clock a minute either side of local midnight: the calendar day
// is the local one, not the UTC one (which differs in both zones at these instants).
TEST(MascotaTextosTest, AgeOfALivingPetUsesTheLocalDayOfNow) {
    struct Caso {
        const char* nacimiento;
        QDateTime ahora;  // built in the zone of the run, below
        const char* edad;
    };
    for (const char* zona : testing_support::kDosZonas) {
        const testing_support::ZonaDelProceso enZona(zona);
        // Built inside the loop and after enZona, because local() depends on the zone of the
        // moment. A table made once outside would carry the instants of another zone into this
        // run.
        const Caso casos[] = {
            {"2024-03-15", local(2024, 4, 14, 23, 59), "30 días"},
            {"2024-03-15", local(2024, 4, 15, 0, 1), "1 mes"},
            {"2024-04-15", local(2024, 4, 15, 23, 59), "0 días"},  // born today
            {"2024-04-05", local(2024, 4, 15, 0, 1), "10 días"},
            {"2023-04-15", local(2024, 4, 14, 23, 59), "11 meses"},
            {"2023-04-15", local(2024, 4, 15, 0, 1), "1 año"},
            // A birth instant in UTC is taken on its UTC day (15 March), not moved to the local one.
            {"2022-03-15T01:00:00Z", local(2024, 3, 14, 12, 0), "1 año y 11 meses"},
            {"2022-03-14T23:00:00Z", local(2024, 3, 14, 12, 0), "2 años"},
        };
        for (const Caso& c : casos) {
            FakeClock reloj(c.ahora);
            Json json = Json::parse(kMascotaMinima);
            // The birth goes in as JSON text, so the last two rows also test which calendar day
            // the reader keeps for a UTC instant.
            json["fecha_nacimiento"] = c.nacimiento;
            const MascotaModel m = MascotaModel::fromJson(json);
            EXPECT_EQ(m.edad(reloj), QString::fromUtf8(c.edad)) << zona << " " << c.nacimiento;
            // Without an end date edadDe takes today from the clock. It must give the same text as
            // the model's own method, which has no date of death here.
            EXPECT_EQ(edadDe(*m.fechaNacimiento, std::nullopt, reloj), QString::fromUtf8(c.edad)) << zona;
        }
    }
}

// One object changes step by step, so the order matters: each stage keeps the keys set before it.
// At first the clock decides: from 2022-03-15 to 2030-01-01 there are 93 completed months, 7 years
// and 9 months, shown as 7 years alone.
TEST(MascotaTextosTest, ADeadPetsAgeStopsAtDeathAndAnEstimateSaysSo) {
    const FakeClock reloj(QDateTime(QDate(2030, 1, 1), QTime(12, 0), Qt::UTC));
    Json json = Json::parse(kMascotaMinima);
    json["fecha_nacimiento"] = "2022-03-15";
    EXPECT_EQ(MascotaModel::fromJson(json).edad(reloj), QStringLiteral("7 años"));

    // From here the day of death replaces the clock's day, so the age falls from 7 years to 23
    // completed months although the clock has not moved.
    json["fallecida_at"] = "2024-03-14";
    EXPECT_EQ(MascotaModel::fromJson(json).edad(reloj), QStringLiteral("1 año y 11 meses"));

    // An estimated birth changes nothing in the calculation; it only puts "aprox. " in front.
    json["nacimiento_aproximado"] = true;
    EXPECT_EQ(MascotaModel::fromJson(json).edad(reloj), QStringLiteral("aprox. 1 año y 11 meses"));

    // The death date and the estimate flag are still set, yet without a birth there is nothing to
    // count from, so there is no age and no lone prefix.
    json.erase("fecha_nacimiento");
    EXPECT_FALSE(MascotaModel::fromJson(json).edad(reloj));
}

}  // namespace
