// The ids of the sale being charged against what happens to the cart, the sale and the session: which changes
// forget them, which empty the cart, and when forgetting an approved Point order is said (snack bar and log).
#include "controllers/venta_en_curso_controller.h"

#include "controllers/cart_controller.h"
#include "controllers/mensajes_controller.h"
#include "controllers/venta_controller.h"
#include "core/platform/fakes/fake_audio_player.h"
#include "sesion/auth_controller.h"

#include "support/async_test.h"
#include "support/registro_capturado.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

using testing_support::procesarEventos;
using testing_support::RegistroCapturado;

namespace {

ArticuloModel articulo(const char* id) {
    ArticuloModel a;
    a.id = id;
    a.descripcion = QStringLiteral("Artículo ") + id;
    // Both prices are set alike, so the line costs the same whichever of them is read.
    a.precio = a.precioVenta = 150000;
    return a;
}

// The name is fixed, so two users differ just in id and business. Calling it twice with the same
// arguments gives the equal session that the "session refreshed" case needs.
UserModel usuario(const char* id, const char* negocio) {
    UserModel u;
    u.id = id;
    u.name = QStringLiteral("Ana");
    u.tenantId = QString::fromLatin1(negocio);
    return u;
}

// Starts the session already signed in as u-1 of business t-1, without any request. The tests then
// move it by setting its state directly.
class SesionDePrueba : public AuthController {
public:
    QCoro::Task<std::optional<UserModel>> build(Ref&) override { co_return usuario("u-1", "t-1"); }
};

class VentaEnCursoTest : public ::testing::Test {
protected:
    CartNotifier& carrito() { return c.read(cartProvider.notifier()); }
    VentaEnCursoNotifier& enCurso() { return c.read(ventaEnCursoProvider.notifier()); }
    AuthController& sesion() { return c.read(authControllerProvider.notifier()); }
    VentaController& venta() { return c.read(ventaControllerProvider.notifier()); }

