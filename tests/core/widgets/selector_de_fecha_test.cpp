// The date picker's header (month, year and the arrows) reads on its background, on a light window and inside a
// dark page: drawn in the theme's colour for what goes on the primary, on the primary.
#include "core/widgets/selector_de_fecha.h"

#include "core/theme/app_theme.h"
#include "core/widgets/ui_fixture.h"

#include "support/contraste.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

namespace {

using testing_support::contraste;
using ui_test::UiTest;
using C = AppTheme::Color;

class SelectorDeFechaTest : public UiTest {};

TEST_F(SelectorDeFechaTest, LaCabeceraSeLeeSobreSuFondo) {
    for (const AppTheme& tema : {AppTheme::light(), AppTheme::dark()})
        EXPECT_GE(contraste(tema.color(C::primario), tema.color(C::sobrePrimario)), 4.5) << tema.esOscuro();

    for (const bool oscura : {false, true}) {
        QWidget ventana;
        ventana.resize(420, 520);
        auto* capa = new QVBoxLayout(&ventana);
        auto* pagina = new QWidget;
        capa->addWidget(pagina);
        auto* col = new QVBoxLayout(pagina);
        auto* selector = new SelectorDeFecha(QDate(2025, 3, 14), QDate(1990, 1, 1), QDate(2030, 1, 1));
        col->addWidget(selector);
        if (oscura) AppTheme::aplicarOscuro(pagina);
        ui_test::mostrarActiva(&ventana);

        const AppTheme& tema = AppTheme::de(selector);
        ASSERT_EQ(tema.esOscuro(), oscura);
        const QColor fondo = tema.color(C::primario);
        const QColor tinta = tema.color(C::sobrePrimario);
        auto* barra = selector->calendario()->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
        ASSERT_NE(barra, nullptr);
        const QImage imagen = ui_test::captura(barra);
        EXPECT_EQ(imagen.pixelColor(1, 1), fondo) << oscura;

        // What each button draws that stands out most from the background is its text or its arrow.
        for (const char* nombre :
             {"qt_calendar_monthbutton", "qt_calendar_yearbutton", "qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
            auto* boton = barra->findChild<QWidget*>(QLatin1String(nombre));
            ASSERT_NE(boton, nullptr) << nombre;
            ASSERT_TRUE(boton->isVisible() && boton->isEnabled()) << nombre;
            const QRect zona = QRect(boton->mapTo(barra, QPoint(0, 0)), boton->size()).intersected(imagen.rect());
            double mayor = 0;
            QColor masFuerte;
            for (int y = zona.top(); y <= zona.bottom(); ++y)
                for (int x = zona.left(); x <= zona.right(); ++x) {
                    const QColor c = imagen.pixelColor(x, y);
                    if (const double k = contraste(c, fondo); k > mayor) {
                        mayor = k;
                        masFuerte = c;
                    }
                }
            EXPECT_GE(mayor, 4.5) << nombre << (oscura ? " oscura" : " clara");
            // (The arrows are scaled: their strongest pixel is the colour, nearly.)
            EXPECT_LT(contraste(masFuerte, tinta), 1.15)
                << nombre << (oscura ? " oscura" : " clara") << " " << qPrintable(masFuerte.name());
        }
    }
}

}  // namespace
