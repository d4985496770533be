// The round badge paints in the theme of the page it sits on, read when it paints: moved onto a dark page,
// the same disc turns from the light scheme's colours to the dark one's without being told.
#include "core/widgets/disco.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/ui_fixture.h"

#include <QImage>
#include <QVBoxLayout>

namespace {

using C = AppTheme::Color;
using testing_support::procesarEventos;

class DiscoTest : public ui_test::UiTest {};

QColor centro(Disco* d) {
    const QImage img = ui_test::captura(d);
    return img.pixelColor(img.width() / 2, 3);  // inside the disc, clear of the glyph or the text
}

TEST_F(DiscoTest, PintaConLosColoresDeLaPaginaEnLaQueEsta) {
    QWidget ventana;
    auto* col = new QVBoxLayout(&ventana);
    auto* clara = new QWidget;
    auto* oscura = new QWidget;
    col->addWidget(clara);
    col->addWidget(oscura);
    AppTheme::aplicarOscuro(oscura);
    auto* enClara =
        Disco::conTexto(40, {C::primario}, QStringLiteral("7"), AppFonts::font(15, 800), {C::sobrePrimario}, clara);
    auto* enOscura =
        Disco::conTexto(40, {C::primario}, QStringLiteral("7"), AppFonts::font(15, 800), {C::sobrePrimario}, oscura);
    ventana.show();
    procesarEventos();

    EXPECT_EQ(centro(enClara), AppColors::color(AppColors::primary));
    EXPECT_EQ(centro(enOscura), AppColors::color(AppColors::mint));
    EXPECT_EQ(enOscura->tinta(), AppTheme::dark().color(C::sobrePrimario));

    // Moved from the light page to the dark one, it follows the page.
    enClara->setParent(oscura);
    enClara->show();
    procesarEventos();
    EXPECT_EQ(centro(enClara), AppColors::color(AppColors::mint));
}

TEST_F(DiscoTest, CambiaDeRellenoYDeContenido) {
    std::unique_ptr<Disco> d(
        Disco::conTexto(28, {C::primario}, QStringLiteral("2"), AppFonts::font(14, 700), {C::sobreColor}, nullptr));
    d->show();
    procesarEventos();
    const QImage numero = ui_test::captura(d.get());

    d->setRelleno({C::exito, 0.5});
    d->setIcono(QStringLiteral("check"), 18);
    procesarEventos();
    EXPECT_TRUE(d->texto().isEmpty());
    EXPECT_EQ(d->icono(), QStringLiteral("check"));
    EXPECT_EQ(d->relleno(), AppColors::withOpacity(AppColors::success, 0.5));
    EXPECT_NE(ui_test::captura(d.get()), numero);
}

}  // namespace
