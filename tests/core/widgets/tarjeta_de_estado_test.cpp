// The tinted card paints in the theme of the page it sits on, and a new state colour keeps the fill and the
// border at their own opacities.
#include "core/widgets/tarjeta_de_estado.h"

#include "core/theme/app_colors.h"
#include "core/widgets/ui_fixture.h"

#include <QImage>
#include <QVBoxLayout>

namespace {

using C = AppTheme::Color;
using testing_support::procesarEventos;

class TarjetaDeEstadoTest : public ui_test::UiTest {};

// A pixel well inside the card, away from its border.
QColor centroDeLaTarjeta(QWidget* w) {
    const QImage img = ui_test::captura(w);
    return img.pixelColor(img.width() / 2, img.height() / 2);
}

TEST_F(TarjetaDeEstadoTest, PintaConLosColoresDeLaPaginaEnLaQueEsta) {
    QWidget ventana;
    auto* col = new QVBoxLayout(&ventana);
    auto* clara = new QWidget;
    auto* oscura = new QWidget;
    col->addWidget(clara);
    col->addWidget(oscura);
    AppTheme::aplicarOscuro(oscura);
    auto* enClara = new TarjetaDeEstado({C::superficie}, {C::borde}, 12, clara);
    auto* enOscura = new TarjetaDeEstado({C::superficie}, {C::borde}, 12, oscura);
    for (QWidget* t : {enClara, enOscura}) t->setFixedSize(80, 40);
    ventana.show();
    procesarEventos();

    EXPECT_EQ(centroDeLaTarjeta(enClara), AppTheme::light().color(C::superficie));
    EXPECT_EQ(centroDeLaTarjeta(enOscura), AppTheme::dark().color(C::superficie));
    EXPECT_EQ(enOscura->borde(), AppTheme::dark().color(C::borde));
}

TEST_F(TarjetaDeEstadoTest, OtroColorConservaLasOpacidades) {
    TarjetaDeEstado t({C::advertencia, 0.08}, {C::advertencia, 0.4}, 12);
    t.setColor(C::exito);
    EXPECT_EQ(t.color(), C::exito);
    EXPECT_EQ(t.relleno(), AppColors::withOpacity(AppColors::success, 0.08));
    EXPECT_EQ(t.borde(), AppColors::withOpacity(AppColors::success, 0.4));
}

}  // namespace
