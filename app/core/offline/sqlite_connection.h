#pragma once
// One SQLite connection with prepared statements (kept in a small cache) and bound values.
// Not thread-safe: one thread uses it at a time (the database worker; tests use their own).
#include "core/offline/sql_value.h"
#include "core/offline/sqlite_api.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class SqliteConnection {
public:
    explicit SqliteConnection(std::shared_ptr<const SqliteApi> api);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens (creating it when missing) the file. Throws SqliteException with SQLite's error.
    // Outside Windows the file is owner-only (0600) from its creation, and an existing one loses the group's and
    // everyone's access.
    void open(const QString& path);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const SqliteApi& api() const { return *m_api; }

    // Runs one statement with bound values and gives the number of rows it changed.
    qint64 execute(const QString& sql, const QList<SqlValue>& args = {});
    // Runs a query; every row is handed over as it is read.
    void forEachRow(const QString& sql, const QList<SqlValue>& args, const std::function<void(const QList<SqlValue>&)>& row,
                    std::shared_ptr<const QStringList>* names = nullptr);
    QList<SqlRow> select(const QString& sql, const QList<SqlValue>& args = {});

    qint64 lastInsertRowid() const;
    int userVersion();
    void setUserVersion(int version);

private:
    sqlite::Statement* prepare(const QString& sql);
    void bind(sqlite::Statement* stmt, const QList<SqlValue>& args);
    SqlValue column(sqlite::Statement* stmt, int index) const;
    [[noreturn]] void fail(const QString& context) const;
    void finalizeAll();

    std::shared_ptr<const SqliteApi> m_api;
    sqlite::Connection* m_db = nullptr;
    // Prepared statements by SQL text; the same insert or select is prepared once.
    QHash<QString, sqlite::Statement*> m_cache;
};
