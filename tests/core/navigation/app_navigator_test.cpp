/*
 * Drives AppNavigator, a stack of page widgets in which the topmost is visible and those beneath
 * are hidden but alive. A push gives a result that completes when its page leaves the stack,
 * whether by pop, replacement, removal, reset, outside deletion or the end of the navigator;
 * `capturar` records it in `listo` and `valor`. The fixture starts each test with `inicio` as the
 * sole page. Tests wait with `esperarHasta` for results and run the event loop before checking
 * that a page was deleted.
 */
#include "core/navigation/app_navigator.h"

#include "core/widgets/ui_fixture.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>

namespace {

using testing_support::esperarHasta;
using testing_support::procesarEventos;
using ui_test::capturar;
using ui_test::UiTest;

class AppNavigatorTest : public UiTest {
protected:
    void SetUp() override {
        // The navigator is shown before any page goes in, because a child widget never reports
        // isVisible() while its parent is hidden.
        nav.resize(400, 300);
        nav.show();
        inicio = pagina("inicio");
        nav.resetTo({inicio});
    }
    QWidget* pagina(const char* nombre) {
        auto* p = new QWidget;
        p->setObjectName(QString::fromLatin1(nombre));
        return p;
    }

    AppNavigator nav;
    QWidget* inicio = nullptr;
};

TEST_F(AppNavigatorTest, PushSeResuelveConElResultadoDelPop) {
    // A QPointer, so that the last check can see the deletion: it turns null when the widget is
    // destroyed.
    QPointer<QWidget> detalle = pagina("detalle");
    auto r = capturar(nav.push(detalle));
    EXPECT_TRUE(nav.isTopmost(detalle));
    EXPECT_FALSE(nav.isTopmost(inicio));
    EXPECT_TRUE(detalle->isVisible());
    EXPECT_FALSE(inicio->isVisible());  // beneath: hidden, alive
    EXPECT_FALSE(r->listo);

    EXPECT_TRUE(nav.pop(QVariant(42)));
    ASSERT_TRUE(esperarHasta([&] { return r->listo; }));
    ASSERT_TRUE(r->valor.has_value());
    EXPECT_EQ(r->valor->toInt(), 42);
    EXPECT_TRUE(nav.isTopmost(inicio));
    EXPECT_TRUE(inicio->isVisible());
    procesarEventos();
    EXPECT_TRUE(detalle.isNull());  // a page that leaves is deleted
}

TEST_F(AppNavigatorTest, PushTipadoYPopSinResultado) {
    // A pop without a result must give an empty optional, which a caller can tell apart from a
    // real 0.
    auto a = capturar(nav.pushFor<int>(pagina("a")));
    nav.pop();
    ASSERT_TRUE(esperarHasta([&] { return a->listo; }));
    EXPECT_FALSE(a->valor.has_value());

    auto b = capturar(nav.pushFor<QString>(pagina("b")));
    nav.pop(QVariant(QStringLiteral("listo")));
    ASSERT_TRUE(esperarHasta([&] { return b->listo; }));
    EXPECT_EQ(b->valor, std::optional<QString>(QStringLiteral("listo")));
}

TEST_F(AppNavigatorTest, ElPopNoQuitaLaUnicaPagina) {
    EXPECT_FALSE(nav.canPop());
    EXPECT_FALSE(nav.pop());
    EXPECT_EQ(nav.depth(), 1);
    EXPECT_TRUE(nav.isTopmost(inicio));
}

TEST_F(AppNavigatorTest, ReplaceTopResuelveElReemplazadoConSuResultado) {
    auto login = capturar(nav.push(pagina("login")));
    QWidget* home = pagina("home");
    // Two results cross here: the second argument resolves the push of the page being replaced,
    // while the returned one belongs to `home` and stays pending until `home` itself is popped.
    auto deHome = capturar(nav.replaceTop(home, QVariant(QStringLiteral("reemplazada"))));
    EXPECT_EQ(nav.pages(), (QList<QWidget*>{inicio, home}));
    ASSERT_TRUE(esperarHasta([&] { return login->listo; }));
    EXPECT_EQ(login->valor->toString(), QStringLiteral("reemplazada"));
    EXPECT_FALSE(deHome->listo);
    nav.pop(QVariant(7));
    ASSERT_TRUE(esperarHasta([&] { return deHome->listo; }));
    EXPECT_EQ(deHome->valor->toInt(), 7);
}

TEST_F(AppNavigatorTest, ReplaceDeUnaPaginaDelMedio) {
    QWidget* medio = pagina("medio");
    auto deMedio = capturar(nav.push(medio));
    QWidget* arriba = pagina("arriba");
    (void)nav.push(arriba);
    QWidget* nueva = pagina("nueva");
    // Replacing a covered page leaves the top alone, so the new page takes the middle position and
    // stays hidden. No result is passed, hence the empty value below.
    EXPECT_TRUE(nav.replace(medio, nueva));
    EXPECT_EQ(nav.pages(), (QList<QWidget*>{inicio, nueva, arriba}));
    EXPECT_TRUE(nav.isTopmost(arriba));
    EXPECT_FALSE(nueva->isVisible());
    ASSERT_TRUE(esperarHasta([&] { return deMedio->listo; }));
    EXPECT_FALSE(deMedio->valor.has_value());
    EXPECT_FALSE(nav.replace(medio, pagina("otra")));  // no longer in the stack
}

TEST_F(AppNavigatorTest, ResetToDejaExactamenteLasPaginasPedidas) {
    auto a = capturar(nav.push(pagina("a")));
    auto b = capturar(nav.push(pagina("b")));
    QPointer<QWidget> viejoInicio = inicio;
    QWidget* negocio = pagina("negocio");
    // The spy starts after the pushes. Three pages leave and one enters, yet the change must be
    // announced once, not page by page.
    QSignalSpy cambios(&nav, &AppNavigator::stackChanged);
    nav.resetTo({negocio});
    EXPECT_EQ(cambios.count(), 1);
    EXPECT_EQ(nav.pages(), QList<QWidget*>{negocio});
    EXPECT_TRUE(nav.isTopmost(negocio));
    EXPECT_TRUE(negocio->isVisible());
    ASSERT_TRUE(esperarHasta([&] { return a->listo && b->listo; }));
    EXPECT_FALSE(a->valor.has_value());
    EXPECT_FALSE(b->valor.has_value());
    procesarEventos();
    EXPECT_TRUE(viejoInicio.isNull());

    // Pages already in the stack may be kept, in the order asked for.
    QWidget* x = pagina("x");
    (void)nav.push(x);
    // The stack was {negocio, x}, so this only swaps the two; the last page of the list becomes
    // the top.
    nav.resetTo({x, negocio});
    EXPECT_EQ(nav.pages(), (QList<QWidget*>{x, negocio}));
    EXPECT_TRUE(nav.isTopmost(negocio));
}

TEST_F(AppNavigatorTest, RemoveQuitaUnaPaginaDondeEste) {
    QWidget* medio = pagina("medio");
    auto deMedio = capturar(nav.push(medio));
    QWidget* arriba = pagina("arriba");
    (void)nav.push(arriba);
    QSignalSpy cambios(&nav, &AppNavigator::stackChanged);

    // The result reaches the awaiting caller even though the page leaves from beneath another.
    EXPECT_TRUE(nav.remove(medio, QVariant(true)));
    EXPECT_EQ(cambios.count(), 1);
    EXPECT_EQ(nav.pages(), (QList<QWidget*>{inicio, arriba}));
    EXPECT_TRUE(nav.isTopmost(arriba));
    EXPECT_TRUE(arriba->isVisible());
    ASSERT_TRUE(esperarHasta([&] { return deMedio->listo; }));
    EXPECT_TRUE(deMedio->valor->toBool());
    EXPECT_FALSE(nav.remove(medio));

    // Removing the top reveals the page beneath.
    EXPECT_TRUE(nav.remove(arriba));
    EXPECT_TRUE(nav.isTopmost(inicio));
    EXPECT_TRUE(inicio->isVisible());
}

TEST_F(AppNavigatorTest, UnaPaginaBorradaDesdeAfueraSaleDeLaPila) {
    auto* efimera = pagina("efimera");
    auto r = capturar(nav.push(efimera));
    QSignalSpy cambios(&nav, &AppNavigator::stackChanged);
    // Deleted directly, without telling the navigator. The stack and the signal are checked
    // straight away, with no event loop in between, so the navigator has to react during the
    // destruction itself.
    delete efimera;
    EXPECT_EQ(cambios.count(), 1);
    EXPECT_EQ(nav.pages(), QList<QWidget*>{inicio});
    EXPECT_TRUE(inicio->isVisible());
    ASSERT_TRUE(esperarHasta([&] { return r->listo; }));
    EXPECT_FALSE(r->valor.has_value());
}

TEST_F(AppNavigatorTest, LasPaginasDeAbajoSiguenVivas) {
    int ticks = 0;
    // The timer is a child of the page that gets covered, so its ticks show that the page still
    // works. As a local it is destroyed before the fixture's navigator and detaches from its
    // parent, so it is not deleted twice.
    QTimer reloj(inicio);
    reloj.setInterval(1);
    QObject::connect(&reloj, &QTimer::timeout, [&] { ++ticks; });
    reloj.start();
    (void)nav.push(pagina("arriba"));
    EXPECT_TRUE(esperarHasta([&] { return ticks > 3; }, 2000));
    EXPECT_EQ(nav.depth(), 2);
}

TEST_F(AppNavigatorTest, ElFocoVuelveAlCampoDeLaPaginaDescubierta) {
    QWidget ventana;
    // Keyboard focus needs an active window, so this test builds its own window with a navigator
    // inside instead of using the fixture's.
    ventana.resize(400, 300);
    auto* navegador = new AppNavigator(&ventana);
    navegador->resize(400, 300);
    auto* p1 = pagina("p1");
    auto* campo = new QLineEdit(p1);
    navegador->resetTo({p1});
    ui_test::mostrarActiva(&ventana);
    campo->setFocus();
    ASSERT_TRUE(campo->hasFocus());

    (void)navegador->push(pagina("p2"));
    EXPECT_FALSE(campo->hasFocus());
    navegador->pop();
    EXPECT_TRUE(campo->hasFocus());
}

TEST_F(AppNavigatorTest, DestruirElNavegadorResuelveLoPendiente) {
    // On the heap, so that it can be destroyed while a push is still pending. Whoever awaits that
    // push must get an empty result rather than wait forever.
    auto* otro = new AppNavigator;
    otro->resetTo({pagina("base")});
    auto r = capturar(otro->push(pagina("arriba")));
    delete otro;
    ASSERT_TRUE(esperarHasta([&] { return r->listo; }));
    EXPECT_FALSE(r->valor.has_value());
}

}  // namespace
