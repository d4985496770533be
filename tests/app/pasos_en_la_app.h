#pragma once
// Steps a person takes in the whole application (support/app_completa.h) on the way to what a test of this group
// checks. A step that cannot go on fails the current test and returns: a caller that must stop there wraps it in
// ASSERT_NO_FATAL_FAILURE.
#include "core/navigation/app_shell.h"
#include "core/widgets/dialog_host.h"
#include "screens/comun/cliente_selector_field.h"
#include "screens/comun/marco/app_sidebar.h"
#include "screens/comun/venta_historial_item.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/compras/compra_form_screen.h"
#include "screens/compras/compra_item_dialog.h"
#include "screens/compras/proveedor_selector_field.h"
#include "screens/ventas/ventas_list_screen.h"
#include "support/app_completa.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStringList>
#include <QTest>

namespace app_test {

// A dialog is open over the page.
inline bool hayDialogo(testing_support::AppCompleta& app) { return app.ventana()->dialogos()->abiertos() > 0; }

// From the sign-in page: the person signed in, the home page, and the first synchronisation cycle's pull sent and
// its answer taken in (the local copy holds what the backend had).
inline void ingresarTrasElPrimerCiclo(testing_support::AppCompleta& app) {
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);
    ASSERT_TRUE(app.esperar([&] { return !app.servidor().requestsTo("GET", QStringLiteral("/sync/pull")).isEmpty(); }));
    app.procesar();
}

// The row of `seccion` in the side menu, tapped.
inline void irA(testing_support::AppCompleta& app, const QString& seccion) {
    auto* menu = app.tope()->findChild<AppSidebar*>();
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(menu->fila(seccion), Qt::LeftButton);
}

// In the point of sale: `busqueda` typed in the article box and Enter; the article goes into the cart and the box
// clears.
inline void venderArticulo(testing_support::AppCompleta& app, const QString& busqueda) {
    app.escribir(QStringLiteral("buscarArticulo"), busqueda);
    app.enter(QStringLiteral("buscarArticulo"));
    ASSERT_TRUE(app.esperar([&] { return app.campo(QStringLiteral("buscarArticulo"))->text().isEmpty(); }));
}

// In the point of sale with the customer chosen: "Cuenta corriente", "Cobrar", the sale registered, and "Nueva
// venta" closes its dialog.
inline void cobrarACuentaCorriente(testing_support::AppCompleta& app) {
    app.tocar(QStringLiteral("Cuenta corriente"));
    app.tocar(QStringLiteral("cobrar"));
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("¡Venta registrada!")); }, 8000));
    app.tocar(QStringLiteral("nuevaVenta"));
    ASSERT_TRUE(app.esperar([&] { return !hayDialogo(app); }));
}

// The page's customer field tapped, `busqueda` typed in the search dialog and its first row taken; the dialog
// closes.
inline void elegirCliente(testing_support::AppCompleta& app, const QString& busqueda) {
    QTest::mouseClick(app.campo(QStringLiteral("campoCliente")), Qt::LeftButton);
    ASSERT_TRUE(app.esperar([&] { return hayDialogo(app); }));
    app.escribir(QStringLiteral("buscarCliente"), busqueda);
    ClienteBuscadorDialog* buscador = nullptr;
    ASSERT_TRUE(app.esperar(
        [&] {
            buscador = app.ventana()->findChild<ClienteBuscadorDialog*>();
            return buscador && !buscador->filas().isEmpty();
        },
        8000));
    QTest::mouseClick(buscador->filas().first(), Qt::LeftButton);
    ASSERT_TRUE(app.esperar([&] { return !hayDialogo(app); }));
}

// The same through the purchase form's supplier field.
inline void elegirProveedor(testing_support::AppCompleta& app, CompraFormScreen* form, const QString& busqueda) {
    QTest::mouseClick(form->campoProveedor()->campo()->lineEdit(), Qt::LeftButton);
    ProveedorBuscadorDialog* buscador = nullptr;
    ASSERT_TRUE(
        app.esperar([&] { return (buscador = app.ventana()->findChild<ProveedorBuscadorDialog*>()) != nullptr; }));
    app.escribir(QStringLiteral("buscarProveedor"), busqueda);
    ASSERT_TRUE(app.esperar([&] { return !buscador->filas().isEmpty(); }, 8000));
    QTest::mouseClick(buscador->filas().first(), Qt::LeftButton);
    ASSERT_TRUE(app.esperar([&] { return !hayDialogo(app); }));
}

// In the purchase form: `busqueda` in the article box and Enter, the line's dialog filled with `cantidad` and
// `precio` and its "Agregar"; the form holds one line more.
inline void agregarLineaDeCompra(testing_support::AppCompleta& app, CompraFormScreen* form, const QString& busqueda,
                                 const QString& cantidad, const QString& precio) {
    const auto antes = form->lineas().size();
    app.escribir(QStringLiteral("buscarArticulo"), busqueda);
    app.enter(QStringLiteral("buscarArticulo"));
    CompraItemDialog* linea = nullptr;
    ASSERT_TRUE(app.esperar([&] { return (linea = app.ventana()->findChild<CompraItemDialog*>()) != nullptr; }, 8000));
    linea->campoCantidad()->setText(cantidad);
    linea->campoPrecio()->setText(precio);
    QTest::mouseClick(linea->botonAgregar(), Qt::LeftButton);
    ASSERT_TRUE(app.esperar([&] { return form->lineas().size() == antes + 1; }));
}

// The titles of the sales list's rows, once it shows any (none when it never does).
inline QStringList filasDeVentas(testing_support::AppCompleta& app, const VentasListScreen* lista) {
    QStringList filas;
    app.esperar([&] {
        filas.clear();
        for (const VentaHistorialItem* f : lista->findChildren<VentaHistorialItem*>()) filas << f->titulo();
        return !filas.isEmpty();
    });
    return filas;
}

}  // namespace app_test
