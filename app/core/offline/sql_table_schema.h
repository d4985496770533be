#pragma once
// The typed side of a declaration: how each column maps to its field of the row record and its slot of the value
// set. From it come the integrity check, the column map, the reading of result rows, equality-free hashing and the
// debug texts, the same for every table.
#include "core/offline/database_exceptions.h"
#include "core/offline/sql_query.h"
#include "core/offline/sql_table_info.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/value.h"

#include <QDebug>

#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <type_traits>

// Stands for the value set of a table that has none.
struct NoCompanion {};

template <typename Row, typename Companion>
class SqlTableSchema {
public:
    struct Column {
        SqlColumnInfo info;
        std::function<SqlValue(const Row&)> get;
        std::function<void(Row&, const SqlValue&)> set;
        // The same from the column at that index of a result row read in place.
        std::function<void(Row&, const SqliteRow&, int)> read;
        std::function<QString(const Row&)> debug;
        // std::nullopt when the slot is absent.
        std::function<std::optional<SqlValue>(const Companion&)> slot;
        std::function<QString(const Companion&)> slotDebug;
    };

    SqlTableSchema(QString table, QString rowName, QString companionName, std::initializer_list<Column> columns)
        : m_columns(columns),
          m_info(std::move(table), infos(columns)),
          m_rowName(std::move(rowName)),
          m_companionName(std::move(companionName)) {}

    const SqlTableInfo& info() const { return m_info; }
    const QString& rowName() const { return m_rowName; }
    const QString& companionName() const { return m_companionName; }

    // Row record from the values of every column in declaration order.
    Row readValues(const QList<SqlValue>& values) const {
        Row row{};
        for (int i = 0; i < m_columns.size(); ++i) m_columns[i].set(row, values.at(i));
        return row;
    }
    // Row record from a row read in place whose columns are every column in declaration order (a select of the
    // table), date-times in the connection's zone.
    Row readRow(const SqliteRow& values) const {
        Row row{};
        for (int i = 0; i < m_columns.size(); ++i) m_columns[i].read(row, values, i);
        return row;
    }
    // Row record from a result row, each column found by its name.
    Row read(const SqlRow& result) const {
        Row row{};
        for (const auto& c : m_columns) c.set(row, result.value(c.info.name));
        return row;
    }

    SqlColumnMap columnMap(const Companion& values) const requires(!std::is_same_v<Companion, NoCompanion>) {
        SqlColumnMap out;
        for (const auto& c : m_columns) {
            if (auto v = c.slot(values)) out.append({c.info.name, std::move(*v)});
        }
        if (values.rowid.present()) out.append({QStringLiteral("rowid"), toSqlValue(values.rowid.toOptional())});
        return out;
    }

    // The integrity check of an insert and the column map in one pass: the present slots' values appended to `out`
    // in column order, and their columns as the bits of SqlTableInfo::insertText. On a refusal nothing is appended.
    quint64 collectInsert(const Companion& values, QList<SqlValue>& out) const
        requires(!std::is_same_v<Companion, NoCompanion>) {
        const qsizetype before = out.size();
        quint64 columns = 0;
        QList<InvalidDataException::Failure> failures;
        for (int i = 0; i < m_columns.size(); ++i) {
            const auto& c = m_columns[i];
            auto v = c.slot(values);
            if (!v) {
                if (c.info.requiredOnInsert()) failures.append({c.info.name, InvalidDataException::Reason::Missing});
                continue;
            }
            if (!c.info.nullable && isSqlNull(*v)) failures.append({c.info.name, InvalidDataException::Reason::Null});
            columns |= quint64(1) << i;
            out.append(std::move(*v));
        }
        if (!failures.isEmpty()) {
            out.resize(before);
            throw InvalidDataException(m_info.name(), std::move(failures));
        }
        if (values.rowid.present()) {
            columns |= SqlTableInfo::kRowidBit;
            out.append(toSqlValue(values.rowid.toOptional()));
        }
        return columns;
    }

