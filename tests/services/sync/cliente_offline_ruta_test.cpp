// A customer registered at the counter without the backend and sold to at once, then the synchronisation cycle
// that sends both: through the real repositories, the real queue and the real cycle.
#include "services/sync/sync_service.h"

#include "core/offline/encolar_operacion.h"
#include "repositories/clientes_repository.h"
#include "repositories/ventas_repository.h"
#include "services/sync/ruta_offline_fixture.h"

#include <vector>

using ruta_offline_test::RutaOfflineTest;
using testing_support::esperar;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

namespace {

// Both repositories share the database, clock and business of the base fixture, so the sale can
// find the customer kept locally and the cycle sees the operations of both in one queue.
class ClienteOfflineRuta : public RutaOfflineTest {
protected:
    // The backend back: every operation accepted, each recorded as it arrives.
    void backendResponde() {
        // The reply echoes the id from the request, as a backend accepting ids generated by the
        // client would. A body without an id gets an empty one.
        RutaOfflineTest::backendResponde([this](const FakeRequest& r) {
            const Json cuerpo = r.json();
            recibidas.push_back({r.path, cuerpo});
            return FakeResponse::json(201, Json{{"data", Json{{"id", cuerpo.value("id", "")}}}});
        });
    }

    struct Recibida {
        QString path;
        Json cuerpo;
    };

    ClientesRepository clientes{ClientesApiService(api), sandbox.service(), db, negocioActual(), clock};
    VentasRepository ventas{VentasApiService(api), sandbox.service(), db, negocioActual(), clock};
    // Kept in order of arrival, which is what the test checks.
    std::vector<Recibida> recibidas;
};

TEST_F(ClienteOfflineRuta, ACustomerCreatedOfflineIsSentOnceAndItsSaleAfterIt) {
    // No answer comes from the backend at this point, so the returned customer, with its id, is
    // the one created locally.
    const ClienteModel cliente = esperar(clientes.crear(
        IdDeAccion(), Json{{"nombre", "Lucía"}, {"condicion_iva", "consumidor_final"}, {"porcentaje_descuento", 10}}));

    ArticuloModel collar;
    collar.id = "a-1";
    collar.descripcion = "Collar";
    collar.precioVenta = 2000;
    collar.precio = 2000;
    // The sale refers to the customer by that local id, before the backend has heard of it.
    const VentaModel venta = esperar(ventas.crear({.clienteId = cliente.id,
                                                   .formaPago = QStringLiteral("efectivo"),
                                                   .ventaId = QStringLiteral("v-1"),
                                                   .items = {CartItem{collar, 3}}}));
    // The discount of the customer just kept locally.
    EXPECT_TRUE(venta.pendienteSync);
    // 3 × 2000 = 6000; the customer's 10 % takes 600 off, leaving 5400.
    EXPECT_EQ(venta.subtotal, 6000);
    EXPECT_EQ(venta.descuento, 600);
    EXPECT_EQ(venta.total, 5400);

    backendResponde();
    esperar(sync.sincronizar());

    // Stops the test here if the count is wrong, since the elements are indexed below.
    ASSERT_EQ(recibidas.size(), 2u);
    EXPECT_EQ(recibidas[0].path, "/clientes");
    // The comparison covers the whole body: the fields given by the caller plus the id and the
    // moment of the operation, taken from the still clock and not from the time of sending. An
    // extra or missing field fails.
    EXPECT_EQ(recibidas[0].cuerpo, (Json{{"nombre", "Lucía"},
                                         {"condicion_iva", "consumidor_final"},
                                         {"porcentaje_descuento", 10},
                                         {"id", cliente.id.toStdString()},
                                         {"ocurrida_en", "2025-03-10T09:30:00.250Z"}}));
    EXPECT_EQ(recibidas[1].path, "/ventas");
    EXPECT_EQ(recibidas[1].cuerpo["id"], "v-1");
    // The customer has to arrive first, because the sale names it by this id.
    EXPECT_EQ(recibidas[1].cuerpo["cliente_id"], cliente.id.toStdString());

    EXPECT_TRUE(esperar(db->operacionesPendientes().select()).isEmpty());
    const QList<LocalCliente> filas = esperar(db->localClientes().select());
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0].id, cliente.id);
    // The local row is kept under the same id and only loses its pending mark.
    EXPECT_FALSE(filas[0].pendienteSync);

    // Nothing is sent twice.
    esperar(sync.sincronizar());
    EXPECT_EQ(recibidas.size(), 2u);
}

}  // namespace
