#include "core/theme/app_theme.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/ui_fixture.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

using ui_test::UiTest;

class AppThemeTest : public UiTest {};

QPalette paletaDelSistemaOscura() {
    QPalette p;
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, QColor(30, 30, 30));
        p.setColor(g, QPalette::WindowText, QColor(240, 240, 240));
        p.setColor(g, QPalette::Base, QColor(20, 20, 20));
        p.setColor(g, QPalette::Text, QColor(250, 250, 250));
        p.setColor(g, QPalette::Button, QColor(45, 45, 45));
        p.setColor(g, QPalette::ButtonText, QColor(250, 250, 250));
        p.setColor(g, QPalette::Highlight, QColor(0, 90, 200));
    }
    return p;
}

TEST_F(AppThemeTest, LaPaletaClaraNoDependeDeLaDelSistema) {
    const QPalette clara = AppTheme::light().palette();
    // Resolved against a dark system palette, every role keeps the light theme's colour.
    EXPECT_EQ(clara.resolve(paletaDelSistemaOscura()), clara);

    QApplication::setPalette(paletaDelSistemaOscura());
    AppTheme::instalar(*qApp);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), AppColors::color(AppColors::page));
    EXPECT_EQ(QApplication::palette().color(QPalette::Base), AppColors::color(AppColors::white));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), AppColors::color(AppColors::primary));

    QWidget pagina;
    pagina.resize(200, 100);
    pagina.setAutoFillBackground(true);
    const QImage img = ui_test::captura(&pagina);
    EXPECT_EQ(img.pixelColor(10, 10), AppColors::color(AppColors::page));
}

TEST_F(AppThemeTest, UnaPaginaOscuraDentroDeLaAplicacionClara) {
    QWidget ventana;
    ventana.resize(400, 300);
    auto* fila = new QVBoxLayout(&ventana);
    fila->setContentsMargins(0, 0, 0, 0);
    auto* clara = new QWidget;
    auto* editClara = new QLineEdit(clara);
    editClara->setGeometry(10, 10, 150, 40);
    auto* oscura = new QWidget;
    auto* etiqueta = new QLabel(QStringLiteral("Hola"), oscura);
    auto* editOscura = new QLineEdit(oscura);
    editOscura->setGeometry(10, 10, 150, 40);
    auto* boton = new QPushButton(QStringLiteral("Volver"), oscura);
    boton->setProperty("variante", QStringLiteral("texto"));
    boton->setGeometry(10, 60, 120, 40);
    etiqueta->move(10, 110);
    fila->addWidget(clara);
    fila->addWidget(oscura);
    ventana.show();
    testing_support::procesarEventos();
    // Marking after the widgets were shown and polished must still take effect.
    AppTheme::aplicarOscuro(oscura);
    testing_support::procesarEventos();

    EXPECT_TRUE(AppTheme::enPaginaOscura(editOscura));
    EXPECT_FALSE(AppTheme::enPaginaOscura(editClara));
    EXPECT_TRUE(AppTheme::de(etiqueta).esOscuro());

    const QImage img = ui_test::captura(&ventana);
    const QPoint origenOscura = oscura->mapTo(&ventana, QPoint(0, 0));
    EXPECT_EQ(img.pixelColor(origenOscura + QPoint(300, 130)), AppColors::color(AppColors::darkPage));
    EXPECT_EQ(img.pixelColor(QPoint(300, 100)), AppColors::color(AppColors::page));

    // Fields: filled white with dark text in the light part, unfilled with white text in the dark page.
    EXPECT_EQ(img.pixelColor(editClara->mapTo(&ventana, QPoint(140, 20))), AppColors::color(AppColors::white));
    EXPECT_EQ(img.pixelColor(editOscura->mapTo(&ventana, QPoint(140, 20))), AppColors::color(AppColors::darkPage));
    EXPECT_EQ(editOscura->palette().color(QPalette::Text), AppColors::color(AppColors::white));
    EXPECT_NE(editClara->palette().color(QPalette::Text), AppColors::color(AppColors::white));

    // Text buttons show in light mint on the dark pages; labels use the dark palette.
    EXPECT_EQ(boton->palette().color(QPalette::ButtonText), AppColors::color(AppColors::mint));
    EXPECT_EQ(etiqueta->palette().color(QPalette::WindowText), AppTheme::dark().palette().color(QPalette::WindowText));
}