    // Insert: every required column present, and no present null in a NOT NULL column.
    void checkInsert(const Companion& values) const requires(!std::is_same_v<Companion, NoCompanion>) {
        check(values, true);
    }
    // Update: no present null in a NOT NULL column.
    void checkUpdate(const Companion& values) const requires(!std::is_same_v<Companion, NoCompanion>) {
        check(values, false);
    }

    QString debugText(const Row& row) const {
        QStringList parts;
        for (const auto& c : m_columns) parts << c.info.fieldName + QStringLiteral(": ") + c.debug(row);
        return m_rowName + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    QString debugText(const Companion& values) const requires(!std::is_same_v<Companion, NoCompanion>) {
        QStringList parts;
        for (const auto& c : m_columns) parts << c.info.fieldName + QStringLiteral(": ") + c.slotDebug(values);
        parts << QStringLiteral("rowid: ") + slotText(values.rowid);
        return m_companionName + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    }

    size_t hash(const Row& row, size_t seed) const {
        size_t h = ::qHash(m_rowName, seed);
        for (const auto& c : m_columns) h = qHash(c.get(row), h);
        return h;
    }

    template <typename T>
    static QString slotText(const Value<T>& v) {
        if (!v.present()) return QStringLiteral("Value.absent()");
        return QStringLiteral("Value(") + sqlFieldDebugText(v.toOptional()) + QLatin1Char(')');
    }

private:
    static QList<SqlColumnInfo> infos(std::initializer_list<Column> columns) {
        QList<SqlColumnInfo> out;
        for (const auto& c : columns) out << c.info;
        return out;
    }

    void check(const Companion& values, bool insert) const {
        QList<InvalidDataException::Failure> failures;
        for (const auto& c : m_columns) {
            const auto v = c.slot(values);
            if (!v) {
                if (insert && c.info.requiredOnInsert())
                    failures.append({c.info.name, InvalidDataException::Reason::Missing});
            } else if (!c.info.nullable && isSqlNull(*v)) {
                failures.append({c.info.name, InvalidDataException::Reason::Null});
            }
        }
        if (!failures.isEmpty()) throw InvalidDataException(m_info.name(), std::move(failures));
    }

    QList<Column> m_columns;
    SqlTableInfo m_info;
    QString m_rowName;
    QString m_companionName;
};

// Builds one column of a declaration: the typed column, its field of the row record (T, or std::optional<T> when
// nullable) and its slot of the value set; then its key, autoincrement and default.
template <typename Row, typename Companion, typename T>
class SqlColumnDef {
public:
    using Column = typename SqlTableSchema<Row, Companion>::Column;

    template <typename Field>
    SqlColumnDef(const SqlColumn<T>& column, Field Row::*field, Value<T> Companion::*slot)
        : SqlColumnDef(column, field) {
        static_assert(!std::is_same_v<Companion, NoCompanion>);
        m_column.slot = [slot](const Companion& c) -> std::optional<SqlValue> {
            const Value<T>& v = c.*slot;
            if (!v.present()) return std::nullopt;
            return toSqlValue(v.toOptional());
        };
        m_column.slotDebug = [slot](const Companion& c) { return SqlTableSchema<Row, Companion>::slotText(c.*slot); };
    }

