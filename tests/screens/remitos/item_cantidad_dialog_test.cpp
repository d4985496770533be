// The quantity dialog of a delivery-note line: which inputs close it, what it starts with, and that Enter does
// not confirm.
#include "screens/remitos/item_cantidad_dialog.h"

#include "core/widgets/app_text_field.h"
#include "screens/pos/venta_controles_fixture.h"

#include <QLabel>

namespace venta_test {
namespace {

// The article costs 250050 in cents, which the dialog shows as $2500.50.
class CantidadDelItem : public VentaControlesTest {
protected:
    ArticuloModel collar = ArticuloModel::fromJson(articulo("a1", "Collar reforzado", 250050));

    // Returns the pending result of the dialog: `listo` turns true when it closes, and `valor`
    // stays empty if it was cancelled. It also points `dialogo` at the dialog on top, which the
    // other helper needs.
    std::shared_ptr<ui_test::Captura<std::optional<ItemCantidadDraft>>> abrir(
        std::optional<ItemCantidadDraft> item = {}) {
        auto r = ui_test::capturar(ItemCantidadDialog::abrir(pagina, collar, std::move(item)));
        procesarEventos();
        dialogo = dialogoArriba<ItemCantidadDialog>();
        EXPECT_NE(dialogo, nullptr);
        return r;
    }
    void tipear(const QString& texto) {
        QLineEdit* e = dialogo->campoCantidad()->lineEdit();
        // With the old text selected the first key replaces it; otherwise typing 7 over the
        // initial 1 would give 17 or 71.
        e->selectAll();
        QTest::keyClicks(e, texto);
    }

    ItemCantidadDialog* dialogo = nullptr;
};

TEST_F(CantidadDelItem, SoloUnEnteroMayorQueCeroCierraElDialogo) {
    auto r = abrir();
    EXPECT_EQ(dialogo->title(), QStringLiteral("Collar reforzado"));
    EXPECT_EQ(dialogo->findChild<QLabel*>(QStringLiteral("precio"))->text(), QStringLiteral("Precio: $2500.50"));
    EXPECT_EQ(dialogo->campoCantidad()->text(), QStringLiteral("1"));
    EXPECT_TRUE(dialogo->campoCantidad()->lineEdit()->hasFocus());
    EXPECT_EQ(dialogo->botonAgregar()->text(), QStringLiteral("Agregar"));

    // A refused input leaves the dialog on top, its result pending and no snack. "100000" is a
    // whole number above zero and is refused too, so there is also an upper bound.
    for (const char* malo : {"0", "-3", "2.5", "abc", "", "  ", "100000"}) {
        SCOPED_TRACE(malo);
        tipear(QString::fromLatin1(malo));
        tocar(dialogo->botonAgregar());
        EXPECT_FALSE(r->listo);
        EXPECT_EQ(dialogos()->superior(), dialogo);
        EXPECT_TRUE(snack().isEmpty());
    }
    // Spaces around the number do no harm: the result is 7.
    tipear(QStringLiteral(" 7 "));
    QTest::keyClick(dialogo->campoCantidad()->lineEdit(), Qt::Key_Return);  // Enter does not confirm
    procesarEventos();
    EXPECT_FALSE(r->listo);
    tocar(dialogo->botonAgregar());
    ASSERT_TRUE(esperarHasta([&] { return r->listo; }));
    ASSERT_TRUE(r->valor.has_value());
    EXPECT_EQ(r->valor->cantidad, 7);
    EXPECT_EQ(r->valor->articulo, collar);
    EXPECT_EQ(dialogos()->abiertos(), 0);
}

TEST_F(CantidadDelItem, UnaLineaEditadaEmpiezaConSuCantidadYCancelarNoDaNada) {
    // A draft passed in sets the starting quantity, 4 instead of 1; the button keeps its text.
    auto r = abrir(ItemCantidadDraft{collar, 4});
    EXPECT_EQ(dialogo->campoCantidad()->text(), QStringLiteral("4"));
    EXPECT_EQ(dialogo->botonAgregar()->text(), QStringLiteral("Agregar"));
    tipear(QStringLiteral("9"));
    tocar(dialogo->botonCancelar());
    // Cancelling still completes the result, with no value, so whoever waits for it goes on. The 9
    // typed before is lost.
    ASSERT_TRUE(esperarHasta([&] { return r->listo; }));
    EXPECT_FALSE(r->valor.has_value());
}

}  // namespace
}  // namespace venta_test
