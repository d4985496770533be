// The refreshing area: the pull gesture (also over a control and over short content), F5 and a direct
// call, one refresh at a time, and the spinner that lasts exactly as long as the refresh.
#include "core/widgets/area_refrescable.h"

#include "core/platform/fakes/fake_timers.h"
#include "core/widgets/ui_fixture.h"

#include "support/async_test.h"

#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;
using testing_support::procesarEventos;

// Joins real mouse and key events with a fake clock. The area calls `refrescar`, which waits on
// `timers`, so a refresh stays in progress until the test advances the time; processing events
// afterwards lets its end reach the area.
class AreaRefrescableTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        area.resize(400, 300);
        auto* contenido = new QWidget;
        auto* col = new QVBoxLayout(contenido);
        // Kept as a member for the tests that pull or press F5 on a control. The stretch below it
        // leaves the content with blank space and nothing to scroll.
        boton = new QPushButton(QStringLiteral("Tocar"));
        col->addWidget(boton);
        col->addStretch(1);
        area.setContenido(contenido);
        ui_test::mostrarActiva(&area);
    }

    // Each refresh lasts one second of the fake timers, and fails when asked to.
    QCoro::Task<void> refrescar() {
        // Counted before the wait, so `refrescos` tells how many refreshes started, not how many
        // ended.
        ++refrescos;
        co_await timers.esperar(1s);
        // Thrown after the wait, so a failing refresh lasts as long as a good one.
        if (fallar) throw std::runtime_error("sin conexión");
    }

    // A press at `desde` on `w`, a move `dy` pixels down, the release there.
    static void tirar(QWidget* w, int dy, QPoint desde = {20, 10}) {
        QTest::mousePress(w, Qt::LeftButton, {}, desde);
        // Moves in four steps, as a drag would: 200 pixels give 50, 100, 150 and 200. The last
        // step always lands on the full `dy`, even when the division truncates earlier ones.
        for (int paso = 1; paso <= 4; ++paso) QTest::mouseMove(w, desde + QPoint(0, dy * paso / 4));
        QTest::mouseRelease(w, Qt::LeftButton, {}, desde + QPoint(0, dy));
        procesarEventos();
    }

    // Declared before `area`, and so destroyed after it: the callback held by the area uses the
    // timers and the two fields below.
    FakeTimerSource timers;
    int refrescos = 0;
    bool fallar = false;
    AreaRefrescable area{[this] { return refrescar(); }};
    QPushButton* boton = nullptr;
};

TEST_F(AreaRefrescableTest, tirarHastaElUmbralRefrescaYUnTironCortoNo) {
    struct Caso {
        int dy;  // pixels of the drag; the indicator comes down half as far
        bool refresca;
    };
    // Because the pull counts half, two pixels less than twice the threshold stop one short of it,
    // and exactly twice just reaches it.
    for (const Caso& caso : {Caso{2 * AreaRefrescable::kTironParaRefrescar - 2, false},
                             Caso{2 * AreaRefrescable::kTironParaRefrescar, true}, Caso{400, true}}) {
        SCOPED_TRACE(caso.dy);
        refrescos = 0;
        tirar(area.viewport(), caso.dy);
        EXPECT_EQ(refrescos, caso.refresca ? 1 : 0);
        EXPECT_EQ(area.refrescando(), caso.refresca);
        // The pull goes back to zero on release even when a refresh has begun.
        EXPECT_EQ(area.tiron(), 0);
        timers.avanzar(1s);
        procesarEventos();
        // The next case needs an idle area, as a request made during a refresh is dropped.
        EXPECT_FALSE(area.refrescando());
    }
}

