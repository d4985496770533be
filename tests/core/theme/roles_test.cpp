// The roles of the theme: each one wins over the general rules of its widget type, in its states, on
// light pages and inside dark pages.
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/snack_host.h"
#include "core/widgets/ui_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

using R = AppTheme::Rol;
using testing_support::procesarEventos;

// `encima` with alpha `alfa` over the opaque `base`.
QColor sobre(QRgb base, QRgb encima, int alfa) {
    // Both arguments are read as opaque colours here; the mix is governed by `alfa` alone.
    const QColor a = QColor::fromRgba(base), b = QColor::fromRgba(encima);
    // Adding 127 before dividing by 255 rounds to the nearest value instead of cutting down. With
    // x = 10, y = 11 and alfa = 200 the sum is 2750, which gives 11 with the 127 and 10 without
    // it.
    auto canal = [&](int x, int y) { return (y * alfa + x * (255 - alfa) + 127) / 255; };
    return QColor(canal(a.red(), b.red()), canal(a.green(), b.green()), canal(a.blue(), b.blue()));
}

// Places the widgets under test in a window that shows both themes at once, so one capture or one
// loop can compare them. The halves start without a parent and pass to `ventana` when SetUp adds
// them to its layout; widgets given to `poner` then belong to their half, so no test deletes them.
class RolesTest : public ui_test::UiTest {
protected:
    // A window with a light half and a dark half; `w` goes into one of them.
    template <typename W>
    W* poner(W* w, bool oscura) {
        (oscura ? oscuro : claro)->layout()->addWidget(w);
        // Returned with its own type, so a test can create, place and keep a widget in one
        // expression.
        return w;
    }
    // Palettes, sizes and pixels are settled only after the window is shown and its pending events
    // have run, so tests call this before reading them. It may be called again in a loop on the
    // window already shown.
    void mostrar() {
        ui_test::mostrarActiva(&ventana);
        procesarEventos();
    }
    // Captures the whole window rather than `w`, so a transparent widget shows what lies behind
    // it. The point is given in the coordinates of `w` and mapped to those of the window.
    QColor pixel(QWidget* w, QPoint en) {
        const QImage img = ui_test::captura(&ventana);
        return img.pixelColor(w->mapTo(&ventana, en));
    }

    void SetUp() override {
        ventana.resize(420, 400);
        auto* fila = new QHBoxLayout(&ventana);
        fila->setContentsMargins(0, 0, 0, 0);
        fila->setSpacing(0);
        for (QWidget* mitad : {claro, oscuro}) {
            // The constructor installs the layout on the half. `poner` relies on it, since
            // layout() would be null otherwise.
            new QVBoxLayout(mitad);
            fila->addWidget(mitad);
        }
        // The dark half is marked while still empty, so widgets placed there later enter a page
        // that is already dark.
        AppTheme::aplicarOscuro(oscuro);
    }

    QWidget ventana;
    QWidget* claro = new QWidget;
    QWidget* oscuro = new QWidget;
};

TEST_F(RolesTest, losTextosSiguenAlTemaDeSuPagina) {
    struct Caso {
        R rol;
        QColor claro;
        QRgb oscuro;
    };
    // Labels from earlier rounds stay in the window; each round checks only its own pair. From the
    // second round on, the window is already visible when the role is given.
    for (const Caso& c : {Caso{R::titulo, AppColors::color(AppColors::darkText), AppColors::white},
                          Caso{R::textoPrincipal, AppTheme::light().texto(), AppColors::white},
                          Caso{R::textoSecundario, AppColors::color(AppColors::muted), AppColors::mint}}) {
        SCOPED_TRACE(AppTheme::nombreDeRol(c.rol).toStdString());
        auto* enClaro = poner(new QLabel(QStringLiteral("Hola")), false);
        auto* enOscuro = poner(new QLabel(QStringLiteral("Hola")), true);
        AppTheme::aplicarRol(enClaro, c.rol);
        AppTheme::aplicarRol(enOscuro, c.rol);
        mostrar();
        EXPECT_EQ(enClaro->palette().color(QPalette::WindowText), c.claro);
        EXPECT_EQ(enOscuro->palette().color(QPalette::WindowText), QColor::fromRgba(c.oscuro));
    }
}

TEST_F(RolesTest, unRolDadoDespuesDeMostrarseTambienSeAplica) {
    auto* etiqueta = poner(new QLabel(QStringLiteral("Hola")), true);
    mostrar();
    AppTheme::aplicarRol(etiqueta, R::textoSecundario);
    // No events are processed between giving the role and this read, so the new palette has to be
    // in place when aplicarRol returns.
    EXPECT_EQ(etiqueta->palette().color(QPalette::WindowText), AppColors::color(AppColors::mint));
}

