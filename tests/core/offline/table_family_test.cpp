// The declarations, row records and value sets of the nine tables.
#include "core/offline/app_database.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

// The expected lists are matched to allTableInfos() by position, so the order of the tables is
// under test as well as their columns. A column that may be null, has a default or is numbered by
// SQLite stays out: operaciones_pendientes lists four names and leaves out its AUTOINCREMENT id.
TEST(TableFamily, RequiredColumnsOnInsertAreTheNotNullOnesWithoutDefault) {
    const QList<QStringList> expected = {
        {"id", "descripcion", "precio_costo", "precio_venta"},
        {"id", "nombre"},
        {"id", "monto_inicial", "estado", "device_id", "ocurrida_en"},
        {"id", "caja_id", "tipo", "monto", "nota", "ocurrida_en"},
        {"id", "forma_pago", "tipo_comprobante", "subtotal", "descuento", "total", "ocurrida_en"},
        {"id", "venta_id", "articulo_id", "cantidad", "precio_unitario", "subtotal"},
        {"tabla", "entidad_id", "payload"},
        {"tipo_operacion", "entidad_local_id", "payload", "ocurrida_en"},
        {"clave", "valor"},
    };
    const auto infos = AppDatabase::allTableInfos();
    // Stops the test on a different count, because the loop below indexes expected with positions
    // taken from infos.
    ASSERT_EQ(infos.size(), expected.size());
    for (int i = 0; i < infos.size(); ++i)
        EXPECT_EQ(infos[i]->requiredColumns(), expected[i]) << infos[i]->name().toStdString();
}

TEST(TableFamily, CreationStatementsDeclareKeysDefaultsAndChecks) {
    // The whole text is compared, so column order, quoting and spacing all count. The key is
    // declared inside the column here because SQLite accepts AUTOINCREMENT only on an INTEGER
    // PRIMARY KEY column. The default of creada_en needs its CAST since strftime returns text,
    // while the column holds whole seconds.
    EXPECT_EQ(OperacionesPendientes::schema().info().createSql(),
              "CREATE TABLE IF NOT EXISTS \"operaciones_pendientes\" ("
              "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
              "\"tipo_operacion\" TEXT NOT NULL, \"entidad_local_id\" TEXT NOT NULL, \"payload\" TEXT NOT NULL, "
              "\"ocurrida_en\" INTEGER NOT NULL, "
              "\"creada_en\" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "
              "\"intentos\" INTEGER NOT NULL DEFAULT 0, \"ultimo_error\" TEXT NULL, "
              "\"estado\" TEXT NOT NULL DEFAULT 'pendiente')");
    // A text key goes in a PRIMARY KEY clause at the end instead. Booleans are stored as INTEGER,
    // with a CHECK that limits them to 0 and 1.
    EXPECT_EQ(LocalClientes::schema().info().createSql(),
              "CREATE TABLE IF NOT EXISTS \"local_clientes\" ("
              "\"id\" TEXT NOT NULL, \"nombre\" TEXT NOT NULL, \"dni_cuit\" TEXT NULL, "
              "\"condicion_iva\" TEXT NOT NULL DEFAULT 'consumidor_final', \"direccion\" TEXT NULL, "
              "\"telefono\" TEXT NULL, \"email\" TEXT NULL, \"zona\" TEXT NULL, "
              "\"porcentaje_descuento\" INTEGER NOT NULL DEFAULT 0, "
              "\"activo\" INTEGER NOT NULL DEFAULT 1 CHECK (\"activo\" IN (0, 1)), "
              "\"limite_cuenta_corriente\" INTEGER NULL, \"version\" INTEGER NOT NULL DEFAULT 1, "
              "\"pendiente_sync\" INTEGER NOT NULL DEFAULT 0 CHECK (\"pendiente_sync\" IN (0, 1)), "
              "PRIMARY KEY (\"id\"))");
    EXPECT_EQ(SyncMeta::schema().info().keyColumn().name, "clave");
}

