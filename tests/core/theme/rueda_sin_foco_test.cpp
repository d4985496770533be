// The mouse wheel over a drop-down or a spin box of a page: without the focus it scrolls the page and leaves the
// value; focused, it changes the value as before.
#include "core/theme/rueda_sin_foco.h"

#include "core/widgets/campo_desplegable.h"
#include "core/widgets/ui_fixture.h"

#include <QtTest/qtestspontaneevent.h>

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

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

TEST_F(RuedaSinFocoTest, SinFocoLaRuedaDesplazaLaPaginaYNoCambiaElValor) {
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
    auto* cantidad = new QSpinBox;
    cantidad->setRange(0, 100);
    cantidad->setValue(10);
    col->addWidget(otro);
    col->addWidget(condicion);
    col->addWidget(cantidad);
    col->addSpacing(1500);
    area->setWidget(pagina);
    ui_test::mostrarActiva(&ventana);
    otro->setFocus();
    QScrollBar* barra = area->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0);

    for (int notch = 0; notch < 3; ++notch) {
        const int antes = barra->value();
        girar(condicion, -120);
        EXPECT_GT(barra->value(), antes) << notch;
    }
    EXPECT_EQ(condicion->currentIndex(), 4);
    EXPECT_FALSE(condicion->hasFocus());

    const int antes = barra->value();
    girar(cantidad, -120);
    EXPECT_GT(barra->value(), antes);
    EXPECT_EQ(cantidad->value(), 10);
    EXPECT_FALSE(cantidad->hasFocus());

    // Chosen by a tap or the keyboard, the drop-down takes the wheel itself and the page stays.
    barra->setValue(0);
    condicion->setFocus();
    girar(condicion, -120);
    EXPECT_EQ(condicion->currentIndex(), 5);
    EXPECT_EQ(barra->value(), 0);
}

}  // namespace
