/*
 * Brings a database file from its recorded version to the schema version through the strategy's
 * callbacks, then runs the step for every opening.
 */
#include "core/offline/migration_strategy.h"

#include "core/offline/sqlite_connection.h"

void Migrator::createTable(const SqlTableInfo& table) { m_connection.execute(table.createSql()); }

void MigrationStrategy::run(SqliteConnection& connection, int recorded, int schemaVersion) const {
    // With 3 recorded and 5 wanted, onUpgrade gets (3, 5) once and must cover all the steps
    // between.
    if (recorded != schemaVersion) {
        Migrator migrator(connection);
        if (recorded == 0) {
            if (onCreate) onCreate(migrator);
        } else if (onUpgrade) {
            onUpgrade(migrator, recorded, schemaVersion);
        }
        // Comes after the callbacks: if one throws, the old version stays recorded and the next
        // opening tries again.
        connection.setUserVersion(schemaVersion);
    }
    if (onOpen) onOpen(connection);
}
