// One business at a time in the local copy: recording it, keeping it, switching to another when nothing of the
// first is left to send, and refusing while something is.
#include "core/offline/negocio_local.h"

#include "database_fixture.h"

using testing_support::esperar;

namespace offline_test {
namespace {

class NegocioLocal : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        db = open();
    }

    // A row in each of the six entity tables, the pull marker, one article change and two queued operations.
    void llenarCopiaLocal(const QString& estadoDeLaOperacion) {
        const QDateTime t = QDateTime::fromSecsSinceEpoch(1700000000);
        esperar(db->localArticulos().insert(LocalArticulosCompanion::insert("a1", "Alimento", 100, 200)));
        esperar(db->localClientes().insert(LocalClientesCompanion::insert("c1", "Ana")));
        esperar(db->localCajas().insert(LocalCajasCompanion::insert("k1", 5000, "abierta", "dev-1", t)));
        esperar(db->localCajaMovimientos().insert(
            LocalCajaMovimientosCompanion::insert("m1", "k1", "ingreso", 100, "", t)));
        esperar(db->localVentas().insert(LocalVentasCompanion::insert("v1", "efectivo", "X", 200, 0, 200, t)));
        esperar(db->localVentaItems().insert(LocalVentaItemsCompanion::insert("i1", "v1", "a1", 1, 200, 200)));
        esperar(db->syncMeta().insert(SyncMetaCompanion::insert("last_pull_at", "2024-05-01T12:00:00.123456+00:00")));
        esperar(db->customStatement(
            QStringLiteral(
                "INSERT INTO sync_queue_items (tabla, entidad_id, payload) VALUES ('articulos', 'a1', '{}')"),
            {}, {QStringLiteral("sync_queue_items")}));
        auto fallida = OperacionesPendientesCompanion::insert("crear_cliente", "c0", "{}", t);
        fallida.estado = QStringLiteral("fallida");
        esperar(db->operacionesPendientes().insert(fallida));
        auto otra = OperacionesPendientesCompanion::insert("crear_venta", "v1", "{}", t);
        otra.estado = estadoDeLaOperacion;
        esperar(db->operacionesPendientes().insert(otra));
    }
    void registrar(const QString& negocio) {
        esperar(db->syncMeta().insert(SyncMetaCompanion::insert(kClaveNegocioLocal, negocio)));
    }
    std::optional<QString> meta(const QString& clave) {
        const SqlQuery q{.where = SyncMeta::clave.equals(clave)};
        const auto fila = esperar(db->syncMeta().selectSingle(q));
        return fila ? std::optional<QString>(fila->valor) : std::nullopt;
    }
    // Rows of the six entity tables, the article changes and the queue.
    QList<qint64> cuentas() {
        QList<qint64> n;
        for (const char* t : {"local_articulos", "local_clientes", "local_cajas", "local_caja_movimientos",
                              "local_ventas", "local_venta_items", "sync_queue_items", "operaciones_pendientes"}) {
            const auto filas =
                esperar(db->customSelect(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(t))));
            n << fromSqlValue<qint64>(filas.first().value(0));
        }
        return n;
    }
    bool asegurar(const std::optional<QString>& negocio) { return esperar(asegurarNegocioLocal(*db, negocio)); }

    std::unique_ptr<AppDatabase> db;
    const QList<qint64> todoLleno{1, 1, 1, 1, 1, 1, 1, 2};
};

TEST_F(NegocioLocal, NothingRecordedRecordsTheBusinessAndKeepsTheRows) {
    llenarCopiaLocal("pendiente");
    EXPECT_TRUE(asegurar(QStringLiteral("t-1")));
    EXPECT_EQ(meta("tenant_id"), "t-1");
    EXPECT_EQ(meta("last_pull_at"), "2024-05-01T12:00:00.123456+00:00");
    EXPECT_EQ(cuentas(), todoLleno);

    // The same business again writes nothing, so no watched query runs again because of it.
    testing_support::procesarEventos(10);
    int avisos = 0;
    QObject::connect(db.get(), &SqlDatabase::tablesUpdated, [&] { ++avisos; });
    EXPECT_TRUE(asegurar(QStringLiteral("t-1")));
    testing_support::procesarEventos(10);
    EXPECT_EQ(avisos, 0);
    EXPECT_EQ(meta("tenant_id"), "t-1");
    EXPECT_EQ(cuentas(), todoLleno);
}

