#pragma once
// Writes that run together in one transaction on the worker. Each value set is checked as it is added; a failing
// one throws InvalidDataException and nothing of the batch runs.
//
// A batch is kept compact, since the pull fills one with thousands of rows on the calling thread: each distinct
// statement once (the worker finds its prepared statement once per run of rows, not by its text per row), and
// the bound values of every write in a few large blocks. The last copy of a batch to go hands its blocks on to the
// next batch: writing into fresh memory costs more than the filling itself.
#include "core/offline/sql_table_info.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <span>

class SqlBatch {
public:
    SqlBatch() = default;
    SqlBatch(const SqlBatch&) = default;
    SqlBatch(SqlBatch&&) noexcept = default;
    SqlBatch& operator=(const SqlBatch&) = default;
    SqlBatch& operator=(SqlBatch&&) noexcept = default;
    ~SqlBatch();

    template <typename Table>
    void insert(const Table& table, const typename Table::Companion& values) {
        addInsert(table.info(), SqlTableInfo::InsertVerb::Insert,
                  [&](QList<SqlValue>& out) { return Table::schema().collectInsert(values, out); });
    }
    // A row with the same key is replaced: every absent slot takes its default.
    template <typename Table>
    void insertOrReplace(const Table& table, const typename Table::Companion& values) {
        addInsert(table.info(), SqlTableInfo::InsertVerb::InsertOrReplace,
                  [&](QList<SqlValue>& out) { return Table::schema().collectInsert(values, out); });
    }
    // A row with the same key gets the present slots written into it; otherwise a new row.
    template <typename Table>
    void insertOrUpdate(const Table& table, const typename Table::Companion& values) {
        Table::schema().checkInsert(values);
        add(SqlWrite::insertOrUpdate(table.info(), Table::schema().columnMap(values)));
    }
    template <typename Table>
    void update(const Table& table, const typename Table::Companion& values, const SqlFilter& where) {
        Table::schema().checkUpdate(values);
        add(SqlWrite::update(table.info(), Table::schema().columnMap(values), where));
    }
    template <typename Table>
    void deleteWhere(const Table& table, const SqlFilter& where) {
        add(SqlWrite::remove(table.info(), where));
    }
    // Constant SQL text with "?" placeholders; writesTo names the tables it changes.
    void customStatement(QString sql, QList<SqlValue> args, QSet<QString> writesTo) {
        add(SqlWrite::custom(std::move(sql), std::move(args), std::move(writesTo)));
    }

    // The writes in order, each as one SqlWrite (built on each call). A write that writes nothing is not kept.
    QList<SqlWrite> writes() const;
    bool isEmpty() const { return m_steps.isEmpty(); }
    QSet<QString> tables() const { return m_tables; }

    // Runs every write in order on the connection; the caller holds the transaction.
    void run(SqliteConnection& connection) const;

private:
    // One write: its statement and values, and for insert-or-update the insert that runs when the update matched
    // no row (its values follow the update's).
    struct Step {
        qint32 block = 0;
        qint32 firstArg = 0;
        qint32 argCount = 0;
        qint32 statement = -1;
        qint32 fallback = -1;
        qint32 fallbackArgCount = 0;
        qint32 tables = -1;
    };
    static constexpr qsizetype kBlock = 8192;

    void add(const SqlWrite& write);
    template <typename Collect>
    void addInsert(const SqlTableInfo& table, SqlTableInfo::InsertVerb verb, Collect&& collect) {
        QList<SqlValue>& block = blockFor(table.columns().size() + 1);
        const qsizetype first = block.size();
        const quint64 columns = collect(block);  // nothing appended when refused
        addInsertStep(table, verb, columns, first, block.size() - first);
    }
    void addInsertStep(const SqlTableInfo& table, SqlTableInfo::InsertVerb verb, quint64 columns, qsizetype first,
                       qsizetype count);
    // The block the next values go to, with room for `count` more (a new one when the last is full).
    QList<SqlValue>& blockFor(qsizetype count);
    qint32 statementIndex(const SqlText& text);
    qint32 tableSetIndex(const QSet<QString>& tables);
    std::span<const SqlValue> values(const Step& step, qsizetype offset, qsizetype count) const;

    QList<SqlText> m_statements;
    QHash<SqlText, qint32> m_statementIndex;
    QList<QSet<QString>> m_tableSets;
    QList<Step> m_steps;
    // Blocks never grow past their reserve, so a value is never moved once added.
    QList<QList<SqlValue>> m_blocks;
    QSet<QString> m_tables;
    // The last insert's form: a run of rows of one table with the same slots skips the look-ups.
    struct LastInsert {
        const SqlTableInfo* table = nullptr;
        SqlTableInfo::InsertVerb verb = SqlTableInfo::InsertVerb::Insert;
        quint64 columns = 0;
        qint32 statement = -1;
        qint32 tables = -1;
    } m_lastInsert;
};
