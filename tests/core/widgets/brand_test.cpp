#include "core/widgets/company_title.h"
#include "core/widgets/negocio_brand.h"

#include "core/theme/app_colors.h"
#include "core/widgets/asset_image.h"
#include "core/widgets/fitted_label.h"
#include "core/widgets/ui_fixture.h"

#include <QPainter>

namespace {

using ui_test::UiTest;

class BrandTest : public UiTest {};

// Bright pixels (the white and mint words) outside the logo's square in the centre of the title.
int pixelesDeTextoFueraDelLogo(CompanyTitle& t) {
    QWidget fondo;
    fondo.setAutoFillBackground(true);
    QPalette p;
    p.setColor(QPalette::Window, AppColors::color(AppColors::darkPage));
    fondo.setPalette(p);
    t.setParent(&fondo);
    fondo.resize(300, 40);
    t.setGeometry(0, 0, 300, 40);
    fondo.show();
    testing_support::procesarEventos();
    const QImage img = ui_test::captura(&fondo);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) > 160) ++n;
    t.setParent(nullptr);
    return n;
}

TEST_F(BrandTest, CompanyTitleSinTextoEsSoloElLogo) {
    CompanyTitle soloLogo(20, 11, false);
    EXPECT_EQ(soloLogo.sizeHint(), QSize(20, 20));

    CompanyTitle conTexto(20, 11, true);
    EXPECT_GT(conTexto.sizeHint().width(), 20 + 8 + 6);  // logo, two gaps and both words

    // Only the one with text paints the words; the logo alone leaves no bright text.
    CompanyTitle soloLogoAncho(20, 11, false);
    CompanyTitle conTextoAncho(20, 11, true);
    const int sinTexto = pixelesDeTextoFueraDelLogo(soloLogoAncho);
    const int texto = pixelesDeTextoFueraDelLogo(conTextoAncho);
    EXPECT_GT(texto, sinTexto + 50);
}

TEST_F(BrandTest, CompanyTitleSeAchicaParaEntrar) {
    CompanyTitle t(22, 12, true);
    const int natural = t.sizeHint().width();
    t.resize(natural, t.sizeHint().height());
    EXPECT_DOUBLE_EQ(t.escala(), 1.0);
    t.resize(natural / 2, t.sizeHint().height());
    EXPECT_NEAR(t.escala(), 0.5, 0.02);
    t.resize(natural * 2, t.sizeHint().height());
    EXPECT_DOUBLE_EQ(t.escala(), 1.0);  // never grows
}

TEST_F(BrandTest, NegocioBrandEscalaDesdeUnTamano) {
    NegocioBrand marca(100);
    EXPECT_EQ(marca.icono()->size(), QSize(180, 180));
    EXPECT_EQ(marca.icono()->accessibleName(), QStringLiteral("Morvantel"));
    EXPECT_EQ(marca.titulo()->text(), QStringLiteral("Morvantel"));
    EXPECT_EQ(marca.titulo()->font().pixelSize(), 46);

    // Narrower than the title: the title shrinks, the icon keeps its size.
    marca.resize(120, marca.sizeHint().height());
    marca.show();
    testing_support::procesarEventos();
    EXPECT_LT(marca.titulo()->escala(), 1.0);
    EXPECT_EQ(marca.icono()->size(), QSize(180, 180));
}

}  // namespace
