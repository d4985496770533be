// The access family's statements: defaults, keys, whole seconds, refusals, the integrity check, updates, selects,
// batches and watches.
#include "database_fixture.h"

using testing_support::esperar;
using testing_support::esperarHasta;
using testing_support::procesarEventos;

namespace offline_test {
namespace {

// Each test works on its own AppDatabase, opened in SetUp, and reaches the tables through it.
// Statements come back as tasks, which esperar runs to their result or rethrown exception, so a
// test's writes and reads happen in the order written. The builders below fill the required slots
// and leave the optional ones absent, so that a test sets just the slots whose handling it checks.
class Statements : public DatabaseTest {
protected:
    // The base class prepares first, because open() depends on the fixture. Opening alone creates
    // no file, and the integrity check test relies on that when it asserts that the file is still
    // absent.
    void SetUp() override {
        DatabaseTest::SetUp();
        db = open();
    }
    // The entity goes into the payload unescaped, so "v1" gives {"id":"v1"}; a quote or backslash
    // in it would break the JSON. The instant is fixed so that a row read back can be compared
    // exactly.
    static OperacionesPendientesCompanion operacion(const QString& entidad) {
        return OperacionesPendientesCompanion::insert("crear_venta", entidad, "{\"id\":\"" + entidad + "\"}",
                                                      QDateTime::fromSecsSinceEpoch(1700000000));
    }
    // Leaves marca, the codes, the stock and the flags absent. The replace and insert-or-update
    // tests need this, since an absent slot means "take the default" in one and "leave as it is"
    // in the other.
    static LocalArticulosCompanion articulo(const QString& id, const QString& descripcion) {
        return LocalArticulosCompanion::insert(id, descripcion, 100, 200);
    }
    // The payment form must stay "efectivo": the watched sum further down filters on it and would
    // remain 0 with another value.
    static LocalVentasCompanion venta(const QString& id, qint64 total) {
        return LocalVentasCompanion::insert(id, "efectivo", "X", total, 0, total,
                                            QDateTime::fromSecsSinceEpoch(1700000000));
    }

