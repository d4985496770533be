// The payment-method selector: which form it takes for each caller and window width, and what its taps report.
#include "screens/comun/forma_pago_selector.h"

#include "screens/pos/venta_controles_fixture.h"

#include <QAbstractButton>

namespace venta_test {
namespace {

// Checks the selector at two levels: a table drives the static rule that picks chips or segments,
// and a fixture puts the real widget in a window that can be resized and tapped. abrir() has to
// run first, because the fixture's lookups walk the buttons of the selector it stores. A tap
// travels from the button through the callback into `avisos`, while the marked buttons are read
// back from the widget, so a report and a change of selection are checked separately.
const QStringList kTodas{QStringLiteral("efectivo"), QStringLiteral("tarjeta"), QStringLiteral("transferencia"),
                         QStringLiteral("mercado_pago"), QStringLiteral("cuenta_corriente")};
const QStringList kCompra{QStringLiteral("efectivo"), QStringLiteral("tarjeta"), QStringLiteral("cuenta_corriente")};
const QStringList kPagoCuenta{QStringLiteral("efectivo"), QStringLiteral("tarjeta"), QStringLiteral("transferencia"),
                              QStringLiteral("mercado_pago")};

using Forma = FormaPagoSelector::Forma;

TEST(FormaPagoSelectorRegla, LaFormaSegunCodigosPreferenciaYAncho) {
    struct Caso {
        // Bound to the lists at namespace level, which outlive the table, so a row holds no copy
        // of its list.
        const QStringList& opciones;
        bool preferirChips;
        int ancho;
        Forma forma;
    };
    // Without the chip preference, four and five codes change form between 699 and 700. With it,
    // they stay chips even at 1280, while three codes are segments at 600 whether or not chips are
    // preferred.
    const Caso casos[] = {
        {kTodas, true, 600, Forma::chips},           {kTodas, true, 1280, Forma::chips},
        {kPagoCuenta, true, 1280, Forma::chips},     {kCompra, false, 600, Forma::segmentos},
        {kCompra, false, 1280, Forma::segmentos},    {kCompra, true, 600, Forma::segmentos},
        {kPagoCuenta, false, 700, Forma::segmentos}, {kPagoCuenta, false, 699, Forma::chips},
        {kTodas, false, 700, Forma::segmentos},      {kTodas, false, 699, Forma::chips},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.opciones.size() << " " << caso.preferirChips << " " << caso.ancho);
        EXPECT_EQ(FormaPagoSelector::formaPara(caso.opciones.size(), caso.preferirChips, caso.ancho), caso.forma);
    }
}

class SelectorDePago : public VentaControlesTest {
protected:
    FormaPagoSelector* abrir(const QStringList& opciones, bool preferirChips,
                             QString valor = QStringLiteral("efectivo")) {
        // Reported codes are appended in order, so a test can check the sequence of taps and also
        // that a tap reported nothing.
        selector = poner(new FormaPagoSelector(
            std::move(valor), [this](const QString& codigo) { avisos << codigo; }, opciones, preferirChips));
        return selector;
    }
    // Looks a button up by its code, not by its visible label, and gives null when no button
    // carries that code.
    QAbstractButton* boton(const QString& codigo) const {
        for (QAbstractButton* b : selector->botones())
            if (b->property("codigo").toString() == codigo) return b;
        return nullptr;
    }
    // Collects every checked button, so comparing with a list of one code also proves that no
    // second button is marked.
    QStringList marcados() const {
        QStringList r;
        for (QAbstractButton* b : selector->botones())
            if (b->isChecked()) r << b->property("codigo").toString();
        return r;
    }

    FormaPagoSelector* selector = nullptr;
    QStringList avisos;
};

TEST_F(SelectorDePago, SigueElAnchoDeLaVentana) {
    // The window is sized before the selector exists, so its first form is already chosen for 700,
    // the smallest width that gives four codes segments.
    shell->resize(700, 720);
    procesarEventos();
    abrir(kPagoCuenta, false);
    EXPECT_EQ(selector->forma(), Forma::segmentos);
    shell->resize(699, 720);
    procesarEventos();
    EXPECT_EQ(selector->forma(), Forma::chips);
    EXPECT_EQ(marcados(), QStringList{QStringLiteral("efectivo")});
    shell->resize(1280, 720);
    procesarEventos();
    EXPECT_EQ(selector->forma(), Forma::segmentos);
    // Still four after two changes of form: the buttons of the earlier forms are gone from the
    // list.
    EXPECT_EQ(selector->botones().size(), 4);
}

TEST_F(SelectorDePago, UnChipAvisaSiempreYLasEtiquetasSonLasDeLaTabla) {
    // "cheque" has no label in the table, so its chip shows the code itself, in lower case.
    abrir(kTodas + QStringList{QStringLiteral("cheque")}, true, QStringLiteral("tarjeta"));
    ASSERT_EQ(selector->forma(), Forma::chips);
    QStringList etiquetas;
    for (QAbstractButton* b : selector->botones()) etiquetas << b->text();
    EXPECT_EQ(etiquetas, (QStringList{QStringLiteral("Efectivo"), QStringLiteral("Tarjeta"),
                                      QStringLiteral("Transferencia"), QStringLiteral("Mercado Pago"),
                                      QStringLiteral("Cuenta corriente"), QStringLiteral("cheque")}));
    EXPECT_EQ(marcados(), QStringList{QStringLiteral("tarjeta")});

    tocar(boton(QStringLiteral("tarjeta")));  // the selected one too
    tocar(boton(QStringLiteral("mercado_pago")));
    EXPECT_EQ(avisos, (QStringList{QStringLiteral("tarjeta"), QStringLiteral("mercado_pago")}));
    // The caller has not changed its choice yet: the chips still show it.
    EXPECT_EQ(marcados(), QStringList{QStringLiteral("tarjeta")});
    selector->setValor(QStringLiteral("mercado_pago"));
    EXPECT_EQ(marcados(), QStringList{QStringLiteral("mercado_pago")});
}

TEST_F(SelectorDePago, UnSegmentoAvisaAlCambiarDeCodigo) {
    abrir(kCompra, false, QStringLiteral("tarjeta"));
    ASSERT_EQ(selector->forma(), Forma::segmentos);
    EXPECT_EQ(marcados(), QStringList{QStringLiteral("tarjeta")});
    // Unlike a chip, the segment already selected reports nothing when tapped, and it stays
    // marked.
    tocar(boton(QStringLiteral("tarjeta")));
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(marcados(), QStringList{QStringLiteral("tarjeta")});
    tocar(boton(QStringLiteral("cuenta_corriente")));
    EXPECT_EQ(avisos, QStringList{QStringLiteral("cuenta_corriente")});
    EXPECT_EQ(boton(QStringLiteral("cuenta_corriente"))->text(), QStringLiteral("Cuenta corriente"));
}

}  // namespace
}  // namespace venta_test
