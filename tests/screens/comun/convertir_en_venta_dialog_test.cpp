// The convert-to-sale dialog: the five payment chips in any window, what it reports and how it closes, and the
// steps before a conversion (only a confirmation goes on; "cuenta_corriente" needs a customer).
#include "screens/comun/convertir_en_venta_dialog.h"

#include "core/formato/opciones.h"
#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/widgets/ui_fixture.h"
#include "screens/comun/forma_pago_selector.h"

#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using testing_support::esperarHasta;
using testing_support::procesarEventos;
using Eleccion = ConvertirEnVentaDialog::Eleccion;

// The second text is what a refusal must hand back word for word.
const ConvertirEnVentaDialog::Textos kTextos{QStringLiteral("Convertir en venta"),
                                             QStringLiteral("Este documento no tiene cliente.")};

// Runs the dialog over a real shell with one page in it. The static calls of the dialog stay
// pending while it is open, so tests capture their outcome, act on the dialog and then wait for
// `listo`.
class ConvertirEnVenta : public ui_test::UiTest {
protected:
    // Called by each test and not from SetUp, because the width changes between passes.
    void iniciar(int ancho) {
        shell = std::make_unique<AppShell>();
        shell->resize(ancho, 720);
        ui_test::mostrarActiva(shell.get());
        pagina = new QWidget;
        shell->navegador()->resetTo({pagina});
        procesarEventos();
    }
    // Safe to run twice, since resetting an empty pointer does nothing: the test with two widths
    // calls it by hand and the framework calls it again. The events processed afterwards let
    // pending deletions finish.
    void TearDown() override {
        shell.reset();
        procesarEventos();
    }
    // Gives null when the dialog on top is of another class, which is why callers wait on it
    // before using it.
    ConvertirEnVentaDialog* dialogo() const {
        return qobject_cast<ConvertirEnVentaDialog*>(shell->dialogos()->superior());
    }
    // Looks the chip up by its code and not by its visible label; null if no chip has that code.
    static QAbstractButton* chip(ConvertirEnVentaDialog* d, const QString& codigo) {
        for (QAbstractButton* b : d->selector()->botones())
            if (b->property("codigo").toString() == codigo) return b;
        return nullptr;
    }
    // The ASSERT leaves only this function: the failure is recorded but the calling test goes on.
    static void tocar(QAbstractButton* b) {
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        procesarEventos();
    }
    // The steps run to their end with `accion` done on the open dialog.
    Eleccion elegir(bool conCliente, const std::function<void(ConvertirEnVentaDialog*)>& accion) {
        auto r = ui_test::capturar(ConvertirEnVentaDialog::elegir(pagina, kTextos, conCliente));
        EXPECT_TRUE(esperarHasta([&] { return dialogo() != nullptr; }));
        // If no dialog appeared the failure is already recorded, and the action is skipped to
        // avoid using a null pointer.
        if (auto* d = dialogo()) accion(d);
        EXPECT_TRUE(esperarHasta([&] { return r->listo; }));
        return r->valor;
    }

    std::unique_ptr<AppShell> shell;
    // Not owned here: it is gone once the navigator replaces it or the shell is destroyed.
    QWidget* pagina = nullptr;
};

