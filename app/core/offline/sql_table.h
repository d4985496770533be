#pragma once
// The table object of one table: built by the database at its first use and kept by it. It knows its declaration,
// checks value sets, reads result rows into row records, and issues the statements of the access family.
//
// Every statement is issued (queued on the worker, in call order) when the function is called; the returned task
// gives its result. A failed integrity check fails the task without reaching SQLite.
//
//     const auto filas = co_await db.localArticulos().select({.where = LocalArticulos::descripcion.contains(texto)});
//     const auto ids = co_await db.localArticulos().selectMapped({}, [](const LocalArticulo& a) { return a.id; });
#include "core/offline/sql_database.h"
#include "core/offline/sql_result_pool.h"
#include "core/offline/sql_table_schema.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>

class SqlTableBase {
public:
    explicit SqlTableBase(SqlDatabase& db) : m_db(&db) {}
    virtual ~SqlTableBase() = default;
    // The declaration: SQL name, columns in order, key.
    virtual const SqlTableInfo& info() const = 0;
    const QString& name() const { return info().name(); }
    SqlDatabase& database() const { return *m_db; }

protected:
    SqlDatabase* m_db;
};

template <typename Self, typename RowT, typename CompanionT>
class SqlTable : public SqlTableBase {
public:
    using Row = RowT;
    using Companion = CompanionT;
    using Schema = SqlTableSchema<Row, Companion>;
    // One column of the schema: its name, the row record's field and the value set's slot.
    template <typename V>
    using Col = SqlColumnDef<Row, Companion, V>;
    static constexpr bool hasCompanion = !std::is_same_v<Companion, NoCompanion>;

    using SqlTableBase::SqlTableBase;

    const SqlTableInfo& info() const override { return Self::schema().info(); }

    // Integrity check of a value set (throws InvalidDataException naming each failing column).
    void checkInsert(const Companion& values) const requires hasCompanion { Self::schema().checkInsert(values); }
    void checkUpdate(const Companion& values) const requires hasCompanion { Self::schema().checkUpdate(values); }
    // Reads a result row (columns found by name) into a row record.
    Row map(const SqlRow& row) const { return Self::schema().read(row); }

    // ---- Reads ----

    // The matching rows, in the query's order (SQLite's own order when it gives none).
    QCoro::Task<QList<Row>> select() const { return select(SqlQuery{}); }
    QCoro::Task<QList<Row>> select(const SqlQuery& query) const {
        return selectMapped(query, [](Row&& row) { return std::move(row); });
    }

    template <typename Map>
    using MappedOf = std::decay_t<std::invoke_result_t<Map&, Row&&>>;

    // The matching rows, each made into what `map` gives for its row record, on the worker as the row is read: the
    // calling thread gets the finished list. `map` runs on the worker thread, so it may use only what it holds (its
    // captures by value); an exception it throws fails the task. With `pool` (one per repeated select) the lists are
    // reused from run to run and freed on the worker (core/offline/sql_result_pool.h).
    template <typename Map>
    auto selectMapped(const SqlQuery& query, Map map,
                      std::shared_ptr<SqlResultPool<MappedOf<Map>>> pool = nullptr) const
        -> QCoro::Task<QList<MappedOf<Map>>> {
        Statement statement;
        try {
            statement = statementOf(Self::schema().info().selectSql(query));
        } catch (...) {
            return sqlFailedTask<QList<MappedOf<Map>>>(std::current_exception());
        }
        return runMapped(
            [statement = std::move(statement)](SqliteConnection&) -> const Statement& { return statement; },
            std::move(map), std::move(pool));
    }

    // The one matching row, or none; more than one fails with DatabaseException.
    QCoro::Task<std::optional<Row>> selectSingle() const { return selectSingle(SqlQuery{}); }
    QCoro::Task<std::optional<Row>> selectSingle(const SqlQuery& query) const {
        const Schema* schema = &Self::schema();
        std::pair<SqlText, QList<SqlValue>> statement;
        try {
            auto built = schema->info().selectSql(query);
            statement = {SqlText(std::move(built.first)), std::move(built.second)};
        } catch (...) {
            return sqlFailedTask<std::optional<Row>>(std::current_exception());
        }
        return m_db->run<std::optional<Row>>([schema, statement = std::move(statement)](SqliteConnection& c) {
            std::optional<Row> row;
            const qsizetype found = c.readRows(statement.first, argsOf(statement.second), [&](const SqliteRow& r) {
                if (!row) row = schema->readRow(r);
            });
            if (found > 1) {
                throw DatabaseException(QStringLiteral("Se esperaba a lo sumo una fila de %1 y hubo %2")
                                            .arg(schema->info().name())
                                            .arg(found));
            }
            return row;
        });
    }

    // The number of rows, of all or of the matching ones.
    QCoro::Task<qint64> count() const { return countRows(std::nullopt); }
    QCoro::Task<qint64> count(const SqlFilter& where) const { return countRows(where); }

    // The same reads again after every write job that touches this table.
    SqlWatch<QList<Row>> watch() const { return watch(SqlQuery{}); }
    SqlWatch<QList<Row>> watch(const SqlQuery& query) const {
        const Self* self = static_cast<const Self*>(this);
        return SqlWatch<QList<Row>>(m_db, {name()}, [self, query] { return self->select(query); });
    }
    SqlWatch<std::optional<Row>> watchSingle() const { return watchSingle(SqlQuery{}); }
    SqlWatch<std::optional<Row>> watchSingle(const SqlQuery& query) const {
        const Self* self = static_cast<const Self*>(this);
        return SqlWatch<std::optional<Row>>(m_db, {name()}, [self, query] { return self->selectSingle(query); });
    }
    SqlWatch<qint64> watchCount() const {
        const Self* self = static_cast<const Self*>(this);
        return SqlWatch<qint64>(m_db, {name()}, [self] { return self->countRows(std::nullopt); });
    }
    SqlWatch<qint64> watchCount(const SqlFilter& where) const {
        const Self* self = static_cast<const Self*>(this);
        return SqlWatch<qint64>(m_db, {name()}, [self, where] { return self->countRows(where); });
    }

