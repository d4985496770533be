#pragma once
// How a file reaches the schema version: creation of a new file, and the upgrade from a recorded version.
#include "core/offline/sql_table_info.h"

#include <QDateTime>
#include <QString>

#include <functional>

class SqliteConnection;

// Runs the creations of a migration on the worker's connection, each statement completing before the next.
class Migrator {
public:
    explicit Migrator(SqliteConnection& connection) : m_connection(connection) {}
    // CREATE TABLE IF NOT EXISTS: a table of that name that exists already is left as it is.
    void createTable(const SqlTableInfo& table);

private:
    SqliteConnection& m_connection;
};

struct MigrationStrategy {
    // A new file (recorded version 0).
    std::function<void(Migrator&)> onCreate;
    // A file recorded at a version other than 0 and the schema version.
    std::function<void(Migrator&, int from, int to)> onUpgrade;

    // What lies outside the versioned schema (a search index, made again when missing): at every opening, once the
    // file is at the schema version. It must not throw; the version stays as it is.
    std::function<void(SqliteConnection&)> onOpen;
    // After every job, on the worker, before the job's tables are announced and its result is given. It must not
    // throw.
    std::function<void(SqliteConnection&)> afterJob;
    // A damaged file was set aside and a new one started in its place: what the new file takes in from the kept
    // one, read where SQLite can. Runs once the new file is at the schema version, before any job; `apartado` is the
    // kept file opened read-only (null when it could not be opened) at `apartadoPath`, set aside at `ahora`. Gives
    // what the person is told of it (empty: nothing to tell). It must not throw.
    std::function<QString(SqliteConnection& nuevo, SqliteConnection* apartado, const QString& apartadoPath,
                          const QDateTime& ahora)>
        onSetAside;

    // From the recorded version: runs onCreate or onUpgrade (nothing at the schema version), and records the
    // schema version when that ran without error; then onOpen. Not wrapped in a transaction.
    void run(SqliteConnection& connection, int recordedVersion, int schemaVersion) const;
};
