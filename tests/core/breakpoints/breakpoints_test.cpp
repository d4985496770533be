#include "core/breakpoints/breakpoints.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

struct Caso {
    int ancho;
    bool escritorio;
    bool ancha;
};

class AnchoDeVentana : public ::testing::TestWithParam<Caso> {};

// 900 is desktop for the sign-in frame and the splash, and narrow for the section frame and home.
TEST_P(AnchoDeVentana, DecideEscritorioYAncho) {
    const Caso c = GetParam();
    EXPECT_EQ(esEscritorio(c.ancho), c.escritorio);
    EXPECT_EQ(esAncho(c.ancho), c.ancha);

    // The rule reads the window's width, not the width of the widget that asks.
    QWidget ventana;
    ventana.resize(c.ancho, 600);
    auto* hijo = new QWidget(&ventana);
    hijo->resize(120, 40);
    EXPECT_EQ(esEscritorio(hijo), c.escritorio);
    EXPECT_EQ(esAncho(hijo), c.ancha);
}

INSTANTIATE_TEST_SUITE_P(Bordes, AnchoDeVentana,
                         ::testing::Values(Caso{899, false, false}, Caso{900, true, false}, Caso{901, true, true}));

TEST(Breakpoints, SinWidgetEsAngosto) {
    EXPECT_FALSE(esEscritorio(static_cast<const QWidget*>(nullptr)));
    EXPECT_FALSE(esAncho(static_cast<const QWidget*>(nullptr)));
}

}  // namespace
