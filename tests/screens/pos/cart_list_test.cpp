// The cart lines over the real cart: what a line shows in each layout, and what its buttons ask of the cart.
#include "screens/pos/cart_list.h"

#include "controllers/cart_controller.h"
#include "core/widgets/fitted_label.h"
#include "screens/pos/venta_controles_fixture.h"

#include <QLabel>
#include <QToolButton>

namespace venta_test {
namespace {

// The price is in cents: 123456 is shown as $1234.56.
ArticuloModel articuloDe(const char* id, const char* descripcion, qint64 precio) {
    return ArticuloModel::fromJson(articulo(id, descripcion, precio));
}

class LineasDelCarrito : public VentaControlesTest {
protected:
    // A list in `compacto` layout that follows the cart, as the point of sale wires it.
    CartList* abrir(bool compacto) {
        // The callbacks capture this reference, which stands for the notifier itself, so they stay
        // valid after abrir returns. The list never changes the cart directly: a button asks for a
        // target quantity, the cart changes, and the subscription hands the new items back to the
        // list.
        auto& cart = c->read(cartProvider.notifier());
        lista = poner(new CartList(
            c->read(cartProvider), [&cart](const QString& id, qint64 n) { cart.actualizarCantidad(id, n); },
            [&cart](const QString& id) { cart.quitar(id); }, compacto));
        // The lambda goes through lista, so a test that deletes the list must close the
        // subscription first, or the next change of the cart would reach a dead widget.
        suscripcion = c->listen(cartProvider, [this](const QList<CartItem>& items) { lista->setItems(items); });
        return lista;
    }
    // Adding the same article again raises the quantity of its line instead of making a second
    // one. Works without an open list, as it touches only the cart.
    void agregar(const ArticuloModel& a, int veces = 1) {
        for (int i = 0; i < veces; ++i) c->read(cartProvider.notifier()).agregar(a);
        procesarEventos();
    }
    // Gives null for a row that does not exist, and boton passes that null on instead of using it.
    QWidget* fila(int i) const { return lista->filas().value(i); }
    static QToolButton* boton(QWidget* fila, const char* nombre) {
        return fila ? fila->findChild<QToolButton*>(QString::fromLatin1(nombre)) : nullptr;
    }
    QList<qint64> cantidades() {
        QList<qint64> r;
        for (const CartItem& i : c->read(cartProvider)) r << i.cantidad;
        return r;
    }

    CartList* lista = nullptr;
    ProviderSubscription suscripcion;
};

TEST_F(LineasDelCarrito, VacioMuestraSoloElAviso) {
    for (const bool compacto : {false, true}) {
        abrir(compacto);
        auto* aviso = lista->findChild<QLabel*>(QStringLiteral("carritoVacio"));
        ASSERT_NE(aviso, nullptr);
        EXPECT_EQ(aviso->text(), QStringLiteral("Buscá un artículo para empezar la venta."));
        EXPECT_TRUE(lista->filas().isEmpty());
        EXPECT_TRUE(lista->findChildren<QToolButton*>().isEmpty());
        suscripcion.close();
        delete lista;
    }
}

TEST_F(LineasDelCarrito, LosBotonesCambianLaCantidadYRestarEnUnoQuitaLaLinea) {
    for (const bool compacto : {false, true}) {
        SCOPED_TRACE(compacto);
        // The cart outlives the list, so the second layout would otherwise start with what the
        // first left behind.
        c->read(cartProvider.notifier()).vaciar();
        abrir(compacto);
        const ArticuloModel collar = articuloDe("a1", "Collar reforzado", 123456);
        const ArticuloModel pipeta = articuloDe("a2", "Pipeta", 999);
        agregar(collar, 2);
        agregar(pipeta);
        ASSERT_EQ(lista->filas().size(), 2);

        // The row is looked up afresh for each tap, so no pointer to a row is kept across a change
        // of the cart.
        tocar(boton(fila(0), "sumar"));
        EXPECT_EQ(cantidades(), (QList<qint64>{3, 1}));
        EXPECT_EQ(fila(0)->findChild<QLabel*>(QStringLiteral("cantidad"))->text(), QStringLiteral("3"));
        EXPECT_EQ(fila(0)->findChild<QLabel*>(QStringLiteral("precioUnitario"))->text(),
                  QStringLiteral("$1234.56 c/u"));
        // The two layouts use different widget types for the amount under the same object name, so
        // each needs its own lookup.
        const QString importe = compacto ? fila(0)->findChild<FittedLabel*>(QStringLiteral("importe"))->text()
                                         : fila(0)->findChild<QLabel*>(QStringLiteral("importe"))->text();
        // Three units of 123456 cents make 370368, while the unit price above stays as it was.
        EXPECT_EQ(importe, QStringLiteral("$3703.68"));

        tocar(boton(fila(0), "restar"));
        EXPECT_EQ(cantidades(), (QList<qint64>{2, 1}));
        tocar(boton(fila(1), "restar"));  // 1 asks for 0: the line goes
        EXPECT_EQ(cantidades(), QList<qint64>{2});
        ASSERT_EQ(lista->filas().size(), 1);
        tocar(boton(fila(0), "quitar"));
        EXPECT_TRUE(c->read(cartProvider).isEmpty());
        EXPECT_TRUE(lista->filas().isEmpty());
        suscripcion.close();
        delete lista;
    }
}

TEST_F(LineasDelCarrito, SoloLasFilasCompactasLlevanAyudas) {
    c->read(cartProvider.notifier()).vaciar();
    // Added before the list exists: the rows come from the items given to its constructor.
    agregar(articuloDe("a1", "Collar", 1000));
    for (const bool compacto : {false, true}) {
        abrir(compacto);
        QStringList ayudas;
        for (const char* nombre : {"restar", "sumar", "quitar"}) ayudas << boton(fila(0), nombre)->toolTip();
        EXPECT_EQ(ayudas,
                  compacto ? (QStringList{QStringLiteral("Restar"), QStringLiteral("Sumar"), QStringLiteral("Quitar")})
                           : (QStringList{QString(), QString(), QString()}));
        suscripcion.close();
        delete lista;
    }
}

}  // namespace
}  // namespace venta_test
