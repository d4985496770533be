/*
 * Opens dialog cards in a real AppShell and checks what the waiting caller receives for each way
 * of closing: an action's value, Escape, a click on the backdrop, a call from code or the card's
 * deletion. Each test starts with the focus in a page field, shows a card through the host and
 * wraps the pending result with capturar. It then acts on the card and waits with esperarHasta
 * until listo is set, because the result may arrive only after events run. A close without a
 * result leaves valor empty.
 */
#include "core/widgets/dialog_host.h"

#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/widgets/ui_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

using testing_support::esperarHasta;
using testing_support::procesarEventos;
using ui_test::capturar;
using ui_test::UiTest;

class DialogHostTest : public UiTest {
protected:
    void SetUp() override {
        shell.resize(800, 600);
        pagina = new QWidget;
        campoDePagina = new QLineEdit(pagina);
        shell.navegador()->resetTo({pagina});
        ui_test::mostrarActiva(&shell);
        // Gives the dialog a focus to take away, and the first test a place to find it again.
        campoDePagina->setFocus();
    }
    // Each call overwrites volver and generar, so they point to the buttons of the last card
    // built.
    DialogCard* confirmacion() {
        auto* card = new DialogCard;
        card->setTitle(QStringLiteral("¿Generar un pedido nuevo?"));
        volver = card->addAction(QStringLiteral("Volver"), QVariant(false));
        generar = card->addAction(QStringLiteral("Generar"), QVariant(true));
        return card;
    }

    AppShell shell;
    QWidget* pagina = nullptr;
    QLineEdit* campoDePagina = nullptr;
    QPushButton* volver = nullptr;
    QPushButton* generar = nullptr;
};

TEST_F(DialogHostTest, ElResultadoSeEsperaHastaQueLaTarjetaCierra) {
    DialogHost* host = DialogHost::of(pagina);
    ASSERT_EQ(host, shell.dialogos());
    auto r = capturar(host->mostrar(confirmacion()));
    EXPECT_EQ(host->abiertos(), 1);
    EXPECT_TRUE(host->isVisible());
    // Time passing must not resolve the result; only closing the card does.
    procesarEventos(20);
    EXPECT_FALSE(r->listo);

    QTest::mouseClick(generar, Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return r->listo; }));
    ASSERT_TRUE(r->valor.has_value());
    EXPECT_TRUE(r->valor->toBool());
    EXPECT_EQ(host->abiertos(), 0);
    EXPECT_FALSE(host->isVisible());
    EXPECT_TRUE(campoDePagina->hasFocus());  // back where it was
}

TEST_F(DialogHostTest, EscapeYElFondoCierranSinResultadoSiSePermite) {
    DialogHost* host = shell.dialogos();
    auto porEscape = capturar(host->mostrar(confirmacion()));
    // Sent with no events in between, so showing the card must already have moved the focus into
    // it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(esperarHasta([&] { return porEscape->listo; }));
    // No value at all, which a caller can tell from the false that Volver gives.
    EXPECT_FALSE(porEscape->valor.has_value());

    auto porFondo = capturar(host->mostrar(confirmacion()));
    procesarEventos();
    // The card's parent covers the area around it; a click at (5, 5) lands near its corner, away
    // from the card.
    QWidget* fondo = host->superior()->parentWidget();
    QTest::mouseClick(fondo, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(esperarHasta([&] { return porFondo->listo; }));
    EXPECT_FALSE(porFondo->valor.has_value());

    DialogCard* fija = confirmacion();
    fija->setDismissible(false);
    auto r = capturar(host->mostrar(fija));
    procesarEventos();
    // The same two gestures that closed the earlier cards; this one must stay open until code
    // closes it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::mouseClick(fija->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    procesarEventos(20);
    EXPECT_FALSE(r->listo);
    EXPECT_EQ(host->abiertos(), 1);
    fija->cerrar(QVariant(3));
    ASSERT_TRUE(esperarHasta([&] { return r->listo; }));
    EXPECT_EQ(r->valor->toInt(), 3);
}

TEST_F(DialogHostTest, ElFocoNoSaleDeLaTarjeta) {
    auto* card = new DialogCard;
    auto* campo = new QLineEdit;
    card->body()->addWidget(campo);
    card->addAction(QStringLiteral("Cancelar"));
    auto r = capturar(shell.dialogos()->mostrar(card));
    EXPECT_TRUE(campo->hasFocus());
    // Five Tabs are more than the field and the button added here, so the focus has to wrap around
    // inside the card.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(card->isAncestorOf(QApplication::focusWidget()));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(card->isAncestorOf(QApplication::focusWidget()));
    // The page beneath takes no clicks while the dialog is open.
    EXPECT_NE(shell.childAt(campoDePagina->mapTo(&shell, QPoint(2, 2))), campoDePagina);
    card->cerrar();
    ASSERT_TRUE(esperarHasta([&] { return r->listo; }));
}

TEST_F(DialogHostTest, DialogoSobreDialogo) {
    DialogHost* host = shell.dialogos();
    auto primero = capturar(host->mostrar(confirmacion()));
    DialogCard* segunda = confirmacion();
    auto segundo = capturar(host->mostrar(segunda));
    EXPECT_EQ(host->abiertos(), 2);
    EXPECT_EQ(host->superior(), segunda);
    // Goes to the focused widget, which belongs to the upper card, so only that one closes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(esperarHasta([&] { return segundo->listo; }));
    EXPECT_FALSE(primero->listo);
    EXPECT_EQ(host->abiertos(), 1);
    // The first card is still waiting, and closing all ends it without a result, as Escape would.
    host->cerrarTodos();
    ASSERT_TRUE(esperarHasta([&] { return primero->listo; }));
    EXPECT_FALSE(primero->valor.has_value());
}

TEST_F(DialogHostTest, UnaTarjetaBorradaDesdeAfueraResuelveSinResultado) {
    DialogCard* card = confirmacion();
    auto r = capturar(shell.dialogos()->mostrar(card));
    // Deleted without cerrar, so the host must notice by itself, or its caller would wait forever.
    // The pointer is not used afterwards.
    delete card;
    ASSERT_TRUE(esperarHasta([&] { return r->listo; }));
    EXPECT_FALSE(r->valor.has_value());
    EXPECT_EQ(shell.dialogos()->abiertos(), 0);
}

TEST_F(DialogHostTest, MostrarParaConvierteElTipo) {
    auto* card = new DialogCard;
    auto r = capturar(shell.dialogos()->mostrarPara<qint64>(card));
    // Closes from a widget inside the card, as body content that has no pointer to the card would.
    // The QVariant given here comes out as a qint64.
    DialogCard::cerrarDesde(card->body()->parentWidget(), QVariant(qint64(12345)));
    ASSERT_TRUE(esperarHasta([&] { return r->listo; }));
    EXPECT_EQ(r->valor, std::optional<qint64>(12345));
}

}  // namespace
