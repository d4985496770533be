/*
 * Checks the texts made from dates, which follow two rules. fechaCorta, fechaLarga and saludo read
 * the fields the value already has, whatever its zone mark, while horaArgentina and fechaYHora
 * first take the instant to UTC-3. The helpers utc and localDe give one instant under different
 * marks, so the expected text can hold on a machine in any zone.
 */
#include "core/formato/fechas.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

QDateTime utc(int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC); }

// The same instant marked local, so it holds in any machine zone.
QDateTime localDe(const QDateTime& instante) {
    return QDateTime::fromMSecsSinceEpoch(instante.toMSecsSinceEpoch(), Qt::LocalTime);
}

// Compares the offset in force now, in seconds, and not the name of the zone.
bool zonaArgentina() { return QDateTime::currentDateTime().offsetFromUtc() == -3 * 3600; }

TEST(FechaCorta, CamposPropiosSinCambioDeZona) {
    // 23:59 and 00:00 are the times that a zone shift would most easily carry into another day, so
    // a conversion would show in the date.
    EXPECT_EQ(fechaCorta(QDateTime(QDate(2024, 3, 5), QTime(23, 59), Qt::LocalTime)), QStringLiteral("05/03/2024"));
    EXPECT_EQ(fechaCorta(QDateTime(QDate(2024, 3, 5), QTime(23, 59), Qt::UTC)), QStringLiteral("05/03/2024"));
    EXPECT_EQ(fechaCorta(QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC)), QStringLiteral("05/03/2024"));
    EXPECT_EQ(fechaCorta(QDate(2024, 12, 31)), QStringLiteral("31/12/2024"));
    // Day and month are padded to two digits; the year is not.
    EXPECT_EQ(fechaCorta(QDate(999, 1, 2)), QStringLiteral("02/01/999"));
    EXPECT_EQ(fechaCorta(QDateTime()), QString());
}

TEST(HoraArgentina, MenosTresHorasMarcadoUtc) {
    // 02:30 less three hours crosses midnight, so the date goes back to 4 March. The result is
    // marked UTC though its fields are Argentine time: it is for reading fields, not for
    // converting again.
    const QDateTime u = horaArgentina(utc(2024, 3, 5, 2, 30));
    EXPECT_EQ(u.timeSpec(), Qt::UTC);
    EXPECT_EQ(u.date(), QDate(2024, 3, 4));
    EXPECT_EQ(u.time(), QTime(23, 30));
    // A local input is taken to UTC by the machine's zone first: the result is the same in any zone.
    EXPECT_EQ(horaArgentina(localDe(utc(2024, 3, 5, 2, 30))), u);
    // 03:30 at an offset of 3600 seconds is 02:30 UTC, the same instant as above.
    EXPECT_EQ(horaArgentina(QDateTime(QDate(2024, 3, 5), QTime(3, 30), QTimeZone(3600))), u);
}

TEST(HoraArgentina, EnLaZonaDeArgentinaLaHoraLocalNoCambia) {
    // Elsewhere 10:15 local is a different instant and its Argentine time is not 10:15, so the
    // checks below would not hold.
    if (!zonaArgentina()) GTEST_SKIP() << "solo con la máquina en UTC-3";
    const QDateTime local(QDate(2024, 7, 9), QTime(10, 15), Qt::LocalTime);
    EXPECT_EQ(horaArgentina(local).date(), QDate(2024, 7, 9));
    EXPECT_EQ(horaArgentina(local).time(), QTime(10, 15));
    EXPECT_EQ(fechaYHora(local), QStringLiteral("09/07/2024 10:15"));
}

TEST(FechaYHora, HoraDeArgentinaCualquieraSeaLaZona) {
    const struct {
        QDateTime instante;
        const char* texto;
    } casos[] = {
        {utc(2024, 3, 5, 2, 30), "04/03/2024 23:30"}, {utc(2024, 1, 1, 1, 0), "31/12/2023 22:00"},
        {utc(2024, 5, 1, 0, 5), "30/04/2024 21:05"},  // just after midnight UTC: the day before in Argentina
        {utc(2024, 5, 1, 3, 0), "01/05/2024 00:00"},  {utc(2024, 7, 9, 18, 7), "09/07/2024 15:07"},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(fechaYHora(caso.instante), QString::fromLatin1(caso.texto)) << caso.texto;
        EXPECT_EQ(fechaYHora(localDe(caso.instante)), QString::fromLatin1(caso.texto)) << caso.texto;
    }
    EXPECT_EQ(fechaYHora(QDateTime()), QString());
}

TEST(FechaLarga, DiaDeSemanaDiaYMes) {
    // The seven dates fall on seven different weekdays, so every day name is covered; the months
    // are only a sample.
    const struct {
        QDate fecha;
        const char* texto;
    } casos[] = {
        {QDate(2024, 3, 4), "lunes 4 de marzo"},         {QDate(2024, 3, 10), "domingo 10 de marzo"},
        {QDate(2024, 1, 3), "miércoles 3 de enero"},     {QDate(2024, 12, 28), "sábado 28 de diciembre"},
        {QDate(2024, 9, 17), "martes 17 de septiembre"}, {QDate(2024, 2, 1), "jueves 1 de febrero"},
        {QDate(2024, 11, 1), "viernes 1 de noviembre"},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(fechaLarga(QDateTime(caso.fecha, QTime(12, 0), Qt::LocalTime)), QString::fromUtf8(caso.texto));
        // Own fields: a UTC-marked value late at night keeps its own day.
        EXPECT_EQ(fechaLarga(QDateTime(caso.fecha, QTime(23, 30), Qt::UTC)), QString::fromUtf8(caso.texto));
    }
}

TEST(Saludo, PorLaHoraDelValor) {
    // The hours sit on both sides of each change, at 13:00 and at 20:00. The small hours count as
    // morning, so midnight gets "Buen día".
    const struct {
        QTime hora;
        const char* texto;
    } casos[] = {
        {QTime(0, 0), "Buen día"},        {QTime(12, 59), "Buen día"},     {QTime(13, 0), "Buenas tardes"},
        {QTime(19, 59), "Buenas tardes"}, {QTime(20, 0), "Buenas noches"}, {QTime(23, 59), "Buenas noches"},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(saludo(QDateTime(QDate(2024, 3, 4), caso.hora, Qt::LocalTime)), QString::fromUtf8(caso.texto));
        EXPECT_EQ(saludo(QDateTime(QDate(2024, 3, 4), caso.hora, Qt::UTC)), QString::fromUtf8(caso.texto));
    }
}

TEST(FechaParaFiltro, AnioMesDia) {
    EXPECT_EQ(fechaParaFiltro(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
    EXPECT_EQ(fechaParaFiltro(QDate()), QString());
}

}  // namespace
