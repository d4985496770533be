// Where the file lives, when it is opened, the migration from each recorded version, and the failures of opening.
#include "database_fixture.h"

#include "core/platform/fakes/fake_timers.h"

#include <QCoreApplication>
#include <QFile>

#ifdef __linux__
#include <unistd.h>
#endif

using testing_support::esperar;
using testing_support::procesarEventos;

namespace offline_test {
namespace {

// Compared element by element with both the tables of a new file and allTables(), so the order
// counts as much as the names. A file upgraded from version 1 lists its three older tables first
// and doesn't match this list.
const QStringList kSchemaOrder = {"local_articulos",        "local_clientes",         "local_cajas",
                                  "local_caja_movimientos", "local_ventas",           "local_venta_items",
                                  "sync_queue_items",       "operaciones_pendientes", "sync_meta"};

// A file as schema version 1 left it: the articles, their change queue and the markers, with rows.
void writeSchemaOne(RawFile& f) {
    // The three tables come from the current schema definitions, so a column changed there changes
    // this version 1 file as well.
    f.exec(LocalArticulos::schema().info().createSql());
    f.exec(SyncQueueItems::schema().info().createSql());
    f.exec(SyncMeta::schema().info().createSql());
    f.exec(
        QStringLiteral("INSERT INTO local_articulos (id, descripcion, precio_costo, precio_venta, pendiente_sync) "
                       "VALUES ('a1', 'Alimento', 100, 250, 1)"));
    // creado_en is in whole seconds since the epoch: 1700000000 must come back as the same number
    // from toSecsSinceEpoch().
    f.exec(
        QStringLiteral("INSERT INTO sync_queue_items (tabla, entidad_id, payload, creado_en) "
                       "VALUES ('articulos', 'a1', '{\"precio_venta\":250}', 1700000000)"));
    f.exec(QStringLiteral("INSERT INTO sync_meta (clave, valor) VALUES ('last_pull_at', '2024-05-01T10:00:00Z')"));
    // The recorded number, not the set of tables present, is what marks the file as one to
    // upgrade.
    f.setVersion(1);
}

using Opening = DatabaseTest;

TEST_F(Opening, CreatingOpensNothingUntilTheFirstStatement) {
    auto db = open();
    // Lets the preparation have its turn. By then the path is resolved, yet the file must still be
    // missing, because only a statement creates it.
    procesarEventos(20);
    EXPECT_FALSE(fileExists());
    EXPECT_EQ(db->filePath(), path());

    touch(*db);
    EXPECT_TRUE(fileExists());
}

// The turn the preparation waits for comes from the connection's timer source.
TEST_F(Opening, ThePreparationRunsOnTheTimerSourcesNextTurn) {
    // Declared before the connection and the database, so it is destroyed after them: the
    // connection holds a plain pointer to it.
    FakeTimerSource timers;
    DatabaseConnection connection = DatabaseConnection::inFolder(folder());
    connection.timers = &timers;
    AppDatabase db(connection);
    // Real events don't move the fake clock, so the path stays empty however long the loop runs.
    procesarEventos(20);
    EXPECT_TRUE(db.filePath().isEmpty());

    // Advancing by zero is enough: the preparation is due on the next turn, with no delay of its
    // own.
    timers.avanzar(std::chrono::milliseconds(0));
    EXPECT_EQ(db.filePath(), path());
}

TEST_F(Opening, NewFileGetsTheNineTablesInSchemaOrderAndVersionTwo) {
    auto db = open();
    touch(*db);
    db->close();

    auto f = raw();
    EXPECT_EQ(f.tables(), kSchemaOrder);
    EXPECT_EQ(f.version(), 2);

    QStringList accessors;
    for (const SqlTableBase* t : db->allTables()) accessors << t->name();
    EXPECT_EQ(accessors, kSchemaOrder);
}

TEST_F(Opening, SchemaOneFileGainsTheSixTablesAndKeepsItsRows) {
    {
        // The inner scope ends the raw access to the file before the database opens it.
        auto f = raw();
        writeSchemaOne(f);
    }
    auto db = open();
    const auto articulos = esperar(db->localArticulos().select());
    const auto cola = esperar(db->syncQueueItems().select());
    const auto marcas = esperar(db->syncMeta().select());
    db->close();

    ASSERT_EQ(articulos.size(), 1);
    EXPECT_EQ(articulos[0].descripcion, "Alimento");
    EXPECT_TRUE(articulos[0].pendienteSync);
    ASSERT_EQ(cola.size(), 1);
    EXPECT_EQ(cola[0].payload, "{\"precio_venta\":250}");
    EXPECT_EQ(cola[0].creadoEn.toSecsSinceEpoch(), 1700000000);
    ASSERT_EQ(marcas.size(), 1);
    EXPECT_EQ(marcas[0].valor, "2024-05-01T10:00:00Z");

    auto f = raw();
    // The three older tables keep their place and the six new ones follow, in the same relative
    // order as in kSchemaOrder.
    EXPECT_EQ(f.tables(),
              (QStringList{"local_articulos", "sync_queue_items", "sync_meta", "local_clientes", "local_cajas",
                           "local_caja_movimientos", "local_ventas", "local_venta_items", "operaciones_pendientes"}));
    EXPECT_EQ(f.version(), 2);
}

TEST_F(Opening, VersionTwoFileRunsNoCreation) {
    {
        auto db = open();
        touch(*db);
    }
    {
        auto f = raw();
        // The dropped table is the probe: the version stays at 2, so if opening ran the creation
        // regardless, local_ventas would be back.
        f.exec(QStringLiteral("DROP TABLE local_ventas"));
    }
    auto db = open();
    touch(*db);
    // The touch above succeeded, so the opening went well and this failure belongs to the missing
    // table alone.
    EXPECT_THROW(esperar(db->localVentas().select()), SqliteException);
    db->close();

    auto f = raw();
    EXPECT_FALSE(f.tables().contains("local_ventas"));
    EXPECT_EQ(f.version(), 2);
}

TEST_F(Opening, VersionThreeFileHasNothingCreatedOrDroppedAndIsRecordedAsTwo) {
    {
        auto f = raw();
        f.exec(QStringLiteral("CREATE TABLE tabla_futura (x INTEGER)"));
        // The one table of the current schema in this file; touch() has to work with no other.
        f.exec(SyncMeta::schema().info().createSql());
        f.setVersion(3);
    }
    auto db = open();
    touch(*db);
    db->close();

    auto f = raw();
    EXPECT_EQ(f.tables(), (QStringList{"tabla_futura", "sync_meta"}));
    // The higher number is overwritten, 3 becoming 2, although no table was changed.
    EXPECT_EQ(f.version(), 2);
}

TEST_F(Opening, FailedUpgradeFailsEveryStatementAndRunsAgainAtTheNextStart) {
    {
        auto f = raw();
        writeSchemaOne(f);
        // An index that takes the name of a table of the upgrade: SQLite refuses to create that table.
        f.exec(QStringLiteral("CREATE INDEX local_cajas ON local_articulos (id)"));
    }
    {
        auto db = open();
        try {
            // local_articulos exists and has a row, so this select can fail only because the
            // upgrade did.
            esperar(db->localArticulos().select());
            FAIL() << "the upgrade should have failed";
        } catch (const SqliteException& e) {
            EXPECT_TRUE(e.sqliteMessage().contains("local_cajas")) << e.what();
        }
        // Every later statement of this run fails the same way, the open file too.
        EXPECT_THROW(esperar(db->localArticulos().select()), SqliteException);
        EXPECT_THROW(esperar(db->operacionesPendientes().count()), SqliteException);
    }
    {
        auto f = raw();
        // The version is recorded only once the whole upgrade succeeds. Here local_clientes was
        // created, local_cajas was refused, and the file still says 1, which makes the next start
        // try again. The tables already made are not rolled back.
        EXPECT_EQ(f.version(), 1);
        EXPECT_TRUE(f.tables().contains("local_clientes"));
        EXPECT_FALSE(f.tables().contains("local_cajas"));
        // A marker row: if the next start dropped and recreated the table instead of skipping it,
        // the row would be lost.
        f.exec(QStringLiteral("INSERT INTO local_clientes (id, nombre) VALUES ('c1', 'Ana')"));
        // Frees the name, so the second run can create local_cajas and go on to the tables after
        // it.
        f.exec(QStringLiteral("DROP INDEX local_cajas"));
    }
    auto db = open();
    const auto clientes = esperar(db->localClientes().select());
    db->close();
    // local_clientes, made by the failed run, is skipped: its row is still there.
    ASSERT_EQ(clientes.size(), 1);
    EXPECT_EQ(clientes[0].nombre, "Ana");

    auto f = raw();
    EXPECT_EQ(f.version(), 2);
    // Split over two runs, the creation ends in the same order as an upgrade done in one.
    EXPECT_EQ(f.tables(),
              (QStringList{"local_articulos", "sync_queue_items", "sync_meta", "local_clientes", "local_cajas",
                           "local_caja_movimientos", "local_ventas", "local_venta_items", "operaciones_pendientes"}));
}

TEST_F(Opening, StatementsIssuedBeforeTheOpeningRunInIssueOrder) {
    auto db = open();
    auto& ops = db->operacionesPendientes();
    const QDateTime t = QDateTime::fromSecsSinceEpoch(1700000000);
    // None of these is awaited before the next is issued; the preparation has not run yet.
    auto primero = ops.insert(OperacionesPendientesCompanion::insert("crear_venta", "v1", "{}", t));
    // The position of this delete shows the order: run in its turn it removes exactly one row, the
    // first insert's, and spares the two issued after it.
    auto borrado = ops.deleteWhere(SqlFilter::all());
    auto segundo = ops.insert(OperacionesPendientesCompanion::insert("crear_cliente", "c1", "{}", t));
    auto tercero = ops.insert(OperacionesPendientesCompanion::insert("abrir_caja", "k1", "{}", t));
    auto lectura = ops.select({.orderBy = {OperacionesPendientes::id.asc()}});
    EXPECT_FALSE(fileExists());

    EXPECT_EQ(esperar(std::move(primero)), 1);
    EXPECT_EQ(esperar(std::move(borrado)), 1);
    // The ids go on to 2 and 3 after the table was emptied; a plain SQLite rowid would start again
    // at 1.
    EXPECT_EQ(esperar(std::move(segundo)), 2);
    EXPECT_EQ(esperar(std::move(tercero)), 3);
    const auto filas = esperar(std::move(lectura));
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0].entidadLocalId, "c1");
    EXPECT_EQ(filas[1].entidadLocalId, "k1");
}

