// The mouse wheel over a drop-down, a spin box or a tab bar of a page, focused or not: it scrolls the page and leaves
// the value.
#include "core/theme/rueda_sin_foco.h"

#include "core/widgets/campo_desplegable.h"
#include "core/widgets/ui_fixture.h"

#include <QtTest/qtestspontaneevent.h>

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>
#include <string>

namespace {

using ui_test::UiTest;

class RuedaSinFocoTest : public UiTest {};

// One notch of a mouse wheel over the middle of `w`, as the window system delivers it (handed on to the parents
// while nobody takes it).
void girar(QWidget* w, int delta) {
    const QPointF centro = QRectF(w->rect()).center();
    QWheelEvent e(centro, w->mapToGlobal(centro), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(w, &e);
}

// Three notches down over each control, focused or not: the page scrolls each time and the value or tab stays,
// and the wheel gives no control the focus.
TEST_F(RuedaSinFocoTest, LaRuedaDesplazaLaPaginaYNuncaCambiaElValor) {
    QWidget ventana;
    ventana.resize(420, 300);
    auto* capa = new QVBoxLayout(&ventana);
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    capa->addWidget(area);
    auto* pagina = new QWidget;
    auto* col = new QVBoxLayout(pagina);
    auto* otro = new QLineEdit;
    auto* condicion = new CampoDesplegable(QStringLiteral("Condición corporal"));
    for (int i = 1; i <= 9; ++i) condicion->addItem(QString::number(i), i);
    condicion->setCurrentIndex(4);
    auto* castrado = new CampoDesplegable(QStringLiteral("Castrado/a"));
    castrado->addItem(QStringLiteral("No"));
    castrado->addItem(QStringLiteral("Sí"));
    auto* cantidad = new QSpinBox;
    cantidad->setRange(0, 100);
    cantidad->setValue(10);
    auto* pestanas = new QTabBar;
    for (const char* t : {"Consultas", "Vacunas", "Estudios"}) pestanas->addTab(QString::fromUtf8(t));
    pestanas->setCurrentIndex(1);
    col->addWidget(otro);
    col->addWidget(condicion);
    col->addWidget(castrado);
    col->addWidget(cantidad);
    col->addWidget(pestanas);
    col->addSpacing(3000);
    area->setWidget(pagina);
    ui_test::mostrarActiva(&ventana);
    QScrollBar* barra = area->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0);

    struct Caso {
        const char* nombre;
        QWidget* control;
        std::function<int()> valor;
    };
    const Caso casos[] = {
        {"condicion", condicion, [&] { return condicion->currentIndex(); }},
        {"castrado", castrado, [&] { return castrado->currentIndex(); }},
        {"cantidad", cantidad, [&] { return cantidad->value(); }},
        {"pestanas", pestanas, [&] { return pestanas->currentIndex(); }},
    };
    for (const Caso& c : casos) {
        for (const bool enfocado : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (enfocado ? " con el foco" : " sin el foco"));
            barra->setValue(0);
            (enfocado ? c.control : static_cast<QWidget*>(otro))->setFocus();
            const int valor = c.valor();
            for (int notch = 0; notch < 3; ++notch) {
                const int antes = barra->value();
                girar(c.control, -120);
                EXPECT_GT(barra->value(), antes) << notch;
            }
            EXPECT_EQ(c.valor(), valor);
            EXPECT_EQ(c.control->hasFocus(), enfocado);
        }
    }
}

}  // namespace