// The option card inside a dark page: the dark rules of every QPushButton state must not show through.
TEST_F(RolesTest, laTarjetaDeOpcionSeIluminaBajoElPunteroYNoSeApaga) {
    auto* tarjeta = poner(new QPushButton, true);
    auto* otra = poner(new QPushButton, true);
    AppTheme::aplicarRol(tarjeta, R::tarjetaDeOpcion);
    AppTheme::aplicarRol(otra, R::tarjetaDeOpcion);
    // The disabled card has to keep the same background as the enabled one.
    otra->setEnabled(false);
    mostrar();
    EXPECT_EQ(tarjeta->height(), 64);
    const QPoint centro(tarjeta->width() / 2, 32);
    // Both resting colours are read before the pointer moves, because hovering changes the
    // background.
    EXPECT_EQ(pixel(tarjeta, centro), AppColors::color(AppColors::darkText));
    EXPECT_EQ(pixel(otra, centro), AppColors::color(AppColors::darkText));
    QTest::mouseMove(tarjeta, centro);
    procesarEventos();
    // Stops here if the pointer was not registered over the card, as the hover colour would then
    // mean nothing.
    ASSERT_TRUE(tarjeta->underMouse());
    EXPECT_EQ(pixel(tarjeta, centro), QColor::fromRgb(0x1A4F4A));
}

TEST_F(RolesTest, laAccionDelSnackEsTransparenteYSeColoreaDeMentaBajoElPuntero) {
    SnackHost snack(&ventana);
    // A long duration keeps the bar and its button in place through the captures and pointer moves
    // below.
    snack.setDuracionPredeterminada(60000);
    mostrar();
    snack.mostrar(QStringLiteral("Venta anulada"), QStringLiteral("Deshacer"), [] {});
    procesarEventos();
    QPushButton* accion = snack.accion();
    EXPECT_EQ(accion->height(), 32);
    EXPECT_EQ(accion->palette().color(QPalette::ButtonText), AppColors::color(AppColors::mint));
    // Close to the left edge, so that the pixel read is background and not a letter of the
    // caption.
    const QPoint borde(4, accion->height() / 2);
    EXPECT_EQ(pixel(accion, borde), AppColors::color(AppColors::darkText));  // the bar shows through
    QTest::mouseMove(accion, QPoint(accion->width() / 2, accion->height() / 2));
    procesarEventos();
    ASSERT_TRUE(accion->underMouse());
    // Under the pointer the expected colour is mint at alpha 30 of 255 over the bar. The channel
    // differences are added up and may reach 3, which leaves room for rounding: one unit off in
    // each channel passes, 2 + 1 + 1 does not.
    const QColor esperado = sobre(AppColors::darkText, AppColors::mint, 30), visto = pixel(accion, borde);
    EXPECT_LE(std::abs(visto.red() - esperado.red()) + std::abs(visto.green() - esperado.green()) +
                  std::abs(visto.blue() - esperado.blue()),
              3)
        << visto.name().toStdString();
}

TEST_F(RolesTest, elEditorDelCampoNoTieneMarcoNiSiquieraConFocoYSeApagaDeshabilitado) {
    for (const bool oscura : {false, true}) {
        SCOPED_TRACE(oscura ? "oscura" : "clara");
        auto* campo = poner(new AppTextField(QStringLiteral("Email")), oscura);
        auto* apagado = poner(new AppTextField(QStringLiteral("Email")), oscura);
        apagado->setEnabled(false);
        mostrar();
        campo->lineEdit()->setFocus();
        procesarEventos();
        const AppTheme& tema = oscura ? AppTheme::dark() : AppTheme::light();
        // A theme whose field has no fill lets the page show through, so the expected background
        // is then that of the page.
        const QColor fondo = tema.campo().relleno ? tema.campo().fondo : tema.fondoPagina();
        // The missing frame proves something only while the editor has the focus.
        ASSERT_TRUE(campo->lineEdit()->hasFocus());
        // The editor's top edge: neither the focus border of plain fields nor their fill.
        EXPECT_EQ(pixel(campo->lineEdit(), QPoint(campo->lineEdit()->width() / 2, 0)), fondo);
        EXPECT_EQ(campo->lineEdit()->palette().color(QPalette::Text), tema.campo().texto);
        // The Disabled group is named so the answer does not depend on the widget's current group.
        // Comparing rgba() keeps the alpha but ignores differences finer than 8 bits per channel.
        EXPECT_EQ(apagado->lineEdit()->palette().color(QPalette::Disabled, QPalette::Text).rgba(),
                  tema.campo().deshabilitado.rgba());
    }
}

// A field polished on a light page and then moved into a dark one (itself, or the block that holds it)
// takes the dark editor rules.
TEST_F(RolesTest, unCampoQueSeMudaAUnaPaginaOscuraCambiaSuEditor) {
    auto* campo = poner(new AppTextField(QStringLiteral("Email")), false);
    // `campo` is moved by itself, while `enBloque` travels inside `bloque` and keeps its direct
    // parent; only an ancestor of it changes.
    auto* bloque = poner(new QWidget, false);
    auto* enBloque = new AppTextField(QStringLiteral("Email"), bloque);
    mostrar();
    // Fixes the starting point: if the text were white already, the checks after the move would
    // pass without any change.
    ASSERT_EQ(campo->lineEdit()->palette().color(QPalette::Text), AppColors::color(AppColors::darkText));
    ASSERT_EQ(enBloque->lineEdit()->palette().color(QPalette::Text), AppColors::color(AppColors::darkText));
    // Adding a widget to the other half's layout also changes its parent, which is what brings it
    // into the dark page.
    oscuro->layout()->addWidget(campo);
    oscuro->layout()->addWidget(bloque);
    procesarEventos();
    EXPECT_EQ(campo->lineEdit()->palette().color(QPalette::Text), AppColors::color(AppColors::white));
    EXPECT_EQ(enBloque->lineEdit()->palette().color(QPalette::Text), AppColors::color(AppColors::white));
}

}  // namespace
