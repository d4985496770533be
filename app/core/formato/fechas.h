#pragma once
// Dates in Spanish of Argentina. Names and separators are fixed here, not taken from the locale.
#include <QDate>
#include <QDateTime>
#include <QString>

// "05/03/2024": day and month in two digits, the year unpadded, from the value's own fields (no zone change).
QString fechaCorta(const QDateTime& t);
QString fechaCorta(const QDate& d);

// The Argentine wall-clock time (UTC-3 all year, whatever the machine's zone) as a UTC-marked value whose
// fields read as the time in Argentina. A local value is first taken to UTC by the machine's zone.
QDateTime horaArgentina(const QDateTime& t);

// "04/03/2024 23:30": fechaCorta and hours:minutes of horaArgentina(t).
QString fechaYHora(const QDateTime& t);

// "lunes 4 de marzo": weekday, day number, "de", month; lower case, no year, the value's own fields.
QString fechaLarga(const QDateTime& t);

// "Buen día" before 13:00, "Buenas tardes" up to 19:59, "Buenas noches" from 20:00, by t's own hour.
QString saludo(const QDateTime& t);

// "enero" to "diciembre" for 1 to 12; empty outside.
QString nombreDeMes(int mes);

// "2024-03-05": a day as list filters send it.
QString fechaParaFiltro(const QDate& d);

// "enero 2025": the month's name in lower case, a blank and the four-digit year.
QString mesYAnio(const QDate& d);

// Formatters give the empty text for an invalid value (horaArgentina gives it back unchanged).