TEST_F(Opening, UnresolvableFoldersAndMissingLibraryFailEveryStatement) {
    struct Case {
        const char* name;
        // Breaks one setting of an otherwise good connection, so each case has a single cause of
        // failure.
        std::function<void(DatabaseConnection&)> spoil;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"documents", [](DatabaseConnection& c) { c.documentsFolder = [] { return QString(); }; }, "Documentos"},
        {"library", [](DatabaseConnection& c) { c.libraryNames = {"libno-existe-sqlite.so.0"}; }, "SQLite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto connection = DatabaseConnection::inFolder(folder());
        c.spoil(connection);
        AppDatabase db(connection);
        // The second round checks that the failure stays for later statements instead of showing
        // only once.
        for (int i = 0; i < 2; ++i) {
            try {
                touch(db);
                // FAIL() returns from the whole test, so the remaining cases don't run after it.
                FAIL() << "the statement should have failed";
            } catch (const DatabaseException& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.message)) << e.what();
            }
        }
    }
    EXPECT_FALSE(fileExists());
}

#ifdef __linux__
// The library is loaded on the database's own thread: the UI thread never waits for it (it used to, at the first
// statement after start-up). A library listed first writes down the thread that loads it.
TEST_F(Opening, TheSqliteLibraryIsLoadedOffTheCallingThread) {
    const QString registro = m_dir.filePath(QStringLiteral("hilos.txt"));
    // Set before the database exists, since the library may be loaded as soon as its thread starts
    // working.
    qputenv("MORVANTEL_ESPIA_REGISTRO", QFile::encodeName(registro));
    auto connection = DatabaseConnection::inFolder(folder());
    // The order matters: with libsqlite3.so.0 in front, the recording library might never be
    // tried.
    connection.libraryNames = {QCoreApplication::applicationDirPath() + QStringLiteral("/biblioteca_espia.so"),
                               QStringLiteral("libsqlite3.so.0")};
    {
        AppDatabase db(connection);
        touch(db);
    }
    qunsetenv("MORVANTEL_ESPIA_REGISTRO");

    QFile archivo(registro);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly)) << "the first library was never tried";
    const QList<QByteArray> hilos = archivo.readAll().trimmed().split('\n');
    // One line means the library was loaded once, by a single thread.
    ASSERT_EQ(hilos.size(), 1);
    // gettid() gives the kernel's id of the thread running the test, the one that issued the
    // statement.
    EXPECT_NE(hilos.first().toLong(), long(gettid()));
}
#endif

