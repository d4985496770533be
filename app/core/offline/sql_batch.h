#pragma once
// Writes that run together in one transaction on the worker. Each value set is checked as it is added; a failing
// one throws InvalidDataException and nothing of the batch runs.
#include "core/offline/sql_table_info.h"

#include <QList>
#include <QSet>

class SqlBatch {
public:
    template <typename Table>
    void insert(const Table& table, const typename Table::Companion& values) {
        Table::schema().checkInsert(values);
        m_writes.append(SqlWrite::insert(table.info(), Table::schema().columnMap(values)));
    }
    // A row with the same key is replaced: every absent slot takes its default.
    template <typename Table>
    void insertOrReplace(const Table& table, const typename Table::Companion& values) {
        Table::schema().checkInsert(values);
        m_writes.append(SqlWrite::insertOrReplace(table.info(), Table::schema().columnMap(values)));
    }
    // A row with the same key gets the present slots written into it; otherwise a new row.
    template <typename Table>
    void insertOrUpdate(const Table& table, const typename Table::Companion& values) {
        Table::schema().checkInsert(values);
        m_writes.append(SqlWrite::insertOrUpdate(table.info(), Table::schema().columnMap(values)));
    }
    template <typename Table>
    void update(const Table& table, const typename Table::Companion& values, const SqlFilter& where) {
        Table::schema().checkUpdate(values);
        m_writes.append(SqlWrite::update(table.info(), Table::schema().columnMap(values), where));
    }
    template <typename Table>
    void deleteWhere(const Table& table, const SqlFilter& where) {
        m_writes.append(SqlWrite::remove(table.info(), where));
    }
    // Constant SQL text with "?" placeholders; writesTo names the tables it changes.
    void customStatement(QString sql, QList<SqlValue> args, QSet<QString> writesTo) {
        m_writes.append(SqlWrite::custom(std::move(sql), std::move(args), std::move(writesTo)));
    }

    const QList<SqlWrite>& writes() const { return m_writes; }
    bool isEmpty() const { return m_writes.isEmpty(); }
    QSet<QString> tables() const {
        QSet<QString> out;
        for (const auto& w : m_writes) out.unite(w.tables());
        return out;
    }

private:
    QList<SqlWrite> m_writes;
};
