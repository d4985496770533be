/*
 * Packs writes into small steps that index shared lists of statements, table sets and value
 * blocks, and plays them back in the order they were added. A write first gets a block with room,
 * then its values go in, and its step records where they start and how many there are. Playback
 * reads them from those positions. When a batch ends, its blocks can pass to a process-wide pool,
 * guarded by a mutex, from which later batches draw.
 */
#include "core/offline/sql_batch.h"

#include "core/offline/sqlite_connection.h"

#include <mutex>
#include <vector>

namespace {
// Empty blocks of values with their room, for the next batches (filled on one thread, let go on another).
class BlockPool {
public:
    static BlockPool& instance() {
        static auto* pool = new BlockPool();  // never destroyed: batches may go after the statics
        return *pool;
    }
    // Looks at the last block kept and no further. On false `block` is left as it was, so the
    // caller reserves the room itself.
    bool take(QList<SqlValue>& block, qsizetype room) {
        std::lock_guard lock(m_mutex);
        if (m_free.empty() || m_free.back().capacity() < room) return false;
        block = std::move(m_free.back());
        m_free.pop_back();
        return true;
    }
    // With 64 blocks kept the argument is not moved from, and its memory goes with the caller's
    // list.
    void give(QList<SqlValue>&& block) {
        std::lock_guard lock(m_mutex);
        if (qsizetype(m_free.size()) < kMaxBlocks) m_free.push_back(std::move(block));
    }

private:
    // 64 blocks of 8,192 values: about 16 MB kept at most.
    static constexpr qsizetype kMaxBlocks = 64;
    std::mutex m_mutex;
    std::vector<QList<SqlValue>> m_free;
};
}  // namespace

SqlBatch::~SqlBatch() {
    // Only the last copy of the blocks may pass them on (a copy shares them until one of the two writes).
    if (!m_blocks.isDetached()) return;
    for (QList<SqlValue>& block : m_blocks) {
        // A block made for an oversized write, with room for more than 16,384 values, is not
        // pooled: it would break the pool's bound on memory.
        if (!block.isDetached() || block.capacity() < kBlock || block.capacity() > 2 * kBlock) continue;
        block.clear();  // keeps the room of a block nobody else holds
        BlockPool::instance().give(std::move(block));
    }
}

QList<SqlValue>& SqlBatch::blockFor(qsizetype count) {
    // A write's values stay in one block, so room left at the end may go unused: with 8,190 of
    // 8,192 places taken, a write of 3 values starts a new block. A write of more than 8,192 gets
    // a block reserved to its own size.
    if (m_blocks.isEmpty() || m_blocks.last().capacity() - m_blocks.last().size() < count) {
        QList<SqlValue> block;
        if (count > kBlock || !BlockPool::instance().take(block, kBlock)) block.reserve(std::max(kBlock, count));
        m_blocks.append(std::move(block));
    }
    return m_blocks.last();
}

qint32 SqlBatch::statementIndex(const SqlText& text) {
    const auto it = m_statementIndex.constFind(text);
    if (it != m_statementIndex.constEnd()) return it.value();
    const auto index = qint32(m_statements.size());
    m_statements.append(text);
    m_statementIndex.insert(text, index);
    return index;
}

qint32 SqlBatch::tableSetIndex(const QSet<QString>& tables) {
    const auto found = m_tableSets.indexOf(tables);
    if (found >= 0) return qint32(found);
    m_tableSets.append(tables);
    // Done once per distinct set, which is enough for the union that tables() gives.
    m_tables.unite(tables);
    return qint32(m_tableSets.size() - 1);
}

void SqlBatch::addInsertStep(const SqlTableInfo& table, SqlTableInfo::InsertVerb verb, quint64 columns, qsizetype first,
                             qsizetype count) {
    LastInsert& last = m_lastInsert;
    // A thousand rows of one table with the same verb and slots build the insert text once; the
    // other 999 reuse both indexes.
    if (last.table != &table || last.verb != verb || last.columns != columns) {
        last = {&table, verb, columns, statementIndex(table.insertText(verb, columns)), tableSetIndex({table.name()})};
    }
    Step step;
    step.block = qint32(m_blocks.size() - 1);
    step.firstArg = qint32(first);
    step.argCount = qint32(count);
    step.statement = last.statement;
    step.tables = last.tables;
    m_steps.append(step);
}

void SqlBatch::add(const SqlWrite& w) {
    // An update without a present slot writes nothing.
    if (w.m_sql.isEmpty()) return;
    const bool fallback = !w.m_fallbackSql.isEmpty();
    QList<SqlValue>& block = blockFor(w.m_args.size() + (fallback ? w.m_fallbackArgs.size() : 0));
    Step step;
    step.block = qint32(m_blocks.size() - 1);
    // Read before the append below, while the size is still the position of the first value.
    step.firstArg = qint32(block.size());
    step.argCount = qint32(w.m_args.size());
    step.statement = statementIndex(w.m_sql);
    step.tables = tableSetIndex(w.m_tables);
    block.append(w.m_args);
    if (fallback) {
        step.fallback = statementIndex(w.m_fallbackSql);
        step.fallbackArgCount = qint32(w.m_fallbackArgs.size());
        // Must follow the update's values directly, as playback finds these at firstArg +
        // argCount: with 3 values from position 100, the fallback's start at 103.
        block.append(w.m_fallbackArgs);
    }
    m_steps.append(step);
}

std::span<const SqlValue> SqlBatch::values(const Step& step, qsizetype offset, qsizetype count) const {
    return {m_blocks[step.block].constData() + step.firstArg + offset, size_t(count)};
}

void SqlBatch::run(SqliteConnection& connection) const {
    for (const Step& step : m_steps) {
        const qint64 changes = connection.execute(m_statements[step.statement], values(step, 0, step.argCount));
        // An error is not caught here: it ends the loop, and undoing the earlier steps is left to
        // the caller's transaction.
        if (step.fallback >= 0 && changes == 0)
            connection.execute(m_statements[step.fallback], values(step, step.argCount, step.fallbackArgCount));
    }
}

QList<SqlWrite> SqlBatch::writes() const {
    QList<SqlWrite> out;
    out.reserve(m_steps.size());
    for (const Step& step : m_steps) {
        SqlWrite w;
        w.m_sql = m_statements[step.statement];
        const auto args = values(step, 0, step.argCount);
        w.m_args = QList<SqlValue>(args.begin(), args.end());
        if (step.fallback >= 0) {
            w.m_fallbackSql = m_statements[step.fallback];
            const auto more = values(step, step.argCount, step.fallbackArgCount);
            w.m_fallbackArgs = QList<SqlValue>(more.begin(), more.end());
        }
        w.m_tables = m_tableSets[step.tables];
        out.append(std::move(w));
    }
    return out;
}
