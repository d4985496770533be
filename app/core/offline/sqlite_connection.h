#pragma once
// One SQLite connection with prepared statements (kept in a small cache) and bound values.
// Not thread-safe: one thread uses it at a time (the database worker; tests use their own).
#include "core/offline/sql_text.h"
#include "core/offline/sql_value.h"
#include "core/offline/sqlite_api.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringEncoder>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <type_traits>

class SqliteConnection;

// The current row of a running query, read in place: valid only inside the callback it is handed to.
class SqliteRow {
public:
    int size() const { return m_count; }
    bool isNull(int column) const;
    SqlValue value(int column) const;
    // Typed reads by the column kinds, none for NULL, otherwise converted as fromSqlValue converts; a date-time in
    // the connection's zone. The stored type is looked at once.
    std::optional<QString> text(int column) const;
    std::optional<qint64> integer(int column) const;
    std::optional<QDateTime> dateTime(int column) const;
    // A text column's UTF-8 as SQLite holds it (valid until the next step), none for NULL; another kind as its text.
    std::optional<QByteArray> utf8(int column) const;
    // By the kind's C++ type: QString, qint64, bool or QDateTime.
    template <typename T>
    std::optional<T> get(int column) const {
        if constexpr (std::is_same_v<T, QString>)
            return text(column);
        else if constexpr (std::is_same_v<T, qint64>)
            return integer(column);
        else if constexpr (std::is_same_v<T, bool>) {
            const auto n = integer(column);
            return n ? std::optional<bool>(*n != 0) : std::nullopt;
        } else {
            static_assert(std::is_same_v<T, QDateTime>, "a column kind's type");
            return dateTime(column);
        }
    }

private:
    friend class SqliteConnection;
    SqliteRow(const SqliteConnection& connection, sqlite::Statement* stmt, int count)
        : m_connection(connection), m_stmt(stmt), m_count(count) {}
    const SqliteConnection& m_connection;
    sqlite::Statement* m_stmt;
    int m_count;
};

class SqliteConnection {
public:
    // Read cache of the connection (negative: KiB) and how much of the file SQLite may map into memory. Neither
    // changes the file, its journal or its durability.
    static constexpr int kCacheSizeKib = 32 * 1024;
    static constexpr qint64 kMmapSizeBytes = qint64(256) * 1024 * 1024;

    explicit SqliteConnection(std::shared_ptr<const SqliteApi> api);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens (creating it when missing) the file, with the read cache and the memory map above, and reads the
    // machine's time zone for the date-times it reads. Throws SqliteException with SQLite's error.
    // Outside Windows the file is owner-only (0600) from its creation, and an existing one loses the group's and
    // everyone's access.
    void open(const QString& path);
    // Opens an existing file only to read it: nothing is created, changed or rolled back (a file whose journal
    // would need a roll-back refuses its reads). Throws SqliteException with SQLite's error.
    void openReadOnly(const QString& path);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const SqliteApi& api() const { return *m_api; }
    // The zone the date-times of this connection's rows are read in (read when the file was opened).
    const SqlLocalZone& localZone() const { return m_zone; }

    // Runs one statement with bound values and gives the number of rows it changed.
    qint64 execute(const QString& sql, const QList<SqlValue>& args = {});
    qint64 execute(const SqlText& sql, std::span<const SqlValue> args);
    // Runs a query; every row is handed over as it is read.
    void forEachRow(const QString& sql, const QList<SqlValue>& args,
                    const std::function<void(const QList<SqlValue>&)>& row,
                    std::shared_ptr<const QStringList>* names = nullptr);
    // Runs a query and hands over every row in place (no copy of its values); gives the number of rows.
    qsizetype readRows(const SqlText& sql, std::span<const SqlValue> args,
                       const std::function<void(const SqliteRow&)>& row);
    // The same, checking `stop` before each row: once it is requested no row more is read or stepped to, and the
    // statement is reset. Gives the rows handed over until then (the count of a stopped run is not kept for
    // lastRowCount).
    qsizetype readRows(const SqlText& sql, std::span<const SqlValue> args,
                       const std::function<void(const SqliteRow&)>& row, const std::stop_token& stop);
    // How many rows the statement gave the last time it ran on this connection (0 when unknown): a size to reserve.
    qsizetype lastRowCount(const SqlText& sql) const;
    QList<SqlRow> select(const QString& sql, const QList<SqlValue>& args = {});

    qint64 lastInsertRowid() const;
    int userVersion();
    void setUserVersion(int version);
    // True while a transaction is open (BEGIN … COMMIT); false when the library cannot tell.
    bool inTransaction() const;
    // Ends the open transaction: what beforeCommit asks for, then COMMIT.
    void commit();
    // Work that belongs with the rows of every transaction ended by commit(), run inside it just before the COMMIT
    // (the search index takes them in: one commit, and the file never holds the rows without it). Null: none.
    // Closing the file stops it too.
    void beforeCommit(std::function<void(SqliteConnection&)> work) { m_beforeCommit = std::move(work); }

    // Told of every row a statement of this connection inserts, updates or deletes in a rowid table (SQLite's update
    // hook: rows that a REPLACE removes, and a DELETE that empties a whole table, are not told). Called inside the
    // statement: it must not use the connection. Null stops it; closing the file stops it too. False when the
    // library cannot tell.
    using RowObserver = std::function<void(const char* table, qint64 rowid)>;
    bool observeRows(RowObserver observer);

private:
    friend class SqliteRow;
    struct Cached {
        sqlite::Statement* stmt = nullptr;
        qsizetype lastRows = 0;
    };

    void openWith(const QString& path, int flags);
    Cached& prepare(const SqlText& sql);
    void bind(sqlite::Statement* stmt, std::span<const SqlValue> args);
    SqlValue column(sqlite::Statement* stmt, int index) const;
    [[noreturn]] void fail(const QString& context) const;
    void finalizeAll();
    static void rowChanged(void* self, int op, const char* db, const char* table, long long rowid);

    std::shared_ptr<const SqliteApi> m_api;
    sqlite::Connection* m_db = nullptr;
    SqlLocalZone m_zone;
    // Prepared statements by SQL text (its hash taken once); the same insert or select is prepared once.
    QHash<SqlText, Cached> m_cache;
    // The statement used last: a batch runs the same one row after row.
    SqlText m_lastText;
    Cached* m_last = nullptr;
    // The UTF-8 of the bound texts, bound without a copy: they stay until the statement's bindings are cleared.
    QByteArray m_texts;
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    RowObserver m_rowObserver;
    std::function<void(SqliteConnection&)> m_beforeCommit;
};