// Repeats the whole exchange in a wide and a narrow window, since the selector must keep its chip
// form in both.
TEST_F(ConvertirEnVenta, CincoChipsEnCualquierVentanaDesdeEfectivo) {
    for (int ancho : {1280, 800}) {
        SCOPED_TRACE(ancho);
        iniciar(ancho);
        QStringList cambios;
        // The callback holds `cambios` by reference, so the list has to outlive the dialog; both
        // end within the same pass.
        auto r = ui_test::capturar(ConvertirEnVentaDialog::pedir(
            pagina, ConvertirEnVentaDialog::kFormaInicial, [&](const QString& c) { cambios << c; }, kTextos.titulo));
        ASSERT_TRUE(esperarHasta([&] { return dialogo() != nullptr; }));
        ConvertirEnVentaDialog* d = dialogo();
        EXPECT_EQ(d->title(), QStringLiteral("Convertir en venta"));
        EXPECT_EQ(d->selector()->forma(), FormaPagoSelector::Forma::chips);
        QStringList etiquetas, marcados;
        for (QAbstractButton* b : d->selector()->botones()) {
            etiquetas << b->text();
            if (b->isChecked()) marcados << b->property("codigo").toString();
        }
        // The expected labels come from the dialog's own list of codes, so a chip out of order
        // fails as well as a missing one.
        QStringList esperadas;
        for (const QString& codigo : ConvertirEnVentaDialog::opciones()) esperadas << etiquetaFormaPago(codigo);
        EXPECT_EQ(etiquetas, esperadas);
        EXPECT_EQ(marcados, QStringList{QStringLiteral("efectivo")});

        tocar(chip(d, QStringLiteral("transferencia")));
        tocar(chip(d, QStringLiteral("cuenta_corriente")));
        // Each tap is reported at once, before confirming, and the initial "efectivo" is not
        // reported.
        EXPECT_EQ(cambios, QStringList({QStringLiteral("transferencia"), QStringLiteral("cuenta_corriente")}));
        EXPECT_EQ(d->formaPago(), QStringLiteral("cuenta_corriente"));
        EXPECT_TRUE(chip(d, QStringLiteral("cuenta_corriente"))->isChecked());
        EXPECT_FALSE(chip(d, QStringLiteral("efectivo"))->isChecked());
        tocar(d->botonConfirmar());
        ASSERT_TRUE(esperarHasta([&] { return r->listo; }));
        EXPECT_EQ(r->valor, std::optional<bool>(true));
        // The old shell has to go before the next pass builds another one.
        TearDown();
    }
}

TEST_F(ConvertirEnVenta, LosPasosAntesDelPedido) {
    iniciar(1280);
    struct Caso {
        const char* nombre;
        bool conCliente;
        std::function<void(ConvertirEnVentaDialog*)> accion;
        // These two tell the outcomes apart: a payment code means go on, a refusal text means stop
        // and say why, and neither means the user backed out.
        std::optional<QString> formaPago;
        std::optional<QString> rechazo;
    };
    // Builds the action for a code: tap its chip, then confirm.
    const auto elegirYConfirmar = [](const char* codigo) {
        return [codigo](ConvertirEnVentaDialog* d) {
            tocar(chip(d, QString::fromLatin1(codigo)));
            tocar(d->botonConfirmar());
        };
    };
    // The pair to compare is "tarjeta" and "cuenta_corriente" without a customer: the first goes
    // on with its code, the second gives no code and the refusal text. With a customer,
    // "cuenta_corriente" goes on too.
    const Caso casos[] = {
        {"confirmar sin tocar nada", false, [](ConvertirEnVentaDialog* d) { tocar(d->botonConfirmar()); },
         QStringLiteral("efectivo"), std::nullopt},
        {"tarjeta sin cliente", false, elegirYConfirmar("tarjeta"), QStringLiteral("tarjeta"), std::nullopt},
        {"cuenta corriente con cliente", true, elegirYConfirmar("cuenta_corriente"), QStringLiteral("cuenta_corriente"),
         std::nullopt},
        {"cuenta corriente sin cliente", false, elegirYConfirmar("cuenta_corriente"), std::nullopt, kTextos.sinCliente},
        {"cancelar", true, [](ConvertirEnVentaDialog* d) { tocar(d->botonCancelar()); }, std::nullopt, std::nullopt},
        {"escape", true,
         [](ConvertirEnVentaDialog* d) {
             QTest::keyClick(d, Qt::Key_Escape);
             procesarEventos();
         },
         std::nullopt, std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const Eleccion e = elegir(caso.conCliente, caso.accion);
        EXPECT_EQ(e.formaPago, caso.formaPago);
        EXPECT_EQ(e.rechazo, caso.rechazo);
        // All cases share one shell, so a dialog left open here would be taken for the next one's.
        EXPECT_EQ(shell->dialogos()->abiertos(), 0);
    }
}

// The pending call must also end when its page disappears; otherwise whoever awaits it would wait
// for ever.
TEST_F(ConvertirEnVenta, LaPaginaQueSeVaCierraElDialogo) {
    iniciar(1280);
    auto r = ui_test::capturar(ConvertirEnVentaDialog::elegir(pagina, kTextos, true));
    ASSERT_TRUE(esperarHasta([&] { return dialogo() != nullptr; }));
    shell->navegador()->resetTo({new QWidget});
    procesarEventos();  // the page that left is deleted
    ASSERT_TRUE(esperarHasta([&] { return r->listo; }));
    // Losing the page counts as backing out: no payment code is given, even though there was a
    // customer.
    EXPECT_FALSE(r->valor.formaPago);
    EXPECT_EQ(shell->dialogos()->abiertos(), 0);
}

}  // namespace
