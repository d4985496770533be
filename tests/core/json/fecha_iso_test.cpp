/*
 * Checks the way from ISO text to QDateTime and back. parsearFechaIso gives an instant marked UTC
 * when the text has a zone and local time when it has none, and fechaIsoUtc writes the UTC form.
 * The leer functions read a JSON key as a UTC instant, as that instant in the machine's zone or as
 * a calendar day. Their optional forms give nullopt for a missing or null key, but a bad value
 * still throws FormatoInvalido. The last two tests repeat their checks under each zone in
 * kDosZonas.
 */
#include "core/json/fecha_iso.h"
#include "core/json/lectura.h"

#include "support/zona_del_proceso.h"

#include <gtest/gtest.h>

namespace {

QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

struct CasoConZona {
    const char* texto;
    QDateTime esperado;  // UTC
};

// The offset is subtracted to reach UTC: 20:34:05+05:30 is 15:04:05. It may have a colon, none, or
// hours alone; the T may be lower case or a space, and the seconds may be left out. A fraction is
// read by place, so .5 is 500 ms and ,25 is 250 ms.
TEST(FechaIso, ConZonaDaElInstanteMarcadoUtc) {
    const CasoConZona casos[] = {
        {"2024-05-01T15:04:05Z", utc(2024, 5, 1, 15, 4, 5)},
        {"2024-05-01t15:04:05z", utc(2024, 5, 1, 15, 4, 5)},
        {"2024-05-01T15:04:05+00:00", utc(2024, 5, 1, 15, 4, 5)},
        {"2024-05-01T12:04:05-03:00", utc(2024, 5, 1, 15, 4, 5)},
        {"2024-05-01T17:04:05+0200", utc(2024, 5, 1, 15, 4, 5)},
        {"2024-05-01T18:04:05+03", utc(2024, 5, 1, 15, 4, 5)},
        {"2024-05-01T20:34:05+05:30", utc(2024, 5, 1, 15, 4, 5)},
        {"2024-04-30T23:30:00-03:00", utc(2024, 5, 1, 2, 30)},  // the day changes with the shift
        {"2024-05-01 15:04:05Z", utc(2024, 5, 1, 15, 4, 5)},
        {"2024-05-01T15:04Z", utc(2024, 5, 1, 15, 4)},
        // Fractions of any length, truncated (not rounded) to milliseconds.
        {"2024-05-01T15:04:05.000000Z", utc(2024, 5, 1, 15, 4, 5)},
        {"2024-05-01T15:04:05.123456Z", utc(2024, 5, 1, 15, 4, 5, 123)},
        {"2024-05-01T15:04:05.9999999Z", utc(2024, 5, 1, 15, 4, 5, 999)},
        {"2024-05-01T15:04:05.5Z", utc(2024, 5, 1, 15, 4, 5, 500)},
        {"2024-05-01T15:04:05,25-03:00", utc(2024, 5, 1, 18, 4, 5, 250)},
    };
    for (const auto& caso : casos) {
        const auto leido = parsearFechaIso(QString::fromLatin1(caso.texto));
        // This must stop the test, since the checks below dereference the optional.
        ASSERT_TRUE(leido.has_value()) << caso.texto;
        // Comparing two QDateTime values compares instants and would not notice a wrong zone mark,
        // so the mark, date and time are checked one by one.
        EXPECT_EQ(leido->timeSpec(), Qt::UTC) << caso.texto;
        EXPECT_EQ(leido->date(), caso.esperado.date()) << caso.texto;
        EXPECT_EQ(leido->time(), caso.esperado.time()) << caso.texto;
    }
}

struct CasoLocal {
    const char* texto;
    QDate fecha;
    QTime hora;
};

// Without a zone the fields are the machine's wall clock, whatever that zone is.
TEST(FechaIso, SinZonaEsHoraLocal) {
    const CasoLocal casos[] = {
        {"2024-05-01T15:04:05", QDate(2024, 5, 1), QTime(15, 4, 5)},
        {"2024-05-01 15:04:05", QDate(2024, 5, 1), QTime(15, 4, 5)},
        {"2024-05-01T15:04:05.987654", QDate(2024, 5, 1), QTime(15, 4, 5, 987)},
        {"2024-05-01T00:00", QDate(2024, 5, 1), QTime(0, 0)},
        {"2024-05-01", QDate(2024, 5, 1), QTime(0, 0)},  // a bare date is local midnight
        {"2024-02-29", QDate(2024, 2, 29), QTime(0, 0)},
    };
    for (const auto& caso : casos) {
        const auto leido = parsearFechaIso(QString::fromLatin1(caso.texto));
        ASSERT_TRUE(leido.has_value()) << caso.texto;
        EXPECT_EQ(leido->timeSpec(), Qt::LocalTime) << caso.texto;
        // The fields are compared and not an instant, because the instant they stand for depends
        // on the machine's zone.
        EXPECT_EQ(leido->date(), caso.fecha) << caso.texto;
        EXPECT_EQ(leido->time(), caso.hora) << caso.texto;
    }
}

TEST(FechaIso, RechazaTextosQueNoSonFechas) {
    // Many rows are one step away from an accepted form: an hour with no minutes, a point with no
    // digits, a one-digit offset, a zone after a bare date. Second 60 is refused, so a leap second
    // is not read. Blanks at the ends are not trimmed, and the full-width digits of the last row
    // do not count as digits.
    const char* const casos[] = {
        "",
        "mañana",
        "2024-5-01",
        "24-05-01",
        "2024/05/01",
        "2023-02-29",
        "2024-13-01",
        "2024-05-01T",
        "2024-05-01T25:00:00Z",
        "2024-05-01T15:60Z",
        "2024-05-01T15:04:60Z",
        "2024-05-01T15Z",
        "2024-05-01T15:04:05.Z",
        "2024-05-01T15:04:05+",
        "2024-05-01T15:04:05+3",
        "2024-05-01T15:04:05+24:00",
        "2024-05-01T15:04:05Zx",
        "2024-05-01Z",
        "2024-05-01 ",
        " 2024-05-01",
        "2024-05-01T15:04:05 Z",
        "２０２４-05-01",
    };
    for (const char* texto : casos) EXPECT_FALSE(parsearFechaIso(QString::fromUtf8(texto)).has_value()) << texto;
}

TEST(FechaIso, FormatoUtcParaOcurridaEn) {
    // The milliseconds are dropped, not rounded: 5.987 seconds is written as 05.
    EXPECT_EQ(fechaIsoUtc(utc(2024, 5, 1, 15, 4, 5, 987)), QStringLiteral("2024-05-01T15:04:05Z"));
    // A local value goes out as its instant in UTC, whatever the machine's zone.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(utc(2024, 5, 1, 2, 30).toSecsSinceEpoch(), Qt::LocalTime);
    EXPECT_EQ(fechaIsoUtc(local), QStringLiteral("2024-05-01T02:30:00Z"));
    // 00:30 at three hours behind UTC is 03:30 UTC.
    EXPECT_EQ(fechaIsoUtc(QDateTime(QDate(2024, 5, 1), QTime(0, 30), Qt::OffsetFromUTC, -3 * 3600)),
              QStringLiteral("2024-05-01T03:30:00Z"));
    EXPECT_EQ(fechaIsoUtc(QDateTime()), QString());
    // What goes out reads back as the same instant (to the second).
    const auto vuelta = parsearFechaIso(fechaIsoUtc(local));
    ASSERT_TRUE(vuelta.has_value());
    EXPECT_EQ(vuelta->toSecsSinceEpoch(), local.toSecsSinceEpoch());
}

TEST(FechaIso, LectorDeClaves) {
    const Json j =
        Json::parse(R"({"created_at": "2024-05-01T15:04:05.000000Z", "mal": "ayer", "num": 5, "nulo": null})");
    EXPECT_EQ(leer::fechaHora(j, "created_at"), utc(2024, 5, 1, 15, 4, 5));
    EXPECT_EQ(leer::fechaHoraOpcional(j, "nulo"), std::nullopt);
    EXPECT_EQ(leer::fechaHoraOpcional(j, "falta"), std::nullopt);
    try {
        leer::fechaHora(j, "mal");
        FAIL() << "una fecha no válida debe fallar";
    } catch (const FormatoInvalido& e) {
        // The message names the key and quotes the text as it came, so the bad value can be found
        // in the answer.
        EXPECT_STREQ(e.what(), "mal: fecha y hora no válida: \"ayer\"");
    }
    // Optional covers absence only: a number where text is expected throws here too.
    EXPECT_THROW(leer::fechaHoraOpcional(j, "num"), FormatoInvalido);
    EXPECT_THROW(leer::fechaHora(j, "falta"), FormatoInvalido);
}

// An instant to be shown is the same instant in the machine's zone; the key forms fail as fechaHora's do.
TEST(FechaIso, UnaHoraLocalEsElMismoInstanteEnLaZonaDeLaMaquina) {
    const Json j = Json::parse(R"({"created_at": "2024-05-01T15:04:05.000000Z", "mal": "ayer", "nulo": null})");
    for (const char* zona : testing_support::kDosZonas) {
        SCOPED_TRACE(zona);
        // The zone has to be in force before the reads, because horaLocal depends on it; the
        // object therefore comes first and lives until the end of this turn.
        testing_support::ZonaDelProceso z(zona);
        const QDateTime hora = leer::horaLocal(j, "created_at");
        // Equality is on the instant, so a local value can equal a UTC one; the timeSpec check
        // that follows tells them apart.
        EXPECT_EQ(hora, utc(2024, 5, 1, 15, 4, 5));
        EXPECT_EQ(hora.timeSpec(), Qt::LocalTime);
        EXPECT_EQ(leer::horaLocalOpcional(j, "created_at"), hora);
        EXPECT_EQ(leer::horaLocalOpcional(j, "nulo"), std::nullopt);
        EXPECT_EQ(leer::horaLocalOpcional(j, "falta"), std::nullopt);
        EXPECT_THROW(leer::horaLocal(j, "falta"), FormatoInvalido);
        try {
            (void)leer::horaLocalOpcional(j, "mal");
            FAIL() << "una fecha no válida debe fallar";
        } catch (const FormatoInvalido& e) {
            EXPECT_STREQ(e.what(), "mal: fecha y hora no válida: \"ayer\"");
        }
    }
}

// A date-only field is the day written at its start, whatever time and zone the backend put after it: in
// Argentina and on the other side of UTC alike.
TEST(FechaIso, UnDiaEsElDelCalendarioEscrito) {
    // Two rows would change day if they were converted to UTC: 23:30-03:00 is 02:30 on the 11th,
    // and 02:00+05:00 is 21:00 on the 9th. Both must still give the 10th.
    const Json j = Json::parse(R"({
        "solo": "2025-03-10", "medianoche_utc": "2025-03-10T00:00:00.000000Z", "sin_zona": "2025-03-10 00:00:00",
        "tarde_en_argentina": "2025-03-10T23:30:00-03:00", "temprano_al_este": "2025-03-10T02:00:00+05:00",
        "mal": "ayer", "dia_imposible": "2025-02-30", "num": 5, "nulo": null})");
    for (const char* zona : testing_support::kDosZonas) {
        SCOPED_TRACE(zona);
        testing_support::ZonaDelProceso z(zona);
        // Computed inside the loop because the start of the day is a different instant in each
        // zone. startOfDay also holds where a clock change skips midnight.
        const QDateTime diez = QDate(2025, 3, 10).startOfDay();
        for (const char* clave : {"solo", "medianoche_utc", "sin_zona", "tarde_en_argentina", "temprano_al_este"}) {
            EXPECT_EQ(leer::dia(j, clave), diez) << clave;
            // The date is checked apart from the instant, since an equal instant under another
            // zone mark could show a different day.
            EXPECT_EQ(leer::dia(j, clave).date(), QDate(2025, 3, 10)) << clave;
            EXPECT_EQ(leer::diaOpcional(j, clave), diez) << clave;
        }
        EXPECT_EQ(leer::diaOpcional(j, "nulo"), std::nullopt);
        EXPECT_EQ(leer::diaOpcional(j, "falta"), std::nullopt);
        // dia_imposible has the right shape, but there is no 30 February, so the shape alone is
        // not enough.
        for (const char* clave : {"mal", "dia_imposible", "num", "falta"})
            EXPECT_THROW(leer::dia(j, clave), FormatoInvalido) << clave;
        EXPECT_THROW(leer::diaOpcional(j, "mal"), FormatoInvalido);
    }
}

}  // namespace
