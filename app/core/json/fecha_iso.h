#pragma once
// ISO-8601 date-times as the backend sends them, and the form the app sends back.
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

// Reads "2024-05-01T15:04:05.123456Z", "2024-05-01 15:04:05", "2024-05-01T12:04:05-03:00", "2024-05-01".
// - "Z" or an offset (+hh:mm, +hhmm, +hh): the instant, marked UTC (Qt::UTC).
// - no zone: that wall-clock time in the machine's zone (Qt::LocalTime).
// - a bare date: local midnight of that day.
// Seconds are optional; a fraction (after "." or ",") may have any number of digits and is truncated
// to milliseconds. "T", "t" or one blank separates date and time. Anything else gives std::nullopt.
std::optional<QDateTime> parsearFechaIso(QStringView texto);

// The instant in UTC with whole seconds: "2024-05-01T15:04:05Z" (milliseconds are dropped, as the local
// tables keep whole seconds). The empty text for an invalid value. Used for "ocurrida_en".
QString fechaIsoUtc(const QDateTime& momento);
