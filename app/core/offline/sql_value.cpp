/*
 * Converts between the C++ column types and the variant SQLite stores, and looks up named values
 * in result rows. Writing through toSqlValue raises no error of its own, while reading throws
 * DatabaseException with the expected kind and the stored value. Integers, booleans and date-times
 * are all stored as integers, so their reads share readInteger and differ only in what they make
 * of the number.
 */
#include "core/offline/sql_value.h"

#include "core/offline/database_exceptions.h"

#include <QHashFunctions>

#include <cmath>

// Text comes back without quotes, so a stored "null" and a real null look alike here.
// SqlColumnDef::defaultsTo puts the result into SQL for values other than text: a default of true
// arrives as integer 1 and gives 1.
QString sqlValueDebugText(const SqlValue& v) {
    return std::visit(
        [](const auto& x) -> QString {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>)
                return QStringLiteral("null");
            else if constexpr (std::is_same_v<X, qint64>)
                return QString::number(x);
            else if constexpr (std::is_same_v<X, double>)
                return QString::number(x);
            else if constexpr (std::is_same_v<X, QString>)
                return x;
            else
                return QStringLiteral("<%1 bytes>").arg(x.size());
        },
        v);
}

// The index of the alternative is mixed in first, so integer 1 and real 1.0, which are unequal as
// variants, are also hashed from different seeds.
size_t qHash(const SqlValue& v, size_t seed) {
    return std::visit(
        [seed, &v](const auto& x) -> size_t {
            using X = std::decay_t<decltype(x)>;
            const size_t tagged = ::qHash(int(v.index()), seed);
            if constexpr (std::is_same_v<X, std::monostate>)
                return tagged;
            else
                return ::qHash(x, tagged);
        },
        v);
}

SqlValue toSqlValue(const QString& v) { return v; }
SqlValue toSqlValue(qint64 v) { return v; }
SqlValue toSqlValue(bool v) { return qint64(v ? 1 : 0); }
SqlValue toSqlValue(const QDateTime& v) {
    if (!v.isValid()) return {};
    const qint64 ms = v.toMSecsSinceEpoch();
    // Floor division: the fraction of the second is dropped, also before 1970.
    qint64 s = ms / 1000;
    // Division truncates towards zero: -1500 ms gives -1 with remainder -500, so the result drops
    // to -2. An exact -2000 ms has remainder 0 and stays -2.
    if (ms % 1000 < 0) --s;
    return s;
}

namespace {
[[noreturn]] void unreadable(const SqlValue& v, const char* kind) {
    throw DatabaseException(
        QStringLiteral("Valor guardado ilegible como %1: %2").arg(QLatin1String(kind), sqlValueDebugText(v)));
}

qint64 readInteger(const SqlValue& v, const char* kind) {
    if (const auto* i = std::get_if<qint64>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v)) {
        // A whole real is accepted, 3.0 as 3, but 3.5 is refused. The finite test is needed
        // because infinity equals its own truncation.
        if (std::isfinite(*d) && *d == std::trunc(*d)) return qint64(*d);
    }
    unreadable(v, kind);
}
}  // namespace

template <>
QString fromSqlValue<QString>(const SqlValue& v) {
    if (const auto* s = std::get_if<QString>(&v)) return *s;
    if (const auto* b = std::get_if<QByteArray>(&v)) return QString::fromUtf8(*b);
    if (const auto* i = std::get_if<qint64>(&v)) return QString::number(*i);
    // Null and reals end here.
    unreadable(v, "texto");
}

template <>
qint64 fromSqlValue<qint64>(const SqlValue& v) {
    return readInteger(v, "entero");
}

template <>
bool fromSqlValue<bool>(const SqlValue& v) {
    // Any non-zero integer counts as true, not just the 1 that toSqlValue writes.
    return readInteger(v, "booleano") != 0;
}

template <>
QDateTime fromSqlValue<QDateTime>(const SqlValue& v) {
    return QDateTime::fromSecsSinceEpoch(readInteger(v, "fecha y hora"), Qt::LocalTime);
}

QDateTime fromSqlValue(const SqlValue& v, const SqlLocalZone& zone) {
    return zone.fromSecsSinceEpoch(readInteger(v, "fecha y hora"));
}

SqlLocalZone SqlLocalZone::system() {
    SqlLocalZone z;
#ifdef Q_OS_WIN
    // With TZ set, Windows' C library (and so Qt's local time, which every page shows) follows it and not the
    // system's zone: dates read back then follow the C library too.
    if (qEnvironmentVariableIsSet("TZ")) return z;
#endif
    z.m_zone = QTimeZone::systemTimeZone();
    return z;
}

QString sqlFieldDebugText(const QString& v) { return v; }
QString sqlFieldDebugText(qint64 v) { return QString::number(v); }
QString sqlFieldDebugText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
QString sqlFieldDebugText(const QDateTime& v) { return v.toString(Qt::ISODate); }

// A row built without names fails like an unknown column. With duplicate names the first match
// wins, and the reference lasts only as long as the row's values.
const SqlValue& SqlRow::value(const QString& name) const {
    const qsizetype i = m_names ? m_names->indexOf(name) : -1;
    if (i < 0 || i >= m_values.size())
        throw DatabaseException(QStringLiteral("La fila no tiene la columna %1").arg(name));
    return m_values.at(i);
}
