/*
 * Presses a button in a shown window and watches a counter that its action raises, its spinner and
 * its painted pixels. Every test starts from a new window whose events have already been
 * processed, so sizes and positions are settled before they are measured. Being busy and being
 * enabled are checked as separate states: leaving the first gives back whatever the second was.
 */
#include "core/widgets/primary_button.h"

#include "core/theme/app_colors.h"
#include "core/widgets/spinner.h"
#include "core/widgets/ui_fixture.h"

#include <QTest>
#include <QVBoxLayout>

namespace {

using ui_test::UiTest;

class PrimaryButtonTest : public UiTest {
protected:
    void SetUp() override {
        ventana.resize(360, 120);
        auto* col = new QVBoxLayout(&ventana);
        boton = new PrimaryButton(QStringLiteral("Ingresar"), [this] { ++presiones; });
        // The layout makes the window the button's parent, and the window destroys it.
        col->addWidget(boton);
        ventana.show();
        testing_support::procesarEventos();
    }

    QWidget ventana;
    PrimaryButton* boton = nullptr;
    int presiones = 0;
};

TEST_F(PrimaryButtonTest, SinOcupacionEjecutaLaAccionYMuestraLaEtiqueta) {
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(presiones, 1);
    EXPECT_FALSE(boton->spinner()->isVisible());
    // Fills the width, 48 high, teal.
    EXPECT_EQ(boton->height(), 48);
    EXPECT_GT(boton->width(), 300);
    const QImage img = ui_test::captura(boton);
    EXPECT_EQ(img.pixelColor(12, 24), AppColors::color(AppColors::primary));
}

TEST_F(PrimaryButtonTest, OcupadoIgnoraPresionesYMuestraElSpinner) {
    boton->setBusy(true);
    testing_support::procesarEventos();
    // Two routes to the action: a mouse event delivered to the widget and a direct call to
    // click(). Neither may raise the counter.
    QTest::mouseClick(boton, Qt::LeftButton);
    boton->click();
    EXPECT_EQ(presiones, 0);
    EXPECT_FALSE(boton->isEnabled());
    ASSERT_TRUE(boton->spinner()->isVisible());
    EXPECT_EQ(boton->spinner()->size(), QSize(20, 20));
    EXPECT_EQ(boton->spinner()->color(), AppColors::color(AppColors::white));
    EXPECT_EQ(boton->spinner()->trazo(), 2.0);
    EXPECT_EQ(boton->spinner()->geometry().center(), boton->rect().center());
    // Disabled: the teal at 60 % over the page.
    const QImage img = ui_test::captura(&ventana);
    // Taken from the window's image and not the button's, because the faded fill has to be blended
    // with the page behind it. The tolerance of 2 per channel below absorbs rounding.
    const QColor pixel = img.pixelColor(boton->mapTo(&ventana, QPoint(12, 24)));
    const QColor pagina = AppColors::color(AppColors::page), teal = AppColors::color(AppColors::primary);
    EXPECT_NEAR(pixel.red(), 0.6 * teal.red() + 0.4 * pagina.red(), 2);
    EXPECT_NEAR(pixel.green(), 0.6 * teal.green() + 0.4 * pagina.green(), 2);
    EXPECT_NEAR(pixel.blue(), 0.6 * teal.blue() + 0.4 * pagina.blue(), 2);

    boton->setBusy(false);
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(presiones, 1);
    EXPECT_FALSE(boton->spinner()->isVisible());
}

TEST_F(PrimaryButtonTest, DejarDeEstarOcupadoRespetaElEstadoAnterior) {
    // Disabled before it becomes busy, so a setBusy(false) that simply enabled the button would
    // fail here.
    boton->setEnabled(false);
    boton->setBusy(true);
    boton->setBusy(false);
    EXPECT_FALSE(boton->isEnabled());
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(presiones, 0);
}

}  // namespace
