/*
 * Checks AppShell, which stacks the page area with its navigator, the dialogs, the covers and the
 * snack bar, and lets a widget find these services through static `of` lookups. The middle test
 * puts a wrapper around the page area and follows geometry and stacking order through a resize and
 * back. The last two turn to Screen: a continuation must not run once its screen is gone, and the
 * busy flag must drop even when the work throws.
 */
#include "core/navigation/app_shell.h"

#include "core/navigation/app_navigator.h"
#include "core/navigation/screen.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/snack_host.h"
#include "core/widgets/ui_fixture.h"

#include <QVBoxLayout>

namespace {

using testing_support::esperarHasta;
using testing_support::procesarEventos;
using ui_test::capturar;
using ui_test::UiTest;

class AppShellTest : public UiTest {};

// A gate-like wrapper: it holds the page area and a banner under it.
class Envoltorio : public QWidget {
public:
    // Adding `area` to the layout reparents it into this wrapper. Its stretch of 1 gives it all
    // the height that the fixed 40 pixels of the banner leave free.
    explicit Envoltorio(QWidget* area) {
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        col->addWidget(area, 1);
        banner = new QWidget;
        banner->setFixedHeight(40);
        col->addWidget(banner);
    }
    QWidget* banner;
};

TEST_F(AppShellTest, CualquierWidgetLlegaALosServiciosDeSuVentana) {
    QWidget ventana;  // the engine's view holds the shell
    auto* shell = new AppShell(&ventana);
    auto* pagina = new QWidget;
    auto* hijo = new QWidget(pagina);
    shell->navegador()->resetTo({pagina});
    auto* card = new DialogCard;
    (void)shell->dialogos()->mostrar(card);

    // `hijo` sits in a page and `card` among the dialogs, so the lookup is tried from two
    // different branches of the shell. The casts give the list a single element type, which it
    // needs for deduction.
    for (const QWidget* w : {static_cast<const QWidget*>(hijo), static_cast<const QWidget*>(card)}) {
        EXPECT_EQ(AppShell::of(w), shell);
        EXPECT_EQ(AppNavigator::of(w), shell->navegador());
        EXPECT_EQ(DialogHost::of(w), shell->dialogos());
        EXPECT_EQ(SnackHost::of(w), shell->snacks());
    }
    // A widget of a cover (outside the page area), and one of the same window outside the shell, through the
    // window: both reach the shell's layers.
    auto* cubierta = new QWidget;
    shell->agregarCubierta(cubierta);
    auto* vecino = new QWidget(&ventana);
    for (const QWidget* w : {static_cast<const QWidget*>(new QWidget(cubierta)), static_cast<const QWidget*>(vecino)}) {
        EXPECT_EQ(AppShell::of(w), shell);
        EXPECT_EQ(DialogHost::of(w), shell->dialogos());
        EXPECT_EQ(SnackHost::of(w), shell->snacks());
    }
}

TEST_F(AppShellTest, ElEnvoltorioDeLosGatesRodeaAlNavegador) {
    AppShell shell;
    shell.resize(800, 600);
    auto* pagina = new QWidget;
    shell.navegador()->resetTo({pagina});
    auto* envoltorio = new Envoltorio(shell.area());
    shell.setContenido(envoltorio);
    shell.show();
    procesarEventos();
    EXPECT_EQ(shell.contenido(), envoltorio);
    EXPECT_EQ(envoltorio->geometry(), shell.rect());
    // 600 pixels of shell less 40 of banner.
    EXPECT_EQ(shell.area()->height(), 560);
    EXPECT_EQ(shell.navegador()->size(), shell.area()->size());
    EXPECT_TRUE(pagina->isVisible());

    // Dialogs stay inside the wrapper; a cover added later lies above them and the snack bar above all.
    auto* card = new DialogCard;
    (void)shell.dialogos()->mostrar(card);
    EXPECT_TRUE(envoltorio->isAncestorOf(card));
    auto* cubierta = new OverlayLayer;
    shell.agregarCubierta(cubierta);
    cubierta->show();  // a gate shows its cover when it blocks
    EXPECT_EQ(cubierta->geometry(), shell.rect());
    // childAt() returns the deepest visible child at a point, so either the cover or something
    // inside it is a valid hit; getting the card would mean the cover lies too low.
    QWidget* centro = shell.childAt(shell.rect().center());
    EXPECT_TRUE(centro == cubierta || cubierta->isAncestorOf(centro));
    shell.resize(1000, 700);
    EXPECT_EQ(cubierta->geometry(), shell.rect());
    EXPECT_EQ(envoltorio->geometry(), shell.rect());

    // Null brings back the bare page area as content. The area was inside the wrapper, so it has
    // to come out alive and fill the whole shell again, now without the banner.
    shell.setContenido(nullptr);
    procesarEventos();
    EXPECT_EQ(shell.contenido(), shell.area());
    EXPECT_EQ(shell.area()->geometry(), shell.rect());
}

class PantallaDePrueba : public Screen {
public:
    using Screen::Screen;
};

// The shared pointer is taken by value, so the coroutine frame keeps the pending result alive for
// as long as the task is suspended on it.
QCoro::Task<int> tareaQueTermina(std::shared_ptr<ResultadoPendiente<int>> fin) { co_return co_await *fin; }

TEST_F(AppShellTest, ScreenNoContinuaSiLaPantallaYaNoEsta) {
    AppShell shell;
    auto* pantalla = new PantallaDePrueba;
    shell.navegador()->resetTo({pantalla});
    EXPECT_TRUE(pantalla->esTopmost());
    EXPECT_EQ(pantalla->navegador(), shell.navegador());

    auto fin = std::make_shared<ResultadoPendiente<int>>();
    int llamadas = 0;
    pantalla->alTerminar(tareaQueTermina(fin), [&](int) { ++llamadas; });
    auto otra = std::make_shared<ResultadoPendiente<int>>();
    auto* segunda = new PantallaDePrueba;
    shell.navegador()->resetTo({segunda});
    procesarEventos();  // the first screen is deleted
    // The two continuations leave different marks: the first would add 1, this one adds 10. A
    // total of 11 would mean that the deleted screen had continued too.
    segunda->alTerminar(tareaQueTermina(otra), [&](int v) { llamadas += v; });
    fin->completar(1);
    otra->completar(10);
    ASSERT_TRUE(esperarHasta([&] { return llamadas != 0; }));
    // Gives a late continuation of the first screen a chance to show up before the count is
    // checked.
    procesarEventos(10);
    EXPECT_EQ(llamadas, 10);  // only the screen still alive continued
}

TEST_F(AppShellTest, OcupacionSeLevantaAunqueLaTareaFalle) {
    PantallaDePrueba pantalla;
    std::vector<bool> cambios;
    QObject::connect(&pantalla, &Screen::ocupadoChanged, [&](bool b) { cambios.push_back(b); });
    try {
        // The guard is a local of the try block, so the throw destroys it during unwinding, before
        // the handler is entered. The recorded changes must be one `true` and one `false`.
        auto guardia = pantalla.marcarOcupado();
        EXPECT_TRUE(pantalla.ocupado());
        throw std::runtime_error("falla");
    } catch (const std::exception&) {
    }
    EXPECT_FALSE(pantalla.ocupado());
    EXPECT_EQ(cambios, (std::vector<bool>{true, false}));
}

}  // namespace
