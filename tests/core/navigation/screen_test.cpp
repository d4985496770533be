// The guarded continuation of Screen: a result lands only while its screen is shown, and no failure is
// ever lost (it reaches the error continuation, or the log). A control with work of its own (WidgetConTareas)
// and a guard a page holds for one job follow the page that holds them.
#include "core/navigation/screen.h"

#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/state/test_helpers.h"
#include "core/widgets/ui_fixture.h"
#include "support/registro_capturado.h"

#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace {

using testing_support::procesarEventos;

class Pantalla : public Screen {
public:
    using Screen::Screen;
};

class ScreenTest : public ui_test::UiTest {
public:
    void SetUp() override {
        m_registro.emplace(testing_support::RegistroCapturado::Nivel::avisos);
        shell.navegador()->resetTo({inicio});
        pantalla = empujar(new Pantalla);
    }
    void TearDown() override { m_registro.reset(); }

    template <typename T>
    T* empujar(T* pagina) {
        lanzar(shell.navegador()->push(pagina), QStringLiteral("prueba"));
        procesarEventos();
        return pagina;
    }
    bool avisado(const QString& texto) const {
        for (const QString& a : m_registro->lineas())
            if (a.contains(texto)) return true;
        return false;
    }

    AppShell shell;
    QWidget* inicio = new QWidget;
    QPointer<Pantalla> pantalla;
    Gate<int> gate;
    std::optional<testing_support::RegistroCapturado> m_registro;
};

// What happens to the screen while the task runs, and whether it still counts as shown afterwards.
struct Destino {
    const char* nombre;
    std::function<void(ScreenTest&)> mientras;
    bool abierta;
};

void PrintTo(const Destino& d, std::ostream* os) { *os << d.nombre; }

class ScreenDestino : public ScreenTest, public ::testing::WithParamInterface<Destino> {};

std::vector<Destino> destinos() {
    return {
        {"enElTope", [](ScreenTest&) {}, true},
        {"cubiertaPorOtra", [](ScreenTest& t) { t.empujar(new QWidget); }, true},
        // Left the stack; deletion is still pending (the navigator deletes later).
        {"quitadaSinBorrar", [](ScreenTest& t) { t.shell.navegador()->remove(t.pantalla); }, false},
        {"quitadaYBorrada",
         [](ScreenTest& t) {
             t.shell.navegador()->remove(t.pantalla);
             procesarEventos();
             ASSERT_TRUE(t.pantalla.isNull());
         },
         false},
        {"pilaReiniciada", [](ScreenTest& t) { t.shell.navegador()->resetTo({new QWidget}); }, false},
    };
}

TEST_P(ScreenDestino, elValorLlegaSoloSiLaPantallaSigueAbierta) {
    const Destino& d = GetParam();
    std::optional<int> recibido;
    pantalla->alTerminar(gate.wait(), [&](int v) { recibido = v; });
    d.mientras(*this);
    if (pantalla) EXPECT_EQ(pantalla->abierta(), d.abierta);
    gate.open(0, 7);
    EXPECT_EQ(recibido, d.abierta ? std::optional<int>(7) : std::nullopt);
    EXPECT_TRUE(m_registro->lineas().isEmpty()) << m_registro->lineas().join('\n').toStdString();
}

TEST_P(ScreenDestino, unFalloVaALaContinuacionDeErrorOAlRegistroNuncaSePierde) {
    const Destino& d = GetParam();
    QString mostrado;
    pantalla->alTerminar(
        gate.wait(), [](int) { FAIL() << "sin valor"; }, [&](const QString& texto) { mostrado = texto; });
    d.mientras(*this);
    gate.fail(0, "sin red");
    if (d.abierta) {
        EXPECT_EQ(mostrado, QStringLiteral("sin red"));
        EXPECT_FALSE(avisado(QStringLiteral("sin red")));
    } else {
        EXPECT_TRUE(mostrado.isEmpty());
        EXPECT_TRUE(avisado(QStringLiteral("sin red")));  // logged, not shown
    }
}

TEST_P(ScreenDestino, unaDevolucionPorCallbackSeCuidaIgual) {
    const Destino& d = GetParam();
    QStringList recibidos;
    std::function<void(const QString&)> alLlegar = pantalla->mientrasAbierta([&](const QString& t) { recibidos << t; });
    d.mientras(*this);
    alLlegar(QStringLiteral("tok"));
    EXPECT_EQ(recibidos, d.abierta ? QStringList{QStringLiteral("tok")} : QStringList{});
}

