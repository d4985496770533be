// The cart over a container with a fake sound player: the rules of adding, changing and removing lines, the
// sound of every addition, and the total.
#include "controllers/cart_controller.h"

#include "core/platform/fakes/fake_audio_player.h"
#include "core/platform/platform_exception.h"

#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using testing_support::procesarEventos;

namespace {

// Drives one CartNotifier through its provider and compares the whole cart as text, so article,
// quantity, price and order are checked together. The first test runs a table of operations, each
// from an emptied cart; the others look at sounds, notices to listeners, the derived total and
// what remains once nobody listens. The articles built here carry the same amount in precioVenta
// and precio, so a test that must tell the two apart changes one of them.
ArticuloModel articulo(const char* id, qint64 precio) {
    ArticuloModel a;
    a.id = id;
    a.descripcion = QStringLiteral("Artículo ") + id;
    a.precioVenta = precio;
    a.precio = precio;
    return a;
}

// A line as "id x cantidad @ precio".
QStringList lineas(const QList<CartItem>& carrito) {
    QStringList out;
    // Follows the order of the cart, so a line out of place fails the comparison. Three additions
    // of A at 1000 give "A x3 @1000".
    for (const CartItem& l : carrito)
        out << QStringLiteral("%1 x%2 @%3").arg(l.articulo.id).arg(l.cantidad).arg(l.articulo.precio);
    return out;
}

class CartTest : public ::testing::Test {
protected:
    CartNotifier& cart() { return c.read(cartProvider.notifier()); }
    QStringList contenido() { return lineas(c.read(cartProvider)); }