TEST_F(AreaRefrescableTest, elIndicadorSigueAlTironYGiraHastaQueTermina) {
    QTest::mousePress(area.viewport(), Qt::LeftButton, {}, {20, 10});
    QTest::mouseMove(area.viewport(), {20, 70});
    // From y = 10 to y = 70 is 60 pixels, and half of that is 30.
    EXPECT_EQ(area.tiron(), 30);
    EXPECT_TRUE(area.indicador()->isVisible());
    QTest::mouseMove(area.viewport(), {20, 1000});
    // Half of this drag would be 495, so the pull stops at its maximum.
    EXPECT_EQ(area.tiron(), AreaRefrescable::kTironMaximo);
    QTest::mouseRelease(area.viewport(), Qt::LeftButton, {}, {20, 1000});
    procesarEventos();

    EXPECT_TRUE(area.refrescando());
    EXPECT_TRUE(area.indicador()->isVisible());
    // One millisecond before the end the spinner must still show; the next one completes the
    // second.
    timers.avanzar(999ms);
    procesarEventos();
    EXPECT_TRUE(area.indicador()->isVisible());
    timers.avanzar(1ms);
    procesarEventos();
    EXPECT_FALSE(area.refrescando());
    EXPECT_FALSE(area.indicador()->isVisible());
}

TEST_F(AreaRefrescableTest, unTironQueEmpiezaSobreUnControlTambienRefresca) {
    tirar(boton, 200);
    EXPECT_EQ(refrescos, 1);
}

TEST_F(AreaRefrescableTest, conElContenidoDesplazadoTirarNoRefresca) {
    area.widget()->setMinimumHeight(2000);
    // The scroll bar takes its new range from the layout, and setValue would be clamped to the old
    // range without this.
    procesarEventos();
    area.verticalScrollBar()->setValue(300);
    tirar(area.viewport(), 300);
    EXPECT_EQ(refrescos, 0);
    area.verticalScrollBar()->setValue(0);
    tirar(area.viewport(), 300);
    EXPECT_EQ(refrescos, 1);
}

// A list that scrolls by itself inside the area: pulling on it refreshes only when it shows its first row.
TEST_F(AreaRefrescableTest, sobreUnaListaDesplazadaTirarNoRefresca) {
    auto* lista = new QListWidget;
    for (int i = 0; i < 100; ++i) lista->addItem(QStringLiteral("Fila %1").arg(i));
    area.widget()->layout()->addWidget(lista);
    procesarEventos();
    lista->verticalScrollBar()->setValue(lista->verticalScrollBar()->maximum());
    // Without a scrolled list the next pull would test the wrong case.
    ASSERT_GT(lista->verticalScrollBar()->value(), 0);
    tirar(lista->viewport(), 300);
    EXPECT_EQ(refrescos, 0);
    lista->verticalScrollBar()->setValue(0);
    tirar(lista->viewport(), 300);
    EXPECT_EQ(refrescos, 1);
}

TEST_F(AreaRefrescableTest, unPedidoMientrasRefrescaSeDescartaYF5Refresca) {
    QTest::keyClick(boton, Qt::Key_F5);
    procesarEventos();
    EXPECT_EQ(refrescos, 1);
    // Three kinds of request arrive during the refresh, a direct call, a pull and a key, and none
    // may raise the count.
    area.refrescar();
    tirar(area.viewport(), 300);
    QTest::keyClick(boton, Qt::Key_F5);
    EXPECT_EQ(refrescos, 1);
    timers.avanzar(1s);
    procesarEventos();
    area.refrescar();
    // Read with no events processed in between: a direct call starts the refresh before it
    // returns.
    EXPECT_EQ(refrescos, 2);
}

TEST_F(AreaRefrescableTest, unRefrescoQueFallaTambienTerminaElIndicador) {
    fallar = true;
    int terminados = 0;
    QObject::connect(&area, &AreaRefrescable::refrescoTerminado, [&] { ++terminados; });
    area.refrescar();
    timers.avanzar(1s);
    procesarEventos();
    // The end is signalled once for a failure too, with the exception kept inside the area.
    EXPECT_EQ(terminados, 1);
    EXPECT_FALSE(area.refrescando());
    EXPECT_FALSE(area.indicador()->isVisible());
    area.refrescar();
    // A second refresh can start only if the failed one cleared the busy state.
    EXPECT_EQ(refrescos, 2);
}

TEST_F(AreaRefrescableTest, ocultaNoAtiendeTirones) {
    area.hide();
    tirar(area.viewport(), 300);
    EXPECT_EQ(refrescos, 0);
}

}  // namespace
