// encolarOperacion: the row it stores, and what it refuses to store.
#include "core/offline/encolar_operacion.h"

#include "database_fixture.h"

#include <stdexcept>

using testing_support::esperar;

namespace offline_test {
namespace {

// Every test gets its own database in a temporary folder. Rows are written through
// encolarOperacion and read back through the same AppDatabase, so the checks see what the table
// holds and not what the call was given.
class EncolarOperacion : public DatabaseTest {
protected:
    // The base step comes first because it checks the temporary folder that open() builds the
    // database path from.
    void SetUp() override {
        DatabaseTest::SetUp();
        db = open();
    }
    // Ordered by id because the tests pick rows by position: at(0) has to be the first one queued.
    QList<OperacionesPendiente> filas() {
        const SqlQuery porId{.orderBy = {OperacionesPendientes::id.asc()}};
        return esperar(db->operacionesPendientes().select(porId));
    }
    std::unique_ptr<AppDatabase> db;
};

TEST_F(EncolarOperacion, StoresOnePendingRowWithThePayloadAsObjectTextInItsKeyOrder) {
    // The spaces and the line break in this text are absent from the stored payload, while the
    // keys stay as written: id, total, items, nota, ocurrida_en, which is not alphabetical.
    const Json payload = Json::parse(R"({"id": "v-1", "total": 150000, "items": [{"articulo_id": "a", "cantidad": 2}],
                                        "nota": "señal", "ocurrida_en": "2024-05-10T13:15:30.000Z"})");
    // The 900 ms are there to be lost: the row is expected to hold 10:15:30, so times compared
    // with this column must be in whole seconds.
    const QDateTime ocurrida(QDate(2024, 5, 10), QTime(10, 15, 30, 900));
    // Whole seconds, like the comparison with creadaEn below, so a row created within this same
    // second still passes.
    const qint64 antes = QDateTime::currentSecsSinceEpoch();
    esperar(encolarOperacion(*db, TipoOperacionOffline::crearVenta, QStringLiteral("v-1"), payload, ocurrida));
    esperar(encolarOperacion(*db, TipoOperacionOffline::cerrarCaja, QStringLiteral("k-1"), Json::object(), ocurrida));

    const auto todas = filas();
    ASSERT_EQ(todas.size(), 2);
    const OperacionesPendiente& venta = todas.at(0);
    EXPECT_EQ(venta.tipoOperacion, "crear_venta");
    EXPECT_EQ(venta.entidadLocalId, "v-1");
    EXPECT_EQ(venta.payload,
              QString::fromUtf8(R"({"id":"v-1","total":150000,"items":[{"articulo_id":"a","cantidad":2}],)"
                                R"("nota":"señal","ocurrida_en":"2024-05-10T13:15:30.000Z"})"));
    EXPECT_EQ(venta.ocurridaEn, QDateTime(QDate(2024, 5, 10), QTime(10, 15, 30)));
    EXPECT_GE(venta.creadaEn.toSecsSinceEpoch(), antes);
    EXPECT_EQ(venta.intentos, 0);
    EXPECT_EQ(venta.ultimoError, std::nullopt);
    EXPECT_EQ(venta.estado, "pendiente");
    EXPECT_EQ(todas.at(1).payload, "{}");
    EXPECT_GT(todas.at(1).id, venta.id);
}

TEST_F(EncolarOperacion, TheFiveTypesAreTheirTexts) {
    EXPECT_EQ(TipoOperacionOffline::crearVenta, "crear_venta");
    EXPECT_EQ(TipoOperacionOffline::crearCliente, "crear_cliente");
    EXPECT_EQ(TipoOperacionOffline::abrirCaja, "abrir_caja");
    EXPECT_EQ(TipoOperacionOffline::registrarMovimiento, "registrar_movimiento");
    EXPECT_EQ(TipoOperacionOffline::cerrarCaja, "cerrar_caja");
    // The check is an exact match: an unlisted type fails, and so does a listed one in capitals.
    EXPECT_FALSE(esTipoOperacionOffline(QStringLiteral("anular_venta")));
    EXPECT_FALSE(esTipoOperacionOffline(QStringLiteral("CREAR_VENTA")));
}

// A row that could never be replayed would stop every replay at itself: it is not stored.
TEST_F(EncolarOperacion, RefusesAnUnknownTypeOrAPayloadThatIsNotAnObject) {
    const QDateTime ahora = QDateTime::currentDateTime();
    EXPECT_THROW(
        esperar(encolarOperacion(*db, QStringLiteral("anular_venta"), QStringLiteral("v-1"), Json::object(), ahora)),
        std::invalid_argument);
    // One payload for each other JSON shape: array, string, null and number. The dump after the
    // check names the one that failed.
    for (const Json& payload : {Json::array({1, 2}), Json("texto"), Json(nullptr), Json(7)}) {
        EXPECT_THROW(
            esperar(encolarOperacion(*db, TipoOperacionOffline::crearVenta, QStringLiteral("v-1"), payload, ahora)),
            std::invalid_argument)
            << payload.dump();
    }
    EXPECT_TRUE(filas().isEmpty());
}

// The batch form: the queue row goes with the other writes of the batch, and a refused one stops all of them.
TEST_F(EncolarOperacion, TheBatchFormCommitsTheRowWithTheOtherWritesOrNothingAtAll) {
    const QDateTime ocurrida(QDate(2024, 5, 10), QTime(10, 15, 30));
    const auto venta = LocalVentasCompanion::insert("v-1", "efectivo", "X", 100, 0, 100, ocurrida);
    esperar(db->batch([&](SqlBatch& lote) {
        lote.insert(db->localVentas(), venta);
        encolarOperacion(lote, *db, TipoOperacionOffline::crearVenta, "v-1", Json{{"id", "v-1"}}, ocurrida);
    }));
    ASSERT_EQ(filas().size(), 1);
    EXPECT_EQ(filas().at(0).payload, R"({"id":"v-1"})");
    EXPECT_EQ(filas().at(0).estado, "pendiente");
    EXPECT_EQ(esperar(db->localVentas().count()), 1);

    // A new id, so the sale cannot clash with the stored v-1 and the expected exception comes from
    // the queue row.
    const auto otra = LocalVentasCompanion::insert("v-2", "efectivo", "X", 100, 0, 100, ocurrida);
    const auto conError = [&](const QString& tipo, const Json& payload) {
        // The lambda holds tipo and payload by reference, so esperar must wait within the same
        // expression as the call, while the temporaries passed in still exist.
        return db->batch([&](SqlBatch& lote) {
            // The sale goes in before the refused operation, so there is an earlier write in the
            // batch to be undone.
            lote.insert(db->localVentas(), otra);
            encolarOperacion(lote, *db, tipo, "v-2", payload, ocurrida);
        });
    };
    EXPECT_THROW(esperar(conError("anular_venta", Json::object())), std::invalid_argument);
    EXPECT_THROW(esperar(conError(TipoOperacionOffline::crearVenta, Json::array())), std::invalid_argument);
    // Both counts stay at 1, the v-1 pair: neither failed batch left its v-2 sale behind.
    EXPECT_EQ(filas().size(), 1);
    EXPECT_EQ(esperar(db->localVentas().count()), 1);
}

}  // namespace
}  // namespace offline_test