    // Declared before the container because the cart's override hands this player to the notifier
    // it creates.
    std::shared_ptr<FakeAudioPlayer> audio = std::make_shared<FakeAudioPlayer>();
    ProviderContainer c{ProviderContainerOptions{.retries = false},
                        {cartProvider.overrideWith([this] { return std::make_shared<CartNotifier>(audio); }),
                         authControllerProvider.overrideWith([] { return std::make_shared<SesionDePrueba>(); })}};
};

// Runs each change of the table once for every kind of thing a sale can hold, all on one
// container. Each round therefore has to undo what the previous one left before it sets up its own
// cart and ids.
TEST_F(VentaEnCursoTest, LosIdsSonDelCarritoTalComoEraAlHacerlos) {
    // One change and what it must cause. olvida says whether the ids are gone afterwards and vacia
    // whether the cart is empty; they vary apart, since adding a line forgets the ids but leaves
    // the cart filled.
    struct Caso {
        const char* nombre;
        std::function<void()> accion;
        bool olvida;
        bool vacia;
        bool registrada = false;  // a sale took the ids: nothing to say
    };
    // Serves both as the outcome of the successful cases and as the means of resetting between
    // rounds.
    const VentaModel registrada{.id = QStringLiteral("v-1"), .formaPago = QStringLiteral("tarjeta")};
    const std::exception_ptr fallo = std::make_exception_ptr(std::runtime_error("500"));
    const std::vector<Caso> casos = {
        {"a new line", [&] { carrito().agregar(articulo("C")); }, true, false},
        {"one unit more", [&] { carrito().agregar(articulo("A")); }, true, false},
        {"a line removed", [&] { carrito().quitar("A"); }, true, false},
        {"a quantity changed", [&] { carrito().actualizarCantidad("B", 4); }, true, false},
        {"a quantity of 0", [&] { carrito().actualizarCantidad("B", 0); }, true, false},
        {"the cart emptied", [&] { carrito().vaciar(); }, true, true},
        {"the same quantity again", [&] { carrito().actualizarCantidad("A", 1); }, false, false},
        {"an absent article removed", [&] { carrito().quitar("Z"); }, false, false},
        {"leaving the point of sale and coming back",
         [&] {
             {
                 // The inner braces end this subscription, so the events after them are processed
                 // while this test has no listener on the cart. The cart and the ids must both
                 // survive that gap until the second subscription.
                 auto pantalla = c.listen(cartProvider, [](const QList<CartItem>&) {});
             }
             procesarEventos();
             auto otraApertura = c.listen(cartProvider, [](const QList<CartItem>&) {});
             procesarEventos();
         },
         false, false},
        {"a failed registration",
         [&] {
             // The sale's states are set by hand in the order a confirmation gives them, loading
             // and then the outcome, so no repository or network is needed.
             venta().setLoading();
             venta().setError(fallo);
         },
         false, false},
        {"a registered sale",
         [&] {
             venta().setLoading();
             venta().setData(registrada);
         },
         true, true, true},
        {"a line changed while the registration that then succeeds runs",
         [&] {
             venta().setLoading();
             // The change arrives while the sale is being registered. As the registration then
             // succeeds, the cart is emptied of B as well and the order counts as taken, so
             // nothing is said.
             carrito().quitar("A");
             venta().setData(registrada);
         },
         true, true, true},
        {"a line changed while the registration that then fails runs",
         [&] {
             venta().setLoading();
             // The same change with the opposite outcome: the ids are still forgotten, but B stays
             // in the cart, and a held pi-9 must now be reported because no sale took it.
             carrito().quitar("A");
             venta().setError(fallo);
         },
         true, false},
        {"the session refreshed", [&] { sesion().setData(usuario("u-1", "t-1")); }, false, false},
        {"sign-out", [&] { sesion().setData(std::nullopt); }, true, true},
        {"another business",
         [&] {
             sesion().setLoading();
             // The user is still u-1, so the business alone tells this session from the last one,
             // and the loading state in between must not hide the change.
             sesion().setData(usuario("u-1", "t-2"));
         },
         true, true},
        {"another user", [&] { sesion().setData(usuario("u-2", "t-1")); }, true, true},
    };
    // What the sale holds beside its id: an approved order, "manual", or a charge that may be open on a terminal.
    struct Retenido {
        // Null means not held. Each entry below sets exactly one of the two, which is why the
        // trace text can fall back from one to the other.
        const char* orden;
        const char* terminalIncierta;
    };
    for (const auto& [orden, terminalIncierta] :
         {Retenido{"pi-9", nullptr}, Retenido{"manual", nullptr}, Retenido{nullptr, "T1"}}) {
        for (const Caso& caso : casos) {
            SCOPED_TRACE(testing::Message() << caso.nombre << " / " << (orden ? orden : terminalIncierta));
            // A fresh start: signed in, and whatever an earlier case left taken by a registered sale.
            sesion().setData(usuario("u-1", "t-1"));
            // Resetting through a registered sale empties the cart and the ids without a notice.
            // It also happens before the message list and the log capture exist, so nothing of it
            // is counted in this round.
            venta().setData(registrada);
            venta().limpiar();
            carrito().agregar(articulo("A"));
            carrito().agregar(articulo("B"));
            // Asked for after both articles are in, because adding a line forgets the ids.
            const QString id = enCurso().ventaIdParaCobrar();
            if (orden) enCurso().guardarMpOrderId(QString::fromLatin1(orden));
            if (terminalIncierta) enCurso().marcarCobroIncierto(QString::fromLatin1(terminalIncierta));
            QStringList mensajes;
            auto sub = c.listen(mensajesProvider, [&](const QString& t) { mensajes << t; });
            RegistroCapturado registro(RegistroCapturado::Nivel::avisos);

            caso.accion();
            // Lets the reactions to the change run before the state, the messages and the log are
            // read.
            procesarEventos();

            const VentaEnCurso& v = c.read(ventaEnCursoProvider);
            if (caso.olvida) {
                // Comparing with a default value checks that the id, the order and the uncertain
                // charge are all dropped together.
                EXPECT_EQ(v, VentaEnCurso{});
            } else {
                // The id must be the very one handed out before the change, not a new one made in
                // its place.
                EXPECT_EQ(v.ventaId, id);
                EXPECT_EQ(v.mpOrderId, orden ? std::optional<QString>(QString::fromLatin1(orden)) : std::nullopt);
                EXPECT_EQ(v.cobroIncierto, terminalIncierta
                                               ? std::optional<QString>(QString::fromLatin1(terminalIncierta))
                                               : std::nullopt);
            }
            EXPECT_EQ(c.read(cartProvider).isEmpty(), caso.vacia);
            // Only an approved order that no sale took is said, once on screen and once in the log.
            const bool avisa =
                caso.olvida && !caso.registrada && orden && QString::fromLatin1(orden) == QStringLiteral("pi-9");
            // Signing out with pi-9 held gives this text once; with "manual" or just T1 held it
            // gives none, and neither does a registered sale that took pi-9.
            const QString aviso =
                QStringLiteral("Se descartó un cobro aprobado en Point que no quedó registrado en una venta: pi-9");
            // Comparing whole lists also catches a notice shown twice or an unrelated message.
            EXPECT_EQ(mensajes, avisa ? QStringList{aviso} : QStringList{});
            // Filtered by the order's id, so other warnings captured in the meantime do not count.
            EXPECT_EQ(registro.lineas().filter(QStringLiteral("pi-9")).size(), avisa ? 1 : 0);
        }
    }
}

// The charge found again, or found not open, leaves nothing to look for; the ids stay.
TEST_F(VentaEnCursoTest, UnCobroInciertoAclaradoSeOlvidaSolo) {
    carrito().agregar(articulo("A"));
    const QString id = enCurso().ventaIdParaCobrar();
    enCurso().marcarCobroIncierto(QStringLiteral("T1"));
    enCurso().aclararCobroIncierto();
    // Equal to a value with just the id set, so the uncertain charge must be gone while the id is
    // unchanged.
    EXPECT_EQ(c.read(ventaEnCursoProvider), (VentaEnCurso{.ventaId = id}));
}

}  // namespace