// A control of the page (a date field, a tab) is no page: its results follow the page that holds it.
TEST_P(ScreenDestino, unControlDeLaPaginaSigueASuPagina) {
    const Destino& d = GetParam();
    QPointer<WidgetConTareas> control = new WidgetConTareas(pantalla);
    std::optional<int> recibido;
    QStringList porCallback;
    control->alTerminar(gate.wait(), [&, o = control->marcarOcupado()](int v) { recibido = v; });
    auto alLlegar = control->mientrasAbierta([&](const QString& t) { porCallback << t; });
    EXPECT_TRUE(control->ocupado());
    d.mientras(*this);
    gate.open(0, 7);
    alLlegar(QStringLiteral("tok"));
    EXPECT_EQ(recibido, d.abierta ? std::optional<int>(7) : std::nullopt);
    EXPECT_EQ(porCallback, d.abierta ? QStringList{QStringLiteral("tok")} : QStringList{});
    if (control) EXPECT_FALSE(control->ocupado());
    EXPECT_TRUE(m_registro->lineas().isEmpty()) << m_registro->lineas().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pantalla, ScreenDestino, ::testing::ValuesIn(destinos()),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(ScreenTest, laContinuacionDeErrorRecibeElErrorEnCualquieraDeSusFormas) {
    std::exception_ptr error;
    int sinArgumentos = 0;
    pantalla->alTerminar(
        gate.wait(), [](int) {}, [&](const std::exception_ptr& e) { error = e; });
    pantalla->alTerminar(
        gate.wait(), [](int) {}, [&] { ++sinArgumentos; });
    gate.fail(0, "rechazado");
    gate.fail(1, "rechazado");
    ASSERT_TRUE(error);
    EXPECT_EQ(mensajeDeExcepcion(error), QStringLiteral("rechazado"));
    EXPECT_EQ(sinArgumentos, 1);
    EXPECT_TRUE(m_registro->lineas().isEmpty());
}

TEST_F(ScreenTest, sinContinuacionDeErrorElFalloSeRegistraConElNombreDeLaPantalla) {
    pantalla->alTerminar(gate.wait(), [](int) { FAIL(); });
    gate.fail(0, "sin red");
    ASSERT_EQ(m_registro->lineas().size(), 1);
    EXPECT_EQ(m_registro->lineas()[0], QStringLiteral("Screen: sin red"));
}

TEST_F(ScreenTest, unaContinuacionQueFallaTambienSeRegistra) {
    pantalla->alTerminar(
        gate.wait(), [](int) { throw std::runtime_error("render roto"); }, [](const QString&) { FAIL(); });
    gate.open(0, 1);
    EXPECT_TRUE(avisado(QStringLiteral("render roto")));
}

TEST_F(ScreenTest, unaTareaSinValorTambienContinua) {
    int llamadas = 0;
    auto tarea = [](QCoro::Task<int> t) -> QCoro::Task<void> { co_await std::move(t); };
    pantalla->alTerminar(tarea(gate.wait()), [&] { ++llamadas; });
    gate.open(0, 1);
    EXPECT_EQ(llamadas, 1);
}

TEST_F(ScreenTest, laOcupacionCapturadaDuraLoQueDuraLaTarea) {
    pantalla->alTerminar(gate.wait(), [ocupado = pantalla->marcarOcupado()](int) {});
    EXPECT_TRUE(pantalla->ocupado());
    gate.fail(0, "sin red");  // also through a failure
    EXPECT_FALSE(pantalla->ocupado());
}

// A page with independent jobs (a card each) holds a guard per job: each busy flag is its own.
TEST_F(ScreenTest, cadaGuardiaDeLaPaginaLlevaSuPropiaOcupacion) {
    auto* tarjeta = new GuardiaDeTareas(pantalla);
    QList<bool> cambios;
    QObject::connect(tarjeta, &GuardiaDeTareas::ocupadoChanged, [&](bool b) { cambios << b; });
    tarjeta->alTerminar(gate.wait(), [o = tarjeta->marcarOcupado()](int) {});
    EXPECT_TRUE(tarjeta->ocupado());
    EXPECT_FALSE(pantalla->ocupado());
    gate.open(0, 1);
    EXPECT_FALSE(tarjeta->ocupado());
    EXPECT_EQ(cambios, (QList<bool>{true, false}));
}

// A list page inside a section frame: the frame is the navigator's page.
TEST_F(ScreenTest, dentroDeUnMarcoCuentaLaPaginaDelMarco) {
    auto* marco = new QWidget;
    auto* interior = new Pantalla(marco);
    (new QVBoxLayout(marco))->addWidget(interior);
    empujar(marco);
    EXPECT_TRUE(interior->abierta());
    std::optional<int> recibido;
    interior->alTerminar(gate.wait(), [&](int v) { recibido = v; });
    shell.navegador()->remove(marco);
    EXPECT_FALSE(interior->abierta());
    gate.open(0, 3);
    EXPECT_EQ(recibido, std::nullopt);
}

// A task that has its value at once (a cache) lands even inside the constructor, before the push.
class PantallaQueCargaAlNacer : public Screen {
public:
    PantallaQueCargaAlNacer() {
        alTerminar([]() -> QCoro::Task<int> { co_return 5; }(), [this](int v) { cargado = v; });
    }
    int cargado = 0;
};

TEST_F(ScreenTest, fueraDeTodoNavegadorCuentaComoAbierta) {
    auto* p = new PantallaQueCargaAlNacer;
    EXPECT_EQ(p->cargado, 5);
    empujar(p);
    EXPECT_TRUE(p->abierta());
    Pantalla suelta;
    EXPECT_TRUE(suelta.abierta());
}

}  // namespace
