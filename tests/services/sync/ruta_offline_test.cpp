// The whole offline road: sales and register operations made while the backend does not answer, then the
// synchronisation cycles that send them, through the real repositories, the real queue and the real cycle.
#include "services/sync/sync_service.h"

#include "core/offline/encolar_operacion.h"
#include "repositories/caja_repository.h"
#include "repositories/ventas_repository.h"
#include "services/sync/ruta_offline_fixture.h"

using ruta_offline_test::RutaOfflineTest;
using testing_support::esperar;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

namespace {

// Both price fields get the same value, so the totals do not depend on which one is read. The id
// doubles as the description.
ArticuloModel articulo(const char* id, qint64 precio) {
    ArticuloModel a;
    a.id = id;
    a.descripcion = id;
    a.precioVenta = precio;
    a.precio = precio;
    return a;
}

// What the backend received of one replayed operation.
struct Recibida {
    QString path;
    QString id;
    int status;
    // Equality covers path, id and status, so whole sequences can be compared at once; the
    // operator below makes a mismatch readable in the test output.
    friend bool operator==(const Recibida&, const Recibida&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Recibida& r) {
        return os << r.path.toStdString() << " " << r.id.toStdString() << " " << r.status;
    }
};

// Parsing runs with exceptions turned off: an invalid body gives a discarded value, which is not
// an object, and the result is a null string. A bad request therefore appears as a mismatch
// instead of throwing inside the handler.
QString idDelCuerpo(const FakeRequest& r) {
    const Json cuerpo = Json::parse(r.body.constBegin(), r.body.constEnd(), nullptr, false);
    return cuerpo.is_object() && cuerpo.contains("id") && cuerpo["id"].is_string()
               ? QString::fromStdString(cuerpo["id"].get<std::string>())
               : QString();
}

class RutaOffline : public RutaOfflineTest {
protected:
    // From now on the backend answers: every operation is accepted, except the one `rechazar` picks (500).
    void backendResponde(std::function<bool(const FakeRequest&)> rechazar) {
        // `rechazar` is called exactly once per request, which lets a predicate count the requests
        // it sees. Rejected ones are recorded too, with their 500.
        RutaOfflineTest::backendResponde([this, rechazar](const FakeRequest& r) {
            const int status = rechazar(r) ? 500 : 201;
            recibidas.push_back({r.path, idDelCuerpo(r), status});
            return status == 500 ? FakeResponse::json(500, Json{{"message", "Server Error"}})
                                 : FakeResponse::json(201, Json{{"data", Json{{"id", idDelCuerpo(r).toStdString()}}}});
        });
    }