TEST_F(Opening, FileThatCannotBeOpenedIsTriedAgainByTheNextStatement) {
    // A plain file where the folder should be: neither the folder nor the database can be made.
    QFile blocker(folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    auto db = open();
    // Unlike a failed upgrade, a failed opening is not kept: each statement tries again, and fails
    // here only while the blocker is in place.
    EXPECT_THROW(touch(*db), DatabaseException);
    EXPECT_THROW(touch(*db), DatabaseException);

    ASSERT_TRUE(QFile::remove(folder()));
    // The same database object recovers: this statement makes the folder, the file and its tables.
    touch(*db);
    EXPECT_EQ(esperar(db->syncMeta().count()), 0);
}

TEST_F(Opening, StatementsAfterCloseFailAndQueuedOnesStillRun) {
    auto db = open();
    // Issued before the preparation has run, so the insert is still waiting when close() is
    // called.
    auto pendiente = db->syncMeta().insert(SyncMetaCompanion::insert("last_pull_at", "x"));
    db->close();
    EXPECT_NO_THROW(esperar(std::move(pendiente)));
    EXPECT_THROW(touch(*db), DatabaseException);

    auto f = raw();
    // Read from the file itself: the queued insert was really written, not just reported as done.
    EXPECT_EQ(f.count("sync_meta"), 1);
}

}  // namespace
}  // namespace offline_test
