/*
 * Builds fixed Spanish texts by joining numbers, separators and entries of two name tables. Apart
 * from horaArgentina, and fechaYHora which goes through it, nothing here shifts the zone: the
 * other functions read the fields the value already has. For the Argentine day or hour in
 * fechaLarga or saludo, the value is passed through horaArgentina first.
 */
#include "core/formato/fechas.h"

#include <QTime>

namespace {

constexpr qint64 desfaseArgentina = -3 * 3600;

QString dosCifras(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Starts on Monday because QDate::dayOfWeek() runs from 1 (Monday) to 7 (Sunday) and fechaLarga
// subtracts 1 from it.
const char16_t* const diasDeSemana[] = {u"lunes",   u"martes", u"miércoles", u"jueves",
                                        u"viernes", u"sábado", u"domingo"};
const char16_t* const meses[] = {u"enero", u"febrero", u"marzo",      u"abril",   u"mayo",      u"junio",
                                 u"julio", u"agosto",  u"septiembre", u"octubre", u"noviembre", u"diciembre"};

}  // namespace

QString fechaCorta(const QDate& d) {
    if (!d.isValid()) return {};
    return dosCifras(d.day()) + QLatin1Char('/') + dosCifras(d.month()) + QLatin1Char('/') + QString::number(d.year());
}

QString fechaCorta(const QDateTime& t) { return t.isValid() ? fechaCorta(t.date()) : QString(); }

QDateTime horaArgentina(const QDateTime& t) {
    if (!t.isValid()) return t;
    // The shift moves the fields, not just the zone: 02:30 UTC on the 5th reads 23:30 on the 4th.
    // The result is still marked UTC, so a second call would take off three more hours.
    return t.toUTC().addSecs(desfaseArgentina);
}

QString fechaYHora(const QDateTime& t) {
    if (!t.isValid()) return {};
    const QDateTime u = horaArgentina(t);
    return fechaCorta(u) + QLatin1Char(' ') + dosCifras(u.time().hour()) + QLatin1Char(':') +
           dosCifras(u.time().minute());
}

QString fechaLarga(const QDateTime& t) {
    if (!t.isValid()) return {};
    const QDate d = t.date();
    return QString::fromUtf16(diasDeSemana[d.dayOfWeek() - 1]) + QLatin1Char(' ') + QString::number(d.day()) +
           QStringLiteral(" de ") + QString::fromUtf16(meses[d.month() - 1]);
}

QString saludo(const QDateTime& t) {
    const int hora = t.time().hour();
    if (hora < 13) return QStringLiteral("Buen día");
    if (hora > 19) return QStringLiteral("Buenas noches");
    return QStringLiteral("Buenas tardes");
}

QString fechaParaFiltro(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }

QString nombreDeMes(int mes) {
    if (mes < 1 || mes > 12) return {};
    return QString::fromUtf16(meses[mes - 1]);
}

QString mesYAnio(const QDate& d) {
    if (!d.isValid()) return {};
    return nombreDeMes(d.month()) + QLatin1Char(' ') + QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
}