    // Shared with the notifier, so a test can read what was played and set a failure on the same
    // object the cart uses. It comes before the container, whose override copies the pointer.
    std::shared_ptr<FakeAudioPlayer> player = std::make_shared<FakeAudioPlayer>();
    ProviderContainer c{ProviderContainerOptions{.retries = false},
                        {cartProvider.overrideWith([p = player] { return std::make_shared<CartNotifier>(p); })}};
};

TEST_F(CartTest, TheOperationsKeepOneLinePerArticleInTheOrderOfFirstAddition) {
    const ArticuloModel a = articulo("A", 1000);
    const ArticuloModel b = articulo("B", 500);
    struct Caso {
        const char* nombre;
        std::function<void(CartNotifier&)> operaciones;
        QStringList esperado;
    };
    // The operations capture a and b by reference, which holds because they run inside this test.
    const std::vector<Caso> casos = {
        {"the same article three times",
         [&](CartNotifier& n) {
             n.agregar(a);
             n.agregar(a);
             n.agregar(a);
         },
         {"A x3 @1000"}},
        {"A, B, then A again",
         [&](CartNotifier& n) {
             n.agregar(a);
             n.agregar(b);
             n.agregar(a);
         },
         {"A x2 @1000", "B x1 @500"}},
        {"a quantity set in place",
         [&](CartNotifier& n) {
             n.agregar(a);
             n.agregar(b);
             n.actualizarCantidad("A", 7);
         },
         {"A x7 @1000", "B x1 @500"}},
        {"a quantity of 0 removes the line",
         [&](CartNotifier& n) {
             n.agregar(a);
             n.agregar(b);
             n.actualizarCantidad("A", 0);
         },
         {"B x1 @500"}},
        {"a negative quantity removes the line",
         [&](CartNotifier& n) {
             n.agregar(a);
             n.agregar(b);
             n.actualizarCantidad("B", -2);
         },
         {"A x1 @1000"}},
        {"a quantity for an absent article",
         [&](CartNotifier& n) {
             n.agregar(a);
             // Setting a quantity never creates a line: Z is not in the cart and stays out.
             n.actualizarCantidad("Z", 4);
         },
         {"A x1 @1000"}},
        {"removing an absent article",
         [&](CartNotifier& n) {
             n.agregar(a);
             n.agregar(b);
             n.quitar("Z");
         },
         {"A x1 @1000", "B x1 @500"}},
        {"removing keeps the order of the rest",
         [&](CartNotifier& n) {
             n.agregar(a);
             n.agregar(b);
             n.agregar(articulo("C", 1));
             n.quitar("B");
         },
         {"A x1 @1000", "C x1 @1"}},
        {"a new price on a later addition",
         [&](CartNotifier& n) {
             n.agregar(a);
             // The line keeps the article of its first addition: the quantity goes to 2 and the
             // price stays 1000, not 1999.
             n.agregar(articulo("A", 1999));
         },
         {"A x2 @1000"}},
        {"emptying",
         [&](CartNotifier& n) {
             n.agregar(a);
             n.agregar(b);
             n.vaciar();
         },
         {}},
    };
    for (const Caso& caso : casos) {
        // All cases share one container, so without this the lines of one case would carry over
        // into the next.
        cart().vaciar();
        caso.operaciones(cart());
        EXPECT_EQ(contenido(), caso.esperado) << caso.nombre;
    }
}

TEST_F(CartTest, EveryAdditionPlaysTheBeepAndAFailingPlayerStillChangesTheCart) {
    const ArticuloModel a = articulo("A", 1000);
    cart().agregar(a);
    cart().agregar(a);
    cart().agregar(a);
    // Three copies of the name: an addition that only raises a quantity beeps as well.
    EXPECT_EQ(player->played, QStringList(3, "audio/beep.wav"));

    player->failure = PlatformException(QStringLiteral("asset_not_found"), QStringLiteral("sin audio"));
    cart().agregar(articulo("B", 1));
    // Lets pending events run, so a failure reported after agregar returned would have shown up
    // before the cart is checked.
    procesarEventos();
    EXPECT_EQ(contenido(), QStringList({"A x3 @1000", "B x1 @1"}));
    // The fake records the attempt even when it fails, so the three beeps before become 4.
    EXPECT_EQ(player->played.size(), 4);

    // Changing or removing lines makes no sound.
    cart().actualizarCantidad("A", 5);
    cart().quitar("B");
    EXPECT_EQ(player->played.size(), 4);
}

TEST_F(CartTest, EveryChangeIsHeardAlsoWhenTheContentStaysTheSame) {
    cart().agregar(articulo("A", 1));
    int avisos = 0;
    // Subscribed after A was added, so that addition is not counted; the two calls below change no
    // line, yet each gives one notice.
    auto sub = c.listen(cartProvider, [&](const QList<CartItem>&) { ++avisos; });
    cart().actualizarCantidad("Z", 3);
    cart().quitar("Z");
    EXPECT_EQ(avisos, 2);
}

TEST_F(CartTest, TheTotalIsTheSumOfPriceInEffectTimesQuantityInCents) {
    EXPECT_EQ(c.read(cartTotalProvider), 0);
    ArticuloModel conPromocion = articulo("A", 1050);
    conPromocion.precioVenta = 2000;  // the price in effect is what counts
    cart().agregar(conPromocion);
    cart().agregar(conPromocion);
    cart().agregar(articulo("B", 999));
    // 2 x 1050 + 999 = 3099. With precioVenta it would have been 2 x 2000 + 999 = 4999.
    EXPECT_EQ(c.read(cartTotalProvider), 3099);
    // The first line is A: 2 x 1050 = 2100 cents, which is 21.0 pesos.
    EXPECT_DOUBLE_EQ(c.read(cartProvider).first().subtotalPesos(), 21.0);

    cart().quitar("A");
    // The total had already been read, so this also shows it is worked out again when the cart
    // changes: 3099 - 2100 = 999.
    EXPECT_EQ(c.read(cartTotalProvider), 999);
}

TEST(CartLifetimeTest, TheCartOutlivesItsWatchers) {
    auto player = std::make_shared<FakeAudioPlayer>();
    ProviderContainer c{ProviderContainerOptions{.retries = false},
                        {cartProvider.overrideWith([player] { return std::make_shared<CartNotifier>(player); })}};
    {
        // Ends with the block, which leaves the cart without a listener.
        auto sub = c.listen(cartProvider, [](const QList<CartItem>&) {});
        c.read(cartProvider.notifier()).agregar(articulo("A", 10));
    }
    // Gives a disposal put off to the event loop the time to happen; a cart discarded then would
    // read back empty below.
    procesarEventos(20);
    EXPECT_EQ(lineas(c.read(cartProvider)), QStringList({"A x1 @10"}));
}

}  // namespace