    // ---- Writes (each one statement, one job; the table is announced after it) ----

    // One new row after the integrity check; gives its rowid (a queue's new autoincrement id).
    // An existing key or a value outside a CHECK fails with SQLite's constraint error.
    QCoro::Task<qint64> insert(const Companion& values) const requires hasCompanion {
        return checkedWrite(
            values, true, [this](const SqlColumnMap& columns) { return SqlWrite::insert(info(), columns); }, &rowid);
    }
    // A row with the same key is deleted first, so every absent slot takes its default. Gives the rowid.
    QCoro::Task<qint64> insertOrReplace(const Companion& values) const requires hasCompanion {
        return checkedWrite(
            values, true, [this](const SqlColumnMap& columns) { return SqlWrite::insertOrReplace(info(), columns); },
            &rowid);
    }
    // A new row, or the row with the same key with the present slots written into it. Gives the rows changed (1).
    QCoro::Task<qint64> insertOrUpdate(const Companion& values) const requires hasCompanion {
        return checkedWrite(
            values, true, [this](const SqlColumnMap& columns) { return SqlWrite::insertOrUpdate(info(), columns); },
            &changes);
    }
    // The present slots written into every matching row; gives the number of rows changed. A value set without a
    // present slot writes nothing. SqlFilter::all() updates every row.
    QCoro::Task<qint64> update(const Companion& values, const SqlFilter& where) const requires hasCompanion {
        return checkedWrite(
            values, false,
            [this, where](const SqlColumnMap& columns) { return SqlWrite::update(info(), columns, where); }, &changes);
    }
    // Removes the matching rows; gives how many. SqlFilter::all() removes every row.
    QCoro::Task<qint64> deleteWhere(const SqlFilter& where) const {
        return runWrite(SqlWrite::remove(info(), where), &changes);
    }

protected:
    using Statement = std::pair<SqlText, QList<SqlValue>>;
    static std::span<const SqlValue> argsOf(const QList<SqlValue>& args) {
        return {args.constData(), size_t(args.size())};
    }
    static Statement statementOf(std::pair<QString, QList<SqlValue>> built) {
        return {SqlText(std::move(built.first)), std::move(built.second)};
    }

    // Runs, as one job, the statement `choose` gives on the worker (it may ask the worker's connection which one),
    // each row made into what `map` gives, as selectMapped says.
    template <typename Choose, typename Map>
    auto runMapped(Choose choose, Map map, std::shared_ptr<SqlResultPool<MappedOf<Map>>> pool) const
        -> QCoro::Task<QList<MappedOf<Map>>> {
        using T = MappedOf<Map>;
        const Schema* schema = &Self::schema();
        return m_db->run<QList<T>>(
            [schema, choose = std::move(choose), map = std::move(map), pool](SqliteConnection& c) mutable {
                const Statement& statement = choose(c);
                // As many as the statement gave last time: a search usually follows one of about the same size.
                const qsizetype expected = c.lastRowCount(statement.first);
                QList<T> rows;
                if (pool)
                    rows = pool->take(expected);
                else
                    rows.reserve(expected);
                c.readRows(statement.first, argsOf(statement.second),
                           [&](const SqliteRow& r) { rows.append(std::invoke(map, schema->readRow(r))); });
                // A much smaller result gives the room back rather than keep it for as long as the list lives.
                if (rows.capacity() > 2 * rows.size() + 64) rows.squeeze();
                if (pool) pool->keep(rows);
                return rows;
            });
    }

private:
    static qint64 rowid(const SqlWriteResult& r) { return r.lastInsertRowid; }
    static qint64 changes(const SqlWriteResult& r) { return r.changes; }

    QCoro::Task<qint64> countRows(const std::optional<SqlFilter>& where) const {
        auto built = info().countSql(where);
        std::pair<SqlText, QList<SqlValue>> statement{SqlText(std::move(built.first)), std::move(built.second)};
        return m_db->run<qint64>([statement = std::move(statement)](SqliteConnection& c) {
            qint64 n = 0;
            c.readRows(statement.first, argsOf(statement.second),
                       [&](const SqliteRow& r) { n = r.integer(0).value_or(0); });
            return n;
        });
    }

    template <typename Build>
    QCoro::Task<qint64> checkedWrite(const Companion& values, bool insert, Build build,
                                     qint64 (*pick)(const SqlWriteResult&)) const {
        SqlWrite w;
        try {
            if (insert)
                Self::schema().checkInsert(values);
            else
                Self::schema().checkUpdate(values);
            w = build(Self::schema().columnMap(values));
        } catch (...) {
            return sqlFailedTask<qint64>(std::current_exception());
        }
        return runWrite(std::move(w), pick);
    }

    QCoro::Task<qint64> runWrite(SqlWrite w, qint64 (*pick)(const SqlWriteResult&)) const {
        const QSet<QString> tables = w.tables();
        return m_db->run<qint64>([w = std::move(w), pick](SqliteConnection& c) { return pick(w.run(c)); }, tables);
    }
};
