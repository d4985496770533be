/*
 * Shows brief messages from widgets at different depths of an application shell and checks that
 * they all reach the one host the shell owns. From there the tests follow a message through its
 * life: where it is placed, how a second one replaces it, when it expires and what it is stacked
 * above. A widget outside any shell is the exception, and its request is dropped.
 */
#include "core/widgets/snack_host.h"

#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/theme/app_colors.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/ui_fixture.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

using testing_support::esperarHasta;
using testing_support::procesarEventos;
using ui_test::UiTest;

class SnackHostTest : public UiTest {
protected:
    void SetUp() override {
        shell.resize(800, 600);
        pagina = new QWidget;
        auto* col = new QVBoxLayout(pagina);
        profundo = new QLabel(QStringLiteral("contenido"));
        // An extra box between the page and the label, so that finding the host from the label
        // means climbing through several parents.
        auto* caja = new QWidget;
        auto* interior = new QVBoxLayout(caja);
        interior->addWidget(profundo);
        col->addWidget(caja);
        shell.navegador()->resetTo({pagina});
        shell.show();
        procesarEventos();
    }

    AppShell shell;
    QWidget* pagina = nullptr;
    QLabel* profundo = nullptr;
};

TEST_F(SnackHostTest, CualquierWidgetEncuentraElSnackDeSuVentana) {
    mostrarSnack(profundo, QStringLiteral("Pedido copiado"));
    SnackHost* host = shell.snacks();
    EXPECT_EQ(SnackHost::of(profundo), host);
    EXPECT_TRUE(host->mostrando());
    EXPECT_EQ(host->texto(), QStringLiteral("Pedido copiado"));
    // Floating at the bottom, dark panel colour.
    EXPECT_LE(host->geometry().bottom(), shell.height() - 10);
    // In a shell 600 high, the host must start below 300 and end at 590 or higher up.
    EXPECT_GT(host->geometry().top(), shell.height() / 2);
    const QImage img = ui_test::captura(host);
    EXPECT_EQ(img.pixelColor(img.width() / 2, 3), AppColors::color(AppColors::darkText));
}

TEST_F(SnackHostTest, ElNuevoReemplazaAlAnterior) {
    SnackHost* host = shell.snacks();
    mostrarSnack(pagina, QStringLiteral("Primero"));
    mostrarSnack(pagina, QStringLiteral("Segundo"));
    EXPECT_EQ(host->texto(), QStringLiteral("Segundo"));
    int visibles = 0;
    // findChildren searches the whole tree, so a second host created for the second message would
    // be counted as well.
    for (SnackHost* s : shell.findChildren<SnackHost*>()) visibles += s->isVisible() ? 1 : 0;
    EXPECT_EQ(visibles, 1);
}

TEST_F(SnackHostTest, SeVaAlTerminarSuDuracion) {
    SnackHost* host = shell.snacks();
    EXPECT_EQ(host->duracionPredeterminada(), 4000);
    // Shortened before the message is shown, so the test need not wait the default 4 seconds. The
    // 2000 below is only the limit of the wait.
    host->setDuracionPredeterminada(20);
    mostrarSnack(pagina, QStringLiteral("Breve"));
    EXPECT_TRUE(host->mostrando());
    EXPECT_TRUE(esperarHasta([&] { return !host->mostrando(); }, 2000));
    EXPECT_TRUE(host->texto().isEmpty());
}

TEST_F(SnackHostTest, QuedaPorEncimaDeDialogosYCubiertas) {
    auto* cubierta = new QWidget;
    cubierta->setAutoFillBackground(true);
    shell.agregarCubierta(cubierta, 10);
    cubierta->show();
    auto* card = new DialogCard;
    (void)shell.dialogos()->mostrar(card);
    // Asked for from inside the dialog: the card must lead to the same host as a widget on the
    // page.
    mostrarSnack(card, QStringLiteral("Desde el diálogo"));
    procesarEventos();
    const QPoint centroSnack = shell.snacks()->geometry().center();
    // childAt gives the innermost visible child at the point, which may be a widget inside the
    // snack, hence the ancestor check below.
    QWidget* arriba = shell.childAt(centroSnack);
    ASSERT_NE(arriba, nullptr);
    EXPECT_TRUE(arriba == shell.snacks() || shell.snacks()->isAncestorOf(arriba));
    // The cover lies above the dialog.
    QWidget* enElCentro = shell.childAt(shell.rect().center());
    EXPECT_TRUE(enElCentro == cubierta || cubierta->isAncestorOf(enElCentro));
}

TEST_F(SnackHostTest, SinVentanaNoFalla) {
    // No parent and no shell around it, so there is no host to find: the lookup gives null and
    // showing the message does nothing.
    QLabel suelto;
    mostrarSnack(&suelto, QStringLiteral("Nadie lo ve"));
    EXPECT_EQ(SnackHost::of(&suelto), nullptr);
}

}  // namespace