TEST_F(NegocioLocal, WithoutABusinessIdTheAnswerIsYesAndNothingIsRecorded) {
    registrar("t-1");
    llenarCopiaLocal("pendiente");
    EXPECT_TRUE(asegurar(std::nullopt));
    EXPECT_TRUE(asegurar(QString()));
    EXPECT_EQ(meta("tenant_id"), "t-1");
    EXPECT_EQ(cuentas(), todoLleno);

    auto vacia = open();
    EXPECT_TRUE(esperar(asegurarNegocioLocal(*vacia, std::nullopt)));
}

// A user whose record carries no business id: nothing is gated, not even while the recorded business still has
// operations to send (the case that refuses a business id), and the copy is left as it is.
TEST_F(NegocioLocal, WithoutABusinessIdEveryWriteIsLetThroughAndNothingChanges) {
    registrar("t-1");
    llenarCopiaLocal("pendiente");
    ASSERT_FALSE(asegurar(QStringLiteral("t-2")));

    for (const std::optional<QString>& sinNegocio : {std::optional<QString>(), std::optional<QString>(QString())}) {
        EXPECT_TRUE(asegurar(sinNegocio));
        EXPECT_NO_THROW(esperar(exigirNegocioLocal(*db, sinNegocio)));
    }
    EXPECT_EQ(meta("tenant_id"), "t-1");
    EXPECT_EQ(meta("last_pull_at"), "2024-05-01T12:00:00.123456+00:00");
    EXPECT_EQ(cuentas(), todoLleno);
}

TEST_F(NegocioLocal, AnotherBusinessWithNothingPendingIsReplacedByTheNewOne) {
    registrar("t-1");
    llenarCopiaLocal("fallida");
    testing_support::procesarEventos(10);
    QSet<QString> anunciadas;
    QObject::connect(db.get(), &SqlDatabase::tablesUpdated, [&](const QSet<QString>& t) { anunciadas.unite(t); });

    EXPECT_TRUE(asegurar(QStringLiteral("t-2")));

    EXPECT_EQ(meta("tenant_id"), "t-2");
    EXPECT_EQ(meta("last_pull_at"), std::nullopt);
    // The entity tables are emptied; the article changes and the queue's "fallida" rows stay.
    EXPECT_EQ(cuentas(), QList<qint64>({0, 0, 0, 0, 0, 0, 1, 2}));
    // Watchers of the emptied tables hear of it.
    EXPECT_TRUE(testing_support::esperarHasta([&] {
        return anunciadas.contains("local_articulos") && anunciadas.contains("local_venta_items") &&
               anunciadas.contains("sync_meta");
    }));
}

TEST_F(NegocioLocal, AnotherBusinessWithPendingOperationsRefusesAndChangesNothing) {
    registrar("t-1");
    llenarCopiaLocal("pendiente");

    EXPECT_FALSE(asegurar(QStringLiteral("t-2")));
    try {
        esperar(exigirNegocioLocal(*db, QStringLiteral("t-2")));
        ADD_FAILURE() << "se esperaba OtroNegocioPendiente";
    } catch (const OtroNegocioPendiente& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Hay operaciones sin sincronizar de otro negocio. Ingresá con ese negocio para enviarlas.");
        EXPECT_EQ(QString::fromUtf8(e.what()), kMensajeOtroNegocioPendiente);
    }

    EXPECT_EQ(meta("tenant_id"), "t-1");
    EXPECT_EQ(meta("last_pull_at"), "2024-05-01T12:00:00.123456+00:00");
    EXPECT_EQ(cuentas(), todoLleno);
    // The business that owns the pending operations still may.
    EXPECT_NO_THROW(esperar(exigirNegocioLocal(*db, QStringLiteral("t-1"))));
}

}  // namespace
}  // namespace offline_test