    std::unique_ptr<AppDatabase> db;
};

TEST_F(Statements, QueueRowWithOnlyItsRequiredSlotsTakesTheDefaults) {
    // The clock is read on both sides of the insert because the default creation time is taken
    // somewhere in between. An equality would fail when a second ticks over: with antes 10 and a
    // row stamped 11, only the range 10 to 11 holds.
    const qint64 antes = QDateTime::currentSecsSinceEpoch();
    const qint64 id = esperar(db->operacionesPendientes().insert(operacion("v1")));
    const qint64 despues = QDateTime::currentSecsSinceEpoch();

    // Inserting returns the new row's id, which starts at 1 in an empty queue; the second insert
    // at the end must give 2.
    EXPECT_EQ(id, 1);
    const auto fila =
        esperar(db->operacionesPendientes().selectSingle({.where = OperacionesPendientes::id.equals(id)}));
    ASSERT_TRUE(fila.has_value());
    EXPECT_EQ(fila->tipoOperacion, "crear_venta");
    EXPECT_EQ(fila->payload, "{\"id\":\"v1\"}");
    EXPECT_EQ(fila->ocurridaEn.toSecsSinceEpoch(), 1700000000);
    EXPECT_GE(fila->creadaEn.toSecsSinceEpoch(), antes);
    EXPECT_LE(fila->creadaEn.toSecsSinceEpoch(), despues);
    EXPECT_EQ(fila->intentos, 0);
    EXPECT_EQ(fila->ultimoError, std::nullopt);
    EXPECT_EQ(fila->estado, "pendiente");
    EXPECT_EQ(esperar(db->operacionesPendientes().insert(operacion("v2"))), 2);
}

// The table is emptied before the fourth insert on purpose. A plain SQLite integer key continues
// from the largest id present and would start again at 1; expecting 4 shows that the ids of
// deleted rows stay used up.
TEST_F(Statements, QueueIdsAreNeverGivenOutTwice) {
    for (const char* e : {"a", "b", "c"}) esperar(db->operacionesPendientes().insert(operacion(e)));
    EXPECT_EQ(esperar(db->operacionesPendientes().deleteWhere(SqlFilter::all())), 3);
    EXPECT_EQ(esperar(db->operacionesPendientes().insert(operacion("d"))), 4);
}

TEST_F(Statements, DateTimesAreWholeSecondsReadBackInLocalTime) {
    // The 900 milliseconds tell truncation from rounding: 10:15:30.900 must read back as 10:15:30,
    // where rounding would give 10:15:31. The closing time, 60 seconds later, carries the same
    // fraction and must lose it too.
    const QDateTime escrito(QDate(2024, 5, 10), QTime(10, 15, 30, 900));
    auto c = LocalCajasCompanion::insert("k1", 5000, "abierta", "dev-1", escrito);
    c.cerradaEn = escrito.addSecs(60);
    esperar(db->localCajas().insert(c));

    const auto caja = esperar(db->localCajas().selectSingle());
    ASSERT_TRUE(caja.has_value());
    EXPECT_EQ(caja->ocurridaEn, QDateTime(QDate(2024, 5, 10), QTime(10, 15, 30)));
    EXPECT_EQ(caja->ocurridaEn.timeZone(), QTimeZone::systemTimeZone());
    EXPECT_EQ(caja->cerradaEn, QDateTime(QDate(2024, 5, 10), QTime(10, 16, 30)));
    // The connection is closed before the file is read directly, so the checks below see what was
    // really stored and not a value converted by the access layer.
    db->close();

    // Stored as an integer of seconds since the epoch (the pinned zone is UTC-3).
    auto f = raw();
    // Local 10:15:30 at UTC-3 is 13:15:30 UTC, so the expected number is built from the UTC time.
    EXPECT_EQ(fromSqlValue<qint64>(f.scalar("SELECT ocurrida_en FROM local_cajas")),
              QDateTime(QDate(2024, 5, 10), QTime(13, 15, 30), Qt::UTC).toSecsSinceEpoch());
    // typeof gives SQLite's storage class, which the numeric comparison above does not show by
    // itself.
    EXPECT_EQ(fromSqlValue<QString>(f.scalar("SELECT typeof(ocurrida_en) FROM local_cajas")), "integer");
}

TEST_F(Statements, SqliteRefusesValuesOutsideACheckAndDuplicateKeys) {
    // Two of the cases need this row: an UPDATE over an empty table would break no CHECK, and a
    // duplicate key needs a first holder.
    esperar(db->localVentas().insert(venta("v1", 1000)));

    struct Case {
        const char* name;
        // Each case holds a function and not a started task, so the statement is created and
        // awaited inside the try block below, one case at a time.
        std::function<QCoro::Task<qint64>()> statement;
        int extendedCode;
    };
    // The boolean cases go through custom SQL because a companion's bool slot cannot carry a 2.
    // The value therefore reaches SQLite, and the column's own CHECK has to stop it.
    const std::vector<Case> cases = {
        {"boolean 2",
         [&] {
             return db->customStatement("INSERT INTO local_clientes (id, nombre, activo) VALUES (?, ?, ?)",
                                        {QString("c1"), QString("Ana"), qint64(2)}, {"local_clientes"});
         },
         sqlite::kConstraintCheck},
        {"boolean update 2",
         [&] {
             return db->customStatement("UPDATE local_ventas SET pendiente_sync = ?", {qint64(2)}, {"local_ventas"});
         },
         sqlite::kConstraintCheck},
        {"duplicate sale id", [&] { return db->localVentas().insert(venta("v1", 9999)); },
         sqlite::kConstraintPrimaryKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            esperar(c.statement());
            // FAIL returns from the test body, so the first statement wrongly accepted ends the
            // test, whereas a wrong error code is recorded and the loop goes on.
            FAIL() << "SQLite should have refused the statement";
        } catch (const SqliteException& e) {
            EXPECT_TRUE(e.isConstraint()) << e.what();
            // Every case is a constraint error, so only the extended code tells a CHECK from a
            // primary key.
            EXPECT_EQ(e.extendedCode(), c.extendedCode) << e.what();
        }
    }
    // A refused statement must leave no trace: no client row, and the sale keeps its total of
    // 1000, not 9999, with its flag still false.
    EXPECT_EQ(esperar(db->localClientes().count()), 0);
    const auto ventas = esperar(db->localVentas().select());
    ASSERT_EQ(ventas.size(), 1);
    EXPECT_EQ(ventas[0].total, 1000);
    EXPECT_FALSE(ventas[0].pendienteSync);
}

TEST_F(Statements, IntegrityCheckNamesEachFailingColumnBeforeAnySqlRuns) {
    using Reason = InvalidDataException::Reason;
    struct Case {
        const char* name;
        std::function<void()> statement;
        QString table;
        QList<InvalidDataException::Failure> failures;
    };
    const auto ahora = QDateTime::currentDateTime();
    // Missing means a required slot that was left absent; Null means a slot that was set, but to
    // null, in a column that does not allow it.
    const std::vector<Case> cases = {
        {"insert without device_id",
         [&] {
             LocalCajasCompanion c;
             c.id = "k1";
             c.montoInicial = 0;
             c.estado = "abierta";
             c.ocurridaEn = ahora;
             esperar(db->localCajas().insert(c));
         },
         "local_cajas",
         {{"device_id", Reason::Missing}}},
        {"insert with several faults, in column order",
         [&] {
             // The expected failures follow the table's columns, not the order of these
             // assignments. pendienteSync has a default, so leaving it absent passes in the case
             // above, but a null given explicitly is not replaced by that default and is reported.
             LocalCajasCompanion c;
             c.id = "k1";
             c.estado = std::nullopt;
             c.nombreDispositivo = std::nullopt;  // nullable: a present null is fine
             c.pendienteSync = std::nullopt;
             esperar(db->localCajas().insert(c));
         },
         "local_cajas",
         {{"monto_inicial", Reason::Missing},
          {"estado", Reason::Null},
          {"device_id", Reason::Missing},
          {"ocurrida_en", Reason::Missing},
          {"pendiente_sync", Reason::Null}}},
        {"invalid date-time counts as null",
         [&] { esperar(db->localCajas().insert(LocalCajasCompanion::insert("k1", 0, "abierta", "d", QDateTime()))); },
         "local_cajas",
         {{"ocurrida_en", Reason::Null}}},
        {"update with a present null",
         [&] {
             // An update does not require the absent slots, so the missing prices are no fault. Of
             // the two nulls only descripcion is reported, since marca is nullable.
             LocalArticulosCompanion c;
             c.descripcion = std::nullopt;
             c.marca = std::nullopt;
             esperar(db->localArticulos().update(c, SqlFilter::all()));
         },
         "local_articulos",
         {{"descripcion", Reason::Null}}},
        {"insert or update in a batch",
         [&] {
             // The first insert is complete and only the second lacks its value. The file check at
             // the end therefore also shows that one bad write stops the valid one queued before
             // it.
             esperar(db->batch([&](SqlBatch& b) {
                 b.insert(db->syncMeta(), SyncMetaCompanion::insert("otra", "x"));
                 SyncMetaCompanion c;
                 c.clave = "last_pull_at";
                 b.insertOrUpdate(db->syncMeta(), c);
             }));
         },
         "sync_meta",
         {{"valor", Reason::Missing}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.statement();
            FAIL() << "the integrity check should have refused it";
        } catch (const InvalidDataException& e) {
            EXPECT_EQ(e.table(), c.table);
            // The whole list is compared, so an extra failure, a missing one or a different order
            // fails the case.
            EXPECT_EQ(e.failures(), c.failures) << e.what();
            for (const auto& f : c.failures) EXPECT_TRUE(QString::fromUtf8(e.what()).contains(f.column)) << e.what();
        }
    }
    // Nothing reached SQLite: not even the file was opened.
    EXPECT_FALSE(fileExists());
}

TEST_F(Statements, InsertOrReplaceInABatchGivesAbsentSlotsTheirDefaults) {
    auto original = articulo("a1", "Alimento");
    // These three slots are moved away from their defaults so that a value surviving the
    // replacement would show.
    original.stockActual = 12;
    original.pendienteSync = true;
    original.activo = false;
    esperar(db->localArticulos().insert(original));

    // Replacing removes the old row and inserts a new one, so nothing carries over: stock goes
    // from 12 to null, pendienteSync from true to false and activo from false to true.
    esperar(db->batch([&](SqlBatch& b) { b.insertOrReplace(db->localArticulos(), articulo("a1", "Alimento 3 kg")); }));

    const auto filas = esperar(db->localArticulos().select());
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0].descripcion, "Alimento 3 kg");
    EXPECT_EQ(filas[0].stockActual, std::nullopt);
    EXPECT_FALSE(filas[0].pendienteSync);
    EXPECT_TRUE(filas[0].activo);
    EXPECT_EQ(filas[0].version, 1);
}

TEST_F(Statements, InsertOrUpdateWritesOnlyThePresentSlotsIntoAnExistingRow) {
    auto& meta = db->syncMeta();
    esperar(meta.insertOrUpdate(SyncMetaCompanion::insert("last_pull_at", "2024-05-01T10:00:00Z")));
    esperar(meta.insertOrUpdate(SyncMetaCompanion::insert("last_pull_at", "2024-05-02T10:00:00Z")));
    auto marcas = esperar(meta.select());
    ASSERT_EQ(marcas.size(), 1);
    EXPECT_EQ(marcas[0], (SyncMetaData{"last_pull_at", "2024-05-02T10:00:00Z"}));

    auto original = articulo("a1", "Alimento");
    original.marca = "Marca";
    original.pendienteSync = true;
    esperar(db->localArticulos().insert(original));
    // The companion has no marca and no pendienteSync, so both must keep "Marca" and true, while
    // the price changes from 200 to 300. A replacement would have reset them.
    auto cambio = articulo("a1", "Alimento 3 kg");
    cambio.precioVenta = 300;
    esperar(db->localArticulos().insertOrUpdate(cambio));
    const auto fila = esperar(db->localArticulos().selectSingle());
    ASSERT_TRUE(fila.has_value());
    EXPECT_EQ(fila->descripcion, "Alimento 3 kg");
    EXPECT_EQ(fila->precioVenta, 300);
    EXPECT_EQ(fila->marca, "Marca");
    EXPECT_TRUE(fila->pendienteSync);
}

TEST_F(Statements, UpdateWritesOnlyItsPresentSlotsIntoTheMatchingRows) {
    // Both rows get the same non-default values, so a write to the wrong row or to an absent slot
    // shows up in the whole-record comparisons below.
    for (const char* id : {"c1", "c2"}) {
        auto c = LocalClientesCompanion::insert(id, QString("Cliente ") + id);
        c.pendienteSync = true;
        c.porcentajeDescuento = 10;
        c.email = "x@example.com";
        esperar(db->localClientes().insert(c));
    }
    const auto antes = esperar(db->localClientes().select({.orderBy = {LocalClientes::id.asc()}}));

    LocalClientesCompanion cambio;
    cambio.pendienteSync = false;
    EXPECT_EQ(esperar(db->localClientes().update(cambio, LocalClientes::id.equals("c1"))), 1);
    // With no slot present there is nothing to set, so the result is 0 even though the filter
    // matches both rows.
    EXPECT_EQ(esperar(db->localClientes().update(LocalClientesCompanion{}, SqlFilter::all())), 0);

    const auto despues = esperar(db->localClientes().select({.orderBy = {LocalClientes::id.asc()}}));
    ASSERT_EQ(despues.size(), 2);
    LocalCliente esperado = antes[0];
    esperado.pendienteSync = false;
    EXPECT_EQ(despues[0], esperado);
    EXPECT_EQ(despues[1], antes[1]);
}

TEST_F(Statements, SelectAtMostOneFailsWhenSeveralRowsMatch) {
    auto& cajas = db->localCajas();
    const auto abiertaDe = [](const QString& device) {
        return LocalCajas::deviceId.equals(device) && LocalCajas::estado.equals("abierta");
    };
    // No match is an empty optional, not an error; only a second match throws.
    EXPECT_EQ(esperar(cajas.selectSingle({.where = abiertaDe("d1")})), std::nullopt);
    esperar(cajas.insert(LocalCajasCompanion::insert("k1", 0, "abierta", "d1", QDateTime::currentDateTime())));
    esperar(cajas.insert(LocalCajasCompanion::insert("k2", 0, "cerrada", "d1", QDateTime::currentDateTime())));
    const auto una = esperar(cajas.selectSingle({.where = abiertaDe("d1")}));
    ASSERT_TRUE(una.has_value());
    EXPECT_EQ(una->id, "k1");

    // k2 is closed and did not count, but k3 is open on the same device as k1. Two rows now match,
    // and the select must fail instead of picking one.
    esperar(cajas.insert(LocalCajasCompanion::insert("k3", 0, "abierta", "d1", QDateTime::currentDateTime())));
    EXPECT_THROW(esperar(cajas.selectSingle({.where = abiertaDe("d1")})), DatabaseException);
}

TEST_F(Statements, SearchTextIsBoundAndTakenLiterally) {
    auto a = articulo("a1", "Alimento perro 100% natural");
    a.codigoBarras = "7790001";
    esperar(db->localArticulos().insert(a));
    auto b = articulo("a2", "Collar_rojo");
    b.codigoInterno = "COL-1";
    esperar(db->localArticulos().insert(b));
    esperar(db->localArticulos().insert(articulo("a3", "Correa")));

    // The three columns are joined with OR, and most codes here are NULL. In SQL, true OR NULL is
    // true, so an article without codes is still found by its description.
    const auto buscar = [&](const QString& texto) {
        const auto f = LocalArticulos::descripcion.contains(texto) || LocalArticulos::codigoBarras.contains(texto) ||
                       LocalArticulos::codigoInterno.contains(texto);
        QStringList ids;
        for (const auto& r : esperar(db->localArticulos().select({.where = f, .orderBy = {LocalArticulos::id.asc()}})))
            ids << r.id;
        return ids;
    };
    EXPECT_EQ(buscar("0%"), QStringList{"a1"});
    EXPECT_EQ(buscar("r_r"), QStringList{"a2"});
    // This is the decisive case for literal matching: as a LIKE wildcard, "_" would match any
    // single character and so return all three articles.
    EXPECT_EQ(buscar("_"), QStringList{"a2"});
    EXPECT_EQ(buscar("ALIMENTO"), QStringList{"a1"});
    EXPECT_EQ(buscar("0001"), QStringList{"a1"});
    EXPECT_EQ(buscar("col-"), QStringList{"a2"});
    EXPECT_EQ(buscar("co"), (QStringList{"a2", "a3"}));
    EXPECT_EQ(buscar("'; DROP TABLE local_articulos; --"), QStringList{});
    EXPECT_EQ(esperar(db->localArticulos().count()), 3);

    // Descending by description the order is Correa, Collar_rojo, Alimento. Offset 1 skips a3,
    // which leaves a2 and a1.
    const auto pagina = esperar(
        db->localArticulos().select({.orderBy = {LocalArticulos::descripcion.desc()}, .limit = 2, .offset = 1}));
    ASSERT_EQ(pagina.size(), 2);
    EXPECT_EQ(pagina[0].id, "a2");
    EXPECT_EQ(pagina[1].id, "a1");
    EXPECT_EQ(esperar(db->localArticulos().count(LocalArticulos::id.isIn({"a1", "a3", "zz"}))), 2);
    // An empty list matches no row; it neither fails nor drops the condition.
    EXPECT_EQ(esperar(db->localArticulos().count(LocalArticulos::id.isIn({}))), 0);
    EXPECT_EQ(esperar(db->localArticulos().count(!LocalArticulos::codigoBarras.isNull())), 1);
}

TEST_F(Statements, BatchIsOneTransaction) {
    esperar(db->localVentas().insert(venta("v1", 1000)));
    try {
        // The faulty write comes last, so two valid inserts have already run when it fails. The
        // counts of 1 sale and 0 items below show that they were undone.
        esperar(db->batch([&](SqlBatch& b) {
            b.insert(db->localVentas(), venta("v2", 2000));
            b.insert(db->localVentaItems(), LocalVentaItemsCompanion::insert("i1", "v2", "a1", 1, 2000, 2000));
            b.insert(db->localVentas(), venta("v1", 3000));  // duplicate key: the whole batch goes back
        }));
        FAIL() << "the batch should have failed";
    } catch (const SqliteException& e) {
        EXPECT_EQ(e.extendedCode(), sqlite::kConstraintPrimaryKey);
    }
    EXPECT_EQ(esperar(db->localVentas().count()), 1);
    EXPECT_EQ(esperar(db->localVentaItems().count()), 0);

    // The connection is usable again, and a batch commits as a whole.
    esperar(db->batch([&](SqlBatch& b) {
        // The same keys v2 and i1 are used again, and would collide if the failed batch had left
        // either row behind.
        b.insert(db->localVentas(), venta("v2", 2000));
        b.insert(db->localVentaItems(), LocalVentaItemsCompanion::insert("i1", "v2", "a1", 1, 2000, 2000));
        b.update(db->localVentas(), LocalVentasCompanion{.pendienteSync = true}, LocalVentas::id.equals("v1"));
        // A delete that matches nothing is not an error and does not undo the batch.
        b.deleteWhere(db->localVentas(), LocalVentas::id.equals("nadie"));
    }));
    EXPECT_EQ(esperar(db->localVentas().count(LocalVentas::pendienteSync.equals(true))), 1);
    EXPECT_EQ(esperar(db->localVentaItems().count()), 1);
}

TEST_F(Statements, WatcherIsToldOncePerWriteJobOfItsTable) {
    QList<qint64> vistos;
    auto pendientes = db->operacionesPendientes().watchCount(OperacionesPendientes::estado.equals("pendiente"));
    auto sub = pendientes.listen([&](const qint64& n) { vistos << n; });
    // The initial count has to arrive before anything is written. Otherwise the first query could
    // already see the batch, and the sequence 0, 5, 4 would lose its first step.
    ASSERT_TRUE(esperarHasta([&] { return vistos.size() == 1; }));
    EXPECT_EQ(vistos.last(), 0);

    // Five inserts in one batch must give a single event with 5, not one for each row.
    esperar(db->batch([&](SqlBatch& b) {
        for (int i = 0; i < 5; ++i) b.insert(db->operacionesPendientes(), operacion(QString::number(i)));
        b.insert(db->localArticulos(), articulo("a1", "Alimento"));
    }));
    ASSERT_TRUE(esperarHasta([&] { return vistos.size() == 2; }));
    EXPECT_EQ(vistos.last(), 5);

    // Writes elsewhere, writes that change nothing and failed writes tell nobody.
    esperar(db->localArticulos().insert(articulo("a2", "Collar")));
    esperar(db->operacionesPendientes().update(OperacionesPendientesCompanion{}, SqlFilter::all()));
    EXPECT_THROW(esperar(db->operacionesPendientes().insert(OperacionesPendientesCompanion{})), InvalidDataException);
    // An event that should not come cannot be waited for, so events are processed for a fixed
    // stretch before checking that the list has not grown.
    procesarEventos(50);
    EXPECT_EQ(vistos.size(), 2);

    OperacionesPendientesCompanion fallida;
    fallida.estado = "fallida";
    // Id 1 belongs to the batch's first row. Its new state takes it out of the watched filter, so
    // the count drops from 5 to 4.
    esperar(db->operacionesPendientes().update(fallida, OperacionesPendientes::id.equals(1)));
    ASSERT_TRUE(esperarHasta([&] { return vistos.size() == 3; }));
    EXPECT_EQ(vistos.last(), 4);

    sub.cancel();
    esperar(db->operacionesPendientes().insert(operacion("x")));
    procesarEventos(50);
    EXPECT_EQ(vistos.size(), 3);
}

TEST_F(Statements, WatchedRowsAndCustomSelectsFollowTheirTables) {
    QList<QList<LocalVenta>> ventas;
    QList<qint64> totales;
    auto s1 = db->localVentas().watch({.orderBy = {LocalVentas::id.asc()}}).listen([&](const QList<LocalVenta>& v) {
        ventas << v;
    });
    // The tables read by raw SQL are listed by hand, and a write to a listed one reruns the query.
    // SUM over no rows is NULL, which COALESCE turns into 0; the aggregate yields one row even
    // then, so rows.at(0) is valid.
    auto s2 =
        db->watchCustomSelect(
              "SELECT COALESCE(SUM(v.total), 0) FROM local_ventas v JOIN local_venta_items i ON i.venta_id = v.id "
              "WHERE v.forma_pago = ?",
              {QString("efectivo")}, {"local_ventas", "local_venta_items"})
            .listen([&](const QList<SqlRow>& rows) { totales << fromSqlValue<qint64>(rows.at(0).value(0)); });
    ASSERT_TRUE(esperarHasta([&] { return ventas.size() == 1 && totales.size() == 1; }));

    esperar(db->batch([&](SqlBatch& b) {
        b.insert(db->localVentas(), venta("v1", 1500));
        b.insert(db->localVentaItems(), LocalVentaItemsCompanion::insert("i1", "v1", "a1", 1, 1500, 1500));
    }));
    ASSERT_TRUE(esperarHasta([&] { return ventas.size() == 2 && totales.size() == 2; }));
    ASSERT_EQ(ventas.last().size(), 1);
    EXPECT_EQ(ventas.last()[0].id, "v1");
    EXPECT_EQ(totales.last(), 1500);

    // Only the items table is written here. The join becomes empty and the sum goes from 1500 to
    // 0, while the sales watcher must stay at two events.
    esperar(db->localVentaItems().deleteWhere(SqlFilter::all()));
    ASSERT_TRUE(esperarHasta([&] { return totales.size() == 3; }));
    EXPECT_EQ(totales.last(), 0);
    procesarEventos(20);
    EXPECT_EQ(ventas.size(), 2);
}

TEST_F(Statements, RawRowsReadIntoRowRecordsByColumnName) {
    esperar(db->localVentas().insert(venta("v1", 1500)));
    // The columns are deliberately listed out of the record's order, with id last, so mapping by
    // position would put values into the wrong fields.
    const auto rows =
        esperar(db->customSelect("SELECT pendiente_sync, ocurrida_en, total, descuento, subtotal, tipo_comprobante, "
                                 "forma_pago, device_id, cliente_id, numero, id FROM local_ventas"));
    ASSERT_EQ(rows.size(), 1);
    const LocalVenta leida = db->localVentas().map(rows[0]);
    EXPECT_EQ(leida, esperar(db->localVentas().selectSingle()).value());
    EXPECT_EQ(leida.ocurridaEn, QDateTime::fromSecsSinceEpoch(1700000000));
    EXPECT_EQ(leida.numero, std::nullopt);
}

}  // namespace
}  // namespace offline_test
