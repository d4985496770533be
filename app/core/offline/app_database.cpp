/*
 * Defines the local SQLite database: access to its nine tables, and the migration that creates or
 * upgrades their schema. One full-text index object is shared between the articles table and the
 * migration callbacks, which run it on opening and after jobs. A new database is created from
 * allTableInfos, so a table left out of that list would not exist there, while an older one gets
 * its missing tables from onUpgrade; the two paths must end in the same schema.
 */
#include "core/offline/app_database.h"

#include "core/offline/recuperar_cola.h"

AppDatabase::AppDatabase(DatabaseConnection connection, QObject* parent)
    : SqlDatabase(connection, QString::fromLatin1(kFileName), kSchemaVersion, parent),
      m_indiceArticulos(std::make_shared<IndiceArticulos>(connection.fullTextSearch)) {}

// The worker ends before the table objects go.
AppDatabase::~AppDatabase() { close(); }

LocalArticulos& AppDatabase::localArticulos() {
    // Built here instead of through table() because its constructor also takes the shared index.
    if (!m_localArticulos) m_localArticulos = std::make_unique<LocalArticulos>(*this, m_indiceArticulos);
    return *m_localArticulos;
}
LocalClientes& AppDatabase::localClientes() { return table(m_localClientes); }
LocalCajas& AppDatabase::localCajas() { return table(m_localCajas); }
LocalCajaMovimientos& AppDatabase::localCajaMovimientos() { return table(m_localCajaMovimientos); }
LocalVentas& AppDatabase::localVentas() { return table(m_localVentas); }
LocalVentaItems& AppDatabase::localVentaItems() { return table(m_localVentaItems); }
SyncQueueItems& AppDatabase::syncQueueItems() { return table(m_syncQueueItems); }
OperacionesPendientes& AppDatabase::operacionesPendientes() { return table(m_operacionesPendientes); }
SyncMeta& AppDatabase::syncMeta() { return table(m_syncMeta); }

QList<const SqlTableBase*> AppDatabase::allTables() {
    return {&localArticulos(),       &localClientes(),         &localCajas(),
            &localCajaMovimientos(), &localVentas(),           &localVentaItems(),
            &syncQueueItems(),       &operacionesPendientes(), &syncMeta()};
}

QList<const SqlTableInfo*> AppDatabase::allTableInfos() {
    return {&LocalArticulos::schema().info(), &LocalClientes::schema().info(),
            &LocalCajas::schema().info(),     &LocalCajaMovimientos::schema().info(),
            &LocalVentas::schema().info(),    &LocalVentaItems::schema().info(),
            &SyncQueueItems::schema().info(), &OperacionesPendientes::schema().info(),
            &SyncMeta::schema().info()};
}

const MigrationStrategy& AppDatabase::migration() const {
    // Threads that ask at the same time wait until the first has set m_migration, so the
    // dereference at the end finds it built.
    std::call_once(m_migrationBuilt, [this] {
        auto m = std::make_unique<MigrationStrategy>();
        m->onCreate = [](Migrator& migrator) {
            for (const SqlTableInfo* info : allTableInfos()) migrator.createTable(*info);
        };
        m->onUpgrade = [](Migrator& migrator, int from, int /*to*/) {
            // Going from 1, the six tables created here join the three already there to make the
            // nine of a new database; from 2 on, the block is skipped.
            if (from < 2) {
                // Schema 1 had the articles, their change queue and the markers; those stay as they are.
                migrator.createTable(LocalClientes::schema().info());
                migrator.createTable(LocalCajas::schema().info());
                migrator.createTable(LocalCajaMovimientos::schema().info());
                migrator.createTable(LocalVentas::schema().info());
                migrator.createTable(LocalVentaItems::schema().info());
                migrator.createTable(OperacionesPendientes::schema().info());
            }
        };
        // The callbacks hold the index by shared pointer and do not capture this, so it lives as
        // long as they do.
        m->onOpen = [indice = m_indiceArticulos](SqliteConnection& c) { indice->alAbrir(c); };
        m->afterJob = [indice = m_indiceArticulos](SqliteConnection& c) { indice->ponerAlDia(c); };
        m->onSetAside = &recuperarCola;
        m_migration = std::move(m);
    });
    return *m_migration;
}