TEST_F(AppThemeTest, PTSansEnTodaLaAplicacion) {
    EXPECT_EQ(QApplication::font().family(), AppFonts::family);
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), AppFonts::family);
    EXPECT_EQ(QFontInfo(AppFonts::font(16, 700)).family(), AppFonts::family);
    EXPECT_TRUE(QFontInfo(AppFonts::font(16, 700)).bold());
}

}  // namespace

namespace {

// Each named colour in the two schemes, as the screens painted it before they named it: a colour that
// follows the page where it should, and stays put where the block is dark or coloured on every page.
TEST_F(AppThemeTest, LosColoresConNombreEnCadaTema) {
    using C = AppTheme::Color;
    using namespace AppColors;
    struct Caso {
        C color;
        qreal opacidad;
        QColor claro, oscuro;
    };
    const Caso casos[] = {
        {C::primario, 1.0, AppColors::color(primary), AppColors::color(mint)},
        {C::titulo, 1.0, AppColors::color(darkText), AppColors::color(white)},
        {C::titulo, 0.05, withOpacity(darkText, 0.05), withOpacity(white, 0.05)},
        {C::textoSecundario, 1.0, AppColors::color(muted), AppColors::color(mint)},
        {C::superficie, 1.0, AppColors::color(white), AppColors::color(darkText)},
        {C::fondoPagina, 1.0, AppColors::color(page), AppColors::color(darkPage)},
        {C::borde, 1.0, AppColors::color(border), withOpacity(mint, 0.2)},
        {C::marca, 1.0, AppColors::color(primary), AppColors::color(primary)},
        {C::panelOscuro, 1.0, AppColors::color(darkText), AppColors::color(darkText)},
        {C::error, 0.35, withOpacity(error, 0.35), withOpacity(error, 0.35)},
        // The opacity given replaces the backdrop's own, as the fixed palette did.
        {C::velo, 1.0, AppColors::color(scrim), AppColors::color(scrim)},
        {C::velo, 0.18, withOpacity(scrim, 0.18), withOpacity(scrim, 0.18)},
    };
    QWidget clara;
    QWidget oscura;
    AppTheme::aplicarOscuro(&oscura);
    auto* enOscura = new QWidget(&oscura);
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.color));
        EXPECT_EQ(AppTheme::color(&clara, c.color, c.opacidad).rgba(), c.claro.rgba());
        EXPECT_EQ(AppTheme::color(enOscura, c.color, c.opacidad).rgba(), c.oscuro.rgba());
    }
}

}  // namespace

namespace {

// Every image the style sheet names is read by Qt Gui itself, with no image plug-in (Windows carries no SVG one),
// and has its twice-the-scale version for screens at 200 %.
TEST(HojaDelTema, SusImagenesSeLeenSinComplementos) {
    static const QRegularExpression url(QStringLiteral("url\\(([^)]+)\\)"));
    QStringList vistas;
    for (auto it = url.globalMatch(AppTheme::hojaDeAplicacion()); it.hasNext();) {
        const QString ruta = it.next().captured(1);
        if (vistas.contains(ruta)) continue;
        vistas << ruta;
        SCOPED_TRACE(ruta.toStdString());
        QImageReader lector(ruta);
        EXPECT_EQ(lector.format(), QByteArray("png"));
        const QImage imagen = lector.read();
        ASSERT_FALSE(imagen.isNull()) << lector.errorString().toStdString();
        const QFileInfo info(ruta);
        const QString doble =
            info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("@2x.") + info.suffix();
        const QImage grande(doble);
        ASSERT_FALSE(grande.isNull()) << doble.toStdString();
        EXPECT_EQ(grande.size(), imagen.size() * 2);
    }
    EXPECT_FALSE(vistas.isEmpty());
}

}  // namespace
