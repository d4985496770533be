#pragma once
// Values as SQLite stores them, result rows, and the conversions of the four column kinds.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

// NULL, INTEGER, REAL, TEXT or BLOB.
using SqlValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;

inline bool isSqlNull(const SqlValue& v) { return std::holds_alternative<std::monostate>(v); }
QString sqlValueDebugText(const SqlValue& v);
size_t qHash(const SqlValue& v, size_t seed = 0);

// The storage kinds of the tables' columns.
enum class SqlKind { Text, Integer, Boolean, DateTime };

// C++ type of each kind: QString, qint64, bool, QDateTime.
template <typename T>
constexpr SqlKind sqlKindOf() {
    if constexpr (std::is_same_v<T, QString>)
        return SqlKind::Text;
    else if constexpr (std::is_same_v<T, qint64>)
        return SqlKind::Integer;
    else if constexpr (std::is_same_v<T, bool>)
        return SqlKind::Boolean;
    else {
        static_assert(std::is_same_v<T, QDateTime>, "a column holds QString, qint64, bool or QDateTime");
        return SqlKind::DateTime;
    }
}

// Writing: booleans as 0/1; date-times as whole seconds since the epoch (the fraction dropped);
// an invalid date-time counts as null.
SqlValue toSqlValue(const QString& v);
SqlValue toSqlValue(qint64 v);
SqlValue toSqlValue(bool v);
SqlValue toSqlValue(const QDateTime& v);
template <typename T>
SqlValue toSqlValue(const std::optional<T>& v) {
    return v ? toSqlValue(*v) : SqlValue{};
}

// The machine's time zone, read once, for reading stored date-times. A read is then a look-up in the zone's own
// table of offsets (daylight saving included), where Qt's local time asks the C library on every conversion, and the
// C library checks the zone's file again each time. Without a usable system zone it falls back to Qt's local time.
class SqlLocalZone {
public:
    // The zone the machine is in now.
    static SqlLocalZone system();

    // The instant `secs` seconds after the epoch, as a date-time in this zone.
    QDateTime fromSecsSinceEpoch(qint64 secs) const {
        return m_zone.isValid() ? QDateTime::fromSecsSinceEpoch(secs, m_zone)
                                : QDateTime::fromSecsSinceEpoch(secs, Qt::LocalTime);
    }

private:
    QTimeZone m_zone;
};

// Reading, by kind; a date-time comes back in the machine's local time zone. Throws DatabaseException when the
// stored value cannot be read as the kind (null included: nullable fields go through readOptional).
template <typename T>
T fromSqlValue(const SqlValue& v);
// A date-time in the given zone (the connection's: the zone is not looked up again).
QDateTime fromSqlValue(const SqlValue& v, const SqlLocalZone& zone);
template <>
QString fromSqlValue<QString>(const SqlValue& v);
template <>
qint64 fromSqlValue<qint64>(const SqlValue& v);
template <>
bool fromSqlValue<bool>(const SqlValue& v);
template <>
QDateTime fromSqlValue<QDateTime>(const SqlValue& v);

// Debug text of a typed field value.
QString sqlFieldDebugText(const QString& v);
QString sqlFieldDebugText(qint64 v);
QString sqlFieldDebugText(bool v);
QString sqlFieldDebugText(const QDateTime& v);
template <typename T>
QString sqlFieldDebugText(const std::optional<T>& v) {
    return v ? sqlFieldDebugText(*v) : QStringLiteral("null");
}

// One result row: column names (shared by the rows of one result) and values.
class SqlRow {
public:
    SqlRow() = default;
    SqlRow(std::shared_ptr<const QStringList> names, QList<SqlValue> values)
        : m_names(std::move(names)), m_values(std::move(values)) {}

    int size() const { return int(m_values.size()); }
    QStringList columnNames() const { return m_names ? *m_names : QStringList(); }
    const QList<SqlValue>& values() const { return m_values; }
    const SqlValue& value(int index) const { return m_values.at(index); }
    // The value of the named column; throws DatabaseException when the row has no such column.
    const SqlValue& value(const QString& name) const;
    bool contains(const QString& name) const { return m_names && m_names->contains(name); }

private:
    std::shared_ptr<const QStringList> m_names;
    QList<SqlValue> m_values;
};