TEST(TableFamily, RowRecordDebugTextEqualityAndHash) {
    LocalVenta a;
    a.id = "v1";
    a.formaPago = "efectivo";
    a.tipoComprobante = "X";
    a.subtotal = 1000;
    a.total = 1000;
    // Built without a zone, so it is local time, and the expected text shows it with no offset.
    a.ocurridaEn = QDateTime(QDate(2024, 5, 10), QTime(10, 15, 30));
    a.pendienteSync = true;
    EXPECT_EQ(
        debugText(a),
        "LocalVenta(id: v1, numero: null, clienteId: null, formaPago: efectivo, tipoComprobante: X, subtotal: 1000, "
        "descuento: 0, total: 1000, deviceId: null, ocurridaEn: 2024-05-10T10:15:30, pendienteSync: true)");

    LocalVenta b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a, 0), qHash(b, 0));
    // Only numero changes, from null to 0: a null must not compare or hash like a zero.
    b.numero = 0;
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a, 0), qHash(b, 0));
    QSet<LocalVenta> set{a, b, a};
    // Three entries go in, but the repeated a collapses into one, which relies on equality and
    // hash agreeing.
    EXPECT_EQ(set.size(), 2);
}

TEST(TableFamily, ValueSetsListOnlyPresentSlotsInColumnOrder) {
    // insert() fills just the required columns; the others stay absent until assigned.
    auto c = LocalArticulosCompanion::insert("a1", "Alimento", 100, 250);
    EXPECT_TRUE(c.id.present());
    EXPECT_FALSE(c.marca.present());
    EXPECT_FALSE(c.rowid.present());
    c.pendienteSync = true;
    // Assigning nullopt makes the slot present with a null, so marca appears in the map below as
    // an empty SqlValue instead of being left out.
    c.marca = std::nullopt;
    c.promocionDesde = QDateTime::fromSecsSinceEpoch(1700000000);

    // Values arrive in their stored form: the date as 1700000000 seconds since the epoch, the
    // boolean true as 1, and whole numbers as qint64.
    const SqlColumnMap expected = {{"id", QString("a1")},         {"descripcion", QString("Alimento")},
                                   {"marca", SqlValue{}},         {"precio_costo", qint64(100)},
                                   {"precio_venta", qint64(250)}, {"promocion_desde", qint64(1700000000)},
                                   {"pendiente_sync", qint64(1)}};
    EXPECT_EQ(toColumns(c), expected);
    EXPECT_EQ(toColumns(SyncMetaCompanion{}), SqlColumnMap{});

    EXPECT_EQ(debugText(SyncMetaCompanion::insert("last_pull_at", "x")),
              "SyncMetaCompanion(clave: Value(last_pull_at), valor: Value(x), rowid: Value.absent())");
    SyncMetaCompanion nulo;
    nulo.valor = std::nullopt;
    EXPECT_EQ(debugText(nulo), "SyncMetaCompanion(clave: Value.absent(), valor: Value(null), rowid: Value.absent())");
}

// Three states are kept apart: absent (nothing assigned), present with null, and present with a
// value. An optional that holds something becomes a plain value.
TEST(TableFamily, ValueTellsAbsentFromNullFromAValue) {
    const Value<QString> ausente;
    const Value<QString> nulo = std::nullopt;
    const Value<QString> vacio = QString();
    const Value<QString> desdeOptional = std::optional<QString>("x");
    EXPECT_FALSE(ausente.present());
    EXPECT_TRUE(nulo.present());
    EXPECT_TRUE(nulo.isNull());
    // A default QString is still a value; only nullopt stands for null.
    EXPECT_TRUE(vacio.hasValue());
    EXPECT_EQ(desdeOptional.value(), "x");
    EXPECT_NE(ausente, nulo);
    // Reading a null as a value throws, so callers have to check first.
    EXPECT_THROW(nulo.value(), std::logic_error);
}

}  // namespace
