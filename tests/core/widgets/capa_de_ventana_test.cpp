// The window's layers are found from the widgets they serve, with nothing of the shell: the root that holds them
// hands each its place, the nearest root wins, a widget beside every root takes its window's, and a layer that is
// gone is never reached.
#include "core/widgets/capa_de_ventana.h"

#include "core/widgets/dialog_host.h"
#include "core/widgets/snack_host.h"
#include "core/widgets/ui_fixture.h"

namespace {

using ui_test::UiTest;

class CapaDeVentanaTest : public UiTest {
protected:
    // A window with a root that holds both layers, an inner root with a dialog layer of its own, a widget beside
    // the roots, and a second window.
    QWidget ventana;
    QWidget* raiz = new QWidget(&ventana);
    DialogHost* dialogos = new DialogHost(raiz);
    SnackHost* snacks = new SnackHost(raiz);
    QWidget* hoja = new QWidget(new QWidget(raiz));
    QWidget* interior = new QWidget(raiz);
    DialogHost* dialogosInteriores = new DialogHost(interior);
    QWidget* hojaInterior = new QWidget(interior);
    QWidget* vecino = new QWidget(&ventana);
    QWidget otraVentana;
    QWidget* ajeno = new QWidget(&otraVentana);

    void SetUp() override {
        dialogos->servirA(raiz);
        snacks->servirA(raiz);
        dialogosInteriores->servirA(interior);
    }
};

TEST_F(CapaDeVentanaTest, cadaWidgetLlegaALasCapasDeSuRaizMasCercana) {
    struct Caso {
        const char* que;
        const QWidget* desde;
        DialogHost* dialogos;
        SnackHost* snacks;
    };
    const Caso casos[] = {
        {"the root itself", raiz, dialogos, snacks},
        {"a widget deep under the root", hoja, dialogos, snacks},
        {"a layer under its own root", dialogos, dialogos, snacks},
        {"the nearest root wins, the rest comes from above", hojaInterior, dialogosInteriores, snacks},
        {"beside every root: the window's", vecino, dialogos, snacks},
        {"the window itself", &ventana, dialogos, snacks},
        {"another window", ajeno, nullptr, nullptr},
        {"nothing", nullptr, nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(DialogHost::of(c.desde), c.dialogos) << c.que;
        EXPECT_EQ(SnackHost::of(c.desde), c.snacks) << c.que;
    }
}

TEST_F(CapaDeVentanaTest, unaCapaQueYaNoEstaNoSeAlcanza) {
    delete dialogosInteriores;
    EXPECT_EQ(DialogHost::of(hojaInterior), dialogos);  // the next root above serves it
    delete dialogos;
    EXPECT_EQ(DialogHost::of(hoja), nullptr);
    EXPECT_EQ(SnackHost::of(hoja), snacks);
}

TEST_F(CapaDeVentanaTest, unaCapaSinRaizNoSirveANadie) {
    QWidget suelta;
    auto* host = new DialogHost(&suelta);  // made, never handed a root
    EXPECT_EQ(DialogHost::of(new QWidget(&suelta)), nullptr);
    EXPECT_EQ(DialogHost::of(host), nullptr);
}

}  // namespace
