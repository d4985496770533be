#pragma once
// The declaration of a table: its SQL name, its columns in order (kind, nullability, default, check) and its key,
// and the SQL built from it. No SQL is written by hand per table.
#include "core/offline/sql_query.h"
#include "core/offline/sql_text.h"
#include "core/offline/sql_value.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <utility>

class SqliteConnection;

struct SqlColumnInfo {
    QString name;       // SQL name, as "codigo_barras"
    QString fieldName;  // field and slot name, as "codigoBarras"
    SqlKind kind = SqlKind::Text;
    bool nullable = false;
    QString defaultSql;  // SQL default expression; empty when none
    bool primaryKey = false;
    bool autoIncrement = false;

    // NOT NULL, without default and not an autoincrement key.
    bool requiredOnInsert() const { return !nullable && defaultSql.isEmpty() && !autoIncrement; }
    // The column's definition inside CREATE TABLE.
    QString definitionSql() const;
};

// "codigo_barras" -> "codigoBarras".
QString sqlCamelCase(const QString& sqlName);

class SqlTableInfo {
public:
    SqlTableInfo(QString name, QList<SqlColumnInfo> columns);

    const QString& name() const { return m_name; }
    const QList<SqlColumnInfo>& columns() const { return m_columns; }
    const SqlColumnInfo& keyColumn() const { return m_columns.at(m_key); }
    int indexOf(const QString& column) const;
    QStringList requiredColumns() const;

    // CREATE TABLE IF NOT EXISTS with every column in declaration order.
    QString createSql() const;
    // SELECT of every column in declaration order, with the query's condition, ordering, limit and offset.
    std::pair<QString, QList<SqlValue>> selectSql(const SqlQuery& query) const;
    std::pair<QString, QList<SqlValue>> countSql(const std::optional<SqlFilter>& where) const;

    enum class InsertVerb { Insert, InsertOrReplace };
    // INSERT of the given columns (SQL names, in declaration order; "rowid" last), with one placeholder each.
    // The text is kept per set of columns: a batch of rows builds it once.
    QString insertSql(InsertVerb verb, const QStringList& columns) const;
    // The same by the set of columns: bit i for the i-th declared column, kRowidBit for rowid.
    static constexpr quint64 kRowidBit = quint64(1) << 63;
    SqlText insertText(InsertVerb verb, quint64 columns) const;

private:
    QString buildInsertSql(InsertVerb verb, const QStringList& columns) const;

    QString m_name;
    QList<SqlColumnInfo> m_columns;
    int m_key = 0;
    // "SELECT <every column> FROM <table>", the start of every select of the table.
    QString m_selectAll;
    struct InsertCache {
        std::mutex mutex;
        QHash<quint64, SqlText> texts[2];
    };
    std::unique_ptr<InsertCache> m_insertCache = std::make_unique<InsertCache>();
};

// The present slots of a value set, in column order: SQL name and value.
using SqlColumnMap = QList<std::pair<QString, SqlValue>>;

struct SqlWriteResult {
    qint64 changes = 0;
    qint64 lastInsertRowid = 0;
};

class SqlBatch;

// One write, built on the calling thread and run on the worker: a statement and, for insert-or-update, the insert
// that runs when the update matched no row.
class SqlWrite {
public:
    static SqlWrite insert(const SqlTableInfo& table, const SqlColumnMap& columns);
    // A row with the same key is deleted first, so every absent slot takes its default.
    static SqlWrite insertOrReplace(const SqlTableInfo& table, const SqlColumnMap& columns);
    // The present slots written into the row with the same key, or a new row when there is none.
    static SqlWrite insertOrUpdate(const SqlTableInfo& table, const SqlColumnMap& columns);
    // Writes nothing (and touches no table) when no slot is present.
    static SqlWrite update(const SqlTableInfo& table, const SqlColumnMap& columns, const SqlFilter& where);
    static SqlWrite remove(const SqlTableInfo& table, const SqlFilter& where);
    // A statement written by hand: constant SQL text with "?" placeholders, and the tables it writes.
    static SqlWrite custom(QString sql, QList<SqlValue> args, QSet<QString> tables);

    // The tables this write touches; empty when it writes nothing.
    const QSet<QString>& tables() const { return m_tables; }
    const QString& sql() const { return m_sql.sql(); }
    const QList<SqlValue>& args() const { return m_args; }
    SqlWriteResult run(SqliteConnection& connection) const;

private:
    friend class SqlBatch;
    SqlText m_sql;
    QList<SqlValue> m_args;
    SqlText m_fallbackSql;
    QList<SqlValue> m_fallbackArgs;
    QSet<QString> m_tables;
};
