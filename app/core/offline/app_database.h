#pragma once
// The application's local SQLite database: "quelvora.sqlite" in the user's Documents folder, schema version 2,
// nine tables, and outside the versioned schema the search index of the articles (core/offline/indice_articulos.h).
// Creating it opens nothing: the preparation runs on the next event-loop turn and the file is opened, and migrated,
// by the first statement.
#include "core/offline/local_articulos.h"
#include "core/offline/local_caja_movimientos.h"
#include "core/offline/local_cajas.h"
#include "core/offline/local_clientes.h"
#include "core/offline/local_venta_items.h"
#include "core/offline/local_ventas.h"
#include "core/offline/operaciones_pendientes.h"
#include "core/offline/sql_database.h"
#include "core/offline/sync_meta.h"
#include "core/offline/sync_queue_items.h"

#include <QList>

#include <memory>
#include <mutex>

class AppDatabase : public SqlDatabase {
    Q_OBJECT
public:
    static constexpr int kSchemaVersion = 2;
    static constexpr const char* kFileName = "quelvora.sqlite";

    explicit AppDatabase(DatabaseConnection connection = DatabaseConnection::standard(), QObject* parent = nullptr);
    ~AppDatabase() override;

    // Each table object is built at its first use and then kept.
    LocalArticulos& localArticulos();
    LocalClientes& localClientes();
    LocalCajas& localCajas();
    LocalCajaMovimientos& localCajaMovimientos();
    LocalVentas& localVentas();
    LocalVentaItems& localVentaItems();
    SyncQueueItems& syncQueueItems();
    OperacionesPendientes& operacionesPendientes();
    SyncMeta& syncMeta();

    // The articles' search index of the connection: its functions run on the worker (a transaction ended by
    // SqliteConnection::commit takes its articles in; a job that ends its own otherwise calls ponerAlDia there).
    const std::shared_ptr<IndiceArticulos>& indiceArticulos() const { return m_indiceArticulos; }

    // Every table in schema order (the order of creation of a new file).
    QList<const SqlTableBase*> allTables();
    // The declarations in schema order.
    static QList<const SqlTableInfo*> allTableInfos();

    // Version 0: create the nine tables. Below 2: create the six tables schema 1 lacked. Above 2: nothing. At every
    // opening the search index is made when missing, and after every job it takes in the articles written. A new
    // file started in place of a damaged one takes in the damaged one's queue (core/offline/recuperar_cola.h).
    // Built at its first use and kept.
    const MigrationStrategy& migration() const override;

private:
    template <typename Table>
    Table& table(std::unique_ptr<Table>& slot) {
        if (!slot) slot = std::make_unique<Table>(*this);
        return *slot;
    }

    std::shared_ptr<IndiceArticulos> m_indiceArticulos;
    std::unique_ptr<LocalArticulos> m_localArticulos;
    std::unique_ptr<LocalClientes> m_localClientes;
    std::unique_ptr<LocalCajas> m_localCajas;
    std::unique_ptr<LocalCajaMovimientos> m_localCajaMovimientos;
    std::unique_ptr<LocalVentas> m_localVentas;
    std::unique_ptr<LocalVentaItems> m_localVentaItems;
    std::unique_ptr<SyncQueueItems> m_syncQueueItems;
    std::unique_ptr<OperacionesPendientes> m_operacionesPendientes;
    std::unique_ptr<SyncMeta> m_syncMeta;

    mutable std::once_flag m_migrationBuilt;
    mutable std::unique_ptr<MigrationStrategy> m_migration;
};