    template <typename Field>
    SqlColumnDef(const SqlColumn<T>& column, Field Row::*field) {
        constexpr bool nullable = std::is_same_v<Field, std::optional<T>>;
        static_assert(nullable || std::is_same_v<Field, T>, "the field has the column's kind, optional when nullable");
        m_column.info.name = column.name();
        m_column.info.fieldName = sqlCamelCase(column.name());
        m_column.info.kind = sqlKindOf<T>();
        m_column.info.nullable = nullable;
        m_column.get = [field](const Row& r) { return toSqlValue(r.*field); };
        const QString name = column.name();
        m_column.set = [field, name](Row& r, const SqlValue& v) {
            if constexpr (nullable) {
                r.*field = isSqlNull(v) ? std::optional<T>() : std::optional<T>(fromSqlValue<T>(v));
            } else {
                if (isSqlNull(v)) throw DatabaseException(QStringLiteral("Valor nulo en la columna %1").arg(name));
                r.*field = fromSqlValue<T>(v);
            }
        };
        m_column.read = [field, name](Row& r, const SqliteRow& row, int i) {
            std::optional<T> v = row.get<T>(i);
            if constexpr (nullable) {
                r.*field = std::move(v);
            } else {
                if (!v) throw DatabaseException(QStringLiteral("Valor nulo en la columna %1").arg(name));
                r.*field = std::move(*v);
            }
        };
        m_column.debug = [field](const Row& r) { return sqlFieldDebugText(r.*field); };
    }

    SqlColumnDef& primaryKey() {
        m_column.info.primaryKey = true;
        return *this;
    }
    // INTEGER PRIMARY KEY AUTOINCREMENT: an id is never given out twice.
    SqlColumnDef& autoIncrementKey() {
        m_column.info.primaryKey = true;
        m_column.info.autoIncrement = true;
        return *this;
    }
    SqlColumnDef& defaultsTo(const T& value) {
        const SqlValue v = toSqlValue(value);
        if (const auto* s = std::get_if<QString>(&v)) {
            m_column.info.defaultSql =
                QLatin1Char('\'') + QString(*s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        } else {
            m_column.info.defaultSql = sqlValueDebugText(v);
        }
        return *this;
    }
    // The time of the insert, computed by SQLite, in whole seconds since the epoch.
    SqlColumnDef& defaultsToNow() requires std::is_same_v<T, QDateTime> {
        m_column.info.defaultSql = QStringLiteral("(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))");
        return *this;
    }

    operator Column() const { return m_column; }

private:
    Column m_column;
};

// What table a row record or value set belongs to; specialised next to each table, one line each:
//   template <> struct SqlRecordTraits<LocalCaja> : SqlRowOf<LocalCajas> {};
//   template <> struct SqlRecordTraits<LocalCajasCompanion> : SqlValuesOf<LocalCajas> {};
template <typename R>
struct SqlRecordTraits;
template <typename TableT>
struct SqlRowOf {
    using Table = TableT;
    static constexpr bool isRow = true;
};
template <typename TableT>
struct SqlValuesOf {
    using Table = TableT;
    static constexpr bool isRow = false;
};

template <typename R>
concept SqlRowRecord = requires {
    typename SqlRecordTraits<R>::Table;
}
&&SqlRecordTraits<R>::isRow;
template <typename R>
concept SqlValueSet = requires {
    typename SqlRecordTraits<R>::Table;
}
&&!SqlRecordTraits<R>::isRow;

template <typename R>
requires(SqlRowRecord<R> || SqlValueSet<R>) QString debugText(const R& record) {
    return SqlRecordTraits<R>::Table::schema().debugText(record);
}

template <typename R>
requires(SqlRowRecord<R> || SqlValueSet<R>) QDebug operator<<(QDebug debug, const R& record) {
    QDebugStateSaver saver(debug);
    debug.noquote() << debugText(record);
    return debug;
}

template <typename R>
requires(SqlRowRecord<R> || SqlValueSet<R>) std::ostream& operator<<(std::ostream& out, const R& record) {
    return out << debugText(record).toStdString();
}

template <SqlRowRecord R>
size_t qHash(const R& row, size_t seed) {
    return SqlRecordTraits<R>::Table::schema().hash(row, seed);
}

// The present slots of a value set, in column order.
template <SqlValueSet C>
SqlColumnMap toColumns(const C& values) {
    return SqlRecordTraits<C>::Table::schema().columnMap(values);
}