    QList<OperacionesPendiente> cola() { return esperar(db->operacionesPendientes().select()); }
    // Counts the rows still marked as unsent. The table name is put into the text because SQL
    // cannot bind an identifier as a parameter; callers pass fixed names.
    qint64 pendientesEn(const char* tabla) {
        return fromSqlValue<qint64>(
            esperar(
                db->customSelect(
                    QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE pendiente_sync = 1").arg(QLatin1String(tabla))))
                .first()
                .value(0));
    }

    CajaRepository cajas{CajaApiService(api), sandbox.service(), db, negocioActual(), clock};
    VentasRepository ventas{VentasApiService(api), sandbox.service(), db, negocioActual(), clock};
    std::vector<Recibida> recibidas;
};

// Runs in three cycles over one queue: the first stops at a failure, the second resumes from it,
// and the third finds nothing to do.
TEST_F(RutaOffline, CadaOperacionHechaSinConexionLlegaUnaVezYEnOrdenAunqueUnCicloFalleAMitad) {
    // The counter's morning without the backend: open, sell, take cash out, sell again, close.
    const CajaModel abierta = esperar(cajas.abrir(IdDeAccion(), 100000));
    const VentaModel primera = esperar(ventas.crear({.formaPago = QStringLiteral("efectivo"),
                                                     .ventaId = QStringLiteral("v-1"),
                                                     .items = {CartItem{articulo("a-1", 1500), 2}}}));
    const CajaMovimientoModel retiro =
        esperar(cajas.registrarMovimiento(IdDeAccion(), -2000, QStringLiteral("Cambio"), QStringLiteral("retiro")));
    const VentaModel segunda = esperar(ventas.crear({.formaPago = QStringLiteral("tarjeta"),
                                                     .ventaId = QStringLiteral("v-2"),
                                                     .items = {CartItem{articulo("a-2", 999), 1}}}));
    // 100000 at opening, plus 2 × 1500 in cash, minus the 2000 withdrawn, makes 101000. The second
    // sale was paid by card and does not count.
    esperar(cajas.cerrar(IdDeAccion(), 101000));
    EXPECT_TRUE(primera.pendienteSync);
    EXPECT_TRUE(segunda.pendienteSync);

    // A copy of the queue before anything is sent: one entry per operation, in the order they were
    // made. The later checks compare against it.
    const QList<OperacionesPendiente> hechas = cola();
    ASSERT_EQ(hechas.size(), 5);
    std::vector<Recibida> esperadas;
    for (const OperacionesPendiente& op : hechas) {
        // Types other than the three named fall through to the movement path; here that is the
        // withdrawal alone.
        const QString path = op.tipoOperacion == TipoOperacionOffline::crearVenta  ? QStringLiteral("/ventas")
                             : op.tipoOperacion == TipoOperacionOffline::abrirCaja ? QStringLiteral("/caja/abrir")
                             : op.tipoOperacion == TipoOperacionOffline::cerrarCaja
                                 ? QStringLiteral("/caja/cerrar")
                                 : QStringLiteral("/caja/movimiento");
        // The expected id is read from the queued payload, so the comparison shows that what was
        // queued is what gets sent.
        const Json payload = Json::parse(op.payload.toStdString());
        esperadas.push_back({path, QString::fromStdString(payload.value("id", std::string())), 201});
    }
    EXPECT_EQ(esperadas[0].path, "/caja/abrir");
    EXPECT_EQ(esperadas[0].id, abierta.id);
    EXPECT_EQ(esperadas[1].id, "v-1");
    EXPECT_EQ(esperadas[2].id, retiro.id);
    EXPECT_EQ(esperadas[3].id, "v-2");
    EXPECT_EQ(esperadas[4].path, "/caja/cerrar");

    // The first cycle with the backend back: it accepts the first operation and fails the second with a 500.
    int enviadas = 0;
    // The counter gives 1 for the opening, which is accepted, and 2 for the first sale, which gets
    // the 500. It is captured by reference and has to live as long as this handler is in use.
    backendResponde([&enviadas](const FakeRequest&) { return ++enviadas == 2; });
    try {
        esperar(sync.sincronizar());
        ADD_FAILURE() << "un ciclo con la cola detenida no termina bien";
    } catch (const std::exception& e) {
        // The message names the kind of operation that stopped the queue and the status received.
        EXPECT_STREQ(e.what(), "No se pudo enviar una venta: el servidor respondió 500");
    }

    // Stopping at the first failure is what preserves the order: sending the rest would let the
    // closing of the register overtake a sale made before it.
    ASSERT_EQ(recibidas.size(), 2u) << "las operaciones siguientes no se envían en ese ciclo";
    EXPECT_EQ(recibidas[0], esperadas[0]);
    // Only the id is compared, because the expected entry carries the 201 that this attempt did
    // not get.
    EXPECT_EQ(recibidas[1].id, esperadas[1].id);
    EXPECT_EQ(recibidas[1].status, 500);
    const QList<OperacionesPendiente> quedan = cola();
    ASSERT_EQ(quedan.size(), 4);
    // The accepted opening has left the queue (5 - 1 = 4) and the rejected sale is now at its
    // head, still pending, so the next cycle begins with it.
    EXPECT_EQ(quedan.first().id, hechas[1].id);
    EXPECT_EQ(quedan.first().estado, "pendiente");
    // Both sales keep their mark: the first was rejected and the second was never sent.
    EXPECT_EQ(pendientesEn("local_ventas"), 2);

    // The next cycle: everything left is accepted, in the order it was made.
    backendResponde([](const FakeRequest&) { return false; });
    esperar(sync.sincronizar());

    std::vector<Recibida> aceptadas;
    for (const Recibida& r : recibidas)
        if (r.status == 201) aceptadas.push_back(r);
    // The first sale was received twice, once with 500 and once with 201, so six requests were
    // recorded. Filtered by status they are the five expected, each once and in the original
    // order.
    EXPECT_EQ(aceptadas, esperadas);
    EXPECT_TRUE(cola().isEmpty());
    // Emptying the queue is not enough: the local rows must lose their pending mark as well.
    for (const char* tabla : {"local_cajas", "local_caja_movimientos", "local_ventas"})
        EXPECT_EQ(pendientesEn(tabla), 0) << tabla;

    // A third cycle sends nothing again.
    const std::size_t antes = recibidas.size();
    esperar(sync.sincronizar());
    EXPECT_EQ(recibidas.size(), antes);
}

}  // namespace
